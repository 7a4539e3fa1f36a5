#pragma once
// Scene objects: the nodes of the scene tree, with a transform, a layer and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class World;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // ---- identity -------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    World& world() const { return *world_; }
    Handle<SceneObject> handle() { return Handle<SceneObject>(this, life_); }
    /// True from Destroy() until the end-of-frame sweep removes the object: set when it or an
    /// ancestor was destroyed, cleared again when it is moved out of a destroyed ancestor.
    bool isDestroying() const { return destroying_; }
    /// Kept when the world changes scene (see World::DontDestroyOnLoad).
    bool survivesSceneChange() const { return persistent_; }

    // ---- activity -------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active: only such objects tick, collide and draw.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs enabled/disabled hooks of the whole subtree whose effective state changes.
    void SetActive(bool active);

    // ---- hierarchy ------------------------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    /// Moves the object under `newParent` (null: a root). With `keepWorld` its world pose is kept,
    /// otherwise its local pose is kept.
    void SetParent(SceneObject* newParent, bool keepWorld = false);
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    /// A direct child by name, or null.
    SceneObject* FindChild(std::string_view name) const;
    /// Depth-first pre-order search of all descendants; the first match wins.
    SceneObject* FindDescendant(std::string_view name) const;
    /// A descendant by a "/"-separated path of child names ("Content/Item").
    SceneObject* FindPath(std::string_view path) const;
    bool IsChildOf(const SceneObject* ancestor) const;

    /// Held while code walks this object's children by index and runs hooks on them: removing
    /// or reordering a child meanwhile makes the walk skip or repeat one, so the world complains
    /// (asserts in debug builds, logs in release). Appending is allowed.
    class ChildWalk {
    public:
        explicit ChildWalk(const SceneObject& parent) : parent_(&parent) { ++parent_->childWalks_; }
        ~ChildWalk() { --parent_->childWalks_; }
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;

    private:
        const SceneObject* parent_;
    };

    // ---- transform ------------------------------------------------------------------------
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; MarkDirty(); }
    void SetLocalRotation(const Quat& q) { localRotation_ = q; MarkDirty(); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; MarkDirty(); }
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    void Translate(const Vec3& localDelta) { SetLocalPosition(localPosition_ + localDelta); }

    /// World-space values.
    Vec3 position() const { return Vec3(localToWorld()[3]); }
    void SetPosition(const Vec3& worldPosition);
    Quat rotation() const;
    void SetRotation(const Quat& worldRotation);
    Vec3 lossyScale() const;
    const Mat4& localToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    /// Bumps whenever this object's world matrix may have changed (physics follows moved objects).
    std::uint64_t transformVersion() const { return transformVersion_; }
    /// Bumps whenever this object or one of its ancestors moves to another parent (physics keeps
    /// the body a collider belongs to until then).
    std::uint64_t parentChainVersion() const { return parentChainVersion_; }

    // ---- components -----------------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object's component or the first in its descendants (pre-order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named method on every component that answers to it; false when none did.
    bool SendMessage(std::string_view method);

private:
    friend class World;
    friend class Component;
    SceneObject(World* world, std::string name);
    Component* AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner);
    void MarkDirty();
    void BumpParentChain();
    void RefreshActive(bool parentActive);

    World* world_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;   // goes at the next sweep, itself or with an ancestor
    bool destroyOwn_ = false;   // Destroy was called on this object itself
    bool persistent_ = false;   // survives scene changes while it is a root
    mutable int childWalks_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<detail::Lifeline> life_ = std::make_shared<detail::Lifeline>();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 worldMatrix_{1.0f};
    mutable bool worldDirty_ = true;
    std::uint64_t transformVersion_ = 0;
    std::uint64_t parentChainVersion_ = 0;
};

// ---- template definitions -----------------------------------------------------------------

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (const auto& child : children_) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
Handle<T> CopyMap::Remap(const Handle<T>& original) const {
    T* target = original.get();
    if (!target) return original;
    if constexpr (std::is_same_v<T, SceneObject>) {
        SceneObject* copy = Find(static_cast<const SceneObject*>(target));
        return copy ? copy->handle() : original;
    } else {
        static_assert(std::is_base_of_v<Component, T>, "handles point at objects or components");
        Component* copy = Find(static_cast<const Component*>(target));
        if (!copy) return original;
        Handle<T> remapped = copy->template HandleAs<T>();
        return remapped ? remapped : original;
    }
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
