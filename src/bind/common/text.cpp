#include "common/text.hpp"

namespace brantel {

std::string float_str(double x) {
    // The routine float.__repr__ itself uses, so the digits match the interpreter's exactly.
    char* buffer = PyOS_double_to_string(x, 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
    if (!buffer) throw py::error_already_set();
    std::string text(buffer);
    PyMem_Free(buffer);
    return text;
}

std::string py_str(py::handle obj) { return py::str(obj).cast<std::string>(); }

}  // namespace brantel
