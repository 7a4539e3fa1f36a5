#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle by anchors, pivot,
// size delta and anchored position. Its object's local position is kept at the pivot (x, y in the
// parent's rectangle space; z is left alone), so rotation and scale of the object act around the
// pivot and the scene transform gives canvas coordinates. Setters apply at once; a change of size
// or pivot re-places the children. A local position set on the object directly (an animation, a
// copy placed by code) is taken over as anchored position when the UI is next laid out, or at
// once through SetLocalPosition / Refresh.
#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/handle.h"
#include "engine/ui/layout_sizes.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_parts.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    /// A new object on the UI layer under `parent`, with a RectTransform.
    static RectTransform* Create(World& world, std::string name, SceneObject* parent);
    /// The object's RectTransform, added when it has none.
    static RectTransform* Of(SceneObject& object);
    /// The RectTransform of an object that belongs to the UI: one that has a RectTransform, is
    /// on the UI layer or carries a graphic (it gets a RectTransform). Null for anything else,
    /// such as a 3D model shown inside a list cell, which the UI leaves alone.
    static RectTransform* OfUi(SceneObject& object);

    // ---- placement ------------------------------------------------------------------------
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    /// Size along one axis (0 width, 1 height) with the anchors as they are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// All four at once (layout groups place children with it); nothing happens when unchanged.
    void SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);
    /// Fill the parent, inset by (left, bottom) and (right, top).
    void Stretch(Vec2 insetMin = Vec2(0.0f), Vec2 insetMax = Vec2(0.0f));
    /// Moves the pivot to this local position (parent rectangle space); z is the object's z.
    void SetLocalPosition(const Vec3& p);
    /// Re-derives the placement from the parent now (after SetParent, or after the object's local
    /// position was written directly).
    void Refresh();

    // ---- results --------------------------------------------------------------------------
    /// The rectangle in the object's own space: the pivot is the origin.
    const Rect& rect() const;
    Vec2 size() const { return rect().size(); }
    /// Bumped whenever the size or the pivot changes.
    std::uint64_t version() const { return version_; }

    /// The root canvas above (or on) this object, or null.
    Canvas* canvas() const;
    /// From this object's space to the root canvas's space (canvas units, origin lower-left).
    Mat4 localToCanvas() const;
    /// Corners in canvas units: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> canvasCorners() const;
    /// Bounds in canvas units, and in screen pixels (origin lower-left, y up).
    Rect canvasRect() const;
    Rect screenRect() const;
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    /// Lays out if anything moved since the last layout: taken-over local positions, a new parent.
    /// True when it re-placed the rectangle.
    bool Sync();

    /// The parent's RectTransform, or null at the top of the UI.
    RectTransform* parentRect() const;
    /// The UI components of this object.
    const UiParts& parts() const {
        parts_.Update(object());
        return parts_;
    }

protected:
    /// A RectTransform going live may stand where a destroyed one was: the UI looks again.
    void OnEnabled() override;

private:
    friend class LayoutUtility;
    struct SizeMemo {
        std::uint64_t pass = 0;
        float width = 0.0f;
        LayoutSizes sizes;
    };
    Rect ParentRect() const;
    void EnsurePlaced() const;
    void Adopt();
    void Apply();

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    Vec2 anchoredPosition_{0.0f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vec2 written_{0.0f};
    const SceneObject* parentSeen_ = nullptr;
    bool placed_ = false;
    std::uint64_t version_ = 0;
    mutable Handle<RectTransform> parentRect_;
    mutable const SceneObject* parentRectOf_ = nullptr;
    mutable UiParts parts_;
    mutable SizeMemo sizeMemo_[2];
};

}  // namespace engine::ui
