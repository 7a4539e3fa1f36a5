// The shaders stay within OpenGL ES 3.0 (what phones run): under Xvfb, Mesa gives an ES 3.0
// context, every program is compiled as GLSL ES 3.00 and the test card is drawn through it. The
// test starts itself again inside xvfb-run to get a display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/test_card.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/render/renderer.h"
#include "engine/render/render_settings.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"
#include "engine/world.h"
#include "render_support.h"

using namespace zelvaro::testing;
using zelvaro::TestCard;

namespace {

// Builds the engine by hand around an ES 3.0 window, runs the test card for a few frames and reads
// the screen back to check one colour and the number of draw calls. That happens in a second
// process: the outer test starts this binary again with this variable set and judges it by its
// exit status alone.
constexpr const char* kInside = "ZELVARO_GLES_TEST_INSIDE_XVFB";

// Inside Xvfb: the real check.
void DrawTestCardThroughOpenGlEs() {
    engine::Window window;
    engine::Window::Settings settings;
    settings.width = 480;
    settings.height = 800;
    settings.openGlEs = true;
    ASSERT_TRUE(window.Open(settings));
    engine::World world;
    engine::InputSystem input(world);
    engine::ParticleSystemManager particles(world);
    // Takes the input object owned by `input`, so `input` is constructed earlier and destroyed
    // later than the UI.
    engine::ui::UISystem ui(world, input.input());
    engine::Renderer renderer(world);
    ASSERT_TRUE(renderer.Initialize(&engine::Window::GetProcAddress, engine::ShaderProgram::Dialect::es300));
    renderer.SetScreenSize(window.drawableWidth(), window.drawableHeight());
    input.input().SetScreenSize(engine::Vec2(window.drawableWidth(), window.drawableHeight()));
    // Installed before the card is built, so the fonts are in place when its texts are created.
    engine::UiFonts::Install();
    TestCard::Build(world, TestCard::Options{});
    // Ten steps of 0.05 advance the world by half a second, each followed by a drawn frame.
    for (int i = 0; i < 10; ++i) {
        world.Frame(0.05f);
        renderer.Render();
    }
    const engine::Texture shot = renderer.CaptureScreen();
    // Comes before the assertions because a failed ASSERT returns at once and would skip it.
    engine::RenderSettings::Reset();
    ASSERT_EQ(shot.width, 480);
    // The read-back picture's lower-left quarter shows the target camera's red.
    const engine::ScreenRect t = TestCard::TargetRect();
    // A quarter across and three quarters down is the middle of that lower-left part: in a target
    // 100 wide and 80 high, 25 right and 60 down. The rectangle is used unscaled, which relies on
    // the 480 pixel width.
    const engine::Vec3 seen = Mean(shot, static_cast<int>(t.x + t.width * 0.25f), static_cast<int>(t.y + t.height * 0.75f), 3);
    EXPECT_LT(Distance(seen, engine::Vec3(TestCard::kTargetColors[0])), 0.1f);
    EXPECT_GT(renderer.stats().drawCalls, 10);
}

TEST(RenderGles, ShadersCompileAsGlslEs300AndDrawTheTestCard) {
    if (std::getenv(kInside)) {
        DrawTestCardThroughOpenGlEs();
        return;
    }
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    // Read here because after the exec the link would lead to another program.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv(kInside, "1", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        const std::string display = std::to_string(100 + ::getpid() % 800);
        const std::string filter = "--gtest_filter=RenderGles.ShadersCompileAsGlslEs300AndDrawTheTestCard";
        ::execlp("timeout", "timeout", "120", "xvfb-run", "-a", "-n", display.c_str(), "-s", "-screen 0 1280x1024x24",
                 self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waiting also reaps the child; its failed checks arrive here only as a nonzero status.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run inside Xvfb failed (its output is above)";
}

}  // namespace
