/*
 * Starts score-service requests through the client of the game's world and lets coroutines wait
 * for them to end. A caller keeps the request returned by Post or Get alive, awaits it, then hands
 * it to ReplyText, which turns a failure into an empty string.
 */
#include "online/request_driver.h"

#include "engine/log.h"
#include "engine/world.h"
#include "platform/http_system.h"
#include "platform/null_http_client.h"
#include "state/game_context.h"
#include "state/modules.h"

namespace zelvaro {

engine::Task RequestDriver::Await(platform::HttpRequest& request, float requestTime, float maxTime) {
    float elapsed = 0.0f;
    // Elapsed adds up nominal steps, not measured time: with requestTime 0.5 and maxTime 2 this
    // waits at most four times.
    while (!request.isDone() && elapsed < maxTime) {
        elapsed += requestTime;
        co_await engine::WaitForSeconds(requestTime);
    }
    // The lambda holds a reference, so the request must outlive this task.
    if (!request.isDone()) co_await engine::WaitUntil([&request] { return request.isDone(); });
}

engine::Task RequestDriver::Await(platform::HttpRequest& request) {
    co_await Await(request, Modules.requestTime, Modules.maxTime);
}

std::string RequestDriver::ReplyText(const platform::HttpRequest& request, std::string_view what) {
    if (!request.error().empty()) {
        engine::Log::Warn("score", what, " failed: ", request.error());
        return std::string();
    }
    return request.text();
}

platform::HttpClient& RequestDriver::Client() {
    // Static, so the returned reference stays valid after the call.
    static platform::NullHttpClient offline;
    platform::HttpClient* client = GameContext::world ? platform::HttpSystem::Of(*GameContext::world) : nullptr;
    return client ? *client : offline;
}

std::unique_ptr<platform::HttpRequest> RequestDriver::Post(const std::string& url,
                                                           const platform::FormFields& fields) {
    return Client().PostForm(url, fields);
}

std::unique_ptr<platform::HttpRequest> RequestDriver::Get(const std::string& url) { return Client().Get(url); }

}  // namespace zelvaro
