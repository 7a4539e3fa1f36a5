#pragma once
// Components: behaviour attached to scene objects. The world calls their hooks:
//   OnCreated   once, when the object is first active (also for components added later)
//   OnEnabled   whenever the component becomes active and enabled
//   Start       once, at the beginning of the first frame after it was first enabled
//   FixedUpdate every physics step;  Update every frame;  LateUpdate after every frame
//   OnContactBegin / OnContactEnd / OnTriggerEnter / OnTriggerExit  from the physics world
//   OnDisabled  whenever it stops being active and enabled (also before destruction)
//   OnDestroyed once, when the end-of-frame sweep removes it
// A component that does not override Update, FixedUpdate or LateUpdate costs nothing per frame.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/coroutine.h"
#include "engine/handle.h"

namespace engine {

class SceneObject;
class World;
struct Collision;
class Collider;

/// Maps objects and components of a template to their copies while `Instantiate` runs, so a
/// copied component can point its handles into the copy instead of the template. Handles to
/// anything outside the copied subtree stay as they are.
class CopyMap {
public:
    SceneObject* Find(const SceneObject* original) const {
        auto it = objects_.find(original);
        return it == objects_.end() ? nullptr : it->second;
    }
    Component* Find(const Component* original) const {
        auto it = components_.find(original);
        return it == components_.end() ? nullptr : it->second;
    }
    /// The copy's counterpart of an object or component handle (any component type).
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const;
    void Add(const SceneObject* original, SceneObject* copy) { objects_[original] = copy; }
    void Add(const Component* original, Component* copy) { components_[original] = copy; }

private:
    // Looked up only, never walked, so their order does not matter.
    std::unordered_map<const SceneObject*, SceneObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

/// Identity of a member function, so that timed calls can be cancelled per method.
struct MethodKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> bytes{};

    template <class C>
    static MethodKey Of(void (C::*method)()) {
        static_assert(sizeof(method) <= 16, "member function pointer too large");
        MethodKey key;
        key.type = typeid(method);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
    bool operator==(const MethodKey& other) const { return type == other.type && bytes == other.bytes; }
};

using CoroutineId = std::uint64_t;

class Component {
public:
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    Component() = default;
    /// Copies the fields of a template's component; engine bookkeeping starts afresh.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    Handle<Component> handle() { return Handle<Component>(this, life_); }
    template <class T>
    Handle<T> HandleAs() {
        return Handle<T>(dynamic_cast<T*>(this), life_);
    }
    template <class T>
    T* GetComponent() const;

    // ---- timed calls (scaled clock; they keep running while the object is inactive and end with
    // the component) ---------------------------------------------------------------------------
    // A call is stored as its method key and a plain function that calls it: nothing on the heap.
    template <class C>
    void Invoke(void (C::*method)(), float delay) {
        Schedule(MethodKey::Of(method), &CallMethod<C>, delay, -1.0f);
    }
    template <class C>
    void InvokeRepeating(void (C::*method)(), float delay, float interval) {
        Schedule(MethodKey::Of(method), &CallMethod<C>, delay, interval);
    }
    /// Cancels every pending timed call of this component.
    void CancelInvoke();
    template <class C>
    void CancelInvoke(void (C::*method)()) {
        CancelCalls(MethodKey::Of(method));
    }
    bool IsInvoking() const;
    template <class C>
    bool IsInvoking(void (C::*method)()) const {
        return HasCalls(MethodKey::Of(method));
    }

    // ---- coroutines ---------------------------------------------------------------------------
    /// Runs the task at once up to its first wait. Refused (with a log line) while the object is
    /// inactive, because inactive objects run no tasks.
    CoroutineId StartCoroutine(Task task);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    /// True while the task started under this id has neither finished nor been stopped.
    bool IsCoroutineRunning(CoroutineId id) const;

protected:
    virtual void OnCreated() {}
    virtual void Start() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDestroyed() {}
    virtual void OnContactBegin(const Collision&) {}
    virtual void OnContactEnd(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    /// A trigger overlap ended: they parted, or one side was switched off or destroyed.
    virtual void OnTriggerExit(Collider&) {}
    /// Answers SendMessage and animation events by method name; true when handled.
    virtual bool ReceiveMessage(std::string_view) { return false; }
    /// Called on the copy after Instantiate, with the template-to-copy map.
    virtual void OnCopied(const CopyMap&) {}

private:
    friend class World;
    friend class SceneObject;
    using MethodThunk = void (*)(Component&, const MethodKey&);
    template <class C>
    static void CallMethod(Component& self, const MethodKey& key) {
        void (C::*method)();
        std::memcpy(&method, key.bytes.data(), sizeof(method));
        (static_cast<C&>(self).*method)();
    }
    void Schedule(const MethodKey& key, MethodThunk thunk, float delay, float interval);
    void CancelCalls(const MethodKey& key);
    bool HasCalls(const MethodKey& key) const;

    SceneObject* object_ = nullptr;
    Cloner cloner_ = nullptr;
    std::shared_ptr<detail::Lifeline> life_ = std::make_shared<detail::Lifeline>();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;         // active and enabled as far as hooks have been told
    bool joinQueued_ = false;   // waiting to join the tick lists at the next frame start
    bool destroying_ = false;   // goes at the next sweep (itself or with its object)
    bool destroyOwn_ = false;   // Destroy was called on this component itself
    // Per tick list (update, fixed, late): whether the hook is overridden and the slot index.
    std::array<bool, 3> wantsTick_{true, true, true};
    std::array<int, 3> tickSlot_{-1, -1, -1};
    int timedCalls_ = 0;
    int coroutines_ = 0;
};

}  // namespace engine
