#include "parallel/pool.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace brantel::parallel {

unsigned thread_count() {
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    if (const char* cap = std::getenv("BRANTEL_THREADS")) {
        char* end = nullptr;
        const long value = std::strtol(cap, &end, 10);
        if (end != cap && *end == '\0' && value > 0) n = std::min<unsigned long>(n, value);
    }
    return n;
}

namespace {

thread_local bool inside_task = false;

// Loops often follow one another closely (the inner integrals of one outer quadrature step,
// then of the next): a thread that finds nothing to do watches for work this long before it
// sleeps, so that a loop costs a few microseconds rather than a wake-up of every thread, while
// an idle pool soon leaves the cores to others.
constexpr auto spin_time = std::chrono::microseconds(100);

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until ready() holds or the time runs out; tells which.
template <class Ready>
bool spin_until(Ready&& ready) {
    const auto end = std::chrono::steady_clock::now() + spin_time;
    for (;;) {
        for (int k = 0; k < 64; ++k) {
            if (ready()) return true;
            relax();
        }
        if (std::chrono::steady_clock::now() > end) return ready();
    }
}

// One loop in flight: tasks are claimed by index until none is left.
struct Loop {
    std::size_t n = 0;
    unsigned helpers = 0;  // workers of rank below this take part
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex failure_mutex;
    std::size_t failed_at = 0;
    std::exception_ptr failure;

    void work() {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) {
            try {
                (*body)(i);
            } catch (...) {
                std::lock_guard lock(failure_mutex);
                if (!failure || i < failed_at) {
                    failure = std::current_exception();
                    failed_at = i;
                }
            }
            done.fetch_add(1);
        }
    }
};

// Sleeping and waking: a thread that has spun in vain sleeps on a condition variable; one that
// changes what a sleeper waits for notifies only when someone sleeps. The flag and the state are
// sequentially consistent atomics, so either the sleeper sees the change or the changer sees the
// sleeper; the notification happens under the mutex, so it cannot fall between the sleeper's
// last look and its wait.
class Sleep {
  public:
    template <class Ready>
    void wait(Ready&& ready) {
        if (spin_until(ready)) return;
        std::unique_lock lock(mutex_);
        sleepers_.fetch_add(1);
        cv_.wait(lock, ready);
        sleepers_.fetch_sub(1);
    }
    void notify() {
        if (sleepers_.load() == 0) return;
        std::lock_guard lock(mutex_);
        cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<unsigned> sleepers_{0};
};

class Pool {
  public:
    static Pool& instance() {
        // Never destroyed: workers may still be parked when the process exits.
        static Pool* pool = new Pool;
        return *pool;
    }

    void run(std::size_t n, const std::function<void(std::size_t)>& body, unsigned threads) {
        std::lock_guard one_loop(running_);  // loops from several callers take turns
        grow(threads - 1);
        Loop loop;
        loop.n = n;
        loop.body = &body;
        loop.helpers = threads - 1;
        loop_.store(&loop);
        generation_.fetch_add(1);
        work_.notify();
        inside_task = true;
        loop.work();
        inside_task = false;
        // Every task has ended once `done` reaches n; the loop then leaves the pool's view, and
        // lives on until no worker still holds it.
        finished_.wait([&] { return loop.done.load() == n; });
        loop_.store(nullptr);
        finished_.wait([&] { return busy_.load() == 0; });
        if (loop.failure) std::rethrow_exception(loop.failure);
    }

  private:
    void grow(unsigned workers) {
        while (workers_.size() < workers) {
            const unsigned rank = static_cast<unsigned>(workers_.size());
            workers_.emplace_back([this, rank] { serve(rank); });
            workers_.back().detach();
        }
    }

    void serve(unsigned rank) {
        inside_task = true;
        std::size_t seen = 0;
        for (;;) {
            work_.wait([&] { return generation_.load() != seen; });
            seen = generation_.load();
            // Counted busy before the loop is looked at: the caller clears the loop, then waits
            // for no worker to be busy, so a loop seen here is still alive.
            busy_.fetch_add(1);
            if (Loop* loop = loop_.load(); loop && rank < loop->helpers) loop->work();
            busy_.fetch_sub(1);
            finished_.notify();
        }
    }

    std::mutex running_;
    std::vector<std::thread> workers_;
    std::atomic<Loop*> loop_{nullptr};
    std::atomic<std::size_t> generation_{0};
    std::atomic<unsigned> busy_{0};
    Sleep work_, finished_;
};

}  // namespace

void for_each(std::size_t n, const std::function<void(std::size_t)>& body) {
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(thread_count(), n));
    if (threads <= 1 || inside_task) {
        for (std::size_t i = 0; i < n; ++i) body(i);
        return;
    }
    Pool::instance().run(n, body, threads);
}

}  // namespace brantel::parallel
