// lecDonnees: the segment file read by numpy.loadtxt, divided into elements by the core.
#include "bem/segments.hpp"

#include <pybind11/numpy.h>

#include <algorithm>
#include <string>

#include "Slosh/tankwave/names.hpp"
#include "common/errors.hpp"
#include "common/tables.hpp"
#include "common/text.hpp"

namespace brantel::tankwave {
namespace {

using Table = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The file's name for messages, when it is one (numpy.loadtxt also takes open files and lines).
std::string described(py::handle filename) {
    if (py::isinstance<py::str>(filename) || py::hasattr(filename, "__fspath__"))
        return " : " + py_str(py::module_::import("os").attr("fspath")(filename));
    return "";
}

py::array table(std::size_t rows, std::size_t cols, const std::vector<double>& values) {
    py::array_t<double> a({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(cols)});
    std::copy(values.begin(), values.end(), a.mutable_data());
    return a;
}

}  // namespace

py::object lecDonnees(py::handle filename) {
    // Rows stay rows: a file of one row is one segment, and a file of one number per row is not
    // mistaken for one segment (a flat array could be either).
    py::object geo = names().numpy.get().attr("loadtxt")(filename, py::arg("ndmin") = 2);
    Table rows = float_array(geo);
    if (rows.size() == 0)
        raise(PyExc_ValueError, "Le fichier ne contient aucun segment" + described(filename));
    if (rows.ndim() != 2) {
        // Only a numpy rebound by the caller gets here; its own error for the column selection.
        rows.attr("__getitem__")(
            py::make_tuple(py::reinterpret_steal<py::object>(PySlice_New(nullptr, nullptr, nullptr)), 7));
        raise(PyExc_IndexError, "the segment table is not two-dimensional");
    }
    const auto n_geo = static_cast<std::size_t>(rows.shape(0));
    const auto cols = static_cast<std::size_t>(rows.shape(1));
    if (cols < 10) {
        // numpy's own IndexError for the first column that the segments lack
        const py::ssize_t missing = static_cast<py::ssize_t>(std::max<std::size_t>(cols, 7));
        rows.attr("__getitem__")(py::make_tuple(py::slice(0, static_cast<py::ssize_t>(n_geo), 1), missing));
    }

    std::vector<bem::Segment> segments(n_geo);
    std::vector<std::size_t> counts(n_geo);
    std::size_t total = 0;
    const auto r = rows.unchecked<2>();
    for (std::size_t i = 0; i < n_geo; ++i) {
        const auto k = static_cast<py::ssize_t>(i);
        segments[i] = {r(k, 0), r(k, 1), r(k, 2), r(k, 3), r(k, 4),
                       r(k, 5), r(k, 6), r(k, 7), r(k, 8), r(k, 9)};
        const auto e = bem::element_count(r(k, 7), total);
        if (!e)
            raise(PyExc_ValueError, "Nombre d'éléments invalide pour le segment " + std::to_string(i) +
                                        " : " + float_str(r(k, 7)));
        counts[i] = *e;
        total += *e;
    }
    const bem::Elements el = bem::divide(segments, counts);
    py::list result;
    result.append(table(el.n, 6, el.elem));
    result.append(table(el.n, 3, el.cond));
    result.append(table(el.n, 2, el.perm));
    return result;
}

}  // namespace brantel::tankwave
