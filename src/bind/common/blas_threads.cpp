#include "common/blas_threads.hpp"

#include <link.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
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
    std::string filepath;
    py::object get_num_threads, set_num_threads;
};

struct Changed {
    Library library;
    int found;  // its limit before the first scope opened
};

// The process's BLAS libraries and what the open scopes changed in them. Only the thread that
// holds Scopes::changing reads or writes it.
struct Limits {
    std::vector<Library> libraries;  // as threadpoolctl finds them among the loaded libraries
    int objects = -1;  // shared objects loaded when they were listed
    std::vector<std::string> read;  // the libraries whose limit the open scopes have read
    std::vector<Changed> changed;
};

// The open scopes of the process. Held only for a few instructions, never while calling Python
// or waiting for the GIL, so a thread may take it with the GIL held.
struct Scopes {
    std::mutex mutex;
    std::condition_variable ended;
    int open = 0;
    int threads = 0;  // the count the open scopes run with
    bool changing = false;  // a thread sets or puts back limits: no scope enters meanwhile
    std::thread::id changer;
    int objects = -1;  // shared objects loaded when the limits were last set
    std::list<int> waiting;  // the counts the waiting scopes ask for, in order of arrival
    std::unordered_map<std::thread::id, int> held;  // the open scopes by thread
    Limits limits;  // read and written only by the changer
    bool forks_handled = false;

    // Whether a scope asking for `count`, in the queue at `place` (its end when it is not in it),
    // may enter: first in line when none is open, or asking for the open ones' count with only
    // such scopes before it.
    bool may_enter(int count, std::list<int>::iterator place) {
        if (changing) return false;
        if (open == 0) return place == waiting.begin();
        return count == threads && std::all_of(waiting.begin(), place, [&](int c) { return c == threads; });
    }

    // True when the entering scope is to set the limits: it is the first, or libraries were
    // loaded since they were set (a BLAS may be among them).
    bool enter(int count, int loaded) {
        ++held[std::this_thread::get_id()];
        const bool first = open++ == 0;
        if (first) threads = count;
        if (!first && loaded == objects) return false;
        changing = true;
        changer = std::this_thread::get_id();
        return true;
    }

    void leave_here() {
        const auto here = held.find(std::this_thread::get_id());
        if (--here->second == 0) held.erase(here);
        --open;
    }
};

void handle_forks(Scopes& s);

// One for the process: every extension module that solves shares it through pybind11's
// internals, never destroyed, since the interpreter may be finalising when the process ends.
Scopes& scopes() {
    static Scopes& s = py::get_or_create_shared_data<Scopes>("brantel.blas_scopes.1");
    if (!s.forks_handled) {
        s.forks_handled = true;
        handle_forks(s);
    }
    return s;
}

bool changing_here(const Scopes& s) { return s.changing && s.changer == std::this_thread::get_id(); }

// The libraries again when shared objects were loaded since they were listed.
void list_libraries(Limits& l) {
    const int objects = loaded_objects();
    if (objects == l.objects) return;
    py::module_::import("numpy");  // its BLAS, which threadpoolctl finds among loaded libraries
    const py::object blas = py::module_::import("threadpoolctl")
                                .attr("ThreadpoolController")()
                                .attr("select")(py::arg("user_api") = "blas");
    std::vector<Library> libraries;
    for (py::handle lib : blas.attr("lib_controllers")) {
        // threadpoolctl lets only the thread that last set an OpenBLAS limit set one again, and
        // ignores the others silently; the scopes change limits one thread at a time on their
        // own, and the thread that puts a limit back is seldom the one that set it.
        py::object set = py::getattr(lib, "_real_set_num_threads", py::none());
        if (set.is_none()) set = lib.attr("set_num_threads");
        libraries.push_back({lib.attr("filepath").cast<std::string>(), lib.attr("get_num_threads"), set});
    }
    l.libraries = std::move(libraries);
    l.objects = objects;
}

// Every library not read yet since the first scope opened to `threads`, its limit kept.
void set_limits(Limits& l, int threads) {
    list_libraries(l);
    for (const Library& lib : l.libraries) {
        if (std::find(l.read.begin(), l.read.end(), lib.filepath) != l.read.end()) continue;
        l.read.push_back(lib.filepath);
        const py::object now = lib.get_num_threads();
        if (now.is_none() || now.cast<int>() == threads) continue;
        l.changed.push_back({lib, now.cast<int>()});
        lib.set_num_threads(threads);
    }
}

