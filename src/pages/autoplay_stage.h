#pragma once
// How the automatic player gets from one run to the next in the game's own screens, by tapping
// them as a person would: the menu's tap-to-play, the save-me box's pay button or a tap outside
// it, the not-enough-keys box's apply or cancel, the first-time bonus box's button, the score
// page's tap to continue and the next page's home button. Every tap is a pointer pressed and
// released at the centre of the named widget's rectangle on screen, pushed into the input.
#include <functional>
#include <string>

#include "pages/autoplay_session.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class AutoplayDriver;

struct AutoplayStage {
    /// Where a scene lacks a screen: no menu (start the run directly) or no page with a home
    /// button (bring the scene back to its menu). Unset: the screen's taps only.
    std::function<void()> startWithoutMenu;
    std::function<void()> homeWithoutButton;

    /// The stage for a session whose taps `driver` performs.
    AutoplaySession::Stage Make(AutoplayDriver& driver) const;

    /// The active widget named `name` under `under` (depth first), or null.
    static engine::SceneObject* FindWidget(engine::SceneObject* under, const std::string& name);
    /// Taps the centre of the widget on screen; false when it is not there.
    static bool TapWidget(AutoplayDriver& driver, engine::SceneObject* under, const std::string& name);
};

}  // namespace zelvaro
