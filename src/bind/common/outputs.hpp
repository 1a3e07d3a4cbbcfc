// The output files of one call, all or none: each is written to a temporary file beside its
// final name, and the temporaries are moved into place together once the call has succeeded.
// On failure (a full disk, a writer that raises) they are removed, so the output folder keeps
// what it held before the call, never a truncated file, and never mixes the files of two runs.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <utility>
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

    // The path of a new, empty temporary file for `final`, in the same folder and with the same
    // extension (writers that infer a format or a compression from it infer the same). A folder
    // that is missing or not writable fails here with the error that opening `final` would give.
    py::object temporary(const py::object& final);
    // Moves every temporary to its final name (os.replace), in the order they were made.
    void commit();

  private:
    std::vector<std::pair<py::object, py::object>> files_;  // (temporary, final)
};

// The path that `file` names, as a file-writing library reads it (a str, or an os.PathLike
// giving one, with "~" expanded); nothing for anything else (an open buffer, None).
std::optional<py::object> file_path(py::handle file);

// One output file: write(temporary path), then the temporary moved to `final`.
template <class Write>
void write_file(const py::object& final, Write&& write) {
    Outputs outputs;
    write(outputs.temporary(final));
    outputs.commit();
}

}  // namespace brantel
