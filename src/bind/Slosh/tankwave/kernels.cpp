// G_ij and H_ij: plain numbers on doubles, anything else with the numpy the module's name holds.
#include "bem/kernels.hpp"

#include <array>
#include <optional>

#include "Slosh/tankwave/names.hpp"
#include "common/number.hpp"

namespace brantel::tankwave {
namespace {

// numpy's functions as the written kernels reach them: through the module's name `numpy`.
struct NumpyMath {
    py::object np;
    PyNum call(const char* f, const PyNum& x) const { return PyNum(np.attr(f)(x.object())); }
    PyNum sqrt(const PyNum& x) const { return call("sqrt", x); }
    PyNum log(const PyNum& x) const { return call("log", x); }
    PyNum arctan(const PyNum& x) const { return call("arctan", x); }
    PyNum pi() const { return PyNum(np.attr("pi")); }
    static PyNum sq(const PyNum& x) { return pow(x, 2); }
    static bool nonzero(const PyNum& y) {
        const int r = PyObject_RichCompareBool(y.ptr(), py::int_(0).ptr(), Py_NE);
        if (r < 0) throw py::error_already_set();
        return r != 0;
    }
};

// Differences of ints this small square and add up exactly in doubles, as the interpreter's
// ints do before numpy.sqrt converts them.
constexpr long long int_limit = 1LL << 25;

// A plain float, numpy.float64 or small int: the same numbers and the same numpy.float64
// results on doubles.
std::optional<double> plain_operand(py::handle h) {
    if (Py_TYPE(h.ptr()) == reinterpret_cast<PyTypeObject*>(names().float64.ptr()))
        return PyFloat_AsDouble(h.ptr());
    return real_within(h, int_limit);
}

// The frame on doubles when every operand is plain and the closed forms stay ordinary there.
std::optional<bem::LocalFrame<double>> plain_frame(const std::vector<py::object>& a) {
    if (!names().numpy.still_native()) return std::nullopt;
    std::array<double, 6> v;
    for (std::size_t k = 0; k < 6; ++k) {
        const auto x = plain_operand(a[k]);
        if (!x) return std::nullopt;
        v[k] = *x;
    }
    const auto f = bem::local_frame(v[0], v[1], v[2], v[3], v[4], v[5], bem::DoubleMath{});
    if (!bem::ordinary(f)) return std::nullopt;
    return f;
}

bem::LocalFrame<PyNum> generic_frame(const std::vector<py::object>& a, const NumpyMath& m) {
    return bem::local_frame(PyNum(a[0]), PyNum(a[1]), PyNum(a[2]), PyNum(a[3]), PyNum(a[4]), PyNum(a[5]), m);
}

py::object float64(double x) { return names().float64(x); }

}  // namespace

py::object G_ij(const std::vector<py::object>& a) {
    if (const auto f = plain_frame(a)) {
        const bem::DoubleMath m;
        return float64(bem::G_ij(*f, bem::arctan_span(*f, m), m));
    }
    const NumpyMath m{names().numpy.get()};
    const auto f = generic_frame(a, m);
    return bem::G_ij(f, bem::arctan_span(f, m), m).object();
}

py::object H_ij(const std::vector<py::object>& a) {
    if (const auto f = plain_frame(a)) {
        const bem::DoubleMath m;
        const auto H = bem::H_ij(bem::arctan_span(*f, m), m);
        return H ? float64(*H) : py::int_(0);
    }
    const NumpyMath m{names().numpy.get()};
    const auto f = generic_frame(a, m);
    const auto H = bem::H_ij(bem::arctan_span(f, m), m);
    return H ? H->object() : py::int_(0);
}

}  // namespace brantel::tankwave
