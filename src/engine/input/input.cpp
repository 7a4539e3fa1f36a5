#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
int KeyId(Key k) { return static_cast<int>(k); }
}  // namespace

void Input::BeginFrame(double now) {
    ++frame_;
    // Pointers released last frame are gone; the rest start the frame unmoved.
    std::erase_if(pointers_, [](const PointerState& p) { return !p.held; });
    for (PointerState& p : pointers_) {
        p.down = false;
        p.up = false;
        p.delta = Vec2(0.0f);
    }
    if (primary_ >= 0 && !Find(primary_)) primary_ = -1;
    primaryDown_ = primaryUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    text_.clear();
    events_.clear();
    wheel_ = Vec2(0.0f);
    lastPositionAtFrameStart_ = lastPosition_;
    // Most frames bring no events: they must not allocate (a deque allocates even when empty).
    if (queue_.empty()) return;

    std::vector<InputEvent> carry;
    std::unordered_set<int> blockedPointers, blockedKeys;
    std::deque<InputEvent>& pending = pending_;
    pending.clear();
    pending.swap(queue_);
    for (const InputEvent& e : pending) Apply(e, now, carry, blockedPointers, blockedKeys);
    pending.clear();
    // What waits for the next frame goes in front of anything pushed meanwhile.
    queue_.insert(queue_.begin(), carry.begin(), carry.end());
}

bool Input::Update(const Time& time) {
    if (time.frameCount == worldFrame_) return false;
    worldFrame_ = time.frameCount;
    BeginFrame(time.unscaledTime);
    return true;
}

void Input::Apply(const InputEvent& e, double now, std::vector<InputEvent>& carry,
                  std::unordered_set<int>& blockedPointers, std::unordered_set<int>& blockedKeys) {
    using T = InputEvent::Type;
    const bool pointerEvent = e.type == T::pointerDown || e.type == T::pointerMove || e.type == T::pointerUp ||
                              e.type == T::pointerCancel;
    if (pointerEvent && blockedPointers.count(e.pointer)) {
        carry.push_back(e);
        return;
    }
    if ((e.type == T::keyDown || e.type == T::keyUp) && blockedKeys.count(KeyId(e.key))) {
        carry.push_back(e);
        return;
    }
    switch (e.type) {
    case T::pointerDown: {
        PointerState* p = Find(e.pointer);
        if (p && p->held) {  // a repeated down: just a move
            p->delta += e.position - p->position;
            p->position = e.position;
            break;
        }
        // Pressed again after a release this frame, or a new finger while the primary one was
        // released this frame: wait a frame so each state is seen once and the primary is free.
        const bool primaryLeftThisFrame = primaryUp_ && primary_ != e.pointer;
        if (p || primaryLeftThisFrame) {
            blockedPointers.insert(e.pointer);
            carry.push_back(e);
            return;
        }
        PointerState fresh;
        fresh.id = e.pointer;
        fresh.position = fresh.pressPosition = e.position;
        fresh.down = fresh.held = true;
        fresh.pressTime = now;
        pointers_.push_back(fresh);
        if (primary_ < 0) {
            primary_ = e.pointer;
            primaryDown_ = true;
            lastPosition_ = e.position;
        }
        break;
    }
    case T::pointerMove: {
        PointerState* p = Find(e.pointer);
        if (p && p->held) {
            p->delta += e.position - p->position;
            p->position = e.position;
            if (e.pointer == primary_) lastPosition_ = e.position;
        } else if (e.pointer == InputEvent::mousePointer && primary_ < 0) {
            lastPosition_ = e.position;  // the mouse hovering
        }
        break;
    }
    case T::pointerUp:
    case T::pointerCancel: {
        PointerState* p = Find(e.pointer);
        if (!p || !p->held) break;  // a release of nothing: ignored
        if (p->down) {              // pressed this very frame: release next frame
            blockedPointers.insert(e.pointer);
            carry.push_back(e);
            return;
        }
        if (e.type == T::pointerUp) {
            p->delta += e.position - p->position;
            p->position = e.position;
            if (e.pointer == primary_) lastPosition_ = e.position;
        }
        Release(*p);
        break;
    }
    case T::wheel:
        wheel_ += e.delta;
        if (primary_ < 0) lastPosition_ = e.position;  // the wheel turns where the mouse is
        break;
    case T::keyDown:
        if (keysHeld_.count(e.key)) break;  // auto-repeat: only in events() for text editing
        if (keysUp_.count(e.key)) {         // pressed again after a release this frame
            blockedKeys.insert(KeyId(e.key));
            carry.push_back(e);
            return;
        }
        keysHeld_.insert(e.key);
        keysDown_.insert(e.key);
        break;
    case T::keyUp:
        if (!keysHeld_.count(e.key)) break;
        if (keysDown_.count(e.key)) {
            blockedKeys.insert(KeyId(e.key));
            carry.push_back(e);
            return;
        }
        keysHeld_.erase(e.key);
        keysUp_.insert(e.key);
        break;
    case T::text:
        // Text typed after a key that waits for the next frame waits too, so an editor sees
        // keys and text in the order they were typed.
        if (!blockedKeys.empty()) {
            carry.push_back(e);
            return;
        }
        text_ += e.text;
        break;
    case T::resize:
        SetScreenSize(e.screenSize, e.windowSize);
        break;
    case T::focusLost: {
        // Everything held is let go; what was pressed this very frame is let go next frame.
        for (PointerState& p : pointers_) {
            if (!p.held) continue;
            if (p.down) {
                blockedPointers.insert(p.id);
                carry.push_back(InputEvent::PointerCancel(p.id));
            } else {
                Release(p);
            }
        }
        for (Key k : std::vector<Key>(keysHeld_.begin(), keysHeld_.end())) {
            if (keysDown_.count(k)) {
                blockedKeys.insert(KeyId(k));
                carry.push_back(InputEvent::KeyUp(k));
            } else {
                keysHeld_.erase(k);
                keysUp_.insert(k);
            }
        }
        break;
    }
    }
    events_.push_back(e);
}

void Input::Release(PointerState& p) {
    p.held = false;
    p.up = true;
    if (p.id == primary_) primaryUp_ = true;
}

PointerState* Input::Find(int id) {
    for (PointerState& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const PointerState* Input::FindPointer(int id) const { return const_cast<Input*>(this)->Find(id); }

bool Input::GetPointer() const {
    const PointerState* p = primary_ >= 0 ? FindPointer(primary_) : nullptr;
    return p && p->held;
}

Vec2 Input::pointerPosition() const {
    const PointerState* p = primary_ >= 0 ? FindPointer(primary_) : nullptr;
    return p ? p->position : lastPosition_;
}

Vec2 Input::pointerDelta() const {
    const PointerState* p = primary_ >= 0 ? FindPointer(primary_) : nullptr;
    return p ? p->delta : lastPosition_ - lastPositionAtFrameStart_;
}

int Input::heldCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.held; }));
}

void Input::SetScreenSize(Vec2 screen, Vec2 window) {
    screenSize_ = glm::max(screen, Vec2(1.0f));
    windowSize_ = glm::max(window.x > 0 && window.y > 0 ? window : screen, Vec2(1.0f));
}

Vec2 Input::WindowToScreen(Vec2 w) const {
    const Vec2 s = screenSize_ / windowSize_;
    return Vec2(w.x * s.x, (windowSize_.y - w.y) * s.y);
}

Vec2 Input::ScreenToWindow(Vec2 p) const {
    const Vec2 s = windowSize_ / screenSize_;
    return Vec2(p.x * s.x, windowSize_.y - p.y * s.y);
}

}  // namespace engine
