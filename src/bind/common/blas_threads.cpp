#include "common/blas_threads.hpp"

#include <link.h>

#include <algorithm>
#include <vector>

namespace brantel {

namespace {

// The LU solve's threads by order: one below 3,000, then one more for each further 1,500
// columns, at most four. Measured with numpy.linalg.solve on this project's 8-core machine, best
// of several runs, while other work ran on it: two to four threads were 1.3 to 2.4 times as fast
// as one from an order of 1,000 on; beside eight more processes spinning on the cores, two to
// four threads took three to five times as long as one below 3,000 (eight threads forty times)
// and broke even or gained a little from 3,000 on, where every thread has work enough to ride out
// the time slices it loses.
constexpr std::size_t columns_per_thread = 1500;
constexpr int most_threads = 4;

int loaded_objects() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, std::size_t, void* data) {
            ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

struct Library {
    py::object get_num_threads, filepath;
};

struct Controller {
    py::object blas;  // threadpoolctl.ThreadpoolController restricted to the BLAS libraries
    std::vector<Library> libraries;  // its libraries' methods, looked up once
    int objects = -1;  // shared objects loaded when it was made
    bool open = false;  // a scope holds limits of its own
};

// Made once and never destroyed: the interpreter may be finalising when the process ends.
Controller& state() {
    static Controller& c = *new Controller;
    return c;
}

// The controller, made again when libraries were loaded since: a BLAS may be among them.
Controller& controller() {
    Controller& c = state();
    const int objects = loaded_objects();
    if (objects != c.objects) {
        py::module_::import("numpy");  // its BLAS, which the controller finds among loaded libraries
        c.blas = py::module_::import("threadpoolctl").attr("ThreadpoolController")().attr("select")(
            py::arg("user_api") = "blas");
        c.libraries.clear();
        for (py::handle lib : c.blas.attr("lib_controllers"))
            c.libraries.push_back({lib.attr("get_num_threads"), lib.attr("filepath")});
        c.objects = objects;
    }
    return c;
}

}  // namespace

int dense_solve_threads(std::size_t n) {
    return static_cast<int>(std::clamp<std::size_t>(n / columns_per_thread, 1, most_threads));
}

int sparse_solve_threads(std::size_t) { return 1; }

BlasThreads::BlasThreads(int threads) {
    Controller& c = controller();
    if (c.open) return;
    py::dict changed;
    for (const Library& lib : c.libraries) {
        const py::object now = lib.get_num_threads();
        if (!now.is_none() && now.cast<int>() != threads) changed[lib.filepath] = threads;
    }
    if (changed.empty()) return;
    py::object limiter = c.blas.attr("limit")(py::arg("limits") = changed);
    limiter.attr("__enter__")();
    limiter_ = std::move(limiter);
    c.open = true;
}

BlasThreads::~BlasThreads() {
    if (!limiter_) return;
    state().open = false;
    try {
        const py::object none = py::none();
        limiter_.attr("__exit__")(none, none, none);
    } catch (py::error_already_set& err) {
        err.discard_as_unraisable(__func__);
    }
}

}  // namespace brantel
