/*
 * Keeps the UI's layout and draw list in step with the scene and routes pointer, wheel and text
 * input to handlers. Update walks the root canvases into nodes_, a flat list with parents before
 * children, and compares what it reads with the values kept from the last scan; the differences
 * choose between a full layout, a partial one, a new draw list or a mere refresh of colours. Hit
 * tests read the draw list from its front end, and handlers are then sought from the hit object
 * upwards. FrameBegin deals with input; LateFrame settles looks and scrolling before drawing.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_input.h"
#include "engine/ui/texture_image.h"

namespace engine::ui {

// The static casts here and below rely on `kind`, which DrawTree sets from the graphic's dynamic
// type. A destroyed graphic gives null through its handle.
Image* UiDrawItem::image() const { return kind == Kind::image ? static_cast<Image*>(graphic.get()) : nullptr; }
Label* UiDrawItem::label() const { return kind == Kind::label ? static_cast<Label*>(graphic.get()) : nullptr; }
TextureImage* UiDrawItem::textureImage() const {
    return kind == Kind::textureImage ? static_cast<TextureImage*>(graphic.get()) : nullptr;
}

UISystem::UISystem(World& world, Input& input) : world_(world), input_(input) {
    world_.AddSystem(this, SystemPlace::ui);
    // Canvases that went live before this system existed are picked up here; AddCanvas ignores one
    // it already holds.
    for (Canvas* c : world_.FindComponents<Canvas>()) AddCanvas(c);
}

UISystem::~UISystem() { world_.RemoveSystem(this); }

void UISystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    forceFull_ = true;
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    // roots_ holds raw pointers between updates, so the canvas has to leave it now and not at the
    // next collection.
    std::erase(roots_, canvas);
    forceFull_ = true;
}

namespace {

int Depth(const SceneObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

// Whether `a` comes before `b` in the depth-first order of the scene tree.
bool TreeBefore(const SceneObject* a, const SceneObject* b) {
    if (a == b) return false;
    int da = Depth(a), db = Depth(b);
    const SceneObject* x = a;
    const SceneObject* y = b;
    // The deeper object is lifted to the other's depth, after which both can climb in step.
    for (; da > db; --da) x = x->parent();
    for (; db > da; --db) y = y->parent();
    if (x == y) return a == y ? false : b == x;  // one is an ancestor of the other: it comes first
    // At equal depth the climb ends at a shared parent, or at two scene roots whose parents are
    // both null; sibling indices then decide.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->siblingIndex() < y->siblingIndex();
}

// A lower sortingOrder draws first and so lies further back; equal orders fall back to the place
// in the scene tree.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return TreeBefore(&a->object(), &b->object());
}

// Writes the values layout or drawing reads into a snapshot, noting whether any differ.
class KeyWriter {
public:
    // `used` is how many slots the last snapshot filled: only those need clearing.
    template <std::size_t N>
    KeyWriter(std::array<float, N>& slots, std::uint8_t& used) : slots_(slots.data()), size_(N), used_(used) {}
    // Slots are matched by position, so the order of the calls must be the same from scan to scan.
    // Values beyond the array are dropped and changes in them go unseen: an array has to grow
    // along with the values written to it. A NaN differs from itself and would report a change on
    // each scan.
    void operator()(float v) {
        if (at_ < size_) {
            if (slots_[at_] != v) {
                slots_[at_] = v;
                changed_ = true;
            }
            ++at_;
        }
    }
    void operator()(bool v) { (*this)(v ? 1.0f : 0.0f); }
    void operator()(int v) { (*this)(static_cast<float>(v)); }
    void Vec(Vec2 v) {
        (*this)(v.x);
        (*this)(v.y);
    }
    // Clears what the last snapshot filled beyond this one. With 12 slots used before and 9 now,
    // slots 9 to 11 are set to zero, which counts as a change where they held something else, and
    // `used_` becomes 9. The count is stored in eight bits, so a snapshot must stay within 255
    // slots.
    bool Finish() {
        const std::size_t filled = at_;
        for (; at_ < used_; ++at_) (*this)(0.0f);
        used_ = static_cast<std::uint8_t>(filled);
        return changed_;
    }

private:
    float* slots_;
    std::size_t size_;
    std::uint8_t& used_;
    std::size_t at_ = 0;
    bool changed_ = false;
};

// Compares and stores in one step. Callers join the results with `|=`, which does not
// short-circuit, so the later fields are stored even after a difference was found.
template <class T>
bool Note(T& slot, const T& value) {
    if (slot == value) return false;
    slot = value;
    return true;
}

}  // namespace

void UISystem::CollectRootCanvases() {
    roots_.clear();
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        // An enabled canvas further up makes this one part of that canvas's tree, to be scanned
        // from there. A disabled one above does not count, so the inner canvas can still be a
        // root.
        for (const SceneObject* o = c->object().parent(); o && !nested; o = o->parent()) {
            if (auto* outer = o->GetComponent<Canvas>(); outer && outer->enabled()) nested = true;
        }
        if (nested) continue;
        // Insertion keeps it in order without a sort's scratch memory; there are few canvases.
        auto at = roots_.end();
        while (at != roots_.begin() && DrawsBefore(c, *(at - 1))) --at;
        roots_.insert(at, c);
    }
}

// ---- change tracking ------------------------------------------------------------------------

UISystem::ScanResult UISystem::Scan() {
    // The returned flags say what differs from the last scan, and the snapshots are overwritten on
    // the way: a second scan straight after finds nothing unless something moved in between. A
    // caller that drops the result must therefore have dealt with the changes.
    ScanResult result;
    CollectRootCanvases();
    cursor_ = 0;
    for (Canvas* c : roots_) {
        c->SetScreenSize(input_.screenSize(), safeArea_);
        ScanTree(c->rectTransform(), -1, c, result);
    }
    // Fewer nodes than last time means that objects went away at the end of the walk, where no
    // visited node could show the difference.
    if (cursor_ != nodes_.size()) {
        nodes_.resize(cursor_);
        result.structure = true;
    }
    if (layoutDirty_.size() != nodes_.size()) layoutDirty_.resize(nodes_.size(), 0);
    return result;
}

void UISystem::ScanTree(RectTransform& rt, int parent, Canvas* rootCanvas, ScanResult& result) {
    // Nodes are numbered in visiting order, so a parent's index is below those of its descendants
    // and a subtree takes up one unbroken range up to `end`.
    const int index = static_cast<int>(cursor_++);
    if (static_cast<std::size_t>(index) == nodes_.size()) nodes_.emplace_back();
    SceneObject& o = rt.object();
    {
        // The reference must not outlive this block: scanning a child can grow nodes_ and move its
        // elements, which is why the node is looked up by index again further down.
        Node& n = nodes_[static_cast<std::size_t>(index)];
        // A new object or RectTransform at a known address goes live first, which marks a full
        // update (RectTransform::OnEnabled), so addresses are enough here.
        bool structure = Note(n.object, &o);
        structure |= Note(n.rect, &rt);
        structure |= Note(n.canvas, rootCanvas);
        structure |= Note(n.parent, parent);
        structure |= Note(n.active, o.activeSelf());
        structure |= Note(n.childCount, o.childCount());
        structure |= Note(n.componentCount, o.components().size());
        if (structure) result.structure = true;
    }
    // An inactive object keeps a node of its own, so that switching it on shows as a change of
    // structure, but its children get none and its range holds just itself.
    if (!o.activeSelf()) {
        nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(cursor_);
        return;
    }

    // A position written straight to the object (an animation) is taken over now.
    const bool adopted = rt.Sync();
    o.localToWorld();  // a clean matrix: a later move of any ancestor bumps the version again
    const UiParts& parts = rt.parts();
    bool layoutChanged = adopted;
    bool drawChanged = false;
    {
        Node& n = nodes_[static_cast<std::size_t>(index)];
        // A moved transform needs a new draw list but no layout; a new rectangle version, below,
        // needs both.
        drawChanged |= Note(n.transformVersion, o.transformVersion());
        layoutChanged |= Note(n.rectVersion, rt.version());

        // What layout reads.
        KeyWriter key(n.layout, n.layoutUsed);
        if (const LayoutElement* e = parts.element.get()) {
            key(e->enabled());
            key(e->ignoreLayout);
            for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                            e->flexibleHeight}) {
                key(v);
            }
        }
        // MarkLayout reads this for parents. They are visited before their children, so the value
        // is already this scan's when a child asks.
        n.arranges = false;
        if (const LayoutGroup* g = parts.group.get()) {
            n.arranges = g->enabled();
            key(g->enabled());
            for (float v : {g->padding.left, g->padding.right, g->padding.top, g->padding.bottom}) key(v);
            key(static_cast<int>(g->childAlignment));
            if (const LinearLayoutGroup* l = parts.linear) {
                key(l->spacing);
                for (bool b : {l->childControlWidth, l->childControlHeight, l->childForceExpandWidth,
                               l->childForceExpandHeight, l->reverseArrangement, l->vertical()}) {
                    key(b);
                }
            } else if (const GridLayoutGroup* grid = parts.grid) {
                key.Vec(grid->cellSize);
                key.Vec(grid->spacing);
                key(static_cast<int>(grid->startCorner));
                key(static_cast<int>(grid->startAxis));
                key(static_cast<int>(grid->constraint));
                key(grid->constraintCount);
            }
        }
        if (const ContentSizeFitter* f = parts.fitter.get()) {
            key(f->enabled());
            key(static_cast<int>(f->horizontalFit));
            key(static_cast<int>(f->verticalFit));
        }
        if (const Label* l = parts.label.get()) {
            key(l->enabled());
            key(l->fontSize);
            key(l->lineSpacing);
            key(l->richText);
            key(static_cast<int>(l->horizontalOverflow));
            key(static_cast<int>(l->role()));
            // Font and picture are compared by address: another object is noticed, a change inside
            // the same one is not.
            layoutChanged |= Note(n.font, static_cast<const void*>(l->font.get()));
            if (n.text != l->text) {
                n.text = l->text;  // reuses the snapshot's buffer once it is long enough
                layoutChanged = true;
            }
        }
        if (const Image* im = parts.image.get()) {
            key(im->enabled());
            layoutChanged |= Note(n.picture, static_cast<const void*>(im->picture.get()));
        }
        if (const SafeArea* a = parts.safeArea.get()) {
            key(a->enabled());
            for (bool b : {a->left, a->bottom, a->right, a->top}) key(b);
            if (const Canvas* c = rt.canvas()) {
                const Insets in = c->safeAreaInsetsInCanvas();
                for (float v : {in.left, in.bottom, in.right, in.top}) key(v);
            }
        }
        // A canvas is handed in for root nodes alone, so screen size, scale and insets are stored
        // once per tree. When they change, the root is marked and its new size reaches the
        // children through their rectangle versions.
        if (rootCanvas) {
            key(rootCanvas->scaleFactor());
            key.Vec(rootCanvas->screenSize());
            const Insets& in = rootCanvas->safeAreaInsets();
            for (float v : {in.left, in.bottom, in.right, in.top}) key(v);
            key(static_cast<float>(Label::measureGeneration()));  // new fonts: every text measures anew
        }
        layoutChanged |= key.Finish();

        // What the draw list holds besides colours.
        KeyWriter look(n.look, n.lookUsed);
        if (const CanvasGroup* g = parts.canvasGroup.get()) {
            look(g->enabled());
            look(g->alpha);
            look(g->blocksRaycasts);
        }
        if (const RectMask* m = parts.mask.get()) look(m->enabled());
        std::uint32_t on = 0;
        // One bit per enabled graphic, stored as a float: graphics 0 and 2 give 1 + 4 = 5. A float
        // holds whole numbers exactly up to 24 bits, so the loop stops there; more bits could be
        // rounded and hide a change.
        for (std::size_t i = 0; i < parts.graphics.size() && i < 24; ++i) {
            if (const Graphic* g = parts.graphics[i].get(); g && g->enabled()) on |= 1u << i;
        }
        look(static_cast<float>(on));
        if (rootCanvas) {
            look(rootCanvas->scaleFactor());
            look(rootCanvas->sortingOrder);
        }
        drawChanged |= look.Finish();
    }
    if (layoutChanged) {
        MarkLayout(index);
        result.layout = true;
    }
    // Layout moves rectangles, so a layout change implies a new draw list as well.
    if (drawChanged || layoutChanged) result.draw = true;

    for (std::size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* child = o.child(i);
        // The child seen here last time, with the same components: its rectangle is known.
        RectTransform* c = nullptr;
        // cursor_ is the slot the child is about to take, still holding last scan's node. If
        // another object or component count stands there, the entry is of no use and the rectangle
        // is looked up below.
        if (cursor_ < nodes_.size()) {
            const Node& next = nodes_[cursor_];
            if (next.object == child && next.componentCount == child->components().size()) c = next.rect;
        }
        if (!c) c = child->activeSelf() ? RectTransform::OfUi(*child) : child->GetComponent<RectTransform>();
        // A child without a rectangle is left out together with everything under it. Null for the
        // canvas marks the node as not being a root.
        if (c) ScanTree(*c, index, nullptr, result);
    }
    nodes_[static_cast<std::size_t>(index)].end = static_cast<int>(cursor_);
}

// Takes label 7 in row 5, in column 2, in plain panel 1: if row and column arrange their children,
// a new text marks 7, 5 and 2 and stops, since the panel's size does not follow from its
// children's.
void UISystem::MarkLayout(int node) {
    // A child's sizes matter to the group that arranges it, and that group's to its own parent's:
    // all of them are laid out again, from the topmost.
    if (layoutDirty_.size() < nodes_.size()) layoutDirty_.resize(nodes_.size(), 0);
    for (int at = node; at >= 0;) {
        layoutDirty_[static_cast<std::size_t>(at)] = 1;
        const int parent = nodes_[static_cast<std::size_t>(at)].parent;
        if (parent < 0 || !nodes_[static_cast<std::size_t>(parent)].arranges) break;
        at = parent;
    }
}

// ---- layout ---------------------------------------------------------------------------------

void UISystem::LayoutOne(RectTransform& rt) {
    // The order matters. The safe area sets the rectangle first, the fitter then sizes it by its
    // content, and the group arranges the children last, within the final size.
    rt.Sync();
    const UiParts& parts = rt.parts();
    if (const SafeArea* a = parts.safeArea.get(); a && a->enabled()) a->Fit(rt);
    if (const ContentSizeFitter* fit = parts.fitter.get(); fit && fit->enabled()) {
        using Fit = ContentSizeFitter::FitMode;
        if (fit->horizontalFit != Fit::unconstrained) {
            const LayoutSizes s = LayoutUtility::Sizes(rt, 0, rt.size().x);
            rt.SetSizeWithCurrentAnchors(0, fit->horizontalFit == Fit::minSize ? s.min : s.preferred);
        }
        if (fit->verticalFit != Fit::unconstrained) {
            // The width is read again here because the horizontal fit may just have changed it,
            // and the height of wrapped text depends on the width it wraps at.
            const LayoutSizes s = LayoutUtility::Sizes(rt, 1, rt.size().x);
            rt.SetSizeWithCurrentAnchors(1, fit->verticalFit == Fit::minSize ? s.min : s.preferred);
        }
    }
    if (const LayoutGroup* g = parts.group.get(); g && g->enabled()) g->Arrange(rt);
}

// Parents come before children, because a group's Arrange gives the children the sizes that their
// own layout starts from.
void UISystem::LayoutTree(RectTransform& rt) {
    LayoutOne(rt);
    SceneObject& object = rt.object();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        SceneObject* child = object.child(i);
        if (!child->activeSelf()) continue;
        if (RectTransform* c = RectTransform::OfUi(*child)) LayoutTree(*c);
    }
}

void UISystem::LayoutAll() {
    LayoutUtility::BeginPass();
    for (Canvas* c : roots_) {
        c->SetScreenSize(input_.screenSize(), safeArea_);
        LayoutTree(c->rectTransform());
    }
    LayoutUtility::EndPass();
    ++stats_.fullLayouts;
}

// Lays out a node whose inputs changed, then those of its children that changed too or that it
// gave a new size; the rest keep their layout (their positions are relative to it).
void UISystem::LayoutChanged(std::size_t index) {
    const Node& n = nodes_[index];
    // The nodes come from the scan just before, so the raw rectangle pointers belong to objects
    // that were there at that scan.
    if (!n.active) return;
    LayoutOne(*n.rect);
    const std::size_t end = static_cast<std::size_t>(n.end);
    // Steps from child to child: a child's `end` is the index of its next sibling, or this node's
    // own `end` after the last.
    for (std::size_t c = index + 1; c < end; c = static_cast<std::size_t>(nodes_[c].end)) {
        const Node& child = nodes_[c];
        // rectVersion was stored by the scan before layout, so a different version now means that
        // this pass moved or resized the child.
        if (layoutDirty_[c] || child.rectVersion != child.rect->version()) LayoutChanged(c);
    }
}

void UISystem::LayoutDirty() {
    // Sizes of everything else are still what they were.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // Forgotten ahead of the whole pass and not node by node, because a group measures its
        // children before their own turn comes.
        if (layoutDirty_[i]) LayoutUtility::Forget(*nodes_[i].rect);
    }
    LayoutUtility::BeginPass(true);
    for (std::size_t i = 0; i < nodes_.size();) {
        if (!layoutDirty_[i]) {
            ++i;
            continue;
        }
        LayoutChanged(i);
        ++stats_.partialLayouts;
        i = static_cast<std::size_t>(std::max(nodes_[i].end, static_cast<int>(i) + 1));
    }
    LayoutUtility::EndPass();
}

// Fills the lists that LateFrame goes through. Adding a component or switching an object on or off
// counts as a change of structure, so running this after full updates is enough.
void UISystem::CollectWidgets() {
    selectables_.clear();
    scrollViews_.clear();
    for (std::size_t i = 0; i < nodes_.size();) {
        const Node& n = nodes_[i];
        if (!n.active) {
            // An inactive node's range is skipped; the max makes sure that the index moves
            // forward.
            i = static_cast<std::size_t>(std::max(n.end, static_cast<int>(i) + 1));
            continue;
        }
        const UiParts& parts = n.rect->parts();
        for (const auto& s : parts.selectables) selectables_.push_back(s);
        if (parts.scroll) scrollViews_.push_back(parts.scroll);
        ++i;
    }
}

// Detection comes first, then layout, then the draw list, which needs the final rectangles.
// Structure or a forced update lays out everything; otherwise the marked nodes are laid out, or
// nothing when just the drawing changed.
void UISystem::Update() {
    const ScanResult found = Scan();
    const bool full = forceFull_ || found.structure;
    if (!full && !found.layout && !found.draw) {
        // Colours, tints and raycast targets are not part of the snapshots, so they are copied
        // into the existing items even when nothing else differs.
        RefreshLooks();
        return;
    }
    forceFull_ = false;
    const bool laidOut = full || found.layout;
    if (full) {
        LayoutAll();
    } else if (found.layout) {
        LayoutDirty();
    }
    // The marks are used up. Left standing, they would lay out the same nodes again next time.
    std::fill(layoutDirty_.begin(), layoutDirty_.end(), 0);
    BuildDrawList();
    if (laidOut) {
        // The snapshot is taken of what layout made; without a layout the detection and the draw
        // list took it already.
        Scan();
        // Layout itself changes rectangle versions, so this scan marks nodes that are already up
        // to date. The marks and its result are dropped, or the next update would see its own work
        // as news.
        std::fill(layoutDirty_.begin(), layoutDirty_.end(), 0);
    }
    if (full) CollectWidgets();
}

// Rewrites the fields that come from the graphic's own colours and raycast flag, using the group
// values stored when the list was built. The formulas must match those in DrawTree, or an item
// would change its look between a rebuild and a refresh.
void UISystem::RefreshLooks() {
    for (UiDrawItem& item : drawList_) {
        const Graphic* g = item.graphic.get();
        if (!g) continue;
        item.multiplier = Color(Vec3(g->tint), g->tint.a * item.groupAlpha);
        item.color = g->color * item.multiplier;
        item.raycastable = item.groupBlocks && g->raycastTarget;
    }
}

// `walk` is passed by value: what a group or mask changes in it reaches this object and its
// descendants, but not its siblings.
void UISystem::DrawTree(std::size_t index, Canvas& canvas, const Mat4& worldToCanvas, Walk walk) {
    Node& node = nodes_[index];
    if (!node.active) return;
    const RectTransform& rt = *node.rect;
    const UiParts& parts = rt.parts();
    const SceneObject& object = rt.object();
    if (const CanvasGroup* g = parts.canvasGroup.get(); g && g->enabled()) {
        // Nested groups multiply, so 0.5 inside 0.5 draws at 0.25. For hits, one group that does
        // not block raycasts switches off the whole subtree, and no group further down can switch
        // it on again.
        walk.alpha *= g->alpha;
        walk.blocks = walk.blocks && g->blocksRaycasts;
    }
    const Mat4 toCanvas = worldToCanvas * object.localToWorld();
    node.transformVersion = object.transformVersion();  // listed as it is now
    const Rect local = rt.rect();
    Rect bounds;
    // The four corners are transformed one by one because the object may be rotated: a 100 × 100
    // square turned by 45 degrees has bounds about 141 wide. Without graphics or a mask the bounds
    // stay at their default, as nothing below makes use of them.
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
        // Nested masks leave what they have in common: 0 to 100 and 60 to 150 give 60 to 100. The
        // clip is set before the graphics are listed, so a mask also clips those on its own
        // object.
        walk.clip = walk.clipped ? walk.clip.Intersect(bounds) : bounds;
        walk.clipped = true;
    }
    const float scale = canvas.scaleFactor();
    Mat4 toScreen = toCanvas;  // the x and y rows scaled to pixels
    // Matrices are stored by column, so x and y of all four columns, translation included, are
    // scaled. At scale 2 the canvas point (10, 5) becomes pixel (20, 10); depth is left alone.
    for (int c = 0; c < 4; ++c) {
        toScreen[c].x *= scale;
        toScreen[c].y *= scale;
    }
    // Masked away entirely (a list row scrolled out of view): nothing to draw or hit.
    const bool hidden = walk.clipped && (bounds.x > walk.clip.xMax() || bounds.xMax() < walk.clip.x ||
                                         bounds.y > walk.clip.yMax() || bounds.yMax() < walk.clip.y);
    for (const auto& handle : parts.graphics) {
        // This skips the object's own graphics but not its children, which may reach beyond its
        // rectangle into the visible part.
        if (hidden) break;
        Graphic* g = handle.get();
        if (!g || !g->enabled()) continue;
        UiDrawItem item;
        // Comparing with the stored label settles the usual case without a cast; the cast catches
        // a further label on the same object.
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
        item.groupAlpha = walk.alpha;
        item.groupBlocks = walk.blocks;
        item.multiplier = Color(Vec3(g->tint), g->tint.a * walk.alpha);
        item.color = g->color * item.multiplier;
        item.clipped = walk.clipped;
        item.clipCanvas = walk.clip;
        item.clipScreen = Rect(walk.clip.x * scale, walk.clip.y * scale, walk.clip.width * scale, walk.clip.height * scale);
        item.raycastable = walk.blocks && g->raycastTarget;
        drawList_.push_back(std::move(item));
    }
    // The children are the nodes after this one up to its end, each followed by its subtree.
    const std::size_t end = static_cast<std::size_t>(node.end);
    for (std::size_t c = index + 1; c < end; c = static_cast<std::size_t>(nodes_[c].end)) {
        // Children are listed after their parent and later siblings after earlier ones, so they
        // are drawn over them, and HitItem, reading backwards, meets them first.
        DrawTree(c, canvas, worldToCanvas, walk);
    }
}

void UISystem::BuildDrawList() {
    drawList_.clear();
    // Going from `end` to `end` visits the roots alone, in the order of roots_, so canvases with a
    // higher sortingOrder end up later in the list.
    for (std::size_t i = 0; i < nodes_.size(); i = static_cast<std::size_t>(nodes_[i].end)) {
        Canvas* c = nodes_[i].canvas;
        if (!c) break;  // only canvas roots stand at this level
        // The inverse takes the canvas's own position, rotation and scale out again, so that items
        // are given relative to it wherever it stands in the world.
        DrawTree(i, *c, glm::inverse(c->object().localToWorld()), Walk());
    }
    ++stats_.drawListBuilds;
}

// Writes the screen size, then one line per living item with tab-separated path, kind, left, top,
// width and height, and for labels the text.
std::string UISystem::DescribeDrawList() const {
    const Vec2 screen = input_.screenSize();
    std::string out = "screen\t" + std::to_string(static_cast<int>(screen.x)) + "\t" +
                      std::to_string(static_cast<int>(screen.y)) + "\n";
    char numbers[96];
    for (const UiDrawItem& item : drawList_) {
        const Graphic* g = item.graphic.get();
        if (!g) continue;
        std::string path;
        for (const SceneObject* o = &g->object(); o; o = o->parent()) {
            path.insert(0, o->name());
            // The path begins at the canvas object, its name included; without a living canvas it
            // goes on up to the scene root.
            if (item.canvas && o == &item.canvas->object()) break;
            if (o->parent()) path.insert(0, "/");
        }
        const char* kind = item.kind == UiDrawItem::Kind::label ? "label" : item.kind == UiDrawItem::Kind::image ? "image" : "texture";
        const Rect& r = item.screenRect;
        // The y axis is flipped to count from the top: on a screen 1080 high, a rectangle at y 100
        // with height 50 has its top at 1080 - 150 = 930. Adding 0.0f turns a negative zero into a
        // plain one, which would otherwise print as -0.0.
        std::snprintf(numbers, sizeof numbers, "\t%.1f\t%.1f\t%.1f\t%.1f\n", r.x + 0.0f, screen.y - r.yMax() + 0.0f, r.width, r.height);
        out += path;
        out += '\t';
        out += kind;
        if (item.kind == UiDrawItem::Kind::label) {
            // A label's shown text goes last, so that a dump says what was written where.
            out.append(numbers, std::strlen(numbers) - 1);
            out += '\t';
            // Line breaks, tabs and backslashes are escaped so that an item stays on one line and
            // its columns can be split at the tabs.
            for (char c : static_cast<const Label*>(g)->shownText()) {
                if (c == '\n') out += "\\n";
                else if (c == '\t') out += "\\t";
                else if (c == '\\') out += "\\\\";
                else out += c;
            }
            out += '\n';
        } else {
            out += numbers;
        }
    }
    return out;
}

void UISystem::Refresh() {
    forceFull_ = true;
    Update();
}

// ---- frame ----------------------------------------------------------------------------------

void UISystem::FrameBegin(const Time& time) {
    input_.Update(time);
    // Hits need the layout as it is now; without input this frame nothing is hit, and the late
    // update brings everything up to date before drawing.
    if (forceFull_ || !input_.events().empty()) Update();
    // Pointers go before text, so a field focused by a press receives what was typed in the same
    // frame.
    RoutePointers();
    RouteWheel();
    RouteText();
}

void UISystem::LateFrame(const Time& time) {
    // Scroll views measure their content: it is laid out first, with this frame's changes.
    if (!scrollViews_.empty()) Update();
    // Looks and scrolling move rectangles through their setters, which place them at once.
    for (const auto& s : selectables_) {
        // These lists date from the last full update, so an entry may since have been destroyed or
        // disabled and is checked at each use.
        if (Selectable* sel = s.get(); sel && sel->isActiveAndEnabled()) sel->UpdateVisual();
    }
    for (const auto& v : scrollViews_) {
        if (ScrollView* sv = v.get(); sv && sv->isActiveAndEnabled()) sv->Step(time.unscaledDeltaTime);
    }
    // Brings what the looks and the scrolling just changed into the draw list; if nothing moved,
    // this costs a scan and a refresh of colours.
    Update();
}

// ---- hits and handlers ----------------------------------------------------------------------

const UiDrawItem* UISystem::HitItem(Vec2 screen) const {
    // Goes from front to back and returns the first match. The pointer leads into drawList_, so it
    // holds just until the list is built again.
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        const UiDrawItem& item = *it;
        const Graphic* g = item.graphic.get();
        // Flags are read from the graphic again, since a handler may have switched it off after
        // the list was built.
        if (!g || !item.raycastable || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // Clip rectangles and matrices are in canvas units: pixel 200 at scale 2 is canvas
        // position 100.
        const Vec2 p = screen / item.scaleFactor;
        if (item.clipped && !item.clipCanvas.Contains(p)) continue;
        // The point is taken back into the graphic's own space, so a rotated graphic is hit on its
        // real shape and not on its bounds.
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
    // A negative id stands for the primary pointer. If no such pointer is known, the input's
    // general pointer position is tested instead.
    if (pointer < 0) pointer = input_.primaryPointer();
    const PointerState* p = pointer >= 0 ? input_.FindPointer(pointer) : nullptr;
    return Raycast(p ? p->position : input_.pointerPosition()) != nullptr;
}

SceneObject* UISystem::PressedObject(int pointer) const {
    if (pointer < 0) pointer = input_.primaryPointer();
    auto it = tracks_.find(pointer);
    // This is the object under the pointer when it went down, whatever it is over now. It is null
    // when the press hit nothing or the object is gone.
    return it == tracks_.end() ? nullptr : it->second.hit.get();
}

// The raw handler pointer is given out just while its component lives and is enabled. Callers ask
// again before each call, because the handler called before may have destroyed or disabled this
// one.
PointerHandler* UISystem::Found::get() const {
    Component* c = component.get();
    return c && c->isActiveAndEnabled() ? handler : nullptr;
}

// Climbs from the hit object to the nearest handler that takes this kind of event, so a press on a
// button's label reaches the button. Press and drag are searched separately and may end at
// different objects, such as a button and the scroll view around it.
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
    // The old field finishes editing before focused_ changes, so two fields do not hold the focus
    // at once. Null just takes the focus away.
    if (now) now->EndEdit();
    focused_ = input ? input->HandleAs<TextInput>() : Handle<TextInput>();
    if (input) input->Focus();
}

// Turns each pointer's state into calls on the handlers found at its press, which are remembered
// in tracks_ until the release. Down, move and up are tested in turn and not as alternatives, so a
// tap that starts and ends within one frame still gets its press and its click.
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
            // Pressing anywhere but on the focused field ends its editing, and does so before the
            // pressed handler runs, which can then read the finished text.
            if (TextInput* f = focused_.get(); f && f != input) SetFocus(nullptr);
            tracks_[p.id] = t;
            if (PointerHandler* h = t.press.get()) h->OnPointerDown(e);
            if (input && input->IsInteractable()) SetFocus(input);
            // The map holds a copy of `t`, so what follows has to change the stored track.
            Track& live = tracks_[p.id];
            if (PointerHandler* d = live.drag.get(); d && d->DragsAtOnce()) {
                live.dragging = true;
                // A drag handler that starts at once takes the pointer over from a different press
                // handler, which gets its release here and no click later. If both are the same
                // handler, it keeps the press.
                if (d != live.press.get()) {
                    if (PointerHandler* h = live.press.get()) h->OnPointerUp(e);
                    live.press = Found{};
                    live.eligibleForClick = false;
                }
                d->OnBeginDrag(e);
            }
        }
        auto it = tracks_.find(p.id);
        // A pointer without a track was not seen going down here, so there is nothing to move or
        // release.
        if (it == tracks_.end()) continue;
        Track& t = it->second;
        e.canvas = t.canvas.get();
        e.hit = t.hit.get();
        if (p.held && p.delta != Vec2(0.0f) && !p.down) {
            if (!t.dragging && t.drag.get()) {
                const float scale = t.canvas ? t.canvas->scaleFactor() : 1.0f;
                // The threshold is in canvas units and the positions are in pixels: 10 units at
                // scale 2 make 20 pixels. The distance is measured from the press, so a slow
                // movement adds up over frames.
                if (glm::length(p.position - p.pressPosition) >= dragThreshold * scale) {
                    t.dragging = true;
                    // The press gives way to the drag: no click at the release.
                    if (t.press.get() != t.drag.get()) {
                        if (PointerHandler* h = t.press.get()) h->OnPointerUp(e);
                        t.press = Found{};
                    }
                    // This also holds when one handler takes both press and drag: it keeps the
                    // press and still gets its OnPointerUp, but no click.
                    t.eligibleForClick = false;
                    if (PointerHandler* d = t.drag.get()) d->OnBeginDrag(e);
                }
            }
            // Tested after the start above, so OnBeginDrag is followed by a first OnDrag in the
            // same frame.
            if (t.dragging) {
                if (PointerHandler* d = t.drag.get()) d->OnDrag(e);
            }
        }
        if (p.up) {
            // Copied because erasing invalidates `t`. The track goes before the handlers run, so
            // PressedObject no longer reports this press to them.
            const Track done = t;
            tracks_.erase(it);
            if (PointerHandler* h = done.press.get()) {
                h->OnPointerUp(e);
                const UiDrawItem* item = HitItem(p.position);
                SceneObject* over = item && item->graphic.get() ? &item->graphic->object() : nullptr;
                const Found under = FindHandler(over, Want::press);
                // A click needs the release to lead to the same handler as the press, not to the
                // same graphic: pressing a button's icon and letting go over its label counts.
                if (done.eligibleForClick && under.component.get() == done.press.component.get()) {
                    // Asked for again, since OnPointerUp may have destroyed or disabled the
                    // handler.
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
    // The wheel goes to the nearest handler above the hit graphic that takes scrolling,
    // independent of presses and drags in progress.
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
        // The field was destroyed, disabled or lost its focus by itself; the stale handle is
        // dropped and this frame's text goes nowhere.
        focused_ = Handle<TextInput>();
        return;
    }
    for (const InputEvent& e : input_.events()) {
        // A key may end the editing halfway through the events; those after it are not meant for
        // this field.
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
