#pragma once
// The install's secret for the score service: the service binds a device identifier to the
// first secret that posts for it and refuses posts with another, so nobody else who learns the
// identifier can overwrite the player's record. It lives in the save store; it is never logged.
// It is made from the device's install key, which the save store does not hold, so a wiped
// save store makes the same secret again; an install without a key gets a random one.
#include <string>

namespace zelvaro {

class ScoreSecret {
public:
    static constexpr const char* kKey = "ScoreSecret";
    static constexpr int kBytes = 32;

    /// The secret (lower-case hex of 32 random bytes), made and saved on first need. Empty when
    /// it cannot be kept: without a save store on disk a new one would lock the player out of
    /// their own record at the next start.
    static std::string Get();
    /// HMAC-SHA256 of the device identifier under the install key, in hex; empty without a key.
    /// Nothing sent to the service reveals it.
    static std::string FromInstallKey(const std::string& installKey, const std::string& deviceId);
};

}  // namespace zelvaro
