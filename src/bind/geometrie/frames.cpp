// Repere (frames) and Segment (two points with the frame of their direction).
#include <cmath>

#include "common/errors.hpp"
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "geometrie/objects.hpp"

namespace brantel::geometrie {

namespace {

// a ^ b, the axis that completes two given axes; null when they are null or parallel, which
// would leave a frame with a null axis.
py::object third_axis(py::handle a, py::handle b) {
    // The order of the arguments sets the sense of the result, so callers pass the axes in cyclic
    // order. The product is not scaled to unit length: (2, 0, 0) and (0, 3, 0) give (0, 0, 6).
    const Vec3 c = geometry::cross(vec_of(a), vec_of(b));
    if (geometry::is_null(c)) raise(PyExc_ValueError, "a frame cannot be built from null or parallel axes");
    return make_point(c);
}

// Python objects rather than Vec3, so that axes supplied by the caller can be stored as the very
// objects given.
struct Axes {
    py::object x, y, z;
};

Axes axes_of(const Frame& f) { return {make_point(f.x), make_point(f.y), make_point(f.z)}; }

// Axes given by keyword: none (global axes), x alone (completed), two (the third is their
// vector product in cyclic order) or three (kept as given).
Axes build_axes(const py::object& x, const py::object& y, const py::object& z) {
    // None counts as not given, so Repere(x=None) builds the global axes just as Repere() does.
    const bool hx = !x.is_none(), hy = !y.is_none(), hz = !z.is_none();
    if (!hx && !hy && !hz) return axes_of(geometry::global_frame);
    // With x alone the frame gets three new Points, and the object passed as x is not kept.
    if (hx && !hy && !hz) return axes_of(geometry::frame_along(vec_of(x)));
    // From here on the given axes are stored as they are, neither scaled nor checked for being
    // square to one another. The frame shares them with the caller: a later normer() on a Point
    // passed as x also changes this frame.
    if (hx && hy && !hz) return {x, y, third_axis(x, y)};
    if (!hx && hy && hz) return {third_axis(y, z), y, z};
    // y = z ^ x, not x ^ z: z = (0, 0, 1) and x = (1, 0, 0) give y = (0, 1, 0), while the other
    // order would give (0, -1, 0) and a left-handed frame.
    if (hx && !hy && hz) return {x, third_axis(z, x), z};
    if (hx && hy && hz) return {x, y, z};
    // Reached with y alone or z alone, which do not settle the other two axes.
    raise(PyExc_ValueError, "Repere needs its x axis, or two of its axes");
}

std::string repr_of(py::handle h) { return py::repr(h).cast<std::string>(); }

}  // namespace

void bind_repere(py::module_& m) {
    py::object cls =
        make_record_class(m, "Repere", {"x", "y", "z"},
                          "Frame of three axes given in global coordinates (no origin).");
    classes().Repere = cls;
    add_method(cls, "__init__", {param("x", py::none()), param("y", py::none()), param("z", py::none())},
               [](py::handle self, Args a) {
                   const Keys& k = keys();
                   // Built before anything is stored, so axes that are refused leave the fields of
                   // self untouched.
                   const Axes axes = build_axes(a[0], a[1], a[2]);
                   // Same order as the field names given to make_record_class, because assign may
                   // write by position and ignore the keys.
                   assign(self, classes().Repere, {{k.x, axes.x}, {k.y, axes.y}, {k.z, axes.z}});
                   return py::none();
               });
    // Unlike Point.normer, which works in place, this leaves self as it is and returns another
    // frame.
    add_method(
        cls, "normer", {},
        [](py::handle self, Args) { return make_repere(geometry::normalized(frame_of(self))); },
        "New frame whose axes are the unit vectors of these axes.");
    add_method(
        cls, "rotate", {param("axis"), param("angle"), param("degres", true)},
        [](py::handle self, Args a) {
            double angle = as_double(a[1]);
            // PyObject_IsTrue accepts any object and returns -1 with a Python exception set when
            // its truth test fails; that exception is passed on by the next line.
            const int degrees = PyObject_IsTrue(a[2].ptr());
            if (degrees < 0) throw py::error_already_set();
            // The core takes radians: 90 becomes pi / 2.
            if (degrees) angle = angle * M_PI / 180.0;
            return make_repere(geometry::rotate(frame_of(self), vec_of(a[0]), angle));
        },
        "New frame turned by `angle` about the direction `axis` (right-hand rule), in degrees\n"
        "unless degres is false.");
    add_method(cls, "__repr__", {}, [](py::handle self, Args) -> py::object {
        const Keys& k = keys();
        return py::str("Repere(x=" + repr_of(get_attr(self, k.x)) + ", y=" + repr_of(get_attr(self, k.y)) +
                       ", z=" + repr_of(get_attr(self, k.z)) + ")");
    });
}

void bind_segment(py::module_& m) {
    py::object cls = make_record_class(m, "Segment", {"ptA", "ptB"}, "Straight segment from ptA to ptB.");
    classes().Segment = cls;
    add_method(cls, "__init__", {param("ptA"), param("ptB")}, [](py::handle self, Args a) {
        const Keys& k = keys();
        // The end points are kept by reference, so rep and len follow a later change made to
        // either Point.
        assign(self, classes().Segment, {{k.ptA, a[0]}, {k.ptB, a[1]}});
        return py::none();
    });
    const char* rep_doc =
        "Frame of the segment: x from ptA to ptB, y the part of the global Z axis square to x\n"
        "(of the global X axis for a vertical segment), z = x ^ y.";
    py::object rep = add_method(cls, "rep", {}, [](py::handle self, Args) {
        const Keys& k = keys();
        // From ptA to ptB: (1, 0, 0) and (1, 0, 5) give (0, 0, 5), a vertical segment, whose y
        // axis is then taken from global X instead of global Z.
        const Vec3 AB = vec_of(get_attr(self, k.ptB)) - vec_of(get_attr(self, k.ptA));
        // Computed afresh at each access, with nothing cached. End points that coincide raise
        // ValueError here, not when the segment is made.
        return make_repere(geometry::frame_along(AB));
    });
    // Replaces the plain method by a property of the same name, read as seg.rep without
    // parentheses. The two None arguments are the setter and the deleter, so the attribute is
    // read-only.
    cls.attr("rep") = py::module_::import("builtins").attr("property")(rep, py::none(), py::none(), rep_doc);
    add_method(
        cls, "len", {},
        [](py::handle self, Args) {
            const Keys& k = keys();
            return py::float_(geometry::norm(vec_of(get_attr(self, k.ptB)) - vec_of(get_attr(self, k.ptA))));
        },
        "Length of the segment.");
}

}  // namespace brantel::geometrie
