"""tankwave: harmonic fields with exact solutions, the influence matrices, the paths and the errors."""
import io
import math
import re

import numpy as np
import pytest

import brantel.Slosh.tankwave as tw
import tankwave_reference as ref

pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")

SQUARE = [((0, 0), (3, 0)), ((3, 0), (3, 3)), ((3, 3), (0, 3)), ((0, 3), (0, 0))]


def boundary(segments, per_segment, a=1, b=0, perm=(1, 0)):
    text = "\n".join(f"{p[0]!r} {p[1]!r} {q[0]!r} {q[1]!r} {a} {b} 0 {per_segment} {perm[0]} {perm[1]}"
                     for p, q in segments)
    return tw.lecDonnees(io.StringIO(text))


def circle(m, radius=1.0):
    pts = [(radius * math.cos(2 * math.pi * k / m), radius * math.sin(2 * math.pi * k / m)) for k in range(m)]
    return [(pts[k], pts[(k + 1) % m]) for k in range(m)]


def normals(Elem):
    """Left unit normals of the elements."""
    t = Elem[:, 2:4] - Elem[:, 0:2]
    return np.column_stack([-t[:, 1], t[:, 0]]) / np.hypot(t[:, 0], t[:, 1])[:, None]


# Harmonic fields: value and gradient at (x, y).
FIELDS = {
    "one": (lambda x, y: np.ones_like(x), lambda x, y: (0 * x, 0 * y)),
    "x": (lambda x, y: x, lambda x, y: (np.ones_like(x), 0 * y)),
    "x2-y2": (lambda x, y: x**2 - y**2, lambda x, y: (2 * x, -2 * y)),
    "Re z^3": (lambda x, y: ((x + 1j * y) ** 3).real,
               lambda x, y: ((3 * (x + 1j * y) ** 2).real, -(3 * (x + 1j * y) ** 2).imag)),
    "Re z^5": (lambda x, y: ((x + 1j * y) ** 5).real,
               lambda x, y: ((5 * (x + 1j * y) ** 4).real, -(5 * (x + 1j * y) ** 4).imag)),
}


def exact(field, Elem):
    value, grad = FIELDS[field]
    x, y = Elem[:, 4], Elem[:, 5]
    gx, gy = grad(x, y)
    n = normals(Elem)
    return value(x, y), gx * n[:, 0] + gy * n[:, 1]


def solve_with(field, Elem, Cond, Perm, kinds):
    """Prescribes the exact phi (kind 'D'), q ('N') or phi + q ('R') on each element; returns the
    errors of what was not prescribed."""
    phi_e, q_e = exact(field, Elem)
    Cond = Cond.copy()
    for k, kind in enumerate(kinds):
        Cond[k] = {"D": (1, 0, phi_e[k]), "N": (0, 1, q_e[k]), "R": (1, 1, phi_e[k] + q_e[k])}[kind]
    phi, q = tw.tankwave(Elem, Cond, Perm)
    phi, q = np.asarray(phi).ravel(), np.asarray(q).ravel()
    return np.maximum(np.abs(phi - phi_e), np.abs(q - q_e))


class TracedNumpy:
    """numpy, noting the name of every attribute taken from it."""

    def __init__(self, calls):
        self.calls = calls

    def __getattr__(self, attr):
        self.calls.append(attr)
        return getattr(np, attr)


def away_from_corners(Elem, distance=0.75):
    """The elements of the square whose midpoints lie away from its corners, where the normal
    derivative of constant elements converges at its full rate."""
    corners = np.array([p for p, _ in SQUARE])
    mid = Elem[:, 4:6]
    return np.min(np.hypot(*(mid[:, None, :] - corners[None, :, :]).transpose(2, 0, 1)), axis=1) > distance


