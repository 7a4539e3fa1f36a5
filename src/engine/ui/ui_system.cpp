#include "engine/ui/ui_system.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_image.h"

namespace engine::ui {

Image* UiDrawItem::image() const { return kind == Kind::image ? static_cast<Image*>(graphic.get()) : nullptr; }
Label* UiDrawItem::label() const { return kind == Kind::label ? static_cast<Label*>(graphic.get()) : nullptr; }
TextureImage* UiDrawItem::textureImage() const {
    return kind == Kind::textureImage ? static_cast<TextureImage*>(graphic.get()) : nullptr;
}

UISystem::UISystem(World& world, Input& input) : world_(world), input_(input) {
    world_.AddSystem(this, SystemPlace::ui);
    for (Canvas* c : world_.FindComponents<Canvas>()) AddCanvas(c);
}

UISystem::~UISystem() { world_.RemoveSystem(this); }

void UISystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (const SceneObject* o = c->object().parent(); o && !nested; o = o->parent()) {
            if (auto* outer = o->GetComponent<Canvas>(); outer && outer->enabled()) nested = true;
        }
        if (!nested) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// ---- layout ---------------------------------------------------------------------------------

void UISystem::LayoutTree(RectTransform& rt) {
    rt.Sync();
    const UiParts& parts = rt.parts();
    if (const ContentSizeFitter* fit = parts.fitter.get(); fit && fit->enabled()) {
        using Fit = ContentSizeFitter::FitMode;
        if (fit->horizontalFit != Fit::unconstrained) {
            const LayoutSizes s = LayoutUtility::Sizes(rt, 0, rt.size().x);
            rt.SetSizeWithCurrentAnchors(0, fit->horizontalFit == Fit::minSize ? s.min : s.preferred);
        }
        if (fit->verticalFit != Fit::unconstrained) {
            const LayoutSizes s = LayoutUtility::Sizes(rt, 1, rt.size().x);
            rt.SetSizeWithCurrentAnchors(1, fit->verticalFit == Fit::minSize ? s.min : s.preferred);
        }
    }
    if (const LayoutGroup* g = parts.group.get(); g && g->enabled()) g->Arrange(rt);
    for (const auto& s : parts.selectables) selectables_.push_back(s);
    if (parts.scroll) scrollViews_.push_back(parts.scroll);
    SceneObject& object = rt.object();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject* child = object.child(i);
        if (!child->activeSelf()) continue;
        if (RectTransform* c = RectTransform::OfUi(*child)) LayoutTree(*c);
    }
}

void UISystem::DrawTree(const RectTransform& rt, Canvas& canvas, const Mat4& worldToCanvas, Walk walk) {
    const UiParts& parts = rt.parts();
    const SceneObject& object = rt.object();
    if (const CanvasGroup* g = parts.canvasGroup.get(); g && g->enabled()) {
        walk.alpha *= g->alpha;
        walk.blocks = walk.blocks && g->blocksRaycasts;
    }
    const Mat4 toCanvas = worldToCanvas * object.localToWorld();
    const Rect local = rt.rect();
    Rect bounds;
    if (!parts.graphics.empty() || parts.mask) {
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Vec2 p : {local.min(), Vec2(local.x, local.yMax()), local.max(), Vec2(local.xMax(), local.y)}) {
            const Vec2 c(toCanvas * Vec4(p, 0.0f, 1.0f));
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        bounds = Rect::MinMax(lo, hi);
    }
    if (const RectMask* m = parts.mask.get(); m && m->enabled()) {
        walk.clip = walk.clipped ? walk.clip.Intersect(bounds) : bounds;
        walk.clipped = true;
    }
    const float scale = canvas.scaleFactor();
    Mat4 toScreen = toCanvas;  // the x and y rows scaled to pixels
    for (int c = 0; c < 4; ++c) {
        toScreen[c].x *= scale;
        toScreen[c].y *= scale;
    }
    // Masked away entirely (a list row scrolled out of view): nothing to draw or hit.
    const bool hidden = walk.clipped && (bounds.x > walk.clip.xMax() || bounds.xMax() < walk.clip.x ||
                                         bounds.y > walk.clip.yMax() || bounds.yMax() < walk.clip.y);
    for (const auto& handle : parts.graphics) {
        if (hidden) break;
        Graphic* g = handle.get();
        if (!g || !g->enabled()) continue;
        UiDrawItem item;
        if (g == static_cast<Graphic*>(parts.label.get()) || dynamic_cast<Label*>(g)) {
            item.kind = UiDrawItem::Kind::label;
        } else if (dynamic_cast<Image*>(g)) {
            item.kind = UiDrawItem::Kind::image;
        } else if (dynamic_cast<TextureImage*>(g)) {
            item.kind = UiDrawItem::Kind::textureImage;
        } else {
            continue;  // a graphic kind the renderer does not know
        }
        item.graphic = handle;
        item.canvas = canvas.HandleAs<Canvas>();
        item.sortingOrder = canvas.sortingOrder;
        item.scaleFactor = scale;
        item.localRect = local;
        item.localToCanvas = toCanvas;
        item.localToScreen = toScreen;
        item.canvasRect = bounds;
        item.screenRect = Rect(bounds.x * scale, bounds.y * scale, bounds.width * scale, bounds.height * scale);
        item.multiplier = Color(Vec3(g->tint), g->tint.a * walk.alpha);
        item.color = g->color * item.multiplier;
        item.clipped = walk.clipped;
        item.clipCanvas = walk.clip;
        item.clipScreen = Rect(walk.clip.x * scale, walk.clip.y * scale, walk.clip.width * scale, walk.clip.height * scale);
        item.raycastable = walk.blocks && g->raycastTarget;
        drawList_.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject* child = object.child(i);
        if (!child->activeInHierarchy()) continue;
        if (const RectTransform* c = child->GetComponent<RectTransform>()) DrawTree(*c, canvas, worldToCanvas, walk);
    }
}

