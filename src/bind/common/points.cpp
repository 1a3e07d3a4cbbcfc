/*
 * Flattens attribute lookups into plain geometry values: nine coordinates make a frame, and a
 * failed lookup or conversion leaves as a Python exception.
 */
#include "common/points.hpp"

#include "common/number.hpp"

namespace brantel {

namespace {
double coordinate(py::handle p, const char* name) { return as_double(p.attr(name)); }
}  // namespace

geometry::Vec3 point_values(py::handle p) {
    return {coordinate(p, "x"), coordinate(p, "y"), coordinate(p, "z")};
}

geometry::Frame frame_values(py::handle R) {
    return {point_values(R.attr("x")), point_values(R.attr("y")), point_values(R.attr("z"))};
}

}  // namespace brantel
