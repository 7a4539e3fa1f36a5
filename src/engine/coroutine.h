#pragma once
// Coroutines: sequential tasks of a component that wait for time, a frame, a physics step or a
// condition. A task is written as a C++20 coroutine returning `Task`:
//
//     engine::Task PageLeaderboard::LoadLists() {
//         co_await engine::WaitForSeconds(0.25f);
//         co_await engine::WaitUntil([this] { return request.done(); });
//         co_await FillPanel();   // a nested task runs to its end before this one goes on
//     }
//
// Tasks are started with Component::StartCoroutine and run to their first wait at once. The world
// resumes them between frames; they stop (their frames are destroyed, locals released) when the
// component's object is deactivated or destroyed, or when stopped by hand.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

namespace detail {

/// Task frames come from free lists by size, so a task started in the steady state (after one of
/// its size has ended) takes nothing from the heap.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

enum class WaitKind { none, seconds, unscaledSeconds, frame, physicsStep, condition };

/// The scheduler's record of one running task chain.
struct CoroutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root;     // owned: destroyed with the state
    std::coroutine_handle<> current;  // innermost task to resume
    WaitKind wait = WaitKind::none;
    double until = 0.0;               // for seconds waits
    std::int64_t after = 0;           // frame or step count that must be passed
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

}  // namespace detail

class Task {
public:
    struct promise_type {
        detail::CoroutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    p.state->current = p.continuation;
                    return p.continuation;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a task runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        promise_type& p = handle_.promise();
        p.state = parent.promise().state;
        p.continuation = parent;
        p.state->current = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

    /// Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
/// Common awaiter: records what the task waits for and parks it.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes once `seconds` of scaled game time have passed (frozen while the time scale is 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Resumes once `seconds` of real time have passed, whatever the time scale.
detail::WaitAwaiter WaitForSecondsUnscaled(float seconds);
/// Resumes in the next frame.
detail::WaitAwaiter NextFrame();
/// Resumes after the next physics step.
detail::WaitAwaiter NextPhysicsStep();
/// Resumes in the first frame in which `condition` holds (checked once per frame). A condition
/// that captures more than a pointer or two is copied to the heap.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace engine
