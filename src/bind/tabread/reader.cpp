#include "tabread/reader.hpp"

#include <string_view>
#include <vector>

namespace brantel::tabread {

namespace {

py::object steal_or_throw(PyObject* raw) {
    if (!raw) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(raw);
}

// The items of a stripped line split on every single blank or tab, as re.split(" |\t", line):
// two separators in a row leave an empty item between them. Both separators are ASCII, so
// they never fall inside a multi-byte character of the UTF-8 text.
std::vector<py::str> items(py::handle stripped) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(stripped.ptr(), &size);
    if (!data) throw py::error_already_set();
    const std::string_view text(data, static_cast<std::size_t>(size));
    std::vector<py::str> out;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= text.size(); ++k) {
        if (k == text.size() || text[k] == ' ' || text[k] == '\t') {
            out.emplace_back(text.substr(start, k - start));
            start = k + 1;
        }
    }
    return out;
}

// The module's is_number when it is still our own (no call through the interpreter), else
// whatever the name holds now, its result taken by its truth.
bool accepts(const LateName& is_number, py::handle word) {
    py::object found = is_number.get();
    if (is_number.is_native(found)) return tabread::is_number(word);
    py::object verdict = found(word);
    const int truth = PyObject_IsTrue(verdict.ptr());
    if (truth < 0) throw py::error_already_set();
    return truth == 1;
}

py::dict record(const std::vector<py::str>& lst, const LateName& is_number) {
    py::dict lu;
    py::list etiquette;
    const py::str empty("");
    for (const py::str& word : lst) {
        if (accepts(is_number, word)) {
            lu[empty.attr("join")(etiquette)] = steal_or_throw(PyNumber_Float(word.ptr()));
            etiquette = py::list();
        } else {
            etiquette.append(word);
        }
    }
    return lu;
}

}  // namespace

bool is_number(py::handle s) {
    PyObject* value = PyNumber_Float(s.ptr());
    if (value) {
        Py_DECREF(value);
        return true;
    }
    if (PyErr_ExceptionMatches(PyExc_ValueError)) {
        PyErr_Clear();
        return false;
    }
    throw py::error_already_set();
}

py::list opendata(py::handle filename, const LateName& is_number) {
    py::object file = py::module_::import("builtins").attr("open")(filename, "r");
    py::list data;
    try {
        py::list lines = file.attr("readlines")();
        for (py::handle line : lines) {
            const std::vector<py::str> lst = items(line.attr("strip")());
            if (lst.size() < 2) continue;
            data.append(record(lst, is_number));
        }
    } catch (...) {
        // The exception is what the caller sees; the file is not left open behind it.
        try {
            file.attr("close")();
        } catch (py::error_already_set&) {
        }
        throw;
    }
    file.attr("close")();
    return data;
}

}  // namespace brantel::tabread
