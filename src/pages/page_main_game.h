#pragma once
// The main page: holds the page containers and turns touches into swipes.
#include "engine/component.h"

namespace zelvaro {

class PageMainGame : public engine::Component {
public:
    // Swipe thresholds in reference-screen units; the sensitivity setting shifts them.
    float originSwipeDistX = 50.0f;
    float originSwipeDistY = 50.0f;
    float minSwipeDistX = 50.0f;
    float minSwipeDistY = 50.0f;
};

}  // namespace zelvaro
