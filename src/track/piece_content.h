#pragma once
// What a track piece needs of the obstacles and pick-ups standing on it. Obstacles and pick-ups
// belong to the runner, above the track; they implement this so the piece can restart them.
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class PieceContent : public engine::Component {
public:
    enum class Kind { obstacle, pickUp };

    virtual Kind contentKind() const = 0;
    /// Decides whether the object shows this time and starts it (or its alternative).
    virtual void CallStart() = 0;
    /// Obstacles: own speed along z (negative drives towards the hero) and length along z.
    virtual float contentSpeed() const { return 0.0f; }
    virtual float contentLength() const { return 0.0f; }
    /// Content set-up: the chance in percent that it shows, and what shows in its place.
    virtual void SetChance(int percent) = 0;
    virtual void SetAlternative(engine::Handle<engine::SceneObject> other) = 0;
};

}  // namespace zelvaro
