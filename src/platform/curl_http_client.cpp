/*
 * Runs HTTP requests side by side on one libcurl multi handle, moved forward only when Poll is
 * called. Start sets up an easy handle and files its Transfer in transfers_ under that handle;
 * OnBody fills the request's body as data arrives, and Finish reports the outcome. A transfer
 * leaves the map through Finish, Release or the destructor, and each of these takes the easy
 * handle off the multi handle before cleaning it up.
 */
#include "platform/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "engine/log.h"

namespace platform {

// Lives on the heap because curl keeps raw pointers to it, to its error buffer and to its post
// body; moving the unique_ptr into the map leaves those addresses unchanged.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    HttpRequest* request = nullptr;
    std::string postBody;  // curl reads it while the transfer runs
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* AsMulti(void* multi) { return static_cast<CURLM*>(multi); }

// Global set-up must precede the first handle and run once per process, however many clients are
// built.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes by explicit length, so "a b&c" becomes "a%20b%26c". The result belongs to curl
// and must go back through curl_free; a failure yields an empty string.
std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!escaped) return std::string();
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::string EncodeForm(CURL* easy, const FormFields& fields) {
    std::string body;
    for (const FormField& field : fields) {
        // Even a field with an empty name leaves at least "=" in the body, so only the first field
        // goes without a separator.
        if (!body.empty()) body += '&';
        body += Escape(easy, field.name);
        body += '=';
        body += Escape(easy, field.value);
    }
    return body;
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpSettings settings) : settings_(std::move(settings)) {
    GlobalInit();
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(AsMulti(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        Complete(*transfer->request, 0, "client closed");
    }
    transfers_.clear();
    curl_multi_cleanup(AsMulti(multi_));
}

void CurlHttpClient::Start(HttpRequest& request, const FormFields* form) {
    auto transfer = std::make_unique<Transfer>();
    CURL* easy = curl_easy_init();
    // A missing handle ends the request at once with status 0, and nothing enters the map.
    if (!easy || !multi_) {
        if (easy) curl_easy_cleanup(easy);
        Complete(request, 0, "cannot start a transfer");
        return;
    }
    transfer->easy = easy;
    transfer->request = &request;
    transfer->maxBytes = settings_.maxReplyBytes;

    curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str());
    // Addresses of pictures come from other players' records: plain web addresses only, never
    // local files or other schemes, also after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Stops a reply whose announced size is too big; OnBody counts the bytes for replies that
    // announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttpClient::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (form) {
        transfer->postBody = EncodeForm(easy, *form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Unlike the URL and other string options, curl does not copy this buffer, so it must stay
        // unchanged in the Transfer until the handle is gone.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    const CURLMcode added = curl_multi_add_handle(AsMulti(multi_), easy);
    // The Transfer is not in the map yet, so the handle is cleaned up here and the unique_ptr
    // frees the rest.
    if (added != CURLM_OK) {
        curl_easy_cleanup(easy);
        Complete(request, 0, curl_multi_strerror(added));
        return;
    }
    Attach(request, [this, easy](HttpRequest&) { Release(easy); });
    transfers_.emplace(easy, std::move(transfer));
}

std::size_t CurlHttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit: with a limit of 100 and 90
    // bytes held, a chunk of 20 is refused whole, while one of 10 still fits.
    if (bodySize(*transfer->request) + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    AppendBody(*transfer->request, data, bytes);
    return bytes;
}

void CurlHttpClient::Poll() {
    if (transfers_.empty()) return;
    int running = 0;
    const CURLMcode code = curl_multi_perform(AsMulti(multi_), &running);
    if (code != CURLM_OK) engine::Log::Warn("http", "curl_multi_perform: ", curl_multi_strerror(code));
    int queued = 0;
    // The message's memory is not valid once its handle is removed, so Finish receives the handle
    // and result as plain values.
    while (CURLMsg* message = curl_multi_info_read(AsMulti(multi_), &queued)) {
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
    }
}

void CurlHttpClient::Finish(void* easyHandle, int curlCode) {
    auto it = transfers_.find(easyHandle);
    if (it == transfers_.end()) return;
    // Taken out of the map before the request completes, so runningCount no longer includes it by
    // then.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    CURL* easy = transfer->easy;

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    const auto result = static_cast<CURLcode>(curlCode);
    // Checked first because a stop made by OnBody arrives as a general write error, which would
    // hide the real cause.
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        error = "reply larger than " + std::to_string(transfer->maxBytes) + " bytes";
    } else if (result != CURLE_OK) {
        error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
    } else if (status >= 400) {
        // Curl counts a 404 as a successful transfer, so error statuses are turned into errors
        // here; the status itself is still passed on.
        error = "HTTP " + std::to_string(status);
    }
    // A reply cut off halfway may already carry status 200; zero keeps it from looking like a
    // complete answer.
    if (result != CURLE_OK) status = 0;

    curl_multi_remove_handle(AsMulti(multi_), easy);
    curl_easy_cleanup(easy);
    Complete(*transfer->request, static_cast<int>(status), std::move(error));
}

// Drops a transfer without completing its request. A handle that is no longer in the map is
// ignored.
void CurlHttpClient::Release(void* easyHandle) {
    auto it = transfers_.find(easyHandle);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(AsMulti(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    transfers_.erase(it);
}

}  // namespace platform