void UISystem::Layout() {
    selectables_.clear();
    scrollViews_.clear();
    LayoutUtility::BeginPass();
    for (Canvas* c : RootCanvases()) {
        c->SetScreenSize(input_.screenSize());
        LayoutTree(c->rectTransform());
    }
    LayoutUtility::EndPass();
}

void UISystem::BuildDrawList() {
    drawList_.clear();
    for (Canvas* c : RootCanvases()) DrawTree(c->rectTransform(), *c, glm::inverse(c->object().localToWorld()), Walk());
}

void UISystem::Refresh() {
    Layout();
    BuildDrawList();
}

// ---- frame ----------------------------------------------------------------------------------

void UISystem::FrameBegin(const Time& time) {
    input_.Update(time);
    Refresh();
    RoutePointers();
    RouteWheel();
    RouteText();
}

void UISystem::LateFrame(const Time& time) {
    Layout();
    // Looks and scrolling move rectangles through their setters, which place them at once.
    for (const auto& s : selectables_) {
        if (Selectable* sel = s.get(); sel && sel->isActiveAndEnabled()) sel->UpdateVisual();
    }
    for (const auto& v : scrollViews_) {
        if (ScrollView* sv = v.get(); sv && sv->isActiveAndEnabled()) sv->Step(time.unscaledDeltaTime);
    }
    BuildDrawList();
}

// ---- hits and handlers ----------------------------------------------------------------------

const UiDrawItem* UISystem::HitItem(Vec2 screen) const {
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        const UiDrawItem& item = *it;
        const Graphic* g = item.graphic.get();
        if (!g || !item.raycastable || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const Vec2 p = screen / item.scaleFactor;
        if (item.clipped && !item.clipCanvas.Contains(p)) continue;
        const Vec4 local = glm::inverse(item.localToCanvas) * Vec4(p, 0.0f, 1.0f);
        if (item.localRect.Contains(Vec2(local))) return &item;
    }
    return nullptr;
}

Graphic* UISystem::Raycast(Vec2 screen) const {
    const UiDrawItem* item = HitItem(screen);
    return item ? item->graphic.get() : nullptr;
}

bool UISystem::IsPointerOverWidget(int pointer) const {
    if (pointer < 0) pointer = input_.primaryPointer();
    const PointerState* p = pointer >= 0 ? input_.FindPointer(pointer) : nullptr;
    return Raycast(p ? p->position : input_.pointerPosition()) != nullptr;
}

SceneObject* UISystem::PressedObject(int pointer) const {
    if (pointer < 0) pointer = input_.primaryPointer();
    auto it = tracks_.find(pointer);
    return it == tracks_.end() ? nullptr : it->second.hit.get();
}

PointerHandler* UISystem::Found::get() const {
    Component* c = component.get();
    return c && c->isActiveAndEnabled() ? handler : nullptr;
}

UISystem::Found UISystem::FindHandler(SceneObject* from, Want want) {
    RectTransform* rt = from ? from->GetComponent<RectTransform>() : nullptr;
    for (; rt; rt = rt->parentRect()) {
        const UiParts& parts = rt->parts();
        for (const auto& ref : parts.handlers) {
            Component* c = ref.component.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const PointerHandler* h = ref.handler;
            const bool takes = want == Want::press ? h->HandlesPress() : want == Want::drag ? h->HandlesDrag() : h->HandlesScroll();
            if (takes) return Found{ref.component, ref.handler};
        }
        // The root canvas ends the search.
        if (Canvas* canvas = parts.canvas.get(); canvas && canvas->enabled() && rt->canvas() == canvas) break;
    }
    return Found{};
}

TextInput* UISystem::focusedInput() const {
    TextInput* t = focused_.get();
    return t && t->isFocused() && t->isActiveAndEnabled() ? t : nullptr;
}

