#pragma once
// One HTTP request as the game sees it: started by an HttpClient, filled in while the client is
// polled once per frame, read when done. Owning the request owns the transfer: destroying or
// disposing it stops a transfer that still runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class HttpMethod { get, post };

class HttpRequest {
public:
    HttpRequest(HttpMethod method, std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    HttpMethod method() const { return method_; }
    const std::string& url() const { return url_; }
    /// True once the reply is complete or the transfer has failed.
    bool isDone() const { return done_; }
    /// Why the request failed: a transport error or an HTTP status of 400 or more; empty if it
    /// did not (or has not finished yet).
    const std::string& error() const { return error_; }
    /// HTTP status of the reply, 0 while none has arrived or when the transfer failed.
    int status() const { return status_; }
    /// The reply body as text (whatever arrived, also for an error page).
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    const std::vector<std::uint8_t>& bytes() const { return body_; }

    /// Stops the transfer if it still runs (the request then ends with the error "released") and
    /// frees what the client held for it. Safe to call more than once; the destructor calls it.
    void Dispose();

private:
    friend class HttpClient;

    HttpMethod method_;
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string error_;
    std::vector<std::uint8_t> body_;
    // Set by the client while the transfer runs; detaches it from the client.
    std::function<void(HttpRequest&)> release_;
};

}  // namespace platform
