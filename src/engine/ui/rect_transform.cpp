/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle around the pivot and a
 * local position on the scene object. Setters make sure a first placement exists, change the
 * fields and call Apply, which writes the result and passes a change of shape on to the children.
 * Adopt goes the other way and derives the anchored position from a local position written
 * elsewhere. Sync picks between the two by comparing the object with the position and parent that
 * Apply last recorded. The canvas and screen results are then read from the scene transforms.
 */
#include "engine/ui/rect_transform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/layers.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine::ui {

RectTransform* RectTransform::Create(World& world, std::string name, SceneObject* parent) {
    SceneObject* obj = world.CreateObject(std::move(name), parent);
    obj->SetLayer(Layers::uiLayer);
    return obj->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::OfUi(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    if (object.layer() == Layers::uiLayer || object.GetComponent<Graphic>()) return object.AddComponent<RectTransform>();
    return nullptr;
}

void RectTransform::OnEnabled() {
    if (auto* ui = world().FindSystem<UISystem>()) ui->MarkDirty();
}

// ---- placement ------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

// EnsurePlaced comes before the fields change, here and in the other setters, so that a local
// position given before the first layout is taken over under the old values and not overwritten by
// Apply.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    EnsurePlaced();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    EnsurePlaced();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    EnsurePlaced();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    EnsurePlaced();
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    EnsurePlaced();
    const Vec2 parentSize = ParentRect().size();
    // The size delta is what the anchors' span leaves over. In a parent 400 wide with anchors 0.25
    // and 0.75, a width of 150 gives 150 - 200 = -50. The delta is what is kept, so the size still
    // follows later changes of the parent.
    sizeDelta_[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    Apply();
}

void RectTransform::SetPlacement(Vec2 amin, Vec2 amax, Vec2 size, Vec2 position) {
    EnsurePlaced();
    if (amin == anchorMin_ && amax == anchorMax_ && size == sizeDelta_ && position == anchoredPosition_) {
        Sync();
        return;
    }
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    Apply();
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    EnsurePlaced();
    anchorMin_ = Vec2(0.0f);
    anchorMax_ = Vec2(1.0f);
    sizeDelta_ = -(insetMin + insetMax);
    // Puts the edges at the insets whatever the pivot. With insets 10 and 30, pivot 0.5 and a
    // parent 200 wide, the width is 160 and the anchored position 5 - 15 = -10; the pivot lies at
    // 90 from the left, the left edge at 10.
    anchoredPosition_ = insetMin * (Vec2(1.0f) - pivot_) - insetMax * pivot_;
    Apply();
}

void RectTransform::SetLocalPosition(const Vec3& p) {
    EnsurePlaced();
    object().SetLocalPosition(p);
    Adopt();
}

void RectTransform::Refresh() { Sync(); }

bool RectTransform::Sync() {
    const Vec3 local = object().localPosition();
    // An exact comparison works because written_ holds the very values Apply computed. z is left
    // out, so a change of depth is no move.
    const bool moved = local.x != written_.x || local.y != written_.y;
    if (!placed_) {
        // A new RectTransform starts at anchored (0, 0), unless its object was already placed
        // somewhere by code: then it takes that place over.
        if (local.x != 0.0f || local.y != 0.0f) Adopt(); else Apply();
    } else if (parentSeen_ != object().parent()) {
        // Re-parented: keeping the local pose keeps the anchored position, keeping the world
        // pose moved the object, which is then taken over.
        if (moved) Adopt(); else Apply();
    } else if (moved) {
        Adopt();
    } else {
        return false;
    }
    return true;
}

// Does the first placement only. A local position written directly after that is replaced by the
// next setter's Apply unless Refresh runs before it.
void RectTransform::EnsurePlaced() const {
    if (!placed_) const_cast<RectTransform*>(this)->Sync();
}

// The cached handle counts only while the parent is the same object and the handle still resolves.
// A missing RectTransform is looked up again on each call, so one added to the parent later is
// found.
RectTransform* RectTransform::parentRect() const {
    SceneObject* parent = object().parent();
    if (!parent) return nullptr;
    if (parentRectOf_ == parent) {
        if (RectTransform* p = parentRect_.get()) return p;
    }
    RectTransform* p = parent->GetComponent<RectTransform>();
    parentRect_ = p ? p->HandleAs<RectTransform>() : Handle<RectTransform>();
    parentRectOf_ = parent;
    return p;
}

// Without a parent rectangle this is empty at the origin: anchors then have no effect, the size is
// the size delta and the position the anchored position.
Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRect();
    return p ? p->rect() : Rect();
}

