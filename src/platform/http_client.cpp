/*
 * Creates requests owned by the caller, passes them to the implementation's Start, and gives
 * implementations their only way to write into a request.
 */
#include "platform/http_client.h"

#include <utility>

namespace platform {

std::unique_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const FormFields& fields) {
    auto request = std::make_unique<HttpRequest>(HttpMethod::post, url);
    // The caller still gets a request, already done with an error, so it needs no separate null
    // check.
    if (url.empty()) {
        Complete(*request, 0, kNoAddress);
    } else {
        Start(*request, &fields);
    }
    return request;
}

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    auto request = std::make_unique<HttpRequest>(HttpMethod::get, url);
    if (url.empty()) {
        Complete(*request, 0, kNoAddress);
    } else {
        Start(*request, nullptr);
    }
    return request;
}

void HttpClient::Attach(HttpRequest& request, std::function<void(HttpRequest&)> release) {
    request.release_ = std::move(release);
}

void HttpClient::AppendBody(HttpRequest& request, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    request.body_.insert(request.body_.end(), bytes, bytes + size);
}

void HttpClient::Complete(HttpRequest& request, int status, std::string error) {
    // Dropped first: the transfer is over, so destroying the request later must not call back into
    // the client. The body received so far stays.
    request.release_ = nullptr;
    request.status_ = status;
    request.error_ = std::move(error);
    request.done_ = true;
}

}  // namespace platform
