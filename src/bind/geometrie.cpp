// Module geometrie: points, segments, frames, identifiers and degrees of freedom.
#include "common/module.hpp"
#include "geometrie/objects.hpp"

namespace py = pybind11;

// Import runs this body once. The bind functions below create the classes and store handles to
// them in classes(), which the methods read only when called. That is why Segment can be bound
// before Repere although its rep builds a Repere.
PYBIND11_MODULE(geometrie, m) {
    // A named local, so it lives until the last class is bound; a temporary would be destroyed at
    // the end of its own statement.
    brantel::ModuleOptions options;
    // Users read this text through help(), so a change of behaviour in the classes has to be
    // repeated here. The last rule in numbers: DLL(2, 1, 3) + DLL(5, 1, 4) gives a = 2*1 + 5*1 =
    // 7, b = 1*1 = 1 and c = 3*1 + 4*1 = 7.
    m.doc() =
        "Points, segments, frames, identifiers and degrees of freedom.\n"
        "\n"
        "Choices of this module:\n"
        "- Point coordinates keep the numbers given; +, -, * (componentwise or by a number) and\n"
        "  / (vector product) follow the interpreter's arithmetic, while norme, normer, project,\n"
        "  passage and the frames compute in floats. numpy scalars and arrays defer to Point.\n"
        "- p.project(q) is the projection onto the plane normal to q.\n"
        "- p.passage(A=R) gives global coordinates, p.passage(B=R) coordinates in R, and\n"
        "  p.passage(R1, R2) passes from R1 to global axes and then into R2.\n"
        "- normer() leaves a null vector unchanged.\n"
        "- Repere(x=v) and Segment.rep: x along v; y the part of the global Z axis square to x;\n"
        "  z = x ^ y. For x along Z (within 1e-9) y is the part of the global X axis square to x.\n"
        "  Repere(x=, y=, z=) keeps the axes given; normer() returns a frame of unit axes;\n"
        "  rotate turns every axis about the direction given, right-hand rule. A frame along a\n"
        "  null vector (a segment of zero length), from null or parallel axes, or turned about a\n"
        "  null axis raises ValueError.\n"
        "- DLL(a=0, b=1, c=0) is the relation a*u + b*f = c. d1 + d2 keeps d1's u, f, ra and id\n"
        "  (0.0, 0.0, 0.0 and '' when made); a relation with b = 0 (a displacement) replaces the\n"
        "  other and is kept when a relation with b != 0 is added after it; two relations with\n"
        "  b != 0 add their forces.";
    brantel::import_as(m, "np", "numpy");
    brantel::import_as(m, "logging", "logging");
    brantel::geometrie::bind_point(m);
    brantel::geometrie::bind_segment(m);
    brantel::geometrie::bind_repere(m);
    brantel::geometrie::bind_dof(m);
}
