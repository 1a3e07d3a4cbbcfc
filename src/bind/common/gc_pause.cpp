#include "common/gc_pause.hpp"

#include <utility>

namespace brantel {

namespace py = pybind11;

namespace {

// The pauses of the process, shared by every extension module through pybind11's internals;
// read and written with the GIL held, between calls into Python.
struct Pauses {
    int open = 0;
    long found = 0;  // the first threshold before the first pause, 0 when the pauses set none
};

Pauses& pauses() {
    static Pauses& p = py::get_or_create_shared_data<Pauses>("brantel.gc_pauses.1");
    return p;
}

// The interpreter's own functions, not whatever the caller binds to their names later. Made once
// and never destroyed: the interpreter may be finalising when the process ends.
struct Gc {
    py::object get_threshold, set_threshold;
};

const Gc& gc() {
    static const Gc& g = *[] {
        const py::module_ gc = py::module_::import("gc");
        return new Gc{gc.attr("get_threshold"), gc.attr("set_threshold")};
    }();
    return g;
}

long first_threshold() { return py::tuple(gc().get_threshold())[0].cast<long>(); }

}  // namespace

GcPause::GcPause() {
    Pauses& p = pauses();
    if (p.open++ > 0) return;
    p.found = 0;
    try {
        const long found = first_threshold();
        if (found == 0) return;
        gc().set_threshold(0);  // thresholds 1 and 2 as they are
        p.found = found;
    } catch (...) {
        --p.open;
        throw;
    }
}

GcPause::~GcPause() {
    Pauses& p = pauses();
    if (--p.open > 0) return;
    const long found = std::exchange(p.found, 0);
    if (found == 0) return;
    const py::error_scope pending;  // an error being raised through the pause stays as it is
    try {
        if (first_threshold() == 0) gc().set_threshold(found);
    } catch (py::error_already_set& err) {
        err.discard_as_unraisable(__func__);
    }
}

}  // namespace brantel
