/*
 * Supplies the facts the game takes from its host: who the device is, which language it speaks and
 * what time it is. The Device constructor works out the identifier and language once, and the
 * getters then return the stored values, so later changes to the environment go unnoticed. The
 * clock is different: each Now call reads the injected clock or the system's. The install key
 * stays empty until UseKeyFile or SetInstallKey is called. DateTime converts through whole days
 * counted from 1970, which keeps calendar arithmetic apart from time zones.
 */
#include "platform/device.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>

#include "engine/log.h"

namespace platform {
namespace {

// Each byte gives two digits, so an odd hexChars overshoots by one and the final substr trims it.
// Asking for 40 uses the first 20 of the 32 digest bytes.
std::string Sha256Hex(const std::string& text, std::size_t hexChars) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len && out.size() < hexChars; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out.substr(0, hexChars);
}

// A file that cannot be opened and one with an empty first line both give an empty string.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Days from civil date (proleptic Gregorian), after Howard Hinnant's algorithm.
long long DaysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the year.
    y -= m <= 2;
    // Rounds down for negative years too: -1 becomes -400 / 400, era -1, where plain division
    // would give 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year with 1 March as 0. For 1 January 1970 the year is 1969, so era is 4, yoe 369
    // and doy 306; doe is then 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

long long DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

DateTime DateTime::FromSeconds(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates toward zero, so -1 second first gives day 0 and rest -1. Borrowing a day
    // makes it day -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 gives 145999 / 365 = 399, while without it the year would come out as 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, the inverse of the doy formula above: doy 306 gives mp 10,
    // hence January, day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

Device::Device() {
    // Derived from the machine and the user, never stored by the game: the same install gives
    // the same identifier whatever happens to the save files.
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
        // Zero-filled and one byte longer than gethostname is told, so the name ends in a null
        // even if it was cut.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        machine = host;
        engine::Log::Warn("device", "no machine id; identifier derived from the host name");
    }
    // The user id separates accounts on one machine. Changing the prefix, the order of the parts
    // or the length would give every existing player a new identifier.
    identifier_ = Sha256Hex("zelvaro-device:" + machine + ":" + std::to_string(::getuid()), 40);

    // The first variable that is set and not empty wins, in the precedence POSIX gives them.
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* v : vars) {
        if (const char* value = std::getenv(v); value && *value) {
            locale = value;
            break;
        }
    }
    language_ = LanguageFromLocale(locale);
}

std::string Device::UniqueIdentifier() const { return identifier_; }

bool Device::UseKeyFile(const std::string& path) {
    // Cleared first, so every failing return below leaves no key behind.
    installKey_.clear();
    std::string key = ReadFirstLine(path.c_str());
    const bool valid = key.size() == 64 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!valid) {
        // Tests existence only, so a file that is there but cannot be read is kept as well.
        if (::access(path.c_str(), F_OK) == 0) {
            // Replacing a damaged key would lock the player out as surely as losing it.
            engine::Log::Warn("device", "install key file is damaged; no install key");
            return false;
        }
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
        static const char* hex = "0123456789abcdef";
        key.clear();
        for (unsigned char b : bytes) {
            key += hex[b >> 4];
            key += hex[b & 15];
        }
        // Made whole or not at all, readable by this user only.
        const std::string temporary = path + ".new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const std::string line = key + "\n";
        // A short write counts as failure, and the data is flushed to disk before the rename gives
        // it the final name.
        const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                             ::fsync(fd) == 0;
        ::close(fd);
        if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    installKey_ = key;
    return true;
}

std::string Device::SystemLanguage() const { return language_; }

DateTime Device::Now() const { return clock_ ? clock_() : SystemNow(); }

void Device::SetLanguage(const std::string& languageOrLocale) {
    const std::string fromLocale = LanguageFromLocale(languageOrLocale);
    // Text the table does not know is kept as given. That is how "Chinese (simplified)" passes
    // through, since the table only holds plain "Chinese".
    language_ = fromLocale != "Unknown" ? fromLocale : languageOrLocale;
}

DateTime Device::SystemNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // std::tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string Device::LanguageFromLocale(const std::string& locale) {
    // ISO 639-1 codes of the platform's system languages.
    static const std::map<std::string, std::string> byCode = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"}, {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},
        {"da", "Danish"},    {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},
        {"fo", "Faroese"},   {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},
        {"el", "Greek"},     {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},
        {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
        {"ja", "Japanese"},  {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"},
        {"no", "Norwegian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"},    {"sh", "Serbo-Croatian"},
        {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"}, {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    };
    std::string s = locale;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    // Full names are tried before codes, ignoring case, so "russian" gives "Russian".
    for (const auto& [code, name] : byCode) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (s == lower) return name;
    }
    // Keeps what precedes the first separator: "pt_BR.UTF-8" becomes "pt". Without a separator the
    // whole text is the code.
    const std::size_t cut = s.find_first_of("_-.@");
    const std::string code = s.substr(0, cut);
    auto it = byCode.find(code);
    if (it == byCode.end()) return "Unknown";
    if (code == "zh") {
        // Traditional script for Taiwan, Hong Kong and Macau, simplified otherwise.
        const std::string region = cut == std::string::npos ? "" : s.substr(cut + 1, 4);
        // Prefix tests, because the four characters may run into the encoding: "zh_TW.UTF-8"
        // leaves "tw.u". Four are needed to hold "hant".
        if (region.rfind("tw", 0) == 0 || region.rfind("hk", 0) == 0 || region.rfind("mo", 0) == 0 ||
            region.rfind("hant", 0) == 0)
            return "Chinese (traditional)";
        return "Chinese (simplified)";
    }
    return it->second;
}

}  // namespace platform
