#pragma once
// Keeps its object inside the screen's safe area (the screen less notches, rounded corners and
// system bars, as the platform reports them): while it is enabled the UI system stretches the
// object over its parent less whatever part of the parent lies outside the safe area. Put it on
// a full-screen object directly under the canvas and build the page inside it; backgrounds that
// should reach the screen's edges stay outside it.
#include "engine/component.h"

namespace engine::ui {

class RectTransform;

class SafeArea : public Component {
public:
    /// Edges that follow the safe area; an edge left out reaches the parent's edge.
    bool left = true, bottom = true, right = true, top = true;

    /// Fits `rt` (this component's object) now.
    void Fit(RectTransform& rt) const;
};

}  // namespace engine::ui
