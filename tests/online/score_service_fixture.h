#pragma once
// A game world with the real HTTP client and a scripted stand-in of the score service on a free
// loopback port: it records every request and answers with what the test set.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "engine/component.h"
#include "platform/curl_http_client.h"
#include "platform/http_system.h"
#include "state/state_fixture.h"
#include "support/loopback_server.h"

namespace zelvaro::testing {

/// An owner of score-service tasks, as a page or the opponent loader is.
class TaskOwner : public engine::Component {
public:
    bool statusPost = false;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;  // in the order sent
};

class ScoreServiceTest : public StateTest {
protected:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        bool held = false;  // wait for Release() first
    };

    void SetUp() override {
        StateTest::SetUp();
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                RecordedRequest record{req.method, req.path, req.body, {}};
                for (const std::string& pair : Split(req.body, '&')) {
                    if (pair.empty()) continue;
                    const auto eq = pair.find('=');
                    record.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                                               eq == std::string::npos
                                                   ? std::string()
                                                   : httplib::detail::decode_url(pair.substr(eq + 1), true));
                }
                requests_.push_back(std::move(record));
                auto it = answers_.find(req.path);
                answer = it == answers_.end() ? Answer{404, "no such script", "text/plain", false} : it->second;
            }
            if (answer.held) released_.wait_for(std::chrono::seconds(10));
            res.status = answer.status;
            res.set_content(answer.body, answer.contentType);
        };
        server.server.Post(R"(/.*)", handler);
        server.server.Get(R"(/.*)", handler);
        server.Start();
        Modules.SetServiceBase(server.Url("/"));
        owner = world.CreateObject("Owner")->AddComponent<TaskOwner>();
    }
    void TearDown() override {
        Release();
        server.Stop();
        world.Destroy(&owner->object());
        world.SweepDestroyed();
        StateTest::TearDown();
    }

    void SetAnswer(const std::string& path, std::string body, int status = 200, bool held = false,
                   std::string contentType = "text/plain") {
        std::lock_guard lock(mutex_);
        answers_[path] = Answer{status, std::move(body), std::move(contentType), held};
    }
    /// Lets every held answer go.
    void Release() {
        std::call_once(releaseOnce_, [this] { release_.set_value(); });
    }
    std::vector<RecordedRequest> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    /// Runs frames of 20 ms until `done` holds, with real time passing for the network; false
    /// if it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Runs frames until the world has no task and no transfer left.
    bool Settle(int maxFrames = 3000) {
        return RunUntil([this] { return world.coroutineCount() == 0 && client.runningCount() == 0; }, maxFrames);
    }

    static std::vector<std::string> Split(const std::string& text, char sep) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            const auto at = text.find(sep, start);
            parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) return parts;
            start = at + 1;
        }
    }

    LoopbackServer server;
    platform::CurlHttpClient client;
    platform::HttpSystem system{world, client};
    TaskOwner* owner = nullptr;

private:
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<RecordedRequest> requests_;
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    std::once_flag releaseOnce_;
};

}  // namespace zelvaro::testing
