/*
 * Moves a content rectangle under a view in response to drags, the wheel, scripted jumps and its
 * own velocity. Both rectangles are measured in the view's local space by UpdateBounds, and
 * CalculateOffset turns them into the correction that brings the content back within bounds. Input
 * handlers place the content at once through SetContentPosition, while Step does the gliding, the
 * spring and the change callback. The bounds are cached, so they must be refreshed before any
 * offset or normalised position is worked out.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene_object.h"
#include "engine/ui/copy_remap.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// How far the content follows a pull beyond its bounds: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The result approaches viewSize but never reaches it: with a view of 100, a pull of 100 gives
    // 100 * (1 - 1 / 1.55), about 35.5.
    return (1.0f - 1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollView::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(object());
}

void ScrollView::UpdateBounds() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    viewBounds_ = v->rect();
    if (!c) {
        contentBounds_ = Rect();
        return;
    }
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec2& corner : c->canvasCorners()) {
        const Vec2 p = v->CanvasToLocal(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Rect b = Rect::MinMax(lo, hi);
    // Content smaller than the view sits where its pivot puts it.
    for (int a = 0; a < 2; ++a) {
        // Padding makes the bounds at least as large as the view on both axes. Content 40 wide
        // with pivot 0.5 in a view of 100 has an excess of 60, so its bounds start 30 further left
        // and become 100 wide.
        const float excess = viewBounds_.size()[a] - b.size()[a];
        if (excess > 0.0f) {
            if (a == 0) {
                b.x -= excess * c->pivot().x;
                b.width = viewBounds_.width;
            } else {
                b.y -= excess * c->pivot().y;
                b.height = viewBounds_.height;
            }
        }
    }
    contentBounds_ = b;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0.0f);
    if (movementType == MovementType::unrestricted) return offset;
    // Tests the bounds as if the content had already moved by delta. With a view of 0 to 100 and
    // content at 10 to 210, minOffset is -10, the move that closes the gap on the low side. A gap
    // within 0.001 is ignored so rounding does not keep the spring awake.
    const Vec2 min = contentBounds_.min() + delta, max = contentBounds_.max() + delta;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float maxOffset = viewBounds_.max()[a] - max[a];
        const float minOffset = viewBounds_.min()[a] - min[a];
        if (minOffset < -0.001f) {
            offset[a] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[a] = maxOffset;
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // The bounds are measured again after a move, so that later offsets in the same call start
    // from the new place.
    if (p != now) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollView::Step(float dt) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    if (dt <= 0.0f) return;
    const Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
        Vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                // After a wheel move the spring is three times slower, so that notch is not pulled
                // back at once.
                const float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, smooth, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: at a rate of
                // 0.135, a speed of 1000 falls to 135 after one second, however many steps that
                // takes. Speeds below 1 are then cut to zero, since decay alone would not end the
                // glide.
                velocity_[a] *= std::pow(std::max(0.0f, decelerationRate), dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The bounds still describe the position before this step, so the planned move is passed
        // as the delta.
        if (movementType == MovementType::clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia) {
        const Vec2 measured = (c->anchoredPosition() - prevPosition_) / dt;
        // Blending smooths uneven pointer movement: at 60 steps a second each measurement counts
        // for a sixth, and from a step of 0.1 seconds it replaces the old velocity.
        velocity_ = glm::mix(velocity_, measured, std::clamp(dt * 10.0f, 0.0f, 1.0f));
    }
    // Recorded on steps without a drag too, so a new drag measures its speed from a recent
    // position.
    prevPosition_ = c->anchoredPosition();
    scrolling_ = false;
    const Vec2 n = normalizedPosition();
    if (n != lastNormalized_) {
        // The initial (-1, -1) marks that nothing was reported yet; the first step stores the
        // position without calling the handler.
        const bool first = lastNormalized_ == Vec2(-1.0f);
        lastNormalized_ = n;
        if (!first && onValueChanged) {
            // Calling a copy lets the handler replace or clear onValueChanged while it runs.
            auto handler = onValueChanged;
            handler(n);
        }
    }
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 n(0.0f);
    for (int a = 0; a < 2; ++a) {
        // For a view of 0 to 100 and content at -50 to 150, hidden is 100 and the result 0.5.
        // Without hidden content the division is skipped and the answer is 0 or 1.
        const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        if (hidden <= 0.0f) {
            n[a] = viewBounds_.min()[a] > contentBounds_.min()[a] ? 1.0f : 0.0f;
        } else {
            n[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / hidden;
        }
    }
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    Vec2 p = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        // Inverse of normalizedPosition: for n = 1 and hidden 100, the content's low edge goes 100
        // below the view's, which lines up their high edges.
        const float wantMin = viewBounds_.min()[a] - n[a] * hidden;
        p[a] += wantMin - contentBounds_.min()[a];
    }
    SetContentPosition(p);
    velocity_ = Vec2(0.0f);
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!content.get()) return;
    UpdateBounds();
    pointerStart_ = view()->ScreenToLocal(e.position);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    UpdateBounds();
    // Worked out from the start of the drag rather than the last event, so the rubber effect does
    // not build up from event to event.
    Vec2 pos = contentStart_ + (view()->ScreenToLocal(e.position) - pointerStart_);
    const Vec2 offset = CalculateOffset(pos - c->anchoredPosition());
    // This first puts the content exactly on its bound; an elastic view then gives part of the
    // pull back. Pulled 100 too far in a view of 100, the content ends about 35.5 beyond the
    // bound.
    pos += offset;
    if (movementType == MovementType::elastic) {
        for (int a = 0; a < 2; ++a) {
            if (offset[a] != 0.0f) pos[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
        }
    }
    SetContentPosition(pos);
}

// The velocity is kept, as the next Step glides on with it.
void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnScroll(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    // Wheel up shows what is above (content moves down); a horizontal-only view takes the
    // vertical wheel as well, wheel down moving on to the right.
    Vec2 move(-e.scrollDelta.x, -e.scrollDelta.y);
    if (horizontal && !vertical && std::abs(e.scrollDelta.y) > std::abs(e.scrollDelta.x)) move.x = e.scrollDelta.y;
    Vec2 pos = c->anchoredPosition() + move * scrollSensitivity;
    if (movementType == MovementType::clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
    // Stays set until a Step with a positive dt has used it to choose the spring's smoothing time.
    scrolling_ = true;
}

void ScrollView::OnDisabled() {
    dragging_ = false;
    velocity_ = Vec2(0.0f);
}

void ScrollView::OnCopied(const CopyMap& map) {
    content = RemapComponent(map, content);
    viewport = RemapComponent(map, viewport);
}

}  // namespace engine::ui
