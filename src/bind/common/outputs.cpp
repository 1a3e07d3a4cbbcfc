#include "common/outputs.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace brantel {

namespace {

py::module_ os() { return py::module_::import("os"); }

// The same error, naming the caller's file as opening it would have, not the path that failed
// (a temporary, or the file a symlink leads to).
[[noreturn]] void raise_naming(const py::error_already_set& e, const py::object& final) {
    py::object error = e.type()(e.value().attr("errno"), e.value().attr("strerror"), final);
    PyErr_SetObject(e.type().ptr(), error.ptr());
    throw py::error_already_set();
}

// os.stat(path), or None where there is no such file.
py::object stat_or_none(const py::object& path) {
    try {
        return os().attr("stat")(path);
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_FileNotFoundError)) throw;
        return py::none();
    }
}

long field(const py::object& stat, const char* name) { return stat.attr(name).cast<long>(); }

// ".<name>.<pid>.<n>.tmp<ext>" beside `target`: hidden, distinct for each process and file, and
// ending as `final` does (the name the writer would have been given). Of the name, its first
// characters only: a name near the system's limit still leaves room for the rest.
py::object temporary_name(const py::object& target, const py::object& final, unsigned long n) {
    py::module_ path = py::module_::import("os.path");
    py::tuple parts = path.attr("split")(target);
    const std::string name = py::str(parts[1][py::slice(0, 32, 1)]).cast<std::string>();
    py::object leaf_of_final = path.attr("basename")(final);
    const std::string ext = py::str(path.attr("splitext")(leaf_of_final)[py::int_(1)]).cast<std::string>();
    const std::string leaf = "." + name + "." + py::str(os().attr("getpid")()).cast<std::string>() + "." +
                             std::to_string(n) + ".tmp" + ext;
    return path.attr("join")(parts[0], py::str(leaf));
}

// Opens `target` for writing without creating or truncating it, and closes it: fails as opening
// `final` to write would (not writable, a folder), naming `final`.
void check_writable(const py::object& target, const py::object& final) {
    py::module_ os_ = os();
    try {
        os_.attr("close")(os_.attr("open")(target, O_WRONLY | O_CLOEXEC));
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_OSError)) throw;
        raise_naming(e, final);
    }
}

}  // namespace

bool Outputs::moved(const py::object& replace, const File& f) {
    try {
        replace(f.temporary, f.target);
        return true;
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_OSError)) throw;
        return false;
    }
}

py::object Outputs::temporary(const py::object& final_) {
    static unsigned long made = 0;
    py::module_ os_ = os();
    const py::object final = os_.attr("fspath")(final_);
    // realpath resolves a dangling link to the file that opening it would create.
    const py::object target = os_.attr("path").attr("realpath")(final);
    py::object existing;
    try {
        existing = stat_or_none(target);
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_OSError)) throw;
        raise_naming(e, final);  // a loop of links, a file where a folder should be
    }
    if (!existing.is_none()) {
        // A device or a pipe is written into, never replaced.
        const long mode = field(existing, "st_mode");
        if (!S_ISREG(mode) && !S_ISDIR(mode)) return final;
        // A file that opening would refuse (read-only, a folder) is refused, not replaced.
        check_writable(target, final);
    }
    for (;;) {
        py::object name = temporary_name(target, final, made++);
        py::object fd;
        try {
            // Made as opening a new file makes it: 0o666 under the umask.
            fd = os_.attr("open")(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } catch (py::error_already_set& e) {
            if (e.matches(PyExc_FileExistsError)) continue;  // left by another run: never overwritten
            if (!e.matches(PyExc_OSError)) throw;
            // The folder takes no new file, but the file is there and writable. A full disk is
            // not taken for that: it fails here, before anything is written.
            const int code = e.value().attr("errno").cast<int>();
            if (existing.is_none() || (code != EACCES && code != EPERM)) raise_naming(e, final);
            return final;
        }
        files_.push_back({name, target, final, py::int_(0)});
        try {
            files_.back().mode = py::int_(field(os_.attr("fstat")(fd), "st_mode") & 07777);
        } catch (...) {
            os_.attr("close")(fd);
            throw;  // the temporary removed with the others
        }
        os_.attr("close")(fd);
        return name;
    }
}

void Outputs::commit() {
    py::module_ os_ = os();
    // Everything that can fail without changing a file first: the modes and owners that the new
    // files take from the ones they replace.
    for (File& f : files_) {
        py::object existing = stat_or_none(f.target);
        if (existing.is_none()) {
            os_.attr("chmod")(f.temporary, f.mode);
            continue;
        }
        // The permission bits, not set-user or set-group-ID, which a write by any but root clears.
        os_.attr("chmod")(f.temporary, field(existing, "st_mode") & 0777);
        py::object made = os_.attr("stat")(f.temporary);
        const long uid = field(existing, "st_uid"), gid = field(existing, "st_gid");
        if (field(made, "st_uid") == uid && field(made, "st_gid") == gid) continue;
        try {
            os_.attr("chown")(f.temporary, uid, gid);
        } catch (py::error_already_set& e) {
            if (!e.matches(PyExc_OSError)) throw;
            f.in_place = true;  // another's file stays another's
        }
    }
    py::object replace = os_.attr("replace");
    py::object copy = py::module_::import("shutil").attr("copyfile");
    while (!files_.empty()) {
        const File& f = files_.front();
        if (f.in_place || !moved(replace, f)) {
            // The folder refuses the replacement: the file is written as opening it writes it.
            copy(f.temporary, f.final);
            os_.attr("remove")(f.temporary);
        }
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
                remove(file.temporary);
            } catch (py::error_already_set&) {
            }
        }
    } catch (...) {
    }
}

}  // namespace brantel
