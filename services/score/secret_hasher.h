#pragma once

#include <string>
#include <string_view>

namespace score {

// Salted SHA-256 of a client's per-install secret. Only the salt and the digest are stored;
// the secret itself never leaves the request.
class SecretHasher {
public:
    struct Sealed {
        std::string saltHex;
        std::string digestHex;
    };

    // A fresh random salt and the digest of salt + secret.
    static Sealed Seal(std::string_view secret);

    // Constant-time check of `secret` against a stored salt and digest.
    static bool Matches(std::string_view secret, const std::string& saltHex,
                        const std::string& digestHex);

private:
    static std::string Digest(std::string_view salt, std::string_view secret);
};

}  // namespace score
