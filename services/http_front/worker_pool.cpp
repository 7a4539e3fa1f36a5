/*
 * Runs queued jobs on threads that share one mutex, a queue and a count of finished threads.
 * Submit wakes one thread; Stop lets the queue drain and waits until every thread has left Work.
 */
#include "http_front/worker_pool.h"

namespace http_front {

WorkerPool::WorkerPool(int threads) {
    if (threads < 1) threads = 1;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    Stop(std::chrono::steady_clock::time_point::max());
}

void WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, and nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        // The job runs unlocked, so other threads can take jobs and Submit does not wait for it.
        lock.unlock();
        job();
        // Destroys what the job captured before the lock is taken again.
        job = nullptr;
        lock.lock();
        --running_;
    }
    ++exited_;
    idle_.notify_all();
}

bool WorkerPool::Stop(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (threads_.empty()) return true;
    stopping_ = true;
    wake_.notify_all();
    const auto count = static_cast<int>(threads_.size());
    const auto allOut = [&] { return exited_ == count; };
    bool done = true;
    if (deadline == std::chrono::steady_clock::time_point::max()) {
        idle_.wait(lock, allOut);
    } else {
        done = idle_.wait_until(lock, deadline, allOut);
    }
    lock.unlock();
    // Detached threads still use the mutex and counters, so after a false return the pool must
    // outlive them.
    for (std::thread& thread : threads_) {
        if (done) {
            thread.join();
        } else {
            thread.detach();
        }
    }
    threads_.clear();
    return done;
}

}  // namespace http_front
