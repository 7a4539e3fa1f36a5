/*
 * Checks how the command line is turned into launch options: every value read, the defaults, the
 * limits of each range and the combinations that are refused. Parsing gives either a full set of
 * options or nothing together with an error text, so the tests look at the result first and at its
 * fields afterwards.
 */
#include "platform/launch_options.h"

#include <gtest/gtest.h>

#include <vector>

using platform::LaunchOptions;

namespace {
std::optional<LaunchOptions> Parse(std::vector<const char*> args, std::string& error) {
    // The parser expects the arguments as main gets them, with the program name first. args is a
    // copy, so the insertion does not touch the caller's list.
    args.insert(args.begin(), "zelvaro");
    return LaunchOptions::Parse(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(LaunchOptions, ReadsEveryOption) {
    std::string error;
    auto o = Parse({"--headless", "--data-dir", "/tmp/x", "--lang", "ru", "--seconds", "2.5", "--screenshot",
                    "a@b.png@1.5", "--screenshot", "c.png@3", "--seed", "7", "--size", "480x800", "--frame-time",
                    "0.02", "--score-url", "http://127.0.0.1:1/"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->language, "ru");
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[0].file, "a@b.png");
    EXPECT_DOUBLE_EQ(o->screenshots[0].seconds, 1.5);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->width, 480);
    EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
    EXPECT_EQ(o->scoreUrl, "http://127.0.0.1:1/");
}

TEST(LaunchOptions, RejectsBadArguments) {
    // Besides missing and malformed values there are some that only just miss: 4294967296 is one
    // more than a 32-bit seed can hold, and "+7" and "7x" are not plain digits. Others are wrong
    // only in combination, such as --headless with --fullscreen, or --size in a headless run that
    // draws nothing. The demo options are refused without --demo-run.
    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
             {"--seconds"}, {"--seconds", "soon"}, {"--screenshot", "shot.png"}, {"--size", "10x10"},
             {"--seed", "-1"}, {"--frame-time", "0"}, {"--bogus"}, {"--seed", "99999999999"}, {"--seed", "4294967296"},
             {"--seed", "7x"}, {"--seed", "+7"}, {"--seconds", "nan"}, {"--seconds", "inf"}, {"--lang", ""},
             {"--headless", "--fullscreen"}, {"--headless", "--size", "300x400"},
             {"--score-url", "127.0.0.1:8088"},
             {"--race", "relay"}, {"--race", "relay:0"}, {"--race", ":7000"},
             {"--anti-aliasing", "ssaa"}, {"--anti-aliasing", "MSAA"}, {"--anti-aliasing"},
             {"--demo-run", "--demo-scene", "-1"}, {"--demo-run", "--demo-scene", "one"}, {"--demo-run", "--demo-power"},
             {"--demo-scene", "1"}, {"--demo-power", "jetpack"}, {"--demo-bonus"}, {"--demo-careful"}}) {
        std::string error;
        EXPECT_FALSE(Parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(LaunchOptions, TestCardTakesItsOptionsAfterAnEqualsSign) {
    std::string error;
    auto plain = Parse({"--test-card"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->testCard);
    // The bare switch turns the card on and leaves its options empty.
    EXPECT_EQ(plain->testCardOptions, "");
    auto variant = Parse({"--test-card=nobend,nofog"}, error);
    ASSERT_TRUE(variant) << error;
    EXPECT_TRUE(variant->testCard);
    EXPECT_EQ(variant->testCardOptions, "nobend,nofog");
}

TEST(LaunchOptions, UiDumpsAndTheSafeArea) {
    std::string error;
    auto o = Parse({"--ui-dump", "ui.tsv@1.5", "--safe-area", "0,47,0,34"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_EQ(o->uiDumps.size(), 1u);
    EXPECT_EQ(o->uiDumps[0].file, "ui.tsv");
    EXPECT_DOUBLE_EQ(o->uiDumps[0].seconds, 1.5);
    EXPECT_TRUE(o->screenshots.empty());
    // The four numbers are read in the order left, top, right, bottom.
    EXPECT_EQ(o->safeArea.left, 0);
    EXPECT_EQ(o->safeArea.top, 47);
    EXPECT_EQ(o->safeArea.right, 0);
    EXPECT_EQ(o->safeArea.bottom, 34);
    // Too few or too many numbers, a letter, a negative value and an empty text are all refused.
    for (const char* bad : {"1,2,3", "1,2,3,x", "1,2,3,4,5", "-1,0,0,0", ""}) {
        EXPECT_FALSE(Parse({"--safe-area", bad}, error)) << bad;
    }
    // A dump needs its time after an @, just as a screenshot does.
    EXPECT_FALSE(Parse({"--ui-dump", "ui.tsv"}, error));
    // Headless, a UI dump is laid out at --size like a screenshot.
    auto headless = Parse({"--headless", "--size", "900x540", "--ui-dump", "ui.tsv@1"}, error);
    ASSERT_TRUE(headless) << error;
    EXPECT_EQ(headless->width, 900);
}

TEST(LaunchOptions, AcceptsTheEdgesOfEachRange) {
    std::string error;
    // 4294967295 is the largest 32-bit seed and 65535 the highest port. Zero seconds is a valid
    // duration, unlike a frame time of zero, which is refused above.
    auto o = Parse({"--seed", "4294967295", "--seconds", "0", "--race", "127.0.0.1:65535"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->seed, 4294967295u);
    EXPECT_DOUBLE_EQ(*o->seconds, 0.0);
    // Headless screenshots are drawn off-screen at the given size.
    auto shots = Parse({"--headless", "--size", "270x450", "--seconds", "1", "--screenshot", "a.png@1"}, error);
    // The same size without a screenshot or a UI dump would be refused, as nothing would be drawn
    // at it.
    ASSERT_TRUE(shots) << error;
    EXPECT_EQ(shots->width, 270);
    ASSERT_EQ(shots->screenshots.size(), 1u);
}

TEST(LaunchOptions, EdgeSmoothingAndWhereTheDemoRunGoes) {
    std::string error;
    auto plain = Parse({}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->antiAliasing, "fxaa");
    // demoScene is optional, so a run that names no scene can be told apart from one that asks for
    // scene 0.
    EXPECT_FALSE(plain->demoScene);
    // These demo options are accepted here because --demo-run is given along with them.
    auto o = Parse({"--anti-aliasing", "off", "--demo-run", "--demo-scene", "2", "--demo-power", "jetpack", "--demo-bonus",
                    "--demo-careful"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->antiAliasing, "off");
    EXPECT_EQ(o->demoScene, 2);
    EXPECT_EQ(o->demoPower, "jetpack");
    EXPECT_TRUE(o->demoBonus);
    EXPECT_TRUE(o->demoCareful);
}
