// A camera drawing into a render target, read back and sent through JPEG, as the race does with
// its 60 x 80 picture: the test card shows the round trip's result in its corner.
#include <gtest/gtest.h>

#include "content/test_card.h"
#include "render_support.h"

using namespace zelvaro::testing;
using zelvaro::TestCard;

namespace {

TEST(RenderTarget, PictureReadBackThroughJpegShowsTheTargetCamerasColours) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    GameRun run = RunGame({"--test-card"}, {{"card", 1.0}}, 1.0);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.shots.count("card")) << run.log;
    const engine::Texture& shot = run.shots.at("card");
    const float s = shot.width / 480.0f;
    const engine::ScreenRect r = TestCard::TargetRect();
    const float x0 = std::round(r.x * s), y0 = std::round(r.y * s), w = std::round(r.width * s), h = std::round(r.height * s);
    struct Quarter {
        const char* name;
        float fx, fy;  // centre as fractions of the picture, from its top left
        int color;     // index into kTargetColors
    };
    const Quarter quarters[] = {
        {"lower left", 0.25f, 0.75f, 0}, {"lower right", 0.75f, 0.75f, 1},
        {"upper left", 0.25f, 0.25f, 2}, {"upper right", 0.75f, 0.25f, 3},
    };
    for (const Quarter& q : quarters) {
        const engine::Vec3 seen = Mean(shot, static_cast<int>(x0 + q.fx * w), static_cast<int>(y0 + q.fy * h), 3);
        const engine::Vec3 expected(TestCard::kTargetColors[static_cast<std::size_t>(q.color)]);
        EXPECT_LT(Distance(seen, expected), 0.1f) << q.name << ": saw " << seen.r << "," << seen.g << "," << seen.b;
    }
}

}  // namespace
