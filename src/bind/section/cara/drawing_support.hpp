// What the drawing functions share: the module names they reach at each call, the walk over a
// section's contours and laws, the reading of points and strain planes (as the interpreter
// holds them, and as plain doubles when the core may take over), and the tick dressing.
#pragma once
#include <pybind11/pybind11.h>

#include <functional>
#include <optional>
#include <vector>

#include "common/late.hpp"
#include "common/number.hpp"
#include "section/edge_integral.hpp"

namespace brantel::cara {
namespace py = pybind11;

// Module names the drawings look up at each call, as the functions of a module do.
struct DrawingNames {
    LateName plt, mticker, np, matplotlib, pivot;
};
DrawingNames& drawing_names();

// `for a, b in zip(first, second)`.
void zip_each(py::handle first, py::handle second, const std::function<void(py::handle, py::handle)>& fn);

// The coordinates of a contour, each point read as `x, y = point`.
struct Coordinates {
    std::vector<PyNum> x, y;
};
Coordinates coordinates(py::handle contour);
py::list as_list(const std::vector<PyNum>& values);
py::list as_list(const std::vector<double>& values);

// The contour in doubles when every point is a plain [x, y] list or tuple of finite floats
// (negative zero aside) or of small ints (whose products the doubles hold exactly).
struct PlainContour {
    std::vector<double> x, y;
};
std::optional<PlainContour> plain_contour(py::handle contour);

// The plane in doubles when the strain it gives at plain points is a float that the doubles
// compute with the interpreter's bits: plain numbers, at least one of them a float, and no
// negative zero.
std::optional<section::Plane> plain_plane(py::handle courby, py::handle courbx, py::handle epsm);

// A small int (see plain_contour), as a double.
std::optional<double> small_int(py::handle x);

// Major tick formatters of `ax` (mticker.FormatStrFormatter of each format), then minor ticks on.
void format_ticks(py::handle ax, const char* x_format, const char* y_format);

}  // namespace brantel::cara
