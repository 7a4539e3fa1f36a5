#pragma once
// zelvaro --check-content: loads every content file, model and template and reports what is
// wrong, each finding with its file and line. The track's own rules are TrackCheck's
// (track/content_check.h); this adds the models and bones the templates and the cast name, and
// gives the track rules the runner's reach from the game's own tuning.
#include <string>

#include "track/content_check.h"

namespace zelvaro {

class Cast;

class ContentChecker {
public:
    /// Everything in the content folder `contentDir` (track/, models/, animations/, cast.json,
    /// powerups.json).
    static ContentReport Check(const std::string& contentDir);

    /// What the run's hero can do: its collider, lane change, roll and jump as the run scene
    /// tunes it, at the run's start speed and its top speed. `cast` gives the roll's clip.
    static RunnerReach GameReach(const Cast& cast);
    /// The track rules with the game's own kinds of pick-up and obstacle.
    static TrackRules GameRules(const Cast& cast);
};

}  // namespace zelvaro
