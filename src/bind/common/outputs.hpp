// The output files of one call, written as opening them would write them, and replaced together.
//
// Each file is written to a temporary beside the file its name leads to (through any symlinks, so
// the link stays a link and its target gets the new content), and the temporaries are moved into
// place once the whole call has succeeded. The moved file keeps the mode, owner and group of the
// file it replaces; a new file gets what opening it would give (0o666 under the umask). A hard
// link to the old file keeps the old content: the name is replaced, not rewritten.
//
// What is guaranteed:
// - a failure before commit() (a writer that raises, a full disk) changes no file that went
//   through a temporary: the temporaries are removed and the folder holds what it held;
// - commit() changes files only once every temporary is complete. Its moves are renames within
//   a folder, which do not fail once the temporaries exist short of the folder refusing the
//   replacement (a sticky folder, a file mounted on its own); such a file, and one whose owner
//   cannot be kept, is written in place from its temporary instead, as opening it would. If that
//   fails too, the files before it in the call are the new ones, the ones after it keep their
//   old content, it is as that write left it (untouched where opening it failed), and the error
//   is the one opening or writing it gives.
// - Not all or none: a file that cannot take a temporary (a folder that takes no new file, but
//   the file is writable; a device or a pipe) is written in place by its writer, as opening it
//   would write it, and a failure halfway leaves it as that writer left it.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

namespace brantel {
namespace py = pybind11;

class Outputs {
  public:
    Outputs() = default;
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    // Removes the temporaries that were not moved into place.
    ~Outputs();

    // The path to write for `final`: a new, empty temporary beside the file `final` leads to,
    // ending as `final` does (writers that infer a format or a compression from the name infer
    // the same), or `final` itself when the file is written in place (see above). What opening
    // `final` for writing would refuse (a missing folder, a file that is not writable, a folder
    // taking no new file where the file is missing, a folder as the name) fails here, with the
    // error opening it gives.
    py::object temporary(const py::object& final);
    // Moves every temporary to its file, in the order they were made.
    void commit();

  private:
    struct File {
        py::object temporary, target, final;  // target: the file `final` leads to
        py::int_ mode;                         // a new file's, as opening it would have made it
        bool in_place = false;                 // the owner of the file replaced could not be kept
    };
    std::vector<File> files_;
    // The temporary renamed to its file, or false where the folder refuses it.
    static bool moved(const py::object& replace, const File& f);
};

// The path that `file` names, as a file-writing library reads it (a str, or an os.PathLike
// giving one, with "~" expanded); nothing for anything else (an open buffer, None).
std::optional<py::object> file_path(py::handle file);

// One output file: write(path to write), then committed.
template <class Write>
void write_file(const py::object& final, Write&& write) {
    Outputs outputs;
    write(outputs.temporary(final));
    outputs.commit();
}

}  // namespace brantel
