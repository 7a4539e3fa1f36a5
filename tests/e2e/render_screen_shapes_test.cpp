// The test card's interface on phones of every shape, a landscape window and the whole display:
// the game reports where it drew each element (--ui-dump), and the screenshot must show them
// there, inside the picture and clear of each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>
#include <string>
#include <vector>

#include "content/test_card.h"
#include "render_support.h"

using namespace zelvaro::testing;
using zelvaro::TestCard;

namespace {

struct Shape {
    const char* name;
    std::vector<std::string> args;
    int width, height;
    // The safe area given to the game: left, top, right, bottom.
    int insets[4] = {0, 0, 0, 0};
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

bool Inside(const DrawnElement& e, float left, float top, float right, float bottom) {
    const float slack = 0.6f;  // rounding of the dump's tenths
    return e.x >= left - slack && e.y >= top - slack && e.x + e.width <= right + slack &&
           e.y + e.height <= bottom + slack && e.width > 0 && e.height > 0;
}

bool Overlap(const DrawnElement& a, const DrawnElement& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const DrawnElement& e) {
    std::ostringstream s;
    s << e.path << " at " << e.x << "," << e.y << " size " << e.width << "x" << e.height;
    return s.str();
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, TitleButtonAndNamesAreOnScreenApartAndDrawnWhereReported) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    const Shape& shape = GetParam();
    std::vector<std::string> args = {"--test-card"};
    args.insert(args.end(), shape.args.begin(), shape.args.end());
    GameRun run = RunGame(args, {{"card", 0.5}}, 0.5, {{"ui", 0.5}});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.shots.count("card")) << run.log;
    ASSERT_TRUE(run.uiDumps.count("ui")) << run.log;
    const engine::Texture& shot = run.shots.at("card");
    const UiDump ui = ParseUiDump(run.uiDumps.at("ui"));
    ASSERT_EQ(shot.width, shape.width) << "the window has the size asked for";
    ASSERT_EQ(shot.height, shape.height);
    ASSERT_EQ(ui.width, shape.width) << "and the UI lays out for it";
    ASSERT_EQ(ui.height, shape.height);

    const DrawnElement* bar = ui.Find("TitleBar");
    const DrawnElement* title = ui.Find("Title");
    const DrawnElement* button = ui.Find("BendButton");
    const DrawnElement* names = ui.Find("Names");
    const DrawnElement* picture = ui.Find("PictureFrame");
    ASSERT_TRUE(bar && title && button && names && picture) << run.uiDumps.at("ui");

