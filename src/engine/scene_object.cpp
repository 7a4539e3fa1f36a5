/*
 * Keeps the scene tree: each object is owned by its parent's child list or, as a root, by the
 * world's. Active state is pushed down the tree and runs component hooks where the effective state
 * changes, while world matrices are pulled, marked dirty by a change and rebuilt when read.
 * SetParent touches all of this, so its order matters: read the old pose, move the ownership,
 * restore the pose, mark dirty, and run hooks last.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Handles share this Lifeline, so it is ended before the children's and components'
    // destructors run.
    life_->alive = false;
    // Children first, then components, so a component never outlives its object's subtree.
    children_.clear();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only the flag changes,
    // and no hooks run.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Stops the walk where nothing changes: a child switched off itself stays inactive when its
    // parent wakes, and its subtree is not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: hooks may add components or children while we walk; moving a child out or
    // reordering them during the child walk would make it skip or repeat one (reported).
    if (now) {
        // The flag is tested again at each step because a hook may switch this object off; the
        // nested call has then already taken its live components down.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component& c = *components_[i];
            if (!c.created_) {
                // Set before the call, so a hook that leads back here does not run OnCreated
                // twice.
                c.created_ = true;
                c.OnCreated();
            }
            // Everything is checked after OnCreated, which may have disabled or destroyed the
            // component, made it live already or switched the object off.
            if (c.enabled_ && !c.live_ && !c.destroying_ && activeInHierarchy_) world_->ComponentGoesLive(c);
        }
        const ChildWalk walk(*this);
        for (std::size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) children_[i]->RefreshActive(true);
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.live_) world_->ComponentGoesDead(c, true);
        }
        const ChildWalk walk(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(false);
    }
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Such a move would close a loop, leaving the subtree owning itself and cut off from the
    // roots.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("scene", "cannot move '", name_, "' under its own descendant '", newParent->name_, "'");
        return;
    }
    // The world pose depends on the parent, so it is read before `parent_` changes.
    const Mat4 worldMatrix = localToWorld();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    if (world_->ListWalked(parent_)) world_->ComplainTreeChanged("moving", parent_, *this);
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // `self` holds the object between the lists; erasing the emptied slot then destroys nothing.
    // The object arrives as the last child.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : world_->roots_;
    to.push_back(std::move(self));
    parent_ = newParent;
    // Fate follows place: one moved out of a destroyed subtree lives (a coin handed back to its
    // pool in the frame its piece dies), one moved into such a subtree goes with it, one
    // destroyed itself goes wherever it is.
    world_->RefreshDestroying(*this, newParent && newParent->destroying_);

    // Each local value is the world value with the new parent's share undone. Scales multiply per
    // axis along the chain, so they are divided per axis: world scale 6 under a parent of scale 2
    // becomes 3.
    if (keepWorld) {
        const Mat4 parentInverse = parent_ ? glm::inverse(parent_->localToWorld()) : Mat4(1.0f);
        localPosition_ = Vec3(parentInverse * worldMatrix[3]);
        const Quat parentRotation = parent_ ? parent_->rotation() : Quat(1, 0, 0, 0);
        localRotation_ = glm::inverse(parentRotation) * worldRotation;
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = worldScale / parentScale;
    }
    // Needed without `keepWorld` too, since the same local pose gives another matrix under another
    // parent. It comes before RefreshActive so that hooks read the new pose.
    MarkDirty();
    BumpParentChain();
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::BumpParentChain() {
    // Unlike MarkDirty this has no early stop: every descendant has a changed ancestor chain.
    ++parentChainVersion_;
    for (const auto& c : children_) c->BumpParentChain();
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const int from = siblingIndex();
    // `index` is the place in the finished list: moving A to 2 in A B C D removes it, giving B C
    // D, and inserts it at 2, giving B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    if (world_->ListWalked(parent_)) world_->ComplainTreeChanged("reordering", parent_, *this);
    std::unique_ptr<SceneObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (!c->children_.empty()) {
            if (SceneObject* found = c->FindDescendant(name)) return found;
        }
    }
    return nullptr;
}

// "Content/Item" looks for Content here, then for Item in it. A missing step gives null, and an
// empty path gives this object itself.
SceneObject* SceneObject::FindPath(std::string_view path) const {
    const SceneObject* at = this;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    // Starts at the parent, so an object is not a child of itself.
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

void SceneObject::MarkDirty() {
    // Counted before the early return, so a change is noticed even if nobody has read the matrix
    // since the last one.
    ++transformVersion_;
    // A dirty object has only dirty descendants, so the walk stops at the first dirty one.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (const auto& c : children_) c->MarkDirty();
}

const Mat4& SceneObject::localToWorld() const {
    if (worldDirty_) {
        // A point is scaled first, then rotated, then moved.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
        local = glm::scale(local, localScale_);
        // Asking the parent first cleans every ancestor, so a clean object never sits below a
        // dirty one; MarkDirty's early stop depends on that.
        worldMatrix_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return worldMatrix_;
}

void SceneObject::SetPosition(const Vec3& worldPosition) {
    if (parent_) {
        SetLocalPosition(Vec3(glm::inverse(parent_->localToWorld()) * Vec4(worldPosition, 1.0f)));
    } else {
        SetLocalPosition(worldPosition);
    }
}

Quat SceneObject::rotation() const {
    // Multiplied up the chain rather than taken from the world matrix, where scale is mixed in.
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetRotation(const Quat& worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

Vec3 SceneObject::lossyScale() const {
    // A per-axis product that ignores rotation, so it is only approximate when a rotated object
    // has an unevenly scaled ancestor.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(worldPoint, 1.0f));
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* c = component.get();
    // Set before any hook runs, because hooks may reach for the object. On an inactive object the
    // hooks wait until RefreshActive first wakes it.
    c->object_ = this;
    c->cloner_ = cloner;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        c->created_ = true;
        c->OnCreated();
        if (c->enabled_ && !c->live_ && activeInHierarchy_) world_->ComponentGoesLive(*c);
    }
    return c;
}

bool SceneObject::SendMessage(std::string_view method) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Does not stop at the first taker: each live component gets the message, and components
        // that are not live are passed over.
        if (c.live_ && c.ReceiveMessage(method)) handled = true;
    }
    return handled;
}

}  // namespace engine
