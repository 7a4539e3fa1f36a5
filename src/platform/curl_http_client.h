#pragma once
// HttpClient on libcurl's multi interface: every transfer is an easy handle of one multi handle,
// advanced by curl_multi_perform from Poll (no waiting, no threads of our own).
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/http_client.h"

namespace platform {

/// The platform's own network limits; a request that outlives them fails with an error.
struct HttpSettings {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    /// Replies larger than this fail: picture addresses come from other players.
    std::size_t maxReplyBytes = 16u << 20;
    int maxRedirects = 5;
    std::string userAgent = "zelvaro/0.1";
};

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(HttpSettings settings = {});
    /// Requests still running end with the error "client closed".
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Poll() override;
    std::size_t runningCount() const override { return transfers_.size(); }
    const HttpSettings& settings() const { return settings_; }

protected:
    void Start(HttpRequest& request, const FormFields* form) override;

private:
    struct Transfer;
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    void Finish(void* easy, int curlCode);
    void Release(void* easy);

    HttpSettings settings_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
