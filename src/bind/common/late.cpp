#include "common/late.hpp"

#include "common/errors.hpp"

namespace brantel {

LateName::LateName(py::module_& m, const char* name) : name_(name) {
    py::object dict = m.attr("__dict__");
    py::object native = m.attr(name);
    dict_ = dict.release();
    native_ = native.release();
}

py::object LateName::get() const {
    PyObject* found = PyDict_GetItemString(dict_.ptr(), name_);  // borrowed
    if (found) return py::reinterpret_borrow<py::object>(found);
    PyObject* builtins = PyEval_GetBuiltins();                    // borrowed
    found = builtins ? PyDict_GetItemString(builtins, name_) : nullptr;
    if (found) return py::reinterpret_borrow<py::object>(found);
    raise(PyExc_NameError, std::string("name '") + name_ + "' is not defined");
}

}  // namespace brantel
