/*
 * Checks what the game learns about the machine it runs on: an identifier, the language, the time
 * and a key kept in a file, along with the date arithmetic. Identifier, language and clock can be
 * replaced through setters, so tests can fix them. The key test works on real files in a temporary
 * directory.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::DateTime;
using platform::Device;

TEST(Device, IdentifierIsStableAndIndependentOfSavedData) {
    Device a, b;
    EXPECT_EQ(a.UniqueIdentifier(), b.UniqueIdentifier());
    // The device's own identifier has 40 characters, while an injected one is returned as given,
    // whatever its length.
    EXPECT_EQ(a.UniqueIdentifier().size(), 40u);
    a.SetIdentifier("injected");
    EXPECT_EQ(a.UniqueIdentifier(), "injected");
}

TEST(Device, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The cases cover a region, a codeset and an @ modifier after the language code. Chinese is
    // split by region, and a name already written out passes through unchanged.
    for (const Case& c : {Case{"ru_RU.UTF-8", "Russian"}, Case{"pt_BR.UTF-8", "Portuguese"},
                          Case{"zh_TW.UTF-8", "Chinese (traditional)"}, Case{"zh_CN", "Chinese (simplified)"},
                          Case{"ja", "Japanese"}, Case{"vi_VN", "Vietnamese"}, Case{"sr_RS@latin", "Serbo-Croatian"},
                          Case{"C.UTF-8", "Unknown"}, Case{"POSIX", "Unknown"}, Case{"", "Unknown"},
                          Case{"Korean", "Korean"}}) {
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
    Device d;
    d.SetLanguage("de_AT.UTF-8");
    EXPECT_EQ(d.SystemLanguage(), "German");
    d.SetLanguage("Arabic");
    EXPECT_EQ(d.SystemLanguage(), "Arabic");
}

TEST(Device, ClockCanBeInjected) {
    Device d;
    d.SetClock([] { return DateTime{2030, 2, 28, 23, 59, 59}; });
    EXPECT_EQ(d.Now(), (DateTime{2030, 2, 28, 23, 59, 59}));
    const DateTime real = Device::SystemNow();
    // The real clock cannot be compared exactly, so only a lower bound is checked.
    EXPECT_GE(real.year, 2024);
}

TEST(DateTime, SecondsRoundTripAcrossLeapDays) {
    for (const DateTime t : {DateTime{2024, 2, 29, 12, 0, 1}, DateTime{1970, 1, 1, 0, 0, 0},
                             DateTime{2026, 12, 31, 23, 59, 59}, DateTime{2100, 3, 1, 0, 0, 0}}) {
        EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t) << t.ToString();
    }
    // 2024 has a 29 February, so two days lie between these dates, not one.
    EXPECT_EQ(DateTime({2024, 3, 1, 0, 0, 0}).ToSeconds() - DateTime({2024, 2, 28, 0, 0, 0}).ToSeconds(), 2 * 86400);
}

TEST(Device, InstallKeyIsMadeOnceAndReadBackFromItsOwnFile) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zv-device-key-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/device.key";
    Device first;
    ASSERT_TRUE(first.UseKeyFile(path));
    EXPECT_EQ(first.InstallKey().size(), 64u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by the user only";
    Device again;
    ASSERT_TRUE(again.UseKeyFile(path));
    EXPECT_EQ(again.InstallKey(), first.InstallKey());
    Device elsewhere;
    ASSERT_TRUE(elsewhere.UseKeyFile(std::string(pattern) + "/other.key"));
    EXPECT_NE(elsewhere.InstallKey(), first.InstallKey());
    // A damaged key is neither used nor replaced.
    std::ofstream(path) << "not a key\n";
    Device damaged;
    // The call fails and the key stays empty. The old content must survive, which the lines below
    // confirm by reading it back.
    EXPECT_FALSE(damaged.UseKeyFile(path));
    EXPECT_TRUE(damaged.InstallKey().empty());
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "not a key");
    std::filesystem::remove_all(pattern);
}
