#include "tabread/reader.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace brantel::tabread {

namespace {

// float(s), or nothing when float() refuses s with a ValueError (or a subclass); any other
// exception passes through.
std::optional<py::object> as_float(py::handle s) {
    PyObject* value = PyNumber_Float(s.ptr());
    if (value) return py::reinterpret_steal<py::object>(value);
    if (PyErr_ExceptionMatches(PyExc_ValueError)) {
        PyErr_Clear();
        return std::nullopt;
    }
    throw py::error_already_set();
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

// float(word) when the module's is_number accepts the word, else nothing. While is_number is
// still our own, the word is parsed once, with no call through the interpreter; otherwise
// whatever the name holds now is asked, its result taken by its truth.
std::optional<py::object> accepted(const LateName& is_number, py::handle word) {
    py::object found = is_number.get();
    if (is_number.is_native(found)) return as_float(word);
    py::object verdict = found(word);
    const int truth = PyObject_IsTrue(verdict.ptr());
    if (truth < 0) throw py::error_already_set();
    if (truth == 0) return std::nullopt;
    return py::float_(py::reinterpret_borrow<py::object>(word));
}

py::dict record(const std::vector<py::str>& lst, const LateName& is_number) {
    py::dict lu;
    py::list etiquette;
    const py::str empty("");
    for (const py::str& word : lst) {
        if (const auto value = accepted(is_number, word)) {
            lu[empty.attr("join")(etiquette)] = *value;
            etiquette = py::list();
        } else {
            etiquette.append(word);
        }
    }
    return lu;
}

}  // namespace

bool is_number(py::handle s) { return as_float(s).has_value(); }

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
