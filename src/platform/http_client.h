#pragma once
// The platform's HTTP client: starts requests on the main thread and advances them when polled,
// once per frame (HttpSystem does that); nothing ever waits for the network. Implementations:
// CurlHttpClient (libcurl's multi interface).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_request.h"

namespace platform {

/// One field of a form-encoded POST body.
struct FormField {
    std::string name;
    std::string value;
};
using FormFields = std::vector<FormField>;

class HttpClient {
public:
    /// The error of a request to an empty address (no service configured).
    static constexpr const char* kNoAddress = "no service address";

    virtual ~HttpClient() = default;

    /// A form-encoded POST with the fields in exactly this order. An empty address fails at once.
    std::unique_ptr<HttpRequest> PostForm(const std::string& url, const FormFields& fields);
    /// A GET of the bytes at `url`. An empty address fails at once.
    std::unique_ptr<HttpRequest> Get(const std::string& url);

    /// Advances every running transfer without waiting and completes the finished ones.
    virtual void Poll() = 0;
    /// Transfers started and not yet finished or released.
    virtual std::size_t runningCount() const = 0;

protected:
    /// Starts the transfer of `request`; `form` is null for a GET. The implementation must call
    /// Attach while the transfer runs and Complete when it ends.
    virtual void Start(HttpRequest& request, const FormFields* form) = 0;

    // ---- for implementations: filling in a request ----------------------------------------
    static void Attach(HttpRequest& request, std::function<void(HttpRequest&)> release);
    static void AppendBody(HttpRequest& request, const void* data, std::size_t size);
    static std::size_t bodySize(const HttpRequest& request) { return request.body_.size(); }
    /// Ends the request: `status` 0 when no reply arrived; an empty `error` means success.
    static void Complete(HttpRequest& request, int status, std::string error);
};

}  // namespace platform
