#pragma once
// What a run tells the screens and the speakers. The runner and the track publish; the HUD, the
// boxes, the guide and the sounds (in pages) subscribe. Delivery is synchronous, at the moment
// the runner publishes, so a run stays the same frame for frame whoever listens.
#include <cstdint>
#include <functional>
#include <tuple>

#include "state/all_languages.h"
#include "state/power_up.h"
#include "state/topic.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

namespace RunEvent {

struct CoinsChanged {
    int coins;
};
/// The score as the HUD shows it changed (it is published once per whole point).
struct ScoreChanged {
    float score;
};
/// The score after each frame of the street (the rival panel counts down with it).
struct ScoreTicked {
    float score;
};
/// The street starts again from its resume point.
struct StreetReset {};
struct MultiplierChanged {
    int multiplier;
};
/// The first-run guide moved on: its words, its arrow and the head-start icon.
struct GuideStep {
    enum class Arrow : std::uint8_t { keep, left, right, up, down, hidden };
    enum class Icon : std::uint8_t { keep, shown, hidden };
    int step;
    const AllLanguages::Texts* words;
    Arrow arrow = Arrow::keep;
    Icon icon = Icon::keep;
};
/// The guide's last words have been read: it leaves the screen.
struct GuideEnded {};
enum class Move : std::uint8_t { side, up, down };
struct HeroMoved {
    Move move;
};
/// A flight's take-off.
struct FlightStarted {
    enum class Kind : std::uint8_t { trampoline, jetpack, hoverbike };
    Kind kind;
};
struct HoverboardCalled {};
/// The hoverboard took a hit for the hero and is gone.
struct HoverboardBroken {};
struct Stumble {};
struct Crash {};
/// A crash into the camera's side of a wagon: the screen cracks. The screen answers whether
/// it showed a new crack (none without the panel or when it is already cracked).
struct ScreenCracked {
    mutable bool shown = false;
};
struct SaveMeOffered {};
struct MissionsDone {};
struct ChallengeDone {};
/// The challenge's panel has no place on a run that is over.
struct RunStopped {};
struct ChaserMoved {
    bool near;
};
enum class Music : std::uint8_t { street, bonusRoad };
struct MusicChanged {
    Music music;
};
struct BonusBoxEaten {};
/// The bonus road's backdrop comes on screen …
struct BackdropShown {};
/// … is cued to open (cover the screen) or close …
struct BackdropCue {
    enum Cue : std::uint8_t { open, close };
    Cue cue;
};
/// … and the street stands still while it is on screen; the hero waits behind it until it
/// covers. Without a backdrop that can play, it covers.
struct BackdropAsked {
    mutable bool onScreen = false;
    mutable bool covers = true;
};
/// The street's far city backdrop is seen on the street and not on the sky road.
struct StreetBackdrop {
    bool shown;
};

/// Which page shows the street: the main page, or the score page over it. The hero's shadow
/// hangs from that page (and hides with it); the menu's idle moves play only on the main page.
struct StreetPageAsked {
    mutable bool mainShown = false;
    mutable engine::SceneObject* holder = nullptr;
};

}  // namespace RunEvent

class RunSession {
public:
    /// The run being played; there is one at a time.
    static RunSession& Current() {
        static RunSession session;
        return session;
    }

    template <class Event>
    [[nodiscard]] Subscription Subscribe(std::function<void(const Event&)> handler) {
        return std::get<Topic<Event>>(topics_).Subscribe(std::move(handler));
    }
    template <class Event>
    void Publish(const Event& event) {
        std::get<Topic<Event>>(topics_).Publish(event);
    }
    template <class Event>
    std::size_t subscribers() const {
        return std::get<Topic<Event>>(topics_).subscribers();
    }

private:
    std::tuple<Topic<RunEvent::CoinsChanged>, Topic<RunEvent::ScoreChanged>, Topic<RunEvent::ScoreTicked>, Topic<RunEvent::StreetReset>, Topic<RunEvent::MultiplierChanged>, Topic<RunEvent::GuideStep>,
               Topic<RunEvent::GuideEnded>, Topic<RunEvent::HeroMoved>, Topic<RunEvent::FlightStarted>,
               Topic<RunEvent::HoverboardCalled>, Topic<RunEvent::HoverboardBroken>, Topic<RunEvent::Stumble>,
               Topic<RunEvent::Crash>, Topic<RunEvent::ScreenCracked>, Topic<RunEvent::SaveMeOffered>,
               Topic<RunEvent::MissionsDone>, Topic<RunEvent::ChallengeDone>, Topic<RunEvent::RunStopped>,
               Topic<RunEvent::ChaserMoved>, Topic<RunEvent::MusicChanged>, Topic<RunEvent::BonusBoxEaten>,
               Topic<RunEvent::BackdropShown>, Topic<RunEvent::BackdropCue>, Topic<RunEvent::BackdropAsked>, Topic<RunEvent::StreetBackdrop>, Topic<RunEvent::StreetPageAsked>>
        topics_;
};

}  // namespace zelvaro
