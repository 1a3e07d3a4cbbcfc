#include "common/points.hpp"

#include "common/number.hpp"

namespace brantel {

namespace {
double coordinate(py::handle p, const char* name) {
    py::object value = p.attr(name);
    return PyFloat_CheckExact(value.ptr()) ? PyFloat_AS_DOUBLE(value.ptr()) : as_double(value);
}
}  // namespace

geometry::Vec3 point_values(py::handle p) {
    return {coordinate(p, "x"), coordinate(p, "y"), coordinate(p, "z")};
}

geometry::Frame frame_values(py::handle R) {
    return {point_values(R.attr("x")), point_values(R.attr("y")), point_values(R.attr("z"))};
}

}  // namespace brantel
