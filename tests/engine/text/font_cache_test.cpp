/*
 * Checks that a font cache hands out one shared font per path and face index, remembers a path
 * that failed, and gives its default fallbacks to fonts loaded afterwards.
 */
#include "engine/text/font_cache.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST(FontCache, SharesOneFontPerFaceAndRemembersFailures) {
    FontCache cache;
    auto a = cache.Get(kNotoSans);
    EXPECT_EQ(a, cache.Get(kNotoSans));
    // Same file, two faces: the index is part of the key.
    EXPECT_NE(cache.Get(kNotoCjk, 0), cache.Get(kNotoCjk, 1));
    QuietLog quiet;
    const int before = Log::WarningCount();
    EXPECT_EQ(cache.Get("/nonexistent.ttf"), nullptr);
    // The failure itself is cached, so the second request returns null without another warning.
    EXPECT_EQ(cache.Get("/nonexistent.ttf"), nullptr);
    EXPECT_EQ(Log::WarningCount(), before + 1) << "one line, not one per frame";
}

TEST(FontCache, DefaultFallbacksGoToFontsLoadedLaterButNeverToThemselves) {
    FontCache cache;
    auto latin = cache.Get(kNotoSans);
    cache.SetDefaultFallbacks({latin});
    auto arabic = cache.Get(kNotoArabic);
    // Stops the test here if the list is empty, as the next line indexes it.
    ASSERT_EQ(arabic->fallbacks.size(), 1u);
    EXPECT_EQ(arabic->fallbacks[0], latin);
    EXPECT_TRUE(latin->fallbacks.empty());
}

}  // namespace
