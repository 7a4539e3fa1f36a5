// The HTTP front as a library: where handlers run, when the observer sees a reply, and how a
// stop ends when a blocking handler does not.
#include "http_front/http_front.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace http_front {
namespace {

using namespace std::chrono_literals;

// A handler that blocks until released, and says when it has started.
class Gate {
public:
    // The arrival is counted and announced before blocking, so WaitEntered can return while the
    // handler is held. Waiting releases the mutex, which lets Open take it. Once the gate is open,
    // later calls pass straight through.
    void Enter() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    bool WaitEntered(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The limit makes a handler that never starts a failed check instead of a test that hangs.
        return changed_.wait_for(lock, 60s, [&] { return entered_ >= count; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

class HttpFrontTest : public ::testing::Test {
protected:
    // Each test calls this itself because the options differ. Routes and the observer are in place
    // before serving begins.
    void Start(Options options) {
        server_ = std::make_unique<Server>(options);
        Route slow;
        slow.blocking = [this](const Request&) {
            gate_.Enter();
            return Response{200, "slow"};
        };
        server_->Handle("GET", "/slow", slow);
        Route fast;
        fast.quick = [](const Request& request) -> std::optional<Response> {
            return Response{200, std::string("fast ") + std::string(request.method)};
        };
        server_->Handle("GET", "/fast", fast);
        // The observer can run off the test's thread, so the list it fills is guarded by mutex_,
        // as is the copy made in Observed.
        server_->SetObserver([this](const Request& request, const Response& response, std::uint64_t) {
            std::lock_guard<std::mutex> lock(mutex_);
            observed_.push_back(std::string(request.path) + " " + std::to_string(response.status));
        });
        // Port 0 lets the system choose a free port, and Bind returns the one it got.
        port_ = server_->Bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        // Serve blocks until the server stops, so it needs its own thread. Its result tells
        // whether everything in flight was answered.
        served_ = std::async(std::launch::async, [this] { return server_->Serve(); });
    }
    void TearDown() override {
        // Opening the gate first keeps a held handler from using up the stop timeout. A test that
        // has called served_.get() must also reset server_, because that future can no longer be
        // waited on.
        gate_.Open();
        if (server_) {
            server_->Stop();
            served_.wait();
        }
    }
    httplib::Result Get(const char* path) {
        httplib::Client client("127.0.0.1", port_);
        // The long read timeout keeps the client waiting while the gate holds /slow.
        client.set_read_timeout(60);
        return client.Get(path);
    }
    std::vector<std::string> Observed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return observed_;
    }

    Gate gate_;
    std::unique_ptr<Server> server_;
    std::future<bool> served_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> observed_;
};

TEST_F(HttpFrontTest, QuickRoutesAnswerWhileEveryWorkerIsBusy) {
    Options options;
    options.workers = 1;
    Start(options);
    auto slow = std::async(std::launch::async, [this] { return Get("/slow"); });
    // The only worker must be held before /fast is asked for, or the answer would prove nothing.
    ASSERT_TRUE(gate_.WaitEntered(1));
    const auto fast = Get("/fast");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->status, 200);
    EXPECT_EQ(fast->body, "fast GET");
    gate_.Open();
    const auto answered = slow.get();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->body, "slow");
}

TEST_F(HttpFrontTest, TheObserverHasSeenEveryReplyItsClientHasRead) {
    Start(Options{});
    // With the gate open from the start, /slow passes without blocking.
    gate_.Open();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Get(i % 2 ? "/fast" : "/slow"));
        // A client that has its reply may look at once, so an observer called after sending could
        // leave the list one short here.
        EXPECT_EQ(Observed().size(), static_cast<std::size_t>(i + 1));
    }
    ASSERT_TRUE(Get("/nowhere"));
    EXPECT_EQ(Observed().back(), "/nowhere 404");
    httplib::Client client("127.0.0.1", port_);
    const auto post = client.Post("/fast", "x", "text/plain");
    ASSERT_TRUE(post);
    // The path is known but not for POST, hence 405 with the permitted method in Allow, not 404.
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET");
}

TEST_F(HttpFrontTest, StopAnswersWhatIsInFlightWithinTheTimeout) {
    Options options;
    options.limits.stopTimeout = 60s;
    Start(options);
    auto slow = std::async(std::launch::async, [this] { return Get("/slow"); });
    ASSERT_TRUE(gate_.WaitEntered(1));
    // Stop returns without waiting for the request. Otherwise the gate on the next line would not
    // open in time.
    server_->Stop();
    gate_.Open();
    const auto answered = slow.get();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->body, "slow");
    EXPECT_EQ(answered->get_header_value("Connection"), "close");
    EXPECT_TRUE(served_.get()) << "everything in flight was answered";
    EXPECT_FALSE(Get("/fast")) << "no longer accepting";
    server_.reset();
}

TEST_F(HttpFrontTest, StopEndsAtItsTimeoutWhenAHandlerDoesNot) {
    Options options;
    // The gate stays shut during the stop, so this timeout is what ends it.
    options.limits.stopTimeout = 200ms;
    Start(options);
    auto slow = std::async(std::launch::async, [this] { return Get("/slow"); });
    ASSERT_TRUE(gate_.WaitEntered(1));
    server_->Stop();
    // Waiting with a limit first reports a stuck stop here, where get alone would block.
    ASSERT_EQ(served_.wait_for(60s), std::future_status::ready) << "the stop did not end";
    EXPECT_FALSE(served_.get()) << "a request was cut off";
    EXPECT_FALSE(slow.get()) << "its client got no reply";
    // The handler finishes after the server is gone without harm.
    gate_.Open();
    server_.reset();
}

}  // namespace
}  // namespace http_front