// Each library as found, unless the caller set it otherwise while the scopes were open.
void put_back(Limits& l, int threads) {
    const py::error_scope pending;  // an error being raised through a scope stays as it is
    for (const Changed& c : l.changed) {
        try {
            const py::object now = c.library.get_num_threads();
            if (!now.is_none() && now.cast<int>() == threads) c.library.set_num_threads(c.found);
        } catch (py::error_already_set& err) {
            err.discard_as_unraisable(__func__);
        }
    }
    l.changed.clear();
    l.read.clear();
}

void end_change(Scopes& s, std::unique_lock<std::mutex>& lock) {
    s.changing = false;
    s.ended.notify_all();
    lock.unlock();
}

// A scope of this thread ends; the last one puts the limits back.
void leave(Scopes& s) {
    std::unique_lock lock(s.mutex);
    s.leave_here();
    if (s.open > 0) {
        if (changing_here(s)) end_change(s, lock);  // its change failed
        return;
    }
    s.changing = true;
    s.changer = std::this_thread::get_id();
    const int threads = s.threads;
    lock.unlock();
    put_back(s.limits, threads);
    lock.lock();
    end_change(s, lock);
}

// A child of os.fork() has the forking thread alone: what the others held or waited for is gone,
// and the limits they set go back at once unless the forking thread holds a scope itself (os.fork
// called from a solve), whose end puts them back. The mutex is held across the fork, so that no
// thread of the parent holds it in the child.
void handle_forks(Scopes& s) {
    const auto after_in_child = [&s] {
        const auto here = std::this_thread::get_id();
        const auto mine = s.held.find(here);
        s.open = mine == s.held.end() ? 0 : mine->second;
        const bool put = s.open == 0 && (!s.held.empty() || s.changing);
        s.held.clear();
        if (s.open) s.held[here] = s.open;
        s.waiting.clear();
        s.changing = false;
        new (&s.ended) std::condition_variable;  // the parent's waiters are not in this process
        s.mutex.unlock();
        if (put) put_back(s.limits, s.threads);
    };
    py::module_::import("os").attr("register_at_fork")(
        py::arg("before") = py::cpp_function([&s] { s.mutex.lock(); }),
        py::arg("after_in_parent") = py::cpp_function([&s] { s.mutex.unlock(); }),
        py::arg("after_in_child") = py::cpp_function(after_in_child));
}

}  // namespace

int dense_solve_threads(std::size_t n) {
    return static_cast<int>(std::clamp<std::size_t>(n / columns_per_thread, 1, most_threads));
}

int sparse_solve_threads(std::size_t) { return 1; }

BlasThreads::BlasThreads(int threads) {
    Scopes& s = scopes();
    const int loaded = loaded_objects();
    std::unique_lock lock(s.mutex);
    // Opened while this thread changes the limits (a finaliser the collector ran there): it runs
    // with the limits in force rather than wait for itself.
    if (changing_here(s)) return;
    bool change = false;
    if (s.held.contains(std::this_thread::get_id()))
        s.enter(s.threads, s.objects);  // within a solve of this thread: its threads, as it cannot end first
    else if (s.may_enter(threads, s.waiting.end()))
        change = s.enter(threads, loaded);
    else {
        const auto place = s.waiting.insert(s.waiting.end(), threads);
        lock.unlock();
        const py::gil_scoped_release free;  // the scopes waited for may need it to end
        lock.lock();
        s.ended.wait(lock, [&] { return s.may_enter(threads, place); });
        s.waiting.erase(place);
        change = s.enter(threads, loaded);
        s.ended.notify_all();  // those behind it may enter too
        lock.unlock();  // before the GIL is taken back
    }
    held_ = true;
    if (lock.owns_lock()) lock.unlock();
    if (!change) return;
    try {
        set_limits(s.limits, threads);
    } catch (...) {
        leave(s);
        throw;
    }
    lock.lock();
    s.objects = s.limits.objects;
    end_change(s, lock);
}

BlasThreads::~BlasThreads() {
    if (held_) leave(scopes());
}

}  // namespace brantel
