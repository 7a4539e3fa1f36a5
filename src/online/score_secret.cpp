/*
 * Supplies the secret that goes with each record post. Get returns the stored one if it has the
 * right form; otherwise it derives one from the install key, or failing that draws random bytes,
 * and saves the result. An empty string means none could be had, and ScorePost then sends nothing.
 */
#include "online/score_secret.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/save_load_data.h"

namespace zelvaro {

namespace {

// Accepts just what Hex writes for 32 bytes: 64 characters, digits and lower-case a to f.
bool IsSecret(const std::string& text) {
    if (text.size() != static_cast<std::size_t>(ScoreSecret::kBytes) * 2) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string ScoreSecret::FromInstallKey(const std::string& installKey, const std::string& deviceId) {
    if (installKey.empty()) return std::string();
    // The fixed prefix keeps this digest apart from others made under the same key for another
    // message.
    const std::string message = "zelvaro-score-secret:" + deviceId;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC returns null on failure; the length check holds the digest to the 32 bytes that
    // IsSecret expects back.
    if (!HMAC(EVP_sha256(), installKey.data(), static_cast<int>(installKey.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length) ||
        length != static_cast<unsigned int>(kBytes)) {
        return std::string();
    }
    return Hex(digest, length);
}

std::string ScoreSecret::Get() {
    engine::KeyValueStore* store = GameContext::store;
    if (!store || !store->isOpen()) {
        engine::Log::Warn("score", "no save store on disk: the record is not posted");
        return std::string();
    }
    std::string secret = SaveLoadData::LoadData(kKey, true);
    if (IsSecret(secret)) return secret;
    if (store->HasKey(kKey)) engine::Log::Warn("score", "stored score secret does not check out; making a new one");

    // Made again from the install key after the save store was wiped: the same install keeps
    // its record. Without a key, a random secret that only the save store holds.
    const platform::Device* device = GameContext::device;
    secret = device ? FromInstallKey(device->InstallKey(), device->UniqueIdentifier()) : std::string();
    // Reached without a device, without an install key, or when the HMAC failed.
    if (secret.empty()) {
        unsigned char bytes[kBytes];
        // RAND_bytes returns 1 on success; otherwise the buffer must not be used.
        if (RAND_bytes(bytes, kBytes) != 1) {
            engine::Log::Error("score", "no random source for the score secret");
            return std::string();
        }
        secret = Hex(bytes, kBytes);
    }
    SaveLoadData::SaveData(kKey, secret, true);
    return secret;
}

}  // namespace zelvaro
