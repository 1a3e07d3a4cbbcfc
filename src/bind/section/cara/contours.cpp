// tole, circle, toleT: contours of common shapes, computed with the interpreter's arithmetic on
// the caller's numbers (integer arguments may leave integers in the points).
#include <cmath>

#include "common/errors.hpp"
#include "common/number.hpp"
#include "section/cara/cara.hpp"

namespace brantel::cara {

namespace {

constexpr const char* doc = "Contour à définir dans le sens direct";

// [[x, y] for x, y in zip(xx + [xx[0]], yy + [yy[0]])], xx and yy of one length.
py::list close(const std::vector<PyNum>& xx, const std::vector<PyNum>& yy) {
    if (xx.empty()) raise(PyExc_IndexError, "list index out of range");
    py::list contour;
    for (std::size_t i = 0; i <= xx.size(); ++i) {
        const std::size_t k = i < xx.size() ? i : 0;
        contour.append(py::list(py::make_tuple(xx[k].object(), yy[k].object())));
    }
    return contour;
}

bool equals_none(py::handle x) {
    py::object r = py::reinterpret_steal<py::object>(PyObject_RichCompare(x.ptr(), Py_None, Py_EQ));
    if (!r) throw py::error_already_set();
    int t = PyObject_IsTrue(r.ptr());
    if (t < 0) throw py::error_already_set();
    return t != 0;
}

py::list tole(py::object ep, py::object b, py::object ysup, py::object yc, py::object xc) {
    PyNum top(ysup);
    if (equals_none(ysup)) {
        top = PyNum(0);
        if (!equals_none(yc)) top = PyNum(yc) + PyNum(ep) / 2;
    }
    const PyNum E(ep), B(b), X(xc);
    std::vector<PyNum> xx{B / 2 + X, B / 2 + X, -B / 2 + X, -B / 2 + X};
    std::vector<PyNum> yy{top - E, top, top, top - E};
    return close(xx, yy);
}

py::list circle(py::object r, py::object xc, py::object yc, py::object n) {
    // range(n): an integer, or an object that stands for one
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(n.ptr()));
    if (!index) throw py::error_already_set();
    const Py_ssize_t count = PyNumber_AsSsize_t(index.ptr(), PyExc_OverflowError);
    if (count == -1 && PyErr_Occurred()) throw py::error_already_set();
    const PyNum R(r), X(xc), Y(yc), two_pi = PyNum(2) * PyNum(M_PI);
    std::vector<PyNum> xx, yy;
    for (Py_ssize_t i = 0; i < count; ++i) {
        const double theta = as_double((two_pi * PyNum(static_cast<long long>(i)) / PyNum(n)).object());
        xx.push_back(R * PyNum(std::cos(theta)) + X);
        yy.push_back(R * PyNum(std::sin(theta)) + Y);
    }
    return close(xx, yy);
}

py::list toleT(py::object ysup, py::object ep, py::object b, py::object ep2, py::object b2) {
    const PyNum top(ysup), E(ep), B(b), E2(ep2), B2(b2);
    std::vector<PyNum> xx{B / 2, B / 2, -B / 2, -B / 2, -B2 / 2, -B2 / 2, B2 / 2, B2 / 2};
    std::vector<PyNum> yy{top - E, top, top, top - E, top - E, (top - E) - E2, (top - E) - E2, top - E};
    return close(xx, yy);
}

}  // namespace

void bind_contours(py::module_& m) {
    m.def("tole", &tole, doc, py::arg("ep"), py::arg("b"), py::arg("ysup") = py::none(), py::arg("yc") = py::none(),
          py::arg("xc") = 0);
    m.def("circle", &circle, doc, py::arg("r"), py::arg("xc") = 0, py::arg("yc") = 0, py::arg("n") = 15);
    m.def("toleT", &toleT, doc, py::arg("ysup"), py::arg("ep"), py::arg("b"), py::arg("ep2"), py::arg("b2"));
}

}  // namespace brantel::cara
