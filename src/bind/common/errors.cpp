/*
 * Raises a Python error from C++, setting it first because error_already_set captures it.
 */
#include "common/errors.hpp"

namespace brantel {

void raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

}  // namespace brantel