def test_constant_potential_and_row_sums_of_D(monkeypatch):
    Elem, Cond, Perm = boundary(SQUARE, 8)
    Cond[:, 2] = 1
    phi, q = tw.tankwave(Elem, Cond, Perm)
    assert type(phi) is np.matrix and type(q) is np.matrix and phi.shape == q.shape == (32, 1)
    assert phi[3].shape == (1, 1)
    np.testing.assert_allclose(phi, 1, rtol=0, atol=1e-14)
    np.testing.assert_allclose(q, 0, rtol=0, atol=1e-14)
    seen = {}
    own = tw.eqsys
    monkeypatch.setattr(tw, "eqsys", lambda D, S, A, B, C: seen.update(D=D, S=S) or own(D, S, A, B, C))
    tw.tankwave(Elem, Cond, Perm)
    assert type(seen["D"]) is np.matrix and seen["D"].shape == (32, 32)
    np.testing.assert_allclose(seen["D"].sum(axis=1), 0, rtol=0, atol=1e-14)
    np.testing.assert_allclose(np.diag(seen["D"]), 0.5, rtol=0, atol=0)


def test_potential_x_gives_the_normal_component():
    errors = []
    for e in (4, 8, 16, 32):
        Elem, Cond, Perm = boundary(SQUARE, e)
        errors.append(solve_with("x", Elem, Cond, Perm, "D" * len(Elem))[away_from_corners(Elem)].max())
    assert all(b < a / 2 for a, b in zip(errors, errors[1:])), errors
    assert errors[-1] < 1e-3


