#pragma once
// Runs independent jobs (one per sheet, one per zip entry) on a few threads. The first failure, in
// job order, is rethrown once all jobs have finished.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <type_traits>
#include <vector>

namespace office::ooxml::detail {

// How many threads forEachInParallel uses for `count` jobs.
inline std::size_t parallelWorkers(std::size_t count)
{
    return std::max<std::size_t>(
        1, std::min<std::size_t>({count, std::max(1u, std::thread::hardware_concurrency()), 4}));
}

// `job(i)`, or `job(i, worker)` where worker < parallelWorkers(count) tells which thread runs it
// (for state a thread keeps between its jobs).
template <class F> void forEachInParallel(std::size_t count, F job)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    auto worker = [&](std::size_t w) {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                if constexpr (std::is_invocable_v<F&, std::size_t, std::size_t>)
                    job(i, w);
                else
                    job(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    const std::size_t threads = parallelWorkers(count);
    if (threads <= 1) {
        worker(0);
    } else {
        std::vector<std::jthread> pool;
        for (std::size_t t = 1; t < threads; ++t)
            pool.emplace_back(worker, t);
        worker(0);
    }
    for (auto& f : failures)
        if (f) std::rethrow_exception(f);
}

} // namespace office::ooxml::detail
