// The output files of one call, all or none: each is written to a temporary file beside its
// final name, and the temporaries are moved into place together once the call has succeeded.
// On failure they are removed, so the output folder keeps what it held before the call and
// never mixes the files of two runs.
#pragma once
#include <pybind11/pybind11.h>

#include <utility>
#include <vector>

namespace brantel::vent {
namespace py = pybind11;

class Outputs {
  public:
    Outputs() = default;
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    // Removes the temporaries that were not moved into place.
    ~Outputs();

    // The path of a new, empty temporary file for `final`, in the same folder. A folder that
    // is missing or not writable fails here with the error that opening `final` would give.
    py::object temporary(const py::object& final);
    // Moves every temporary to its final name (os.replace), in the order they were made.
    void commit();

  private:
    std::vector<std::pair<py::object, py::object>> files_;  // (temporary, final)
};

}  // namespace brantel::vent
