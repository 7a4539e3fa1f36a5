#pragma once
// A small typed observer: a topic delivers each published value to its subscribers in the order
// they subscribed. Subscribing gives a token; dropping the token unsubscribes. A subscriber may
// drop its own or another token during a delivery: a dropped subscriber is not called again,
// and one that subscribes during a delivery first hears the next value.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zelvaro {

/// Unsubscribes when dropped (or on Reset). Safe to drop after the topic is gone.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
    template <class>
    friend class Topic;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    std::function<void()> cancel_;
};

template <class Event>
class Topic {
public:
    using Handler = std::function<void(const Event&)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::size_t id = ++state_->lastId;
        state_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), true}));
        return Subscription([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock()) state->Drop(id);
        });
    }

    void Publish(const Event& event) {
        // Only those subscribed when the delivery began; a slot dropped meanwhile is skipped.
        const std::shared_ptr<State> keep = state_;
        ++keep->delivering;
        const std::size_t count = keep->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Slots stay in place until the delivery ends, whatever the handler drops or adds.
            Slot& slot = *keep->slots[i];
            if (slot.live) slot.handler(event);
        }
        if (--keep->delivering == 0) keep->Compact();
    }

    std::size_t subscribers() const {
        std::size_t n = 0;
        for (const auto& slot : state_->slots) n += slot->live ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::size_t id;
        Handler handler;
        bool live;
    };
    struct State {
        std::vector<std::unique_ptr<Slot>> slots;
        std::size_t lastId = 0;
        int delivering = 0;

        void Drop(std::size_t id) {
            for (auto& slot : slots) {
                if (slot->id == id) slot->live = false;
            }
            if (delivering == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& slot) { return !slot->live; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zelvaro
