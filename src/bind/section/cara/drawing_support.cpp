/*
 * Reads contours and strain planes for the drawing functions in two forms: as PyNum, which keeps
 * the interpreter's own numbers, or as doubles the core can take. The double readers return an
 * empty optional for input they refuse, which is no error: callers then fall back on the PyNum
 * path. The names looked up late sit in one shared object, which bind_drawing must fill before a
 * drawing runs.
 */
#include "section/cara/drawing_support.hpp"

#include <cmath>

#include "common/sequence.hpp"
#include "section/cara/unpack.hpp"

namespace brantel::cara {

namespace {

// Ints up to 2**24: products of two and sums of a few stay below 2**53, exact in doubles as
// in the interpreter's ints.
constexpr long long small_limit = 1LL << 24;

// A negative zero is left to the interpreter: where it meets an int the interpreter's sums may
// give +0.0 (0 + -0.0) where the doubles keep -0.0 (-0.0 + -0.0, the product of a negative
// int and 0 being -0.0 in doubles but the int 0 in the interpreter).
bool negative_zero(double v) { return v == 0.0 && std::signbit(v); }

std::optional<double> plain_coordinate(py::handle x) {
    if (PyFloat_CheckExact(x.ptr())) {
        const double v = PyFloat_AS_DOUBLE(x.ptr());
        if (std::isfinite(v) && !negative_zero(v)) return v;
        return std::nullopt;
    }
    return small_int(x);
}

}  // namespace

DrawingNames& drawing_names() {
    static DrawingNames names;
    return names;
}

// Stops at the shorter of the two, so a contour without a law is skipped silently. The handles
// given to `fn` are borrowed from the pair and hold only for that call.
void zip_each(py::handle first, py::handle second, const std::function<void(py::handle, py::handle)>& fn) {
    py::object zipped = py::module_::import("builtins").attr("zip")(first, second);
    for (py::handle pair : zipped) {
        PyObject* t = pair.ptr();
        fn(PyTuple_GET_ITEM(t, 0), PyTuple_GET_ITEM(t, 1));
    }
}

Coordinates coordinates(py::handle contour) {
    Coordinates c;
    for (py::handle point : contour) {
        auto [x, y] = unpack<2>(point);
        c.x.emplace_back(x);
        c.y.emplace_back(y);
    }
    return c;
}

py::list as_list(const std::vector<PyNum>& values) {
    py::list out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i].object();
    return out;
}

py::list as_list(const std::vector<double>& values) {
    py::list out(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = py::float_(values[i]);
    return out;
}

std::optional<double> small_int(py::handle x) { return int_within(x, small_limit); }

// One refused point refuses the whole contour: [(0, 0), (0.3, -0.0)] gives nullopt. An empty
// contour is accepted and gives empty vectors.
std::optional<PlainContour> plain_contour(py::handle contour) {
    if (!plain_sequence(contour)) return std::nullopt;
    PlainContour out;
    for (py::handle p : contour) {
        if (!plain_sequence(p) || PySequence_Size(p.ptr()) != 2) return std::nullopt;
        py::sequence xy = py::reinterpret_borrow<py::sequence>(p);
        auto x = plain_coordinate(xy[0]), y = plain_coordinate(xy[1]);
        if (!x || !y) return std::nullopt;
        out.x.push_back(*x);
        out.y.push_back(*y);
    }
    return out;
}

std::optional<section::Plane> plain_plane(py::handle courby, py::handle courbx, py::handle epsm) {
    // With three ints, such as (0, 0, 0), the strain at int points would be an int in the
    // interpreter and a float in the core, so that plane is refused; (0, 0, 0.002) passes.
    bool any_float = false;
    auto read = [&](py::handle v) -> std::optional<double> {
        if (PyFloat_CheckExact(v.ptr())) {
            any_float = true;
            const double d = PyFloat_AS_DOUBLE(v.ptr());
            if (negative_zero(d)) return std::nullopt;
            return d;
        }
        return small_int(v);
    };
    auto cy = read(courby), cx = read(courbx), e = read(epsm);
    if (!cy || !cx || !e || !any_float) return std::nullopt;
    return section::Plane{*cy, *cx, *e};
}

void format_ticks(py::handle ax, const char* x_format, const char* y_format) {
    const DrawingNames& n = drawing_names();
    py::object formatter = n.mticker.get().attr("FormatStrFormatter");
    ax.attr("xaxis").attr("set_major_formatter")(formatter(x_format));
    ax.attr("yaxis").attr("set_major_formatter")(formatter(y_format));
    // Acts on pyplot's current axes, not on `ax`, so callers must pass the result of `gca()`.
    n.plt.get().attr("minorticks_on")();
}

}  // namespace brantel::cara
