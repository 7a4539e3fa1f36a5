#include "online/score_secret.h"

#include <openssl/rand.h>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "state/game_context.h"
#include "state/save_load_data.h"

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
    std::string secret = SaveLoadData::LoadData(kKey, true);
    if (IsSecret(secret)) return secret;
    if (store->HasKey(kKey)) engine::Log::Warn("score", "stored score secret does not check out; making a new one");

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
    SaveLoadData::SaveData(kKey, secret, true);
    return secret;
}

}  // namespace zelvaro
