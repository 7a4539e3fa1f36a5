#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace http_front {

// A fixed number of threads running jobs in the order they came. The queue needs no bound of
// its own: each connection has at most one request in it and connections are bounded.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    void Submit(std::function<void()> job);
    // Runs what is queued, then ends the threads. Returns false when some job was still
    // running at `deadline`: those threads are left to finish on their own.
    bool Stop(std::chrono::steady_clock::time_point deadline);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int running_ = 0;
    int exited_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace http_front
