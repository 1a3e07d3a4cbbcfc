#include "common/outputs.hpp"

#include <string>

namespace brantel {

namespace {

py::module_ os() { return py::module_::import("os"); }

// ".<name>.<pid>.<n>.tmp<ext>" beside `final`: hidden, distinct for each process and file, and
// ending as `final` does.
py::object temporary_name(const py::object& final, unsigned long n) {
    py::module_ path = py::module_::import("os.path");
    py::tuple parts = path.attr("split")(final);
    const std::string name = py::str(parts[1]).cast<std::string>();
    const std::string ext = py::str(path.attr("splitext")(parts[1])[py::int_(1)]).cast<std::string>();
    const std::string leaf = "." + name + "." + py::str(os().attr("getpid")()).cast<std::string>() + "." +
                             std::to_string(n) + ".tmp" + ext;
    return path.attr("join")(parts[0], py::str(leaf));
}

}  // namespace

py::object Outputs::temporary(const py::object& final) {
    static unsigned long made = 0;
    py::object open = py::module_::import("builtins").attr("open");
    for (;;) {
        py::object name = temporary_name(final, made++);
        try {
            open(name, "x").attr("close")();
            files_.emplace_back(name, final);
            return name;
        } catch (py::error_already_set& e) {
            if (e.matches(PyExc_FileExistsError)) continue;  // left by another run: never overwritten
            if (!e.matches(PyExc_OSError)) throw;
            // The caller's file name, not the temporary's, as opening it would have said.
            py::object error = e.type()(e.value().attr("errno"), e.value().attr("strerror"), final);
            PyErr_SetObject(e.type().ptr(), error.ptr());
            throw py::error_already_set();
        }
    }
}

void Outputs::commit() {
    py::object replace = os().attr("replace");
    while (!files_.empty()) {
        replace(files_.front().first, files_.front().second);
        files_.erase(files_.begin());
    }
}

std::optional<py::object> file_path(py::handle file) {
    py::module_ os_ = os();
    if (!py::isinstance<py::str>(file) && !py::isinstance(file, os_.attr("PathLike"))) return std::nullopt;
    py::object path = os_.attr("fspath")(file);
    if (!py::isinstance<py::str>(path)) return std::nullopt;
    return os_.attr("path").attr("expanduser")(path);
}

Outputs::~Outputs() {
    if (files_.empty()) return;
    py::error_scope pending;  // the failure being reported stays the one reported
    try {
        py::object remove = os().attr("remove");
        for (auto& file : files_) {
            try {
                remove(file.first);
            } catch (py::error_already_set&) {
            }
        }
    } catch (...) {
    }
}

}  // namespace brantel
