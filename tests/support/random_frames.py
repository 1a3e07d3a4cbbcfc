"""Random plane frames, each either valid or a mechanism by construction.

Every frame starts from a grid of storeys and bays whose nodes are moved off the grid (inclined
members), with braces in some bays, members of any shear coefficient whose stiffnesses are spread
over up to 1e10 between the stiffest member and the softest member or spring, loads on some
nodes (or none at all).

- Valid: every foot clamped, some settling; or one foot clamped and the others on springs, pins
  or nothing; or every foot on springs alone, soft beside the members; hinges (a second node at
  the same point sharing the two translations) at beam ends of a frame whose feet are all
  clamped.
- Mechanisms: the same frames with their supports missing (none, a single pin, or rollers that
  hold the vertical alone), a free sub-assembly beside a valid frame, a storey whose columns are
  hinged at both ends (shared translations), or a pendulum of two rigidly joined segments hinged
  at a node of a valid frame.
"""
import math

from brantel.elements.planeframe import Noeud, Point, Poutre
from brantel.modele import Modele

VALID = ("clamped", "one clamp", "springs alone", "hinged beams")
MECHANISMS = ("no support", "single pin", "vertical rollers", "free sub-assembly", "storey sway",
              "pendulum")


class Frame:
    """A model being built: nodes by grid position, beams, and the stiffness scale."""

    def __init__(self, rng, spread):
        self.rng, self.model, self.spread = rng, Modele(), spread
        self.axial = []  # E·S/L of every beam

    def beam(self, a, b):
        rng = self.rng
        p = Poutre(a, b)
        E = 210e6 * 10 ** rng.uniform(0, self.spread)
        I, S = 10 ** rng.uniform(-6, -3.5), 10 ** rng.uniform(-3, -1.5)
        p.setCarac(E, I, S, rng.choice([0, 5 / 6, 0.4]), 0.3)
        self.model.add(p)
        self.axial.append(E * S / p.L)
        return p

    def hinge(self, node):
        """A node at the same point as `node`, sharing its two translations."""
        other = Noeud(node.point)
        other.ddls[0], other.ddls[1] = node.ddls[0], node.ddls[1]
        return other

    def grid(self, storeys, bays, x0=0.0, braces=True, sway=None):
        rng = self.rng
        h, w = rng.uniform(2.5, 4.5), rng.uniform(3.0, 8.0)
        # Columns plumb (a storey hinged at both ends of its columns sways), beams and braces
        # inclined.
        dx = rng.uniform(-0.4, 0.4, bays + 1)
        nodes = [[Noeud(Point(x0 + j * w + dx[j], i * h + rng.uniform(-0.3, 0.3) * (i > 0), 0.0))
                  for j in range(bays + 1)] for i in range(storeys + 1)]
        for i in range(storeys):
            for j in range(bays + 1):
                if i == sway:  # the columns of this storey hinged at both ends
                    self.beam(self.hinge(nodes[i][j]), self.hinge(nodes[i + 1][j]))
                else:
                    self.beam(nodes[i][j], nodes[i + 1][j])
            for j in range(bays):
                self.beam(nodes[i + 1][j], nodes[i + 1][j + 1])
                if braces and i != sway and rng.random() < 0.3:
                    self.beam(nodes[i][j], nodes[i + 1][j + 1])
        for row in nodes[1:]:
            for n in row:
                if rng.random() < 0.5:
                    n.setForce([rng.normal(0, 20), rng.normal(0, 50), rng.normal(0, 10)])
        return nodes

    def soft(self, decades):
        """A spring `decades` below the stiffest member's axial stiffness."""
        return max(self.axial) * 10 ** -decades


def support(node, kind, rng, spring=None):
    if kind == "clamp":
        node.setAppuis([True, True, True])
        if rng.random() < 0.3:  # a settlement
            node.setDep([rng.normal(0, 0.01), rng.normal(0, 0.01), rng.normal(0, 0.001)])
    elif kind == "pin":
        node.setAppuis([True, True, False])
    elif kind == "roller":
        node.setAppuis([False, True, False])
    elif kind == "springs":
        node.setAppuis([False, False, False], [spring() for _ in range(3)])


def random_frame(rng, kind, zero_load=False):
    """(model, whether it is a mechanism) for one of VALID or MECHANISMS."""
    storeys, bays = int(rng.integers(1, 6)), int(rng.integers(1, 5))
    spread = rng.uniform(0, 6)
    f = Frame(rng, spread)
    sway = int(rng.integers(0, storeys)) if kind == "storey sway" else None
    nodes = f.grid(storeys, bays, braces=kind != "storey sway", sway=sway)
    feet = nodes[0]
    # Springs as soft as keeps the whole spread within 1e10, or of the members' order.
    softness = rng.uniform(spread, 10) if rng.random() < 0.5 else rng.uniform(0, 4)
    spring = lambda: f.soft(softness + rng.uniform(-0.5, 0))
    if kind in ("clamped", "hinged beams", "free sub-assembly", "pendulum", "storey sway"):
        for n in feet:
            support(n, "clamp", rng)
    elif kind == "one clamp":
        support(feet[0], "clamp", rng)
        for n in feet[1:]:
            support(n, rng.choice(["clamp", "pin", "roller", "springs", "none"]), rng, spring)
    elif kind == "springs alone":
        for n in feet:
            support(n, "springs", rng, spring)
    elif kind == "single pin":
        support(feet[int(rng.integers(0, len(feet)))], "pin", rng)
    elif kind == "vertical rollers":
        for n in feet:
            support(n, "roller", rng)
            if rng.random() < 0.5:  # a rotational spring does not hold the sway
                n.ddls[2].a = f.soft(rng.uniform(0, 4))
    if kind == "hinged beams":
        for b in f.model.elements:
            if abs(b.ndA.point.y - b.ndB.point.y) < 1.0 and rng.random() < 0.4:
                b.ndB = f.hinge(b.ndB)  # a beam hinged at its far end
    if kind == "free sub-assembly":
        x0 = max(n.point.x for n in nodes[-1]) + 5.0
        f.grid(int(rng.integers(1, 3)), int(rng.integers(1, 3)), x0=x0)
    if kind == "pendulum":
        top = nodes[int(rng.integers(1, storeys + 1))][int(rng.integers(0, bays + 1))]
        q = f.hinge(top)
        angle = rng.uniform(0, 2 * math.pi)
        r = Noeud(Point(q.point.x + 2 * math.cos(angle), q.point.y + 2 * math.sin(angle), 0.0))
        s = Noeud(Point(r.point.x + 1.5, r.point.y - 1.0, 0.0))
        f.beam(q, r), f.beam(r, s)
        s.setForce([rng.normal(0, 5), rng.normal(0, 5), 0.0])
    if zero_load:
        for b in f.model.elements:
            for n in (b.ndA, b.ndB):
                for d in n.ddls:
                    d.c = 0.0  # no load, no settlement
    return f.model, kind in MECHANISMS
