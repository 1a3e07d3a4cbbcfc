/*
 * Holds the module-wide look-ups and path separator that the other functions share. bind_names
 * must run before names() or in_folder is used, because both rely on what it stores.
 */
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

namespace {
Names module_names;
py::handle separator;  // os.sep, borrowed for the life of the process
}  // namespace

const Names& names() { return module_names; }

void bind_names(py::module_& m) {
    module_names = {LateName(m, "np"),      LateName(m, "Point"), LateName(m, "Segment"),
                    LateName(m, "Element"), LateName(m, "Mode"),  LateName(m, "fnmatch")};
    // Released so that no static destructor drops the reference after the interpreter has shut
    // down.
    separator = py::object(py::module_::import("os").attr("sep")).release();
}

bool contains(py::handle container, py::handle item) {
    const int found = PySequence_Contains(container.ptr(), item.ptr());
    if (found < 0) throw py::error_already_set();
    return found == 1;
}

py::object in_folder(py::handle folder, const char* file) {
    py::object leaf = py::str(separator) + py::str(file);
    // An empty file still adds the separator: "a" becomes "a/" where os.sep is "/".
    PyObject* path = PyNumber_Add(folder.ptr(), leaf.ptr());
    if (!path) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(path);
}

}  // namespace brantel::vent
