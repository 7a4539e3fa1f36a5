#pragma once
// Steps every live ClipPlayer and Animator of a world once per frame, after the Update hooks
// and before LateUpdate. Players and animators join while they are active and enabled and leave
// when they are not, so hidden ones cost nothing.
#include <cstddef>
#include <vector>

#include "engine/world.h"

namespace engine {

class ClipPlayer;
class Animator;

class AnimationSystem : public WorldSystem {
public:
    /// Plugs itself into `world` and takes on the players and animators already live there.
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void FrameUpdate(const Time& time) override;

    /// Live players and animators stepped each frame.
    std::size_t playerCount() const { return players_.live; }
    std::size_t animatorCount() const { return animators_.live; }

private:
    friend class ClipPlayer;
    friend class Animator;

    template <class T>
    struct Roster {
        std::vector<T*> items;  // null where one left during a walk
        std::size_t live = 0;
        bool holes = false;
    };

    void Register(ClipPlayer& player);
    void Unregister(ClipPlayer& player);
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    template <class T>
    void Forget(Roster<T>& roster);
    template <class T>
    void Join(Roster<T>& roster, T& item);
    template <class T>
    void Leave(Roster<T>& roster, T& item);
    template <class T>
    void Compact(Roster<T>& roster);
    template <class T>
    void Walk(Roster<T>& roster, const Time& time);

    World& world_;
    Roster<ClipPlayer> players_;
    Roster<Animator> animators_;
    bool walking_ = false;
};

}  // namespace engine
