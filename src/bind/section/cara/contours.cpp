// tole, circle, toleT: contours of common shapes, the core's vertex formulas run with the
// interpreter's arithmetic on the caller's numbers (integer arguments may leave integers).
#include "section/contours.hpp"

#include <cmath>

#include "common/compare.hpp"
#include "common/errors.hpp"
#include "common/function.hpp"
#include "common/number.hpp"
#include "section/cara/cara.hpp"

namespace brantel::cara {

namespace {

constexpr const char* doc = "Contour à définir dans le sens direct";

// [[x, y] for x, y in zip(xx + [xx[0]], yy + [yy[0]])], xx and yy of one length.
py::list close(const section::Outline<PyNum>& o) {
    if (o.xx.empty()) raise(PyExc_IndexError, "list index out of range");
    py::list contour;
    for (std::size_t i = 0; i <= o.xx.size(); ++i) {
        const std::size_t k = i < o.xx.size() ? i : 0;
        contour.append(py::list(py::make_tuple(o.xx[k].object(), o.yy[k].object())));
    }
    return contour;
}

bool equals_none(py::handle x) { return py_compare(x, Py_None, Py_EQ); }

py::list tole(py::object ep, py::object b, py::object ysup, py::object yc, py::object xc) {
    PyNum top(ysup);
    if (equals_none(ysup)) {
        top = PyNum(0);
        if (!equals_none(yc)) top = section::tole_top(PyNum(yc), PyNum(ep));
    }
    return close(section::tole_outline(PyNum(ep), PyNum(b), top, PyNum(xc)));
}

py::list circle(py::object r, py::object xc, py::object yc, py::object n) {
    // range(n): an integer, or an object that stands for one
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(n.ptr()));
    if (!index) throw py::error_already_set();
    const Py_ssize_t count = PyNumber_AsSsize_t(index.ptr(), PyExc_OverflowError);
    if (count == -1 && PyErr_Occurred()) throw py::error_already_set();
    const PyNum two_pi = PyNum(2) * PyNum(M_PI);  // 2 * math.pi
    section::Outline<PyNum> o;
    for (Py_ssize_t i = 0; i < count; ++i) {
        // math.cos and math.sin: the C library's, on the angle as a float
        const double theta =
            as_double(section::circle_angle(two_pi, PyNum(static_cast<long long>(i)), PyNum(n)).object());
        auto v = section::circle_vertex(PyNum(r), PyNum(xc), PyNum(yc), PyNum(std::cos(theta)),
                                        PyNum(std::sin(theta)));
        o.xx.push_back(v.xx[0]);
        o.yy.push_back(v.yy[0]);
    }
    return close(o);
}

py::list toleT(py::object ysup, py::object ep, py::object b, py::object ep2, py::object b2) {
    return close(section::toleT_outline(PyNum(ysup), PyNum(ep), PyNum(b), PyNum(ep2), PyNum(b2)));
}

}  // namespace

void bind_contours(py::module_& m) {
    def_function(
        m, "tole",
        {param("ep"), param("b"), param("ysup", py::none()), param("yc", py::none()), param("xc", 0)}, &tole,
        doc);
    def_function(m, "circle", {param("r"), param("xc", 0), param("yc", 0), param("n", 15)}, &circle, doc);
    def_function(m, "toleT", {param("ysup"), param("ep"), param("b"), param("ep2"), param("b2")}, &toleT,
                 doc);
}

}  // namespace brantel::cara
