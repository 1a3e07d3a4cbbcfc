// Generic numbers: the interpreter's arithmetic behind C++ operators.
//
// A core formula is written once as a template over its number type T. The binding
// instantiates it with double (the fast path, when every operand is a plain float) and with
// PyNum, whose operators go through the interpreter's number protocol: ints stay ints, numpy
// arrays stay arrays, and every exception is the interpreter's own. Literals matter on the
// generic path: an int literal is a Python int, a double literal a Python float, exactly as
// in the formula's Python text.
#pragma once
#include <pybind11/pybind11.h>

#include <cmath>
#include <concepts>
#include <optional>

namespace brantel {
namespace py = pybind11;

class PyNum {
  public:
    PyNum(py::object o) : o_(std::move(o)) {}
    PyNum(py::handle h) : o_(py::reinterpret_borrow<py::object>(h)) {}
    PyNum(double x) : o_(py::float_(x)) {}
    template <std::integral I>
    PyNum(I i) : o_(py::int_(static_cast<long long>(i))) {}

    const py::object& object() const { return o_; }
    PyObject* ptr() const { return o_.ptr(); }

    friend PyNum operator+(const PyNum& a, const PyNum& b) { return steal(PyNumber_Add(a.ptr(), b.ptr())); }
    friend PyNum operator-(const PyNum& a, const PyNum& b) {
        return steal(PyNumber_Subtract(a.ptr(), b.ptr()));
    }
    friend PyNum operator*(const PyNum& a, const PyNum& b) {
        return steal(PyNumber_Multiply(a.ptr(), b.ptr()));
    }
    friend PyNum operator/(const PyNum& a, const PyNum& b) {
        return steal(PyNumber_TrueDivide(a.ptr(), b.ptr()));
    }
    friend PyNum operator-(const PyNum& a) { return steal(PyNumber_Negative(a.ptr())); }
    friend PyNum pow(const PyNum& a, const PyNum& b) {
        return steal(PyNumber_Power(a.ptr(), b.ptr(), Py_None));
    }
    friend PyNum abs(const PyNum& a) { return steal(PyNumber_Absolute(a.ptr())); }

    // Comparisons take the truth of the interpreter's result (arrays raise as in an `if`).
    friend bool operator<(const PyNum& a, const PyNum& b) { return compare(a, b, Py_LT); }
    friend bool operator<=(const PyNum& a, const PyNum& b) { return compare(a, b, Py_LE); }
    friend bool operator>(const PyNum& a, const PyNum& b) { return compare(a, b, Py_GT); }
    friend bool operator>=(const PyNum& a, const PyNum& b) { return compare(a, b, Py_GE); }
    friend bool operator==(const PyNum& a, const PyNum& b) { return compare(a, b, Py_EQ); }

  private:
    static PyNum steal(PyObject* r) {
        if (!r) throw py::error_already_set();
        return PyNum(py::reinterpret_steal<py::object>(r));
    }
    static bool compare(const PyNum& a, const PyNum& b, int op) {
        int r = PyObject_RichCompareBool(a.ptr(), b.ptr(), op);
        if (r < 0) throw py::error_already_set();
        return r != 0;
    }
    py::object o_;
};

// Mixed operands: a plain C++ number on either side becomes a Python number first.
#define BRANTEL_PYNUM_MIXED(op)                    \
    template <class N>                             \
        requires std::is_arithmetic_v<N>           \
    inline auto operator op(const PyNum& a, N b) { \
        return a op PyNum(b);                      \
    }                                              \
    template <class N>                             \
        requires std::is_arithmetic_v<N>           \
    inline auto operator op(N a, const PyNum& b) { \
        return PyNum(a) op b;                      \
    }
BRANTEL_PYNUM_MIXED(+)
BRANTEL_PYNUM_MIXED(-)
BRANTEL_PYNUM_MIXED(*)
BRANTEL_PYNUM_MIXED(/)
BRANTEL_PYNUM_MIXED(<)
BRANTEL_PYNUM_MIXED(<=)
BRANTEL_PYNUM_MIXED(>)
BRANTEL_PYNUM_MIXED(>=)
BRANTEL_PYNUM_MIXED(==)
#undef BRANTEL_PYNUM_MIXED
template <class N>
    requires std::is_arithmetic_v<N>
inline PyNum pow(const PyNum& a, N b) {
    return pow(a, PyNum(b));
}
template <class N>
    requires std::is_arithmetic_v<N>
inline PyNum pow(N a, const PyNum& b) {
    return pow(PyNum(a), b);
}

// The double path of the same formulas: Python's float ** float is the C library's pow.
using std::pow;

// Operand tests that choose the path.
inline bool is_float(py::handle h) { return PyFloat_CheckExact(h.ptr()); }
inline bool is_int(py::handle h) { return PyLong_CheckExact(h.ptr()); }
// A plain float or int (bool and subclasses excluded), convertible to double without change
// of meaning when the formula's result is a float anyway.
inline bool is_real(py::handle h) { return is_float(h) || is_int(h); }
template <class... H>
bool all_float(H... h) {
    return (is_float(h) && ...);
}
template <class... H>
bool all_real(H... h) {
    return (is_real(h) && ...);
}
// A caller's real number as a double, read as the written arithmetic would use it: ints, floats,
// numpy numbers and anything with __float__ or __index__ pass; text and None raise the
// interpreter's TypeError ("must be real number, not str"), since a formula would refuse them
// rather than parse them as float() does. Ints beyond double range raise OverflowError like
// float(i). Plain floats, the common case, are read in place.
double as_double_slow(py::handle h);
inline double as_double(py::handle h) { return is_float(h) ? PyFloat_AS_DOUBLE(h.ptr()) : as_double_slow(h); }

// Ints up to this size are held exactly by doubles.
constexpr long long exact_int_limit = 1LL << 53;
// Value of a plain int with |i| <= limit, nothing otherwise (no exception pending). A formula
// may take such ints on its double path when its int arithmetic stays exact in doubles up to
// the limit: the caller's limit says how far that is for its formulas.
std::optional<double> int_within(py::handle h, long long limit);
// Value of a plain float, or int_within(h, limit).
std::optional<double> real_within(py::handle h, long long limit);

}  // namespace brantel