// Solves Apply's position formula for the anchored position. With both anchors at a right edge of
// x = 100, a local x of 80 becomes -20, and Apply arrives at 80 again.
void RectTransform::Adopt() {
    const Rect parent = ParentRect();
    const Vec2 amin = parent.At(anchorMin_);
    const Vec2 amax = parent.At(anchorMax_);
    const Vec3 local = object().localPosition();
    anchoredPosition_ = Vec2(local) - (amin + (amax - amin) * pivot_);
    Apply();
}

void RectTransform::Apply() {
    const Rect parent = ParentRect();
    const Vec2 amin = parent.At(anchorMin_);
    const Vec2 amax = parent.At(anchorMax_);
    const Vec2 size = amax - amin + sizeDelta_;
    const Vec2 at = amin + (amax - amin) * pivot_ + anchoredPosition_;
    // The pivot is the origin: a width of 200 with pivot 0.25 runs from -50 to 150.
    const Rect r(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const bool reshaped = r != rect_ || !placed_;
    rect_ = r;
    const Vec3 local = object().localPosition();
    if (local.x != at.x || local.y != at.y) object().SetLocalPosition(Vec3(at, local.z));
    written_ = at;
    parentSeen_ = object().parent();
    // Must be set before the children are visited: they ask for this rectangle, and rect() would
    // start the placement over again.
    placed_ = true;
    if (reshaped) {
        ++version_;
        // Children are placed in this rectangle; only its size and pivot matter to them.
        for (std::size_t i = 0; i < object().childCount(); ++i) {
            // Children not placed yet are skipped; they place themselves when their rectangle is
            // first asked for.
            if (auto* c = object().child(i)->GetComponent<RectTransform>(); c && c->placed_) c->Apply();
        }
    }
}

// ---- results --------------------------------------------------------------------------------

const Rect& RectTransform::rect() const {
    // Placing on demand asks for the parent's rectangle, so unplaced ancestors are placed first.
    EnsurePlaced();
    return rect_;
}

// Keeps overwriting the result on the way up, so of nested canvases the outermost wins. The walk
// ends at the first ancestor without a RectTransform.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
        if (Canvas* c = rt->parts().canvas.get()) found = c;
    }
    return found;
}

Mat4 RectTransform::localToCanvas() const {
    EnsurePlaced();
    const Canvas* c = canvas();
    // The canvas's own object is already in canvas space; with no canvas, world space stands in.
    if (!c || &c->object() == &object()) return c ? Mat4(1.0f) : object().localToWorld();
    return glm::inverse(c->object().localToWorld()) * object().localToWorld();
}

std::array<Vec2, 4> RectTransform::canvasCorners() const {
    const Mat4 m = localToCanvas();
    const Rect& r = rect();
    auto at = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

// Bounds of all four corners, as the object may be rotated: a square of 100 turned by 45 degrees
// gives about 141 each way.
Rect RectTransform::canvasRect() const {
    const auto c = canvasCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return Rect(r.x * s, r.y * s, r.width * s, r.height * s);
}

Vec2 RectTransform::CanvasToLocal(Vec2 p) const {
    const Mat4 inv = glm::inverse(localToCanvas());
    return Vec2(inv * Vec4(p, 0.0f, 1.0f));
}

Vec2 RectTransform::LocalToCanvas(Vec2 p) const { return Vec2(localToCanvas() * Vec4(p, 0.0f, 1.0f)); }

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    const Canvas* c = canvas();
    return CanvasToLocal(c ? c->ScreenToCanvas(screenPoint) : screenPoint);
}

// Tests in the object's own space, so a rectangle turned about z is hit by its real shape and not
// by its wider screen bounds.
bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const { return rect().Contains(ScreenToLocal(screenPoint)); }

}  // namespace engine::ui
