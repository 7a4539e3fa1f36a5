#include "platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::DateTime;
using platform::Device;

TEST(Device, IdentifierIsStableAndIndependentOfSavedData) {
    Device a, b;
    EXPECT_EQ(a.UniqueIdentifier(), b.UniqueIdentifier());
    EXPECT_EQ(a.UniqueIdentifier().size(), 40u);
    a.SetIdentifier("injected");
    EXPECT_EQ(a.UniqueIdentifier(), "injected");
}

TEST(Device, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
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
    EXPECT_GE(real.year, 2024);
}

TEST(DateTime, SecondsRoundTripAcrossLeapDays) {
    for (const DateTime t : {DateTime{2024, 2, 29, 12, 0, 1}, DateTime{1970, 1, 1, 0, 0, 0},
                             DateTime{2026, 12, 31, 23, 59, 59}, DateTime{2100, 3, 1, 0, 0, 0}}) {
        EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t) << t.ToString();
    }
    EXPECT_EQ(DateTime({2024, 3, 1, 0, 0, 0}).ToSeconds() - DateTime({2024, 2, 28, 0, 0, 0}).ToSeconds(), 2 * 86400);
}
