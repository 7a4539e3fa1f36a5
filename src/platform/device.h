#pragma once
// The device: its unique identifier, system language and local clock. Tests inject all three.
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// A local date and time to whole seconds.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
    /// Seconds since 1970-01-01 00:00:00 of the same calendar (no time zone applied).
    long long ToSeconds() const;
    static DateTime FromSeconds(long long seconds);
    /// "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;
};

class Device {
public:
    Device();

    /// Stable for this user on this machine and kept outside the game's key-value store, so
    /// deleting every saved key leaves it unchanged.
    std::string UniqueIdentifier() const;
    /// The platform's name of the system language ("English", "Russian", "Chinese (simplified)",
    /// … or "Unknown"), from the locale of the environment unless overridden.
    std::string SystemLanguage() const;
    DateTime Now() const;
    /// A random key of this install held by the device itself, outside the game's save store
    /// (on the desktop a file of its own, readable by the user only); empty when there is none.
    /// It never leaves the device: the game derives secrets from it.
    const std::string& InstallKey() const { return installKey_; }
    /// Reads the install key from `path`, making the file with a fresh key when it is missing.
    /// Returns false (and leaves no key) when the file cannot be read or made.
    bool UseKeyFile(const std::string& path);
    void SetInstallKey(std::string key) { installKey_ = std::move(key); }

    void SetIdentifier(std::string id) { identifier_ = std::move(id); }
    /// Accepts a language name ("Russian") or a locale / ISO code ("ru", "ru_RU.UTF-8", "zh_TW").
    void SetLanguage(const std::string& languageOrLocale);
    void SetClock(std::function<DateTime()> clock) { clock_ = std::move(clock); }

    /// Platform language name for a locale string such as "pt_BR.UTF-8"; "Unknown" if none.
    static std::string LanguageFromLocale(const std::string& locale);
    /// The real local clock.
    static DateTime SystemNow();

private:
    std::string identifier_;
    std::string language_;
    std::string installKey_;
    std::function<DateTime()> clock_;
};

}  // namespace platform
