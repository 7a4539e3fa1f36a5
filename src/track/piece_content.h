#pragma once
// What a track piece needs of the obstacles and pick-ups standing on it. Obstacles and pick-ups
// belong to the runner, above the track; they implement this so the piece can restart them.
#include "engine/component.h"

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
};

}  // namespace zelvaro
