/*
 * Ends a request early through the callback its client attached.
 */
#include "platform/http_request.h"

#include <utility>

namespace platform {

HttpRequest::HttpRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}

HttpRequest::~HttpRequest() { Dispose(); }

void HttpRequest::Dispose() {
    if (!release_) return;
    // Emptied before the call, so a repeated Dispose finds nothing to release.
    auto release = std::exchange(release_, nullptr);
    release(*this);
    if (!done_) {
        done_ = true;
        error_ = "released";
    }
}

}  // namespace platform
