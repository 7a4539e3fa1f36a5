/*
 * Drives the animated loading text frame by frame against a Label child of the panel that carries
 * TextLoading. StartNow starts the animation and notes the world time; RunTo then steps 0.05 s
 * frames up to a moment counted from that start. The tests read the label before a start, through
 * a full cycle of dots in a chosen language, and after a second start.
 */
#include "online/text_loading.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "state/all_languages.h"
#include "state/profile.h"
#include "state/state_fixture.h"

namespace zelvaro::testing {
namespace {

class TextLoadingTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        engine::SceneObject* panel = world.CreateObject("PanelLoading");
        engine::SceneObject* text = world.CreateObject("Text", panel);
        label = text->AddComponent<engine::ui::Label>();
        label->text = "template";
        loading = panel->AddComponent<TextLoading>();
        world.Frame(0.05f);
    }
    /// Runs until `seconds` after the last start.
    void RunTo(double seconds) {
        while (world.time().time < startedAt + seconds - 1e-6) world.Frame(0.05f);
    }
    void StartNow() {
        loading->StartLoading();
        startedAt = world.time().time;
    }

    engine::ui::Label* label = nullptr;
    TextLoading* loading = nullptr;
    double startedAt = 0.0;
};

TEST_F(TextLoadingTest, UntilStartedItSaysLoadingAndAnimatesNothing) {
    EXPECT_EQ(loading->baseText, "Loading");
    Run(3.0f, 0.05f);
    EXPECT_EQ(label->text, "template");
}

TEST_F(TextLoadingTest, DotsCountOneTwoThreeNoneInTheCurrentLanguage) {
    Profile.settings.language = 2;
    const std::string base = AllLanguages::topLoading[2];
    StartNow();
    EXPECT_EQ(loading->baseText, base);
    RunTo(0.2);
    EXPECT_EQ(label->text, "template");  // the first step comes after a quarter second
    // Each sample sits 0.05 s past a step: steps a second apart from 0.25 s on fall at 0.25, 1.25,
    // 2.25, 3.25 and 4.25 s. The fourth clears the dots and the fifth begins the cycle again.
    const std::vector<std::pair<double, std::string>> steps{
        {0.3, base + "."}, {1.3, base + ".."}, {2.3, base + "..."}, {3.3, base}, {4.3, base + "."}};
    for (const auto& [at, text] : steps) {
        RunTo(at);
        EXPECT_EQ(label->text, text) << at;
    }
}

TEST_F(TextLoadingTest, StartingAgainBeginsAfreshWithOnePendingStep) {
    StartNow();
    RunTo(2.3);
    EXPECT_EQ(loading->dotCount, 3);
    StartNow();
    EXPECT_EQ(loading->dotCount, 0);
    RunTo(0.3);
    EXPECT_EQ(label->text, AllLanguages::topLoading[0] + ".");
    RunTo(1.1);
    EXPECT_EQ(label->text, AllLanguages::topLoading[0] + ".");  // the earlier run left no step behind
    // A step still pending from the first start would make this two.
    EXPECT_EQ(world.timedCallCount(), 1u);
}

}  // namespace
}  // namespace zelvaro::testing
