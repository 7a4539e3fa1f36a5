/*
 * Turns a client secret into a salt and a SHA-256 digest, both as hex text, and checks a secret
 * against a stored pair. Sealing and checking share one digest routine that hashes the raw salt
 * bytes and then the secret, so a change to that order or encoding would make stored digests stop
 * matching.
 */
#include "score/secret_hasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace score {

namespace {

constexpr std::size_t kSaltBytes = 16;

// High half first, so the byte 0xA7 becomes "a7". Matches compares this text, so the digits must
// stay lowercase.
std::string ToHex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 0x0F];
    }
    return out;
}

// Undoes ToHex: "a7" gives 10 * 16 + 7 = 167. Uppercase digits are refused, and after a failure
// `out` may hold a partial result.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

}  // namespace

std::string SecretHasher::Digest(std::string_view salt, std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, salt.data(), salt.size()) == 1 &&
                    EVP_DigestUpdate(ctx, secret.data(), secret.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest, &size) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("SHA-256 failed");
    return ToHex(digest, size);
}

SecretHasher::Sealed SecretHasher::Seal(std::string_view secret) {
    unsigned char salt[kSaltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("no random bytes for a salt");
    const std::string saltBytes(reinterpret_cast<const char*>(salt), sizeof salt);
    return {ToHex(salt, sizeof salt), Digest(saltBytes, secret)};
}

bool SecretHasher::Matches(std::string_view secret, const std::string& saltHex,
                           const std::string& digestHex) {
    std::string salt;
    if (secret.empty() || !FromHex(saltHex, salt)) return false;
    const std::string digest = Digest(salt, secret);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // first.
    return digest.size() == digestHex.size() &&
           CRYPTO_memcmp(digest.data(), digestHex.data(), digest.size()) == 0;
}

}  // namespace score
