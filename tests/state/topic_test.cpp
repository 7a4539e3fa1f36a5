// The run's typed observer: delivery order, unsubscribing by dropping the token, and subscribers
// that come and go while a value is being delivered.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "state/run_session.h"
#include "state/topic.h"

namespace zelvaro {
namespace {

struct Ping {
    int value;
};

TEST(TopicTest, DeliversInTheOrderOfSubscribingAndStopsWhenTheTokenIsDropped) {
    Topic<Ping> topic;
    std::vector<int> heard;
    // The tens tell which subscriber was called and the units which value it got: 21 is the second
    // one hearing 1.
    Subscription a = topic.Subscribe([&](const Ping& p) { heard.push_back(10 + p.value); });
    std::optional<Subscription> b = topic.Subscribe([&](const Ping& p) { heard.push_back(20 + p.value); });
    Subscription c = topic.Subscribe([&](const Ping& p) { heard.push_back(30 + p.value); });
    topic.Publish({1});
    EXPECT_EQ(heard, (std::vector<int>{11, 21, 31}));

    b.reset();
    heard.clear();
    topic.Publish({2});
    EXPECT_EQ(heard, (std::vector<int>{12, 32}));
    EXPECT_EQ(topic.subscribers(), 2u);

    // Resetting the token itself ends the subscription, just as destroying it did for `b`.
    c.Reset();
    Subscription moved = std::move(a);
    EXPECT_FALSE(a);
    heard.clear();
    topic.Publish({3});
    EXPECT_EQ(heard, (std::vector<int>{13})) << "a moved token still holds its subscriber";
}

TEST(TopicTest, ASubscriberDroppedDuringADeliveryIsNotCalledAndANewOneWaitsForTheNextValue) {
    Topic<Ping> topic;
    std::vector<int> heard;
    // Declared ahead of the subscriptions because the first callback captures them by reference,
    // its own token included.
    std::optional<Subscription> self, later, added;
    // The first drops itself and the third, and adds a fourth.
    self = topic.Subscribe([&](const Ping& p) {
        heard.push_back(10 + p.value);
        // Drops the callback that is running. The lines after it still use its captures, so the
        // topic has to keep the callable alive until it returns.
        self.reset();
        later.reset();
        added = topic.Subscribe([&](const Ping& q) { heard.push_back(40 + q.value); });
    });
    Subscription second = topic.Subscribe([&](const Ping& p) { heard.push_back(20 + p.value); });
    later = topic.Subscribe([&](const Ping& p) { heard.push_back(30 + p.value); });
    topic.Publish({1});
    // 31 is absent because the third was dropped before its turn, and 41 because the fourth joined
    // during this delivery.
    EXPECT_EQ(heard, (std::vector<int>{11, 21}));
    heard.clear();
    topic.Publish({2});
    EXPECT_EQ(heard, (std::vector<int>{22, 42}));
    EXPECT_EQ(topic.subscribers(), 2u);
}

TEST(TopicTest, APublishInsideADeliveryReachesEveryoneAndATokenOutlivingItsTopicIsHarmless) {
    std::vector<int> heard;
    // Declared outside the block, so the topic is destroyed before this token.
    Subscription outlives;
    {
        Topic<Ping> topic;
        Subscription first = topic.Subscribe([&](const Ping& p) {
            heard.push_back(p.value);
            // The condition ends the recursion: the inner value is 2, which publishes nothing
            // more.
            if (p.value == 1) topic.Publish({2});
        });
        Subscription second = topic.Subscribe([&](const Ping& p) { heard.push_back(100 + p.value); });
        outlives = topic.Subscribe([](const Ping&) {});
        topic.Publish({1});
    }
    // The inner delivery runs to its end first, so both hear 2 (2, 102) before the second
    // subscriber gets the outer 1 as 101.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 102, 101}));
    outlives.Reset();
    EXPECT_FALSE(outlives);
}

TEST(RunSessionTest, EachEventKindHasItsOwnSubscribers) {
    RunSession session;
    // Neither event carries -1, so a variable that still holds it was not touched.
    int coins = -1, multiplier = -1;
    // The tokens must be kept in variables; a discarded one would end its subscription at once.
    Subscription c = session.Subscribe<RunEvent::CoinsChanged>([&](const RunEvent::CoinsChanged& e) { coins = e.coins; });
    Subscription m = session.Subscribe<RunEvent::MultiplierChanged>([&](const RunEvent::MultiplierChanged& e) { multiplier = e.multiplier; });
    session.Publish(RunEvent::CoinsChanged{12});
    EXPECT_EQ(coins, 12);
    EXPECT_EQ(multiplier, -1);
    session.Publish(RunEvent::MultiplierChanged{3});
    EXPECT_EQ(multiplier, 3);
    EXPECT_EQ(session.subscribers<RunEvent::CoinsChanged>(), 1u);
    EXPECT_EQ(session.subscribers<RunEvent::Crash>(), 0u);
}

}  // namespace
}  // namespace zelvaro
