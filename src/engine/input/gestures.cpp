#include "engine/input/gestures.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

void Gestures::BeginFrame(double now) {
    if (begun_) {
        // A window that ran out last frame closes now; the clock only runs forward, so the
        // windows end in the order they were opened. The remembered tap opened the last one, and
        // is forgotten only when its own window ends, not an earlier tap's.
        std::size_t closed = 0;
        while (closed < tapWindowEnds_.size() && tapWindowEnds_[closed] <= previousFrame_ + kTimeEpsilon) ++closed;
        if (closed > 0) {
            tapWindowEnds_.erase(tapWindowEnds_.begin(), tapWindowEnds_.begin() + static_cast<std::ptrdiff_t>(closed));
            if (tapWindowEnds_.empty()) hasTap_ = false;
        }
    }
    begun_ = true;
    previousFrame_ = now_ = now;
    detected_ = 0;
    swipeBeforeLiftSeen_ = false;
}

void Gestures::Read(const Input& input) {
    const Vec2 screen = input.screenSize();
    if (input.GetPointerDown()) Press(input.pointerPosition(), screen);
    if (input.GetPointer()) Hold(input.pointerPosition(), screen);
    if (input.GetPointerUp()) EndTouch();
}

void Gestures::EndTouch() {
    armed_ = false;
    swiped_ = false;
}

void Gestures::Press(Vec2 at, Vec2 screen) {
    const float range = screen.x / settings.canvas.x * settings.doubleTapDistance;
    const Vec2 d = at - lastTap_;
    if (hasTap_ && std::sqrt(d.x * d.x + d.y * d.y) <= range) {
        detected_ |= static_cast<std::uint8_t>(Gesture::doubleTap);
        hasTap_ = false;  // a third press starts a new pair
    } else {
        detected_ |= static_cast<std::uint8_t>(Gesture::tap);
        hasTap_ = true;
        lastTap_ = at;
        tapWindowEnds_.push_back(now_ + settings.doubleTapSeconds);
    }
    tapPosition_ = at;
    start_ = at;  // a second tap starts a swipe too
    armed_ = true;
}

void Gestures::Hold(Vec2 at, Vec2 screen) {
    if (!armed_) return;
    const float dx = std::fabs(at.x - start_.x);
    const float dy = std::fabs(at.y - start_.y);
    Gesture swipe;
    if (dx <= dy) {
        if (dy <= settings.swipeDistance.y * screen.y / settings.canvas.y) return;
        if (at.y > start_.y) {
            swipe = Gesture::swipeUp;
        } else if (at.y < start_.y) {
            swipe = Gesture::swipeDown;
        } else {
            return;
        }
    } else {
        if (dx <= settings.swipeDistance.x * screen.x / settings.canvas.x) return;
        swipe = at.x > start_.x ? Gesture::swipeRight : Gesture::swipeLeft;
    }
    detected_ |= static_cast<std::uint8_t>(swipe);
    swipeEnd_ = at;
    swipeBeforeLiftSeen_ = swiped_;
    swiped_ = true;
    armed_ = false;
}

}  // namespace engine
