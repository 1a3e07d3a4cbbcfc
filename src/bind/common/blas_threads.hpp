// The BLAS threads of one native solve, chosen by the size of its system.
//
//   {
//       const BlasThreads threads(dense_solve_threads(n));
//       numpy.linalg.solve(G, H);
//   }
//
// While the scope lives, every BLAS library loaded in the process (numpy's and scipy's OpenBLAS)
// runs that many threads; once every scope has ended, normally or by an exception, each library
// has the limit it had before the first of them opened, so the caller's settings (environment
// variables, threadpoolctl limits) are as they were. A limit the caller changed while a solve
// ran (its code called from the solve, or another of its threads) is the caller's and stays.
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
// The limits belong to the process, and Python threads solve side by side: scopes asking for the
// same count share the limits (small solves in several threads run at once); a scope asking for
// another count waits, without the GIL, until the open ones have ended, so that no solve's
// threads change under it. Waiting scopes enter in the order they came. A scope opened on a
// thread that already holds one (a caller's code called from a solve, solving again) never
// waits: it runs with the threads of the solve around it. A child of os.fork() keeps only the
// forking thread's scopes.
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
    bool held_ = false;  // counted among the open scopes
};

}  // namespace brantel