@pytest.mark.parametrize("field", ["x2-y2", "Re z^3", "Re z^5"])
@pytest.mark.parametrize("shape", ["square", "circle"])
@pytest.mark.parametrize("kinds", ["D", "DN", "DR"], ids=["dirichlet", "mixed", "robin"])
def test_harmonic_fields_converge(field, shape, kinds):
    errors = []
    for level in (1, 2, 4, 8):
        if shape == "square":
            Elem, Cond, Perm = boundary(SQUARE, 4 * level)
        else:
            Elem, Cond, Perm = boundary(circle(16 * level), 1)
        # the kinds of condition alternate by quarters of the boundary
        pattern = [kinds[(4 * k // len(Elem)) % len(kinds)] for k in range(len(Elem))]
        error = solve_with(field, Elem, Cond, Perm, pattern)
        errors.append(error[away_from_corners(Elem)].max() if shape == "square" else error.max())
    rates = [a / b for a, b in zip(errors, errors[1:])]
    assert min(rates) > 1.5, errors
    assert errors[-1] < errors[0] / 8, errors  # first order at least over three halvings


def test_orientation_and_media():
    clockwise = [(q, p) for p, q in reversed(SQUARE)]
    Elem, Cond, Perm = boundary(clockwise, 8, perm=(0, 1))
    Cond[:, 2] = 1
    phi, q = tw.tankwave(Elem, Cond, Perm)
    np.testing.assert_allclose(phi, 1, atol=1e-14)
    np.testing.assert_allclose(q, 0, atol=1e-14)
    Perm[:] = (1, 0)  # the region on the left of clockwise elements is the outside
    assert np.abs(tw.tankwave(Elem, Cond, Perm)[1]).max() > 0.1


def test_an_element_with_equal_coefficients_has_no_influence(monkeypatch):
    Elem, Cond, Perm = boundary(SQUARE, 3)
    Perm[4] = (0.7, 0.7)
    seen = {}
    monkeypatch.setattr(tw, "eqsys", lambda D, S, A, B, C: seen.update(D=D, S=S))
    tw.tankwave(Elem, Cond, Perm)
    D, S = np.asarray(seen["D"]), np.asarray(seen["S"])
    assert not S[:, 4].any() and D[4, 4] == 0.7
    assert not np.delete(D[:, 4], 4).any()


def mixed_problem(e=5):
    Elem, Cond, Perm = boundary(SQUARE, e)
    phi_e, q_e = exact("Re z^3", Elem)
    Cond[::2] = np.column_stack([np.ones_like(phi_e), np.zeros_like(phi_e), phi_e])[::2]
    Cond[1::2] = np.column_stack([np.full_like(q_e, 0.5), np.full_like(q_e, 2.0), 0.5 * phi_e + 2 * q_e])[1::2]
    Perm[:, 1] = 0.25  # both coefficients in play
    return Elem, Cond, Perm


def test_the_written_algorithm_and_the_module_agree():
    Elem, Cond, Perm = mixed_problem()
    saved = [a.copy() for a in (Elem, Cond, Perm)]
    got = tw.tankwave(Elem, Cond, Perm)
    expected = ref.tankwave(Elem, Cond, Perm)
    assert type(got) is list and len(got) == 2
    for g, e in zip(got, expected):
        np.testing.assert_allclose(g, e, rtol=1e-11, atol=1e-13)
    for a, b in zip((Elem, Cond, Perm), saved):
        np.testing.assert_array_equal(a, b)


@pytest.mark.parametrize("name", ["G_ij", "H_ij", "eqsys", "numpy"])
def test_rebound_names_are_used(monkeypatch, name):
    Elem, Cond, Perm = mixed_problem(3)
    expected = tw.tankwave(Elem, Cond, Perm)
    calls = []
    own = getattr(tw, name)
    if name == "numpy":
        monkeypatch.setattr(tw, name, TracedNumpy(calls))
    else:
        def traced(*args):
            calls.append(args)
            return own(*args)

        monkeypatch.setattr(tw, name, traced)
    got = tw.tankwave(Elem, Cond, Perm)
    assert calls
    if name == "eqsys":
        D, S, A, B, C = calls[0]
        assert all(type(x) is np.matrix for x in (D, S, A, B, C))
        assert A.shape == (12, 12) and C.shape == (12, 1)
        np.testing.assert_array_equal(np.diag(B), Cond[:, 1])
    for g, e in zip(got, expected):
        np.testing.assert_allclose(g, e, rtol=1e-12, atol=1e-14)


def test_other_arrays_take_the_written_path():
    Elem, Cond, Perm = mixed_problem(2)
    expected = tw.tankwave(Elem, Cond, Perm)
    got = tw.tankwave(Elem.astype(np.float32).astype(object), Cond, Perm.astype(np.float32))
    for g, e in zip(got, expected):
        np.testing.assert_allclose(np.asarray(g, dtype=float), e, rtol=1e-5, atol=1e-6)
    with pytest.raises(IndexError):
        tw.tankwave(Elem, Cond, Perm[:5])
    with pytest.raises(ValueError):
        tw.tankwave(Elem[:5], Cond, Perm)


@pytest.mark.parametrize("solver", ["own", "rebound"])
def test_same_bits_whatever_the_thread_count(monkeypatch, solver):
    Elem, Cond, Perm = boundary(circle(90), 1)
    Cond[:, 2] = Elem[:, 4] ** 2 - Elem[:, 5] ** 2
    if solver == "rebound":  # the matrices themselves, assembled for a solver of the caller's
        monkeypatch.setattr(tw, "eqsys", lambda D, S, A, B, C: [D, S])
    results = []
    for threads in ("1", "3", "8"):
        monkeypatch.setenv("BRANTEL_THREADS", threads)
        results.append([np.asarray(m).tobytes() for m in tw.tankwave(Elem, Cond, Perm)])
    assert results[0] == results[1] == results[2]


def test_zeros_of_D_are_signed_as_in_the_written_sum(monkeypatch):
    # clockwise, (0, 1): negative weights, and H is 0 for the elements of the same side
    Elem, Cond, Perm = boundary([(q, p) for p, q in reversed(SQUARE)], 3, perm=(0, 1))
    monkeypatch.setattr(tw, "eqsys", lambda D, S, A, B, C: D)
    D = np.asarray(tw.tankwave(Elem, Cond, Perm))
    expected = np.asarray(ref.matrices(Elem, Perm)[1])
    assert (D == 0).sum() >= 12
    np.testing.assert_array_equal(np.signbit(D), np.signbit(expected))


def test_the_written_steps_reach_numpy_in_their_order(monkeypatch):
    calls = []
    Elem, Cond, Perm = mixed_problem(1)
    monkeypatch.setattr(tw, "G_ij", ref.G_ij)  # kernels that do not reach the module's numpy
    monkeypatch.setattr(tw, "H_ij", ref.H_ij)
    monkeypatch.setattr(tw, "numpy", TracedNumpy(calls))
    tw.tankwave(Elem, Cond, Perm)
    assert calls == ["matrix", "diag", "matrix", "diag", "transpose", "matrix",  # A, B, C
                     "matrix", "zeros", "matrix", "zeros",  # S, D
                     "diag", "diag",  # the free terms
                     "matrix", "linalg", "linalg"]  # the module's solver


@pytest.mark.parametrize(
    "case",
    [
        lambda E, C, P: (E[:, :4].copy(), C, P),
        lambda E, C, P: (E[:, :5].copy(), C, P),
        lambda E, C, P: (E, C[:, :2].copy(), P),
        lambda E, C, P: (E, C, P[:, :1].copy()),
        lambda E, C, P: (E, C, P[:5]),
        lambda E, C, P: (E.astype(object)[:, :4], C, P),
    ],
    ids=["Elem 4 columns", "Elem 5 columns", "Cond 2 columns", "Perm 1 column", "Perm short", "object Elem"],
)
def test_malformed_arguments_fail_as_written(case):
    args = case(*mixed_problem(2))
    with pytest.raises(Exception) as expected:
        ref.tankwave(*args)
    with pytest.raises(type(expected.value), match="^" + re.escape(str(expected.value)) + "$"):
        tw.tankwave(*args)


@pytest.mark.parametrize(
    "dtype, point",
    [(float, r"\(1\.5, 3\.0\)"), (object, r"\(1\.5, 3\.0\)"), (np.float32, r"\(1\.5, 3\.0\)"), (int, r"\(1, 3\)")],
)
def test_zero_length_element_is_reported_before_anything(monkeypatch, dtype, point):
    Elem, Cond, Perm = boundary(SQUARE, 2)
    Elem[5, 2:4] = Elem[5, 0:2]
    Elem = Elem.astype(dtype)
    monkeypatch.setattr(tw, "eqsys", lambda *a: pytest.fail("solved"))
    monkeypatch.setattr(tw, "G_ij", lambda *a: pytest.fail("assembled"))
    with pytest.raises(ValueError, match=rf"^Élément 5 de longueur nulle : {point} - {point}$"):
        tw.tankwave(Elem, Cond, Perm)


def test_no_condition_on_an_element_is_singular():
    Elem, Cond, Perm = boundary(SQUARE, 2)
    Cond[3, :2] = 0
    with pytest.raises(np.linalg.LinAlgError, match="^Singular matrix$"):
        tw.tankwave(Elem, Cond, Perm)


def test_eqsys_computes_with_the_numpy_the_module_name_holds(monkeypatch):
    calls = []
    args = (np.matrix([[4.0, -1.0], [-1.0, 2.0]]), np.matrix(np.identity(2)), np.matrix(np.diag([0.0, 1.0])),
            np.matrix(np.diag([1.0, 0.0])), np.matrix([[6.0], [0.5]]))
    expected = ref.eqsys(*args)
    monkeypatch.setattr(tw, "numpy", TracedNumpy(calls))
    got = tw.eqsys(*args)
    assert calls == ["matrix", "linalg", "linalg"]
    for g, e in zip(got, expected):
        assert type(g) is np.matrix and g.shape == (2, 1)
        np.testing.assert_allclose(g, e, rtol=1e-15)
    monkeypatch.delattr(tw, "numpy")
    with pytest.raises(NameError, match="name 'numpy' is not defined"):
        tw.eqsys(*args)


def test_eqsys_is_the_mixed_solver():
    K, D = np.matrix([[4.0]]), np.matrix([[1.0]])
    X, Y = tw.eqsys(K, D, np.matrix([[0.0]]), np.matrix([[1.0]]), np.matrix([[6.0]]))
    assert X.tolist() == [[1.5]] and Y.tolist() == [[6.0]]
    X, Y = tw.eqsys(D=K, S=D, A=np.matrix([[1.0]]), B=np.matrix([[0.0]]), C=np.matrix([[0.5]]))
    assert X.tolist() == [[0.5]] and Y.tolist() == [[2.0]]