void UISystem::SetFocus(TextInput* input) {
    TextInput* now = focused_.get();
    if (now == input) {
        if (input) input->Focus();
        return;
    }
    if (now) now->EndEdit();
    focused_ = input ? input->HandleAs<TextInput>() : Handle<TextInput>();
    if (input) input->Focus();
}

void UISystem::RoutePointers() {
    // Tracks of pointers the input no longer knows (its state was reset) are dropped.
    std::erase_if(tracks_, [&](const auto& kv) { return input_.FindPointer(kv.first) == nullptr; });
    for (const PointerState& p : input_.pointers()) {
        PointerEvent e;
        e.pointer = p.id;
        e.position = p.position;
        e.pressPosition = p.pressPosition;
        e.delta = p.delta;
        if (p.down) {
            Track t;
            const UiDrawItem* item = HitItem(p.position);
            SceneObject* hit = nullptr;
            if (item) {
                if (Graphic* g = item->graphic.get()) hit = &g->object();
                t.canvas = item->canvas;
            }
            t.hit = hit ? hit->handle() : Handle<SceneObject>();
            t.press = FindHandler(hit, Want::press);
            t.drag = FindHandler(hit, Want::drag);
            e.canvas = t.canvas.get();
            e.hit = hit;
            auto* input = dynamic_cast<TextInput*>(t.press.component.get());
            if (TextInput* f = focused_.get(); f && f != input) SetFocus(nullptr);
            tracks_[p.id] = t;
            if (PointerHandler* h = t.press.get()) h->OnPointerDown(e);
            if (input && input->IsInteractable()) SetFocus(input);
            Track& live = tracks_[p.id];
            if (PointerHandler* d = live.drag.get(); d && d->DragsAtOnce()) {
                live.dragging = true;
                if (d != live.press.get()) {
                    if (PointerHandler* h = live.press.get()) h->OnPointerUp(e);
                    live.press = Found{};
                    live.eligibleForClick = false;
                }
                d->OnBeginDrag(e);
            }
        }
        auto it = tracks_.find(p.id);
        if (it == tracks_.end()) continue;
        Track& t = it->second;
        e.canvas = t.canvas.get();
        e.hit = t.hit.get();
        if (p.held && p.delta != Vec2(0.0f) && !p.down) {
            if (!t.dragging && t.drag.get()) {
                const float scale = t.canvas ? t.canvas->scaleFactor() : 1.0f;
                if (glm::length(p.position - p.pressPosition) >= dragThreshold * scale) {
                    t.dragging = true;
                    // The press gives way to the drag: no click at the release.
                    if (t.press.get() != t.drag.get()) {
                        if (PointerHandler* h = t.press.get()) h->OnPointerUp(e);
                        t.press = Found{};
                    }
                    t.eligibleForClick = false;
                    if (PointerHandler* d = t.drag.get()) d->OnBeginDrag(e);
                }
            }
            if (t.dragging) {
                if (PointerHandler* d = t.drag.get()) d->OnDrag(e);
            }
        }
        if (p.up) {
            const Track done = t;
            tracks_.erase(it);
            if (PointerHandler* h = done.press.get()) {
                h->OnPointerUp(e);
                const UiDrawItem* item = HitItem(p.position);
                SceneObject* over = item && item->graphic.get() ? &item->graphic->object() : nullptr;
                const Found under = FindHandler(over, Want::press);
                if (done.eligibleForClick && under.component.get() == done.press.component.get()) {
                    if (PointerHandler* again = done.press.get()) again->OnPointerClick(e);
                }
            }
            if (done.dragging) {
                if (PointerHandler* d = done.drag.get()) d->OnEndDrag(e);
            }
        }
    }
}

void UISystem::RouteWheel() {
    const Vec2 wheel = input_.wheelDelta();
    if (wheel == Vec2(0.0f)) return;
    const UiDrawItem* item = HitItem(input_.pointerPosition());
    if (!item || !item->graphic.get()) return;
    const Found f = FindHandler(&item->graphic->object(), Want::scroll);
    if (PointerHandler* h = f.get()) {
        PointerEvent e;
        e.position = input_.pointerPosition();
        e.scrollDelta = wheel;
        e.canvas = item->canvas.get();
        e.hit = &item->graphic->object();
        h->OnScroll(e);
    }
}

void UISystem::RouteText() {
    TextInput* t = focusedInput();
    if (!t) {
        focused_ = Handle<TextInput>();
        return;
    }
    for (const InputEvent& e : input_.events()) {
        if (!t->isFocused()) break;
        if (e.type == InputEvent::Type::text) {
            t->ReceiveText(e.text);
        } else if (e.type == InputEvent::Type::keyDown) {
            t->ReceiveKey(e.key);
        }
    }
    if (!t->isFocused()) focused_ = Handle<TextInput>();
}

}  // namespace engine::ui
