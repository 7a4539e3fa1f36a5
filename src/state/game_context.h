#pragma once
// The engine and platform objects the global record works with, set once at start-up (and by
// tests). They are not part of the record's state; the app owns them.
namespace engine {
class World;
class KeyValueStore;
}  // namespace engine
namespace platform {
class Device;
}  // namespace platform

namespace zelvaro {

struct GameContext {
    static inline engine::World* world = nullptr;
    static inline engine::KeyValueStore* store = nullptr;
    static inline platform::Device* device = nullptr;
};

}  // namespace zelvaro
