#include "parallel/pool.hpp"

#include <algorithm>
#include <atomic>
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

// One loop in flight: tasks are claimed by index until none is left.
struct Loop {
    std::size_t n = 0;
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;  // guarded by Pool::mutex
    std::size_t failed_at = 0;
    std::exception_ptr failure;

    // Claims and runs tasks; returns how many this thread ran.
    std::size_t work(std::mutex& mutex) {
        std::size_t ran = 0;
        for (std::size_t i; (i = next.fetch_add(1)) < n; ++ran) {
            try {
                (*body)(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure || i < failed_at) {
                    failure = std::current_exception();
                    failed_at = i;
                }
            }
        }
        return ran;
    }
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
        {
            std::lock_guard lock(mutex_);
            loop_ = &loop;
            helpers_ = threads - 1;
            ++generation_;
        }
        wake_.notify_all();
        inside_task = true;
        const std::size_t ran = loop.work(mutex_);
        inside_task = false;
        std::unique_lock lock(mutex_);
        loop.done += ran;
        finished_.wait(lock, [&] { return loop.done == n && busy_ == 0; });
        loop_ = nullptr;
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
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (!loop_ || rank >= helpers_) continue;
            Loop* loop = loop_;
            ++busy_;
            lock.unlock();
            const std::size_t ran = loop->work(mutex_);
            lock.lock();
            loop->done += ran;
            --busy_;
            finished_.notify_all();
        }
    }

    std::mutex running_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> workers_;
    Loop* loop_ = nullptr;
    unsigned helpers_ = 0;
    unsigned busy_ = 0;
    std::size_t generation_ = 0;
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
