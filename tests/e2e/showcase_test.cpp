// zelvaro --showcase KIND under Xvfb: each kind draws a full scene (not an empty screen), its
// models move (clips and turntables play), and an unknown kind stops before the window opens.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "render_support.h"

using namespace zelvaro::testing;

namespace {

// How much of the picture is unlike its commonest colour (the ground, the sky or the backdrop).
float Busy(const engine::Texture& t) {
    std::map<int, int> counts;
    // Each channel is cut to a level from 0 to 15 and packed into one number, so slight shading
    // differences mostly share a key: 0.5 becomes level 7, and white becomes 4095.
    auto key = [](const engine::Vec3& p) {
        const engine::Vec3 q = p * 15.0f;
        return static_cast<int>(q.r) * 256 + static_cast<int>(q.g) * 16 + static_cast<int>(q.b);
    };
    for (int y = 0; y < t.height; y += 4) {
        for (int x = 0; x < t.width; x += 4) ++counts[key(Pixel(t, x, y))];
    }
    int mode = 0, most = 0;
    for (const auto& [k, n] : counts) {
        // On a tie the lower key wins, since the map iterates in ascending order.
        if (n > most) mode = k, most = n;
    }
    int all = 0, busy = 0;
    // The second pass must sample the same grid as the first, so that the share is taken over the
    // pixels that were counted.
    for (int y = 0; y < t.height; y += 4) {
        for (int x = 0; x < t.width; x += 4) {
            ++all;
            busy += key(Pixel(t, x, y)) != mode;
        }
    }
    return static_cast<float>(busy) / static_cast<float>(all);
}

// Share of sampled pixels in which some channel differs by more than 0.05. The grid comes from the
// first picture, so both must have the same size.
float Changed(const engine::Texture& a, const engine::Texture& b) {
    int changed = 0, all = 0;
    for (int y = 0; y < a.height; y += 3) {
        for (int x = 0; x < a.width; x += 3) {
            ++all;
            changed += Distance(Pixel(a, x, y), Pixel(b, x, y)) > 0.05f;
        }
    }
    return static_cast<float>(changed) / static_cast<float>(all);
}

class Showcase : public ::testing::TestWithParam<const char*> {};

TEST_P(Showcase, DrawsAFullSceneThatMoves) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    const std::string kind = GetParam();
    // The run goes on to 1.6 s so that the shot at 1.5 s still falls inside it.
    GameRun run = RunGame({"--showcase", kind}, {{"early", 0.5}, {"late", 1.5}}, 1.6);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.shots.count("early") && run.shots.count("late")) << run.log;
    EXPECT_EQ(run.log.find("ERROR"), std::string::npos) << run.log;
    const engine::Texture& shot = run.shots.at("late");
    EXPECT_GT(Busy(shot), 0.15f) << kind << " looks empty";
    // Many colours: shaded models, not flat placeholders.
    std::set<int> colours;
    // Finer levels than in Busy, 0 to 31 per channel, let gradual shading add many distinct keys.
    for (int y = 0; y < shot.height; y += 2) {
        for (int x = 0; x < shot.width; x += 2) {
            const engine::Vec3 p = Pixel(shot, x, y) * 31.0f;
            colours.insert(static_cast<int>(p.r) * 1024 + static_cast<int>(p.g) * 32 + static_cast<int>(p.b));
        }
    }
    EXPECT_GT(colours.size(), 250u) << kind;
    // The icons are exempt from the movement check but must pass all the others.
    if (kind != "icons") {
        EXPECT_GT(Changed(run.shots.at("early"), shot), 0.01f) << kind << " stands still";
    }
}

// Each kind becomes a test of its own with a separate game launch, so one failing kind does not
// hide the rest.
INSTANTIATE_TEST_SUITE_P(Kinds, Showcase, ::testing::Values("heroes", "boards", "chaser", "powerups", "icons", "obstacles",
                                                         "pickups", "scenery"));

TEST(ShowcaseOption, UnknownKindStopsTheGame) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    GameRun run = RunGame({"--showcase", "dragons"}, {}, 0.5);
    // The same exit code as for a malformed input script, and the log must name the rejected kind.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("no showcase 'dragons'"), std::string::npos) << run.log;
}

}  // namespace
