/*
 * Spreads the indices of a dispatch over detached worker threads and runs the threads of one
 * threadgroup, as plain calls or as fibers. parallelFor queues a shared job, from which the caller
 * and the workers draw indices off an atomic counter until the count is reached; the caller then
 * sleeps until the last call has returned. runThreadgroup hands a group without barriers to the
 * library's own loop, and otherwise gives each thread a fiber whose barrier call switches back to
 * a round-robin scheduler on the same worker.
 */
#include "platform/metal_cpu/Workers.h"

#include <sys/mman.h>

#include <atomic>
#include <boost/context/fiber.hpp>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace vl::metal_cpu {
namespace {

namespace ctx = boost::context;

struct Job {
    // Borrowed from the caller of run(), which stays there until done reaches count. A worker that
    // comes late only touches next and count, so it does not follow this pointer after the call
    // has ended.
    const std::function<void(size_t)>* work;
    size_t count;
    std::atomic<size_t> next = 0;
    std::atomic<size_t> done = 0;
    std::mutex mutex;
    std::condition_variable finished;

    /// Takes indices until none is left.
    void help() {
        for (size_t i; (i = next++) < count;) {
            (*work)(i);
            if (++done == count) {
                // Taking the mutex keeps this notification from falling between the waiter's test
                // of done and its going to sleep, where it would be lost.
                const std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    }
};

class Pool {
public:
    Pool() {
        const char* chosen = std::getenv("VL_METAL_THREADS");
        const unsigned count =
            chosen && std::atoi(chosen) > 0 ? std::atoi(chosen) : std::thread::hardware_concurrency();
        // Starts at 1 because the caller of run() works as well: a count of 4 makes three threads,
        // and a count of 0 or 1 makes none.
        for (unsigned i = 1; i < count; ++i) std::thread([this] { serve(); }).detach();
    }

    void run(size_t count, const std::function<void(size_t)>& work) {
        const auto job = std::make_shared<Job>();
        job->work = &work;
        job->count = count;
        {
            const std::lock_guard lock(_mutex);
            _jobs.push_back(job);
        }
        _wake.notify_all();
        job->help();
        std::unique_lock lock(job->mutex);
        job->finished.wait(lock, [&] { return job->done == count; });
    }

private:
    void serve() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return !_jobs.empty(); });
                job = _jobs.front();
                // A job stays at the front while it has indices left, so that several workers can
                // join it; the first worker to find it used up removes it.
                if (job->next >= job->count) {
                    _jobs.pop_front();
                    continue;
                }
            }
            job->help();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _jobs;
};

Pool& pool() {
    static Pool& instance = *new Pool;  // Its threads outlive static destruction.
    return instance;
}

// Fibers. A group's threads run one after another up to their next barrier, round after round, so that every thread
// has reached a barrier before any goes past it. They share the worker's thread-local storage, which is where the
// program's threadgroup memory lives.

constexpr size_t kStackBytes = 64 * 1024;

/// Stacks for the fibers of one worker, reserved once and reused by every group it runs.
class Stacks {
public:
    ~Stacks() {
        if (_base) munmap(_base, _bytes);
    }
    char* at(size_t index, size_t count) {
        // Growing unmaps the old block, so no fiber may be alive on it. runWithBarriers passes the
        // same count for the whole group, so only its first call can remap.
        if (count * kStackBytes > _bytes) {
            if (_base) munmap(_base, _bytes);
            _bytes = count * kStackBytes;
            void* memory =
                mmap(nullptr, _bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (memory == MAP_FAILED) throw std::bad_alloc();
            _base = static_cast<char*>(memory);
        }
        return _base + index * kStackBytes;
    }

private:
    char* _base = nullptr;
    size_t _bytes = 0;
};

struct SliceOfStacks {
    char* bottom;
    ctx::stack_context allocate() {
        ctx::stack_context stack;
        stack.size = kStackBytes;
        stack.sp = bottom + kStackBytes;
        return stack;
    }
    void deallocate(ctx::stack_context&) noexcept {}
};

/// How the running fiber gets back to its group's scheduler.
thread_local ctx::fiber* t_scheduler = nullptr;

void waitAtBarrier(void*) {
    // Each fiber points t_scheduler at a handle of its own, and the fibers that run in the
    // meantime overwrite it, so it has to be put back after resume() returns.
    ctx::fiber* const mine = t_scheduler;
    *mine = std::move(*mine).resume();
    t_scheduler = mine;
}

void runWithBarriers(const vl_metal_entry& entry, const vl_metal_dispatch& shared, vl_metal_size group) {
    thread_local Stacks stacks;
    vl_metal_dispatch dispatch = shared;
    dispatch.barrier = waitAtBarrier;
    const vl_metal_size size = dispatch.threads_per_threadgroup;
    const size_t count = size_t{size.x} * size.y * size.z;

    std::vector<ctx::fiber> threads;
    threads.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // x runs fastest: in a group of 4 by 2 by 2, index 13 becomes 13 % 4 = 1, 13 / 4 % 2 = 1
        // and 13 / 8 = 1.
        const vl_metal_size thread{static_cast<unsigned>(i % size.x), static_cast<unsigned>(i / size.x % size.y),
                                   static_cast<unsigned>(i / (size_t{size.x} * size.y))};
        threads.emplace_back(std::allocator_arg, SliceOfStacks{stacks.at(i, count)},
                             [&entry, &dispatch, group, thread](ctx::fiber&& scheduler) {
                                 t_scheduler = &scheduler;
                                 entry.run_thread(&dispatch, group, thread);
                                 return std::move(scheduler);
                             });
    }
    for (bool running = true; running;) {
        running = false;
        for (ctx::fiber& thread : threads) {
            if (!thread) continue;
            thread = std::move(thread).resume();
            running = running || bool(thread);
        }
    }
}

}  // namespace

void parallelFor(size_t count, const std::function<void(size_t)>& work) {
    if (count == 1) return work(0);
    if (count > 0) pool().run(count, work);
}

void runThreadgroup(const vl_metal_entry& entry, const vl_metal_dispatch& dispatch, vl_metal_size group) {
    if (entry.uses_barriers) {
        runWithBarriers(entry, dispatch, group);
    } else {
        entry.run_group(&dispatch, group);
    }
}

}  // namespace vl::metal_cpu
