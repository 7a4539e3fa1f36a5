#include "online/score_secret.h"

#include <openssl/rand.h>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "state/game_context.h"

namespace zelvaro {

namespace {

bool IsSecret(const std::string& text) {
    if (text.size() != static_cast<std::size_t>(ScoreSecret::kBytes) * 2) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::string ScoreSecret::Get() {
    engine::KeyValueStore* store = GameContext::store;
    if (!store || !store->isOpen()) {
        engine::Log::Warn("score", "no save store on disk: the record is not posted");
        return std::string();
    }
    // FIXME(save store): keep it through the scrambled save store once that exists.
    std::string secret = store->GetString(kKey);
    if (IsSecret(secret)) return secret;
    if (!secret.empty()) engine::Log::Warn("score", "stored score secret is malformed; making a new one");

    unsigned char bytes[kBytes];
    if (RAND_bytes(bytes, kBytes) != 1) {
        engine::Log::Error("score", "no random source for the score secret");
        return std::string();
    }
    static const char* hex = "0123456789abcdef";
    secret.clear();
    for (unsigned char b : bytes) {
        secret += hex[b >> 4];
        secret += hex[b & 15];
    }
    store->SetString(kKey, secret);
    store->Flush();
    return secret;
}

}  // namespace zelvaro
