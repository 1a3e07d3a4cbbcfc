// The BLAS threads of one native solve, chosen by the size of its system.
//
//   {
//       const BlasThreads threads(dense_solve_threads(n));
//       numpy.linalg.solve(G, H);
//   }
//
// While the scope lives, every BLAS library loaded in the process (numpy's and scipy's OpenBLAS)
// runs that many threads; when it ends, normally or by an exception, each library has the limit
// it had before, so the caller's settings (environment variables, threadpoolctl limits) are as
// they were after the call.
//
// Why by size: OpenBLAS hands a call to its whole thread pool once the operands pass a small
// size, and its threads meet at a barrier after every block. On a machine whose cores are busy
// (other processes, or a caller's own parallel sweep of studies), a thread that lost its core
// holds all the others at that barrier for a scheduler time slice, and a solve of a few hundred
// unknowns takes a thousand times its single-threaded time.
//
// Why the count is the system's alone, not the caller's: OpenBLAS's LU gives different bits
// for different thread counts from an order of about 100 on (the same bits, run after run, for
// one count). A count that follows the system only gives the same results whatever the
// caller's limits and whatever the machine's cores, so a caller's lower limit is set aside for
// the length of a large solve, and put back after it.
//
// The limits go through threadpoolctl, whose controller is made once and made again only when
// new shared libraries have been loaded since (scipy's BLAS comes with its first import). The
// limits belong to the process: while one scope is open, a scope opened by another Python
// thread leaves them alone (its solve runs with the threads the first one chose), so the limits
// are always put back by the thread that set them.
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>

namespace brantel {
namespace py = pybind11;

// Threads for an LU solve of a dense system of order n: one for small and middling systems,
// a few for large ones (the measurements are beside the rule, in blas_threads.cpp).
int dense_solve_threads(std::size_t n);

// Threads for a sparse LU solve (SuperLU): one. Its BLAS calls work on supernodes of a few
// columns whatever the size of the system, too small for a pool to pay off.
int sparse_solve_threads(std::size_t n);

class BlasThreads {
  public:
    explicit BlasThreads(int threads);
    ~BlasThreads();
    BlasThreads(const BlasThreads&) = delete;
    BlasThreads& operator=(const BlasThreads&) = delete;

  private:
    py::object limiter_;  // threadpoolctl's limiter while this scope holds limits of its own
};

}  // namespace brantel
