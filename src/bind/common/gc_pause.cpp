#include "common/gc_pause.hpp"

#include <thread>
#include <unordered_map>
#include <utility>

namespace brantel {

namespace py = pybind11;

namespace {

// The interpreter's own functions, not whatever the caller binds to their names later.
struct Gc {
    py::object get_threshold, set_threshold;

    long first() const { return py::tuple(get_threshold())[0].cast<long>(); }
};

// The pauses of the process, shared by every extension module through pybind11's internals;
// read and written with the GIL held, between calls into Python. Never destroyed: the
// interpreter may be finalising when the process ends.
struct Pauses {
    int open = 0;
    long found = 0;  // the first threshold before the first pause, 0 when the pauses set none
    std::unordered_map<std::thread::id, int> held;  // the open pauses by thread
    Gc gc;
    bool forks_handled = false;

    void put_back() {
        const long threshold = std::exchange(found, 0);
        if (threshold == 0) return;
        const py::error_scope pending;  // an error being raised through the pause stays as it is
        try {
            if (gc.first() == 0) gc.set_threshold(threshold);
        } catch (py::error_already_set& err) {
            err.discard_as_unraisable(__func__);
        }
    }

    void count(int step) {
        const auto here = std::this_thread::get_id();
        if ((held[here] += step) == 0) held.erase(here);
        open += step;
    }
};

Pauses& pauses() {
    static Pauses& p = py::get_or_create_shared_data<Pauses>("brantel.gc_pauses.1");
    if (!p.gc.get_threshold) {
        const py::module_ gc = py::module_::import("gc");
        p.gc = {gc.attr("get_threshold"), gc.attr("set_threshold")};
    }
    if (!p.forks_handled) {
        p.forks_handled = true;
        // A child of os.fork() has the forking thread alone: the pauses of the others are gone.
        const auto after_in_child = [] {
            Pauses& p = pauses();
            const auto here = std::this_thread::get_id();
            const auto mine = p.held.find(here);
            p.open = mine == p.held.end() ? 0 : mine->second;
            p.held.clear();
            if (p.open)
                p.held[here] = p.open;
            else
                p.put_back();
        };
        py::module_::import("os").attr("register_at_fork")(
            py::arg("after_in_child") = py::cpp_function(after_in_child));
    }
    return p;
}

}  // namespace

GcPause::GcPause() {
    Pauses& p = pauses();
    p.count(1);
    if (p.open > 1) return;
    p.found = 0;
    try {
        const long found = p.gc.first();
        if (found == 0) return;
        p.gc.set_threshold(0);  // thresholds 1 and 2 as they are
        p.found = found;
    } catch (...) {
        p.count(-1);
        throw;
    }
}

GcPause::~GcPause() {
    Pauses& p = pauses();
    p.count(-1);
    if (p.open == 0) p.put_back();
}

}  // namespace brantel
