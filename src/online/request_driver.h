#pragma once
// The one way every score-service request is awaited: poll in small steps up to a bound of the
// client's own, then keep waiting without one (the platform's network time-out still applies).
// Requests go through the HTTP client of the game's world.
#include <memory>
#include <string>
#include <string_view>

#include "engine/coroutine.h"
#include "platform/http_client.h"

namespace zelvaro {

class RequestDriver {
public:
    /// Waits until `request` is done: steps of `requestTime` seconds of game time while fewer
    /// than `maxTime` have passed, then every frame without a bound.
    static engine::Task Await(platform::HttpRequest& request, float requestTime, float maxTime);
    /// The same with the record's `requestTime` and `maxTime`.
    static engine::Task Await(platform::HttpRequest& request);

    /// The reply text to act on: empty when the request failed (one log line says why).
    static std::string ReplyText(const platform::HttpRequest& request, std::string_view what);

    /// The HTTP client of the game's world; a stand-in whose requests fail when there is none.
    static platform::HttpClient& Client();
    static std::unique_ptr<platform::HttpRequest> Post(const std::string& url, const platform::FormFields& fields);
    static std::unique_ptr<platform::HttpRequest> Get(const std::string& url);
};

}  // namespace zelvaro
