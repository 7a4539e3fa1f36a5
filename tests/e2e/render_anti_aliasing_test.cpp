// Edge smoothing under Xvfb, through desktop OpenGL 3.3 and OpenGL ES 3.0: a white card turned
// on a black background has only black and white pixels without smoothing; multisampling and the
// smoothing pass give its edges in-between shades, and cover the same area. The test starts
// itself again inside xvfb-run to get a display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "engine/world.h"
#include "render_support.h"

using namespace zelvaro::testing;

namespace {

// Measures each picture of the card by two numbers, its count of grey pixels and its summed
// brightness, and holds the smoothed modes against the unsmoothed one. The test runs in two
// processes: the outer one forks, starts this same binary under xvfb-run with this variable set,
// and waits for its exit status; the inner one finds the variable and draws, once per GL dialect.
constexpr const char* kInside = "ZELVARO_AA_TEST_INSIDE_XVFB";

struct Picture {
    int between = 0;        // pixels neither black nor white
    double coverage = 0.0;  // sum of brightness: the card's area in pixels
};

Picture Look(const engine::Texture& shot) {
    Picture p;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const engine::Vec3 c = Pixel(shot, x, y);
            const float v = (c.x + c.y + c.z) / 3.0f;
            p.coverage += v;
            // A pixel half covered by the card has v near 0.5: it adds 0.5 to the area and counts
            // as in between. The 0.1 margins let nearly black and nearly white pass as pure.
            if (v > 0.1f && v < 0.9f) ++p.between;
        }
    }
    return p;
}

void DrawTheCardInEachMode(bool es) {
    // Declared before the world and the renderer, so it is destroyed after them.
    engine::Window window;
    engine::Window::Settings settings;
    settings.width = 480;
    settings.height = 800;
    settings.openGlEs = es;
    ASSERT_TRUE(window.Open(settings));
    engine::World world;
    engine::Renderer renderer(world);
    ASSERT_TRUE(renderer.Initialize(&engine::Window::GetProcAddress,
                                    es ? engine::ShaderProgram::Dialect::es300 : engine::ShaderProgram::Dialect::desktop330));
    renderer.SetScreenSize(window.drawableWidth(), window.drawableHeight());
    engine::RenderSettings::Reset();

    engine::SceneObject* eye = world.CreateObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->clear = engine::CameraClear::solidColor;
    camera->backgroundColor = engine::Color(0, 0, 0, 1);
    engine::MeshBuilder builder;
    builder.AddBox(engine::Vec3(0.0f), engine::Vec3(6.0f, 6.0f, 0.1f), engine::Color(1.0f));
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::unlit);
    // Fog could tint the white card, and its whole face might then count as in-between pixels; the
    // unlit shader avoids shading for the same reason.
    material->fog = false;
    engine::SceneObject* card = world.CreateObject("Card");
    card->SetPosition(engine::Vec3(0.0f, 0.0f, 10.0f));
    // Slanted edges cut through pixels; upright ones could run along the pixel grid and leave
    // smoothing little to shade.
    card->SetRotation(glm::angleAxis(glm::radians(20.0f), engine::Vec3(0.0f, 0.0f, 1.0f)));
    card->AddComponent<engine::MeshRenderer>(builder.Build("card"), material);

    struct Case {
        engine::AntiAliasing mode;
        bool smooth;
    };
    Picture sharp;
    // The unsmoothed mode has to come first: it fills `sharp`, which the other two are compared
    // with.
    for (const Case& c : {Case{engine::AntiAliasing::off, false}, Case{engine::AntiAliasing::msaa, true},
                          Case{engine::AntiAliasing::fxaa, true}}) {
        const char* name = engine::AntiAliasingName(c.mode);
        renderer.SetAntiAliasing(c.mode);
        for (int i = 0; i < 2; ++i) {
            world.Frame(0.02f);
            renderer.Render();
        }
        const engine::Texture shot = renderer.CaptureScreen();
        ASSERT_EQ(shot.width, 480) << name;
        const Picture seen = Look(shot);
        if (!c.smooth) {
            sharp = seen;
            EXPECT_LT(seen.between, 20) << name << ": only black and white";
            // 480 x 800 x 0.15 is 57600 pixels. This also keeps the area comparison below from
            // passing on an empty picture.
            EXPECT_GT(seen.coverage, 480.0 * 800.0 * 0.15) << "the card fills a good part of the picture";
            continue;
        }
        EXPECT_GT(seen.between, 400) << name << ": the card's edges are shaded in between";
        // With a sharp area of 60000 pixels, a smoothed one may differ by 1200 either way.
        EXPECT_NEAR(seen.coverage, sharp.coverage, sharp.coverage * 0.02) << name << ": and it covers the same area";
    }
    EXPECT_GE(renderer.stats().drawCalls, 2) << "the card and the pass that put it on the screen";
}

TEST(RenderAntiAliasing, EdgesAreShadedInBetweenInEachModeOnDesktopGlAndGlEs) {
    // Only the variable's presence counts, not its value. Without this branch the inner run would
    // fork again.
    if (std::getenv(kInside)) {
        for (bool es : {false, true}) {
            SCOPED_TRACE(es ? "OpenGL ES 3.0" : "OpenGL 3.3");
            DrawTheCardInEachMode(es);
        }
        return;
    }
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    // Resolved before the exec, since afterwards /proc/self/exe would name the program that
    // replaced this one.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not return into the test runner: it either becomes `timeout` or leaves with
    // 127.
    if (pid == 0) {
        ::setenv(kInside, "1", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // Gives 100 to 899, so parallel tests tend to start on different displays: pid 1234 gives
        // 534. With -a, xvfb-run looks for a free one from there.
        const std::string display = std::to_string(100 + ::getpid() % 800);
        // Has to repeat this test's suite and name exactly, or the inner run would not select it.
        const std::string filter = "--gtest_filter=RenderAntiAliasing.EdgesAreShadedInBetweenInEachModeOnDesktopGlAndGlEs";
        // -noreset: the server would reset when the first window closes, and refuse the second.
        ::execlp("timeout", "timeout", "120", "xvfb-run", "-a", "-n", display.c_str(), "-s", "-screen 0 1280x1024x24 -noreset",
                 self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // Besides a failed check inside, 124 means the 120 seconds ran out and 127 that a program
    // could not be started.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run inside Xvfb failed (its output is above)";
}

}  // namespace
