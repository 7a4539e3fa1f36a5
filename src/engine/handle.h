#pragma once
// Handles: references to scene objects and components that know when their target is gone.
#include <memory>

namespace engine {

namespace detail {
/// Shared between a target and every handle to it; cleared when the target is destroyed.
struct Lifeline {
    bool alive = true;
};
/// Dereferencing an empty handle is a programmer mistake: says so and aborts, in every build.
[[noreturn]] void EmptyHandleDereferenced(const char* what);
}  // namespace detail

/// A weak reference. `get()` is null once the target was destroyed (after the end-of-frame sweep).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<detail::Lifeline> life) : target_(target), life_(std::move(life)) {}
    template <class U>
    Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return Checked("operator->"); }
    T& operator*() const { return *Checked("operator*"); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    /// A handle to a type further down the hierarchy, or an empty one.
    template <class U>
    Handle<U> As() const {
        U* u = dynamic_cast<U*>(get());
        return u ? Handle<U>(u, life_) : Handle<U>();
    }

private:
    template <class U>
    friend class Handle;
    T* Checked(const char* what) const {
        T* t = get();
        if (!t) detail::EmptyHandleDereferenced(what);
        return t;
    }
    T* target_ = nullptr;
    std::shared_ptr<detail::Lifeline> life_;
};

}  // namespace engine