    // Inside the safe area of the picture, holding to its edges.
    const float left = static_cast<float>(shape.insets[0]), top = static_cast<float>(shape.insets[1]);
    const float right = static_cast<float>(shape.width - shape.insets[2]);
    const float bottom = static_cast<float>(shape.height - shape.insets[3]);
    const float scale = std::min(shape.width / 480.0f, shape.height / 800.0f);
    for (const DrawnElement* e : {bar, title, button, names, picture}) {
        EXPECT_TRUE(Inside(*e, left, top, right, bottom)) << Describe(*e);
    }
    EXPECT_NEAR(bar->y, top, 0.6f) << "the title bar holds to the top: " << Describe(*bar);
    EXPECT_NEAR(bar->width, right - left, 0.6f) << "and spans the width";
    EXPECT_TRUE(Inside(*title, bar->x, bar->y, bar->x + bar->width, bar->y + bar->height)) << Describe(*title);
    EXPECT_NEAR(names->y + names->height, bottom - 4 * scale, 1.0f) << "the names hold to the bottom";
    EXPECT_NEAR(names->x + names->width * 0.5f, (left + right) * 0.5f, 1.0f) << "centred";
    EXPECT_NEAR(picture->x + picture->width, right - 25 * scale, 1.0f) << "the picture holds to the right";
    const DrawnElement* apart[] = {bar, button, names, picture};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = i + 1; j < 4; ++j) {
            EXPECT_FALSE(Overlap(*apart[i], *apart[j])) << Describe(*apart[i]) << " overlaps " << Describe(*apart[j]);
        }
    }

    // The screenshot shows them there: the button's orange and the panel's colour (in its empty
    // last cell, right of "Português"), and the dark bar over the scene along the whole top.
    const engine::Vec3 orange(0.95f, 0.55f, 0.1f);
    const engine::Vec3 seenButton = Mean(shot, static_cast<int>(button->x + 4 * scale), static_cast<int>(button->y + 4 * scale), 1);
    EXPECT_LT(Distance(seenButton, orange), 0.08f) << seenButton.r << "," << seenButton.g << "," << seenButton.b;
    const engine::Vec3 panel(TestCard::kPanelColor);
    const engine::Vec3 seenPanel = Mean(shot, static_cast<int>(names->x + names->width * 0.8f),
                                        static_cast<int>(names->y + names->height - 16 * scale), 2);
    EXPECT_LT(Distance(seenPanel, panel), 0.04f) << seenPanel.r << "," << seenPanel.g << "," << seenPanel.b;
    for (float f : {0.8f, 0.9f, 0.98f}) {
        const engine::Vec3 seen = Mean(shot, static_cast<int>(bar->x + bar->width * f), static_cast<int>(bar->y + bar->height * 0.5f), 1);
        EXPECT_LT(std::max({seen.r, seen.g, seen.b}), 0.42f) << "the bar at " << f << " of the width";
    }
    // Beside and below the bar the 3D scene is drawn (no black left over from a smaller window).
    for (const engine::Vec2 p : {engine::Vec2(right - 3, (top + names->y) * 0.5f), engine::Vec2(left + 3, names->y - 3)}) {
        const engine::Vec3 seen = Pixel(shot, static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_GT(std::max({seen.r, seen.g, seen.b}), 0.2f) << "the scene at " << p.x << "," << p.y;
    }
    if (top > 0) {
        // Above the safe area the scene (the sky, in the middle) shows, not the bar.
        const engine::Vec3 seen = Mean(shot, static_cast<int>((left + right) * 0.5f), static_cast<int>(top * 0.5f), 1);
        EXPECT_GT(std::max({seen.r, seen.g, seen.b}), 0.45f) << "the notch's strip";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, ScreenShapes,
    ::testing::Values(Shape{"Phone390x844", {"--size", "390x844"}, 390, 844},
                      Shape{"Phone360x640", {"--size", "360x640"}, 360, 640},
                      Shape{"Phone1080x1920", {"--size", "1080x1920"}, 1080, 1920},
                      Shape{"Landscape900x540", {"--size", "900x540"}, 900, 540},
                      Shape{"Tall360x840", {"--size", "360x840"}, 360, 840},
                      Shape{"Landscape1280x720", {"--size", "1280x720"}, 1280, 720},
                      // RunGame's display is 1280 x 1024: fullscreen takes all of it.
                      Shape{"Fullscreen", {"--fullscreen"}, 1280, 1024},
                      Shape{"NotchedPhone", {"--size", "390x844", "--safe-area", "0,47,0,34"}, 390, 844, {0, 47, 0, 34}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// F11 switches to fullscreen and back while the game runs: the window, the renderer and the UI
// follow each resize.
TEST(ScreenResize, FullscreenSwitchResizesPictureAndInterface) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("zelvaro-f11-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "0.3 key F11\n1.2 key F11\n";
    GameRun run = RunGame({"--test-card", "--input-script", script.string()}, {{"full", 1.0}, {"back", 2.0}}, 2.0,
                          {{"full", 1.0}, {"back", 2.0}});
    std::filesystem::remove(script);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.shots.count("full") && run.shots.count("back")) << run.log;
    ASSERT_TRUE(run.uiDumps.count("full") && run.uiDumps.count("back")) << run.log;
    struct Expect {
        const char* name;
        int width, height;
    };
    for (const Expect& e : {Expect{"full", 1280, 1024}, Expect{"back", 540, 900}}) {
        const engine::Texture& shot = run.shots.at(e.name);
        const UiDump ui = ParseUiDump(run.uiDumps.at(e.name));
        EXPECT_EQ(shot.width, e.width) << e.name;
        EXPECT_EQ(shot.height, e.height) << e.name;
        EXPECT_EQ(ui.width, e.width) << e.name;
        EXPECT_EQ(ui.height, e.height) << e.name;
        const DrawnElement* bar = ui.Find("TitleBar");
        ASSERT_TRUE(bar) << run.uiDumps.at(e.name);
        EXPECT_NEAR(bar->width, static_cast<float>(e.width), 0.6f) << e.name;
        // The scene is drawn out to the right edge.
        const engine::Vec3 seen = Pixel(shot, e.width - 3, e.height / 2);
        EXPECT_GT(std::max({seen.r, seen.g, seen.b}), 0.2f) << e.name;
    }
}

}  // namespace
