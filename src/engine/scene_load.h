#pragma once
// Scene building over several frames: a scene is a builder coroutine that creates its objects a
// few at a time and yields its progress between the steps (see World::LoadSceneAsync).
//
//     engine::SceneBuild BuildGame(engine::World& world, engine::SceneObject& root) {
//         for (int i = 0; i < 40; ++i) {
//             BuildPiece(world, root, i);
//             co_yield (i + 1) / 40.0f;   // one step per frame
//         }
//     }
//     world.LoadSceneAsync("Game", BuildGame);
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/handle.h"

namespace engine {

class World;
class SceneObject;

/// The coroutine type of a scene builder; `co_yield progress` ends one step.
class SceneBuild {
public:
    struct promise_type {
        float progress = 0.0f;
        SceneBuild get_return_object() { return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(float p) noexcept {
            progress = p;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    SceneBuild() = default;
    explicit SceneBuild(std::coroutine_handle<promise_type> h) : handle_(h) {}
    SceneBuild(SceneBuild&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    SceneBuild& operator=(SceneBuild&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    ~SceneBuild() {
        if (handle_) handle_.destroy();
    }

    /// Runs the builder to its next yield; false once it has ended.
    bool Step() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        return !handle_.done();
    }
    float yielded() const { return handle_ ? handle_.promise().progress : 1.0f; }

private:
    std::coroutine_handle<promise_type> handle_;
};

/// Builds a scene's objects under `root` (kept inactive until the scene is swapped in).
using SceneBuilder = std::function<SceneBuild(World& world, SceneObject& root)>;

/// A scene load as a loading bar sees it.
class SceneLoad {
public:
    const std::string& name() const { return name_; }
    /// 0 when the load starts, 1 once the scene is swapped in; never goes back.
    float progress() const { return progress_; }
    bool done() const { return done_; }

private:
    friend class World;
    std::string name_;
    SceneBuilder builder_;  // kept: a lambda builder's captures live in it, not in the coroutine
    SceneBuild build_;
    Handle<SceneObject> root_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
