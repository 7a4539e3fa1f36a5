#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace score {

// A bounded pool of database connections, made on first need. A request leases one for
// its whole duration; a connection found broken is discarded and replaced later.
template <class Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept
            : pool_(other.pool_), connection_(std::move(other.connection_)) {
            other.pool_ = nullptr;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->Return(std::move(connection_));
        }

        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

        // The connection is unusable: close it instead of returning it.
        void Discard() { connection_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    ConnectionPool(std::size_t capacity, Factory factory)
        : capacity_(capacity < 1 ? 1 : capacity), factory_(std::move(factory)) {}

    // Waits until a connection is free; makes a new one while below capacity.
    Lease Acquire() {
        std::unique_lock<std::mutex> lock(mutex_);
        free_.wait(lock, [&] { return !idle_.empty() || open_ < capacity_; });
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(*this, factory_());
        } catch (...) {
            lock.lock();
            --open_;
            free_.notify_one();
            throw;
        }
    }

private:
    void Return(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (connection) {
                idle_.push_back(std::move(connection));
            } else {
                --open_;
            }
        }
        free_.notify_one();
    }

    const std::size_t capacity_;
    Factory factory_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;
};

}  // namespace score
