// abc and pivot: strain planes of bending about x through two (height, strain) points, and the
// fans of limit planes turning about each pivot point. The core's line formulas run with the
// interpreter's arithmetic, over a real set: the pivots come in the set's own iteration order.
#include "common/compare.hpp"
#include "common/function.hpp"
#include "common/number.hpp"
#include "section/cara/cara.hpp"
#include "section/cara/unpack.hpp"
#include "section/pivot_lines.hpp"

namespace brantel::cara {

namespace {

py::object set_copy(py::handle s) {
    PyObject* c = PySet_New(s.ptr());
    if (!c) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(c);
}

void discard(py::handle s, py::handle key) {
    if (PySet_Discard(s.ptr(), key.ptr()) < 0) throw py::error_already_set();
}

py::list pair(py::handle a, py::handle b) {
    py::list l;
    l.append(a);
    l.append(b);
    return l;
}

py::list abc(py::object yd, py::object epsd) {
    auto items = [](py::handle seq) { return [seq](int i) { return PyNum(py::object(seq[py::int_(i)])); }; };
    const section::Line<PyNum> line = section::line_through<PyNum>(items(yd), items(epsd));
    py::list plane;
    plane.append(0);
    plane.append(line.b.object());
    plane.append(line.c.object());
    return plane;
}

// The extreme admissible lines through the pivot (y1, eps1); false when it has none.
bool extreme_lines(py::handle liste1, py::handle y1, py::handle eps1, py::list& lines) {
    bool first = true;
    PyNum bmin(0), cmin(0), bmax(0), cmax(0);
    py::object liste2 = set_copy(liste1);
    discard(liste2, py::make_tuple(y1, eps1));
    for (py::handle partner : liste2) {
        auto [y2, eps2] = unpack<2>(partner);
        if (py_compare(y1, y2, Py_EQ)) continue;
        py::object line = names().abc.get()(pair(y1, y2), pair(eps1, eps2));
        auto [a, b_obj, c_obj] = unpack<3>(line);
        const PyNum b(b_obj), c(c_obj);
        bool remove = false;
        py::object liste3 = set_copy(liste2);
        discard(liste3, py::make_tuple(y2, eps2));
        for (py::handle other : liste3) {
            auto [y3, eps3] = unpack<2>(other);
            remove = section::violates(section::Line<PyNum>{b, c}, PyNum(y3), PyNum(eps3));
            if (remove) break;
        }
        if (remove) continue;
        if (first) {
            bmin = bmax = b;
            cmin = cmax = c;
            first = false;
        }
        if (bmin > b) {
            bmin = b;
            cmin = c;
        }
        if (bmax < b) {
            bmax = b;
            cmax = c;
        }
    }
    if (first) return false;
    lines.append(pair(bmin.object(), cmin.object()));
    lines.append(pair(bmax.object(), cmax.object()));
    return true;
}

// nb planes from [bmin, cmin] to [bmax, cmax], each coordinate max·i/(nb-1) + min·(nb-i-1)/(nb-1).
py::list series(py::handle lines, py::handle nb) {
    auto [lo, hi] = unpack<2>(lines);
    auto [bmin, cmin] = unpack<2>(lo);
    auto [bmax, cmax] = unpack<2>(hi);
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(nb.ptr()));
    if (!index) throw py::error_already_set();
    const Py_ssize_t count = PyNumber_AsSsize_t(index.ptr(), PyExc_OverflowError);
    if (count == -1 && PyErr_Occurred()) throw py::error_already_set();
    const PyNum n(py::reinterpret_borrow<py::object>(nb));
    py::list out;
    for (Py_ssize_t k = 0; k < count; ++k) {
        const PyNum i(static_cast<long long>(k));
        PyNum b = section::fan_value(PyNum(bmax), PyNum(bmin), i, n);
        PyNum c = section::fan_value(PyNum(cmax), PyNum(cmin), i, n);
        out.append(pair(b.object(), c.object()));
    }
    return out;
}

py::tuple pivot(py::object y_lim, py::object eps_lim, py::object nb) {
    py::object zipped = py::module_::import("builtins").attr("zip")(y_lim, eps_lim);
    py::object liste1 = set_copy(zipped);
    py::list ptsvalides, description;
    for (py::handle point : liste1) {
        auto [y1, eps1] = unpack<2>(point);
        py::list lines;
        // A pivot without any admissible line has no fan of its own: it is left out, so
        // that every entry keeps the lines of its own pivot.
        if (!extreme_lines(liste1, y1, eps1, lines)) continue;
        ptsvalides.append(lines);
        description.append(pair(y1, eps1));
    }
    py::list ptsdiag;
    for (py::handle lines : ptsvalides) ptsdiag.append(series(lines, nb));
    return py::make_tuple(ptsdiag, description);
}

}  // namespace

void bind_pivot(py::module_& m) {
    def_function(m, "abc", {param("yd"), param("epsd")}, &abc);
    def_function(m, "pivot", {param("y_lim"), param("eps_lim"), param("nb", 75)}, &pivot,
                 "y, esp liste des altitudes et des\n    déformations limites");
}

}  // namespace brantel::cara
