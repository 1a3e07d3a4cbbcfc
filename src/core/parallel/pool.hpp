// One small pool of worker threads shared by every module.
//
// for_each(n, body) runs body(0) ... body(n - 1) spread over the workers and the calling
// thread, and returns when all are done. Each task writes only its own slot of the caller's
// output, and the caller reduces afterwards in a fixed order, so results are the same bits
// whatever the thread count. Bodies must not call into the interpreter.
#pragma once
#include <cstddef>
#include <functional>

namespace brantel::parallel {

// Threads a loop may use: the machine's hardware threads, capped by the environment
// variable BRANTEL_THREADS when it holds a positive integer (read at every call).
unsigned thread_count();

// Runs body(i) for every i in [0, n). A call from inside a task runs its loop on that task's
// thread alone. When bodies throw, the exception of the lowest failing index reaches the caller,
// once no task is running any more (tasks after a failure may or may not have run).
void for_each(std::size_t n, const std::function<void(std::size_t)>& body);

}  // namespace brantel::parallel
