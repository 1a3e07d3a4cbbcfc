// Repere (frames) and Segment (two points with the frame of their direction).
#include <cmath>

#include "common/compare.hpp"
#include "common/errors.hpp"
#include "common/number.hpp"
#include "common/points.hpp"
#include "geometrie/objects.hpp"

namespace brantel::geometrie {

Frame frame_of(py::handle R) {
    if (py::isinstance<RepereObj>(R)) {
        const RepereObj& r = R.cast<const RepereObj&>();
        return {vec_of(r.x), vec_of(r.y), vec_of(r.z)};
    }
    return {vec_of(R.attr("x")), vec_of(R.attr("y")), vec_of(R.attr("z"))};
}

py::object make_repere(const Frame& R) {
    return py::cast(RepereObj{make_point(R.x), make_point(R.y), make_point(R.z)});
}

namespace {

// a ^ b, the axis that completes two given axes; null when they are null or parallel, which
// would leave a frame with a null axis.
py::object third_axis(py::handle a, py::handle b) {
    const Vec3 c = geometry::cross(vec_of(a), vec_of(b));
    if (geometry::is_null(c)) raise(PyExc_ValueError, "a frame cannot be built from null or parallel axes");
    return make_point(c);
}

// Axes given by keyword: none (global axes), x alone (completed), two (the third is their
// vector product in cyclic order) or three (kept as given).
RepereObj build_repere(py::object x, py::object y, py::object z) {
    const bool hx = !x.is_none(), hy = !y.is_none(), hz = !z.is_none();
    if (!hx && !hy && !hz) {
        const Frame& g = geometry::global_frame;
        return {make_point(g.x), make_point(g.y), make_point(g.z)};
    }
    if (hx && !hy && !hz) {
        const Frame f = geometry::frame_along(vec_of(x));
        return {make_point(f.x), make_point(f.y), make_point(f.z)};
    }
    if (hx && hy && !hz) return {x, y, third_axis(x, y)};
    if (!hx && hy && hz) return {third_axis(y, z), y, z};
    if (hx && !hy && hz) return {x, third_axis(z, x), z};
    if (hx && hy && hz) return {x, y, z};
    raise(PyExc_ValueError, "Repere needs its x axis, or two of its axes");
}

}  // namespace

void bind_repere(py::module_& m) {
    py::class_<RepereObj>(m, "Repere", "Frame of three axes given in global coordinates (no origin).")
        .def(py::init(&build_repere), py::arg("x") = py::none(), py::arg("y") = py::none(),
             py::arg("z") = py::none())
        .def_readwrite("x", &RepereObj::x)
        .def_readwrite("y", &RepereObj::y)
        .def_readwrite("z", &RepereObj::z)
        .def(
            "normer", [](py::handle self) { return make_repere(geometry::normalized(frame_of(self))); },
            "New frame whose axes are the unit vectors of these axes.")
        .def(
            "rotate",
            [](py::handle self, py::handle axis, py::handle angle, py::handle degres) {
                double a = as_double(angle);
                if (py_truth(degres)) a = a * M_PI / 180.0;
                return make_repere(geometry::rotate(frame_of(self), vec_of(axis), a));
            },
            py::arg("axis"), py::arg("angle"), py::arg("degres") = true,
            "New frame turned by `angle` about the direction `axis` (right-hand rule), in degrees\n"
            "unless degres is false.")
        .def("__repr__", [](const RepereObj& r) {
            return "Repere(x=" + py::repr(r.x).cast<std::string>() +
                   ", y=" + py::repr(r.y).cast<std::string>() + ", z=" + py::repr(r.z).cast<std::string>() +
                   ")";
        });
}

void bind_segment(py::module_& m) {
    py::class_<SegmentObj>(m, "Segment", "Straight segment from ptA to ptB.")
        .def(py::init([](py::object ptA, py::object ptB) { return SegmentObj{ptA, ptB}; }), py::arg("ptA"),
             py::arg("ptB"))
        .def_readwrite("ptA", &SegmentObj::ptA)
        .def_readwrite("ptB", &SegmentObj::ptB)
        .def_property_readonly(
            "rep",
            [](const SegmentObj& s) {
                return make_repere(geometry::frame_along(vec_of(s.ptB) - vec_of(s.ptA)));
            },
            "Frame of the segment: x from ptA to ptB, y the part of the global Z axis square to x\n"
            "(of the global X axis for a vertical segment), z = x ^ y.")
        .def(
            "len", [](const SegmentObj& s) { return geometry::norm(vec_of(s.ptB) - vec_of(s.ptA)); },
            "Length of the segment.");
}

}  // namespace brantel::geometrie
