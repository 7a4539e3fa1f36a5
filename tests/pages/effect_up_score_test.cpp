// The counting number: its steps, its swell and colour, and its end.
#include "pages/effect_up_score.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/world.h"

using namespace zelvaro;

// The texts fit a tenth of the value added per step and rounded for display: 123.4 reads 123, and
// nine tenths, 1110.6, reads 1111.
TEST(EffectUpScoreTest, CountsUpSwellingToYellowAndBackInTwelveSteps) {
    engine::World world;
    engine::SceneObject* text = world.CreateObject("TextHighScore");
    auto* label = text->AddComponent<engine::ui::Label>();
    label->fontSize = 20.0f;
    label->color = engine::Color(1.0f);
    auto* effect = text->AddComponent<EffectUpScore>();
    effect->StartEffect(1234.0f);
    EXPECT_EQ(label->text, "0");

    std::vector<float> sizes;
    std::vector<std::string> texts;
    int steps = 0;
    while (effect->mesEffect && steps < 100) {
        // Each frame lasts exactly one physics step, so frames and effect steps can be counted as
        // one.
        world.Frame(world.time().fixedDeltaTime);
        ++steps;
        sizes.push_back(label->fontSize);
        texts.push_back(label->text);
        if (steps == 5) {
            EXPECT_NEAR(label->color.b, effect->colorEffect.b, 1e-4f);
            EXPECT_NEAR(label->color.g, effect->colorEffect.g, 1e-4f);
        }
    }
    EXPECT_EQ(steps, 12);
    // The size grows by one a step from 20 to 25 at step 5, holds for step 6 and is back at 20 by
    // step 11. The twelfth step only ends the effect.
    EXPECT_EQ(sizes, (std::vector<float>{21, 22, 23, 24, 25, 25, 24, 23, 22, 21, 20, 20}));
    EXPECT_EQ(texts[0], "123");
    EXPECT_EQ(texts[8], "1111");
    EXPECT_EQ(texts[9], "1234");  // the count reaches the value and holds it
    EXPECT_EQ(texts[10], "1234");
    EXPECT_EQ(label->text, "1234");
    EXPECT_EQ(label->color, engine::Color(1.0f));
}
