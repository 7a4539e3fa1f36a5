#pragma once
// The stand-in HTTP client for a game without network: every request fails at once.
#include "platform/http_client.h"

namespace platform {

class NullHttpClient : public HttpClient {
public:
    static constexpr const char* kNoNetwork = "no network";

    void Poll() override {}
    std::size_t runningCount() const override { return 0; }

protected:
    void Start(HttpRequest& request, const FormFields*) override { Complete(request, 0, kNoNetwork); }
};

}  // namespace platform
