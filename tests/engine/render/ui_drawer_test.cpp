/*
 * Checks what UiDrawer makes of a UI draw list without drawing on a screen: where label lines land
 * and at what size they are shaped, and how many vertices filled images put into a SpriteBatch.
 * Each test builds boxes under one canvas, adds a label or an image, and refreshes the UISystem so
 * that the draw list matches before asking the drawer. Expected values are canvas units times 9/8,
 * with y turned over, because the canvas counts up and the batch counts down.
 */
#include "engine/render/ui_drawer.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

using namespace engine;

namespace {

// A 480 x 800 canvas on a 540 x 900 screen (9/8 pixels per canvas unit). The drawing itself
// needs GL; what goes into the sprite batch and where labels land does not.
class UiDrawerTest : public ::testing::Test {
protected:
    UiDrawerTest() {
        input.SetScreenSize(Vec2(540, 900));
        root = ui::RectTransform::Create(world, "Canvas", nullptr);
        root->object().AddComponent<ui::Canvas>();
    }
    // `r` is in canvas units from the lower left corner of the parent; without a parent the box
    // goes straight under the canvas.
    ui::RectTransform* Box(const ui::Rect& r, SceneObject* parent = nullptr) {
        auto* rt = ui::RectTransform::Create(world, "box", parent ? parent : &root->object());
        rt->SetPlacement(Vec2(0), Vec2(0), r.size(), r.center());
        return rt;
    }
    // Refreshes first, so changes a test has just made to a label or its transform are in the item
    // it gets.
    const ui::UiDrawItem& Item(std::size_t i) {
        ui.Refresh();
        return ui.drawList().at(i);
    }
    World world;
    Input input;
    // Built from `world` and `input`, so it has to be declared after them: members are initialised
    // in the order of declaration.
    ui::UISystem ui{world, input};
    ui::RectTransform* root = nullptr;
    UiDrawer drawer;
    TextDrawer text;
    SpriteBatch batch;
};

TEST_F(UiDrawerTest, LabelLinesStartAtTheirTopLeftCornerAtTheScreensPixelSize) {
    auto* label = Box(ui::Rect(24, 200, 208, 32))->object().AddComponent<ui::Label>();
    label->text = "Deutsche";
    label->fontSize = 24;
    const auto lines = drawer.LabelLines(Item(0), 900);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].transformed);
    EXPECT_NEAR(lines[0].origin.x, 27.0f, 1e-3f);
    // The top of the label is at 200 + 32 = 232 units, or 261 pixels up, which is 639 down from
    // the top of the screen.
    EXPECT_NEAR(lines[0].origin.y, 900 - 232 * 1.125f, 1e-3f);
    EXPECT_EQ(lines[0].layout->pixelSize, 27);
    EXPECT_EQ(lines[0].layout->glyphs.size(), 8u);
}

TEST_F(UiDrawerTest, ScaledAndTurnedLabelsAreShapedAtTheSizeTheyShow) {
    auto* rt = Box(ui::Rect(100, 100, 200, 40));
    auto* label = rt->object().AddComponent<ui::Label>();
    label->text = "HOME";
    label->fontSize = 32;
    rt->object().SetLocalScale(Vec3(0.5f));
    auto lines = drawer.LabelLines(Item(0), 900);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].layout->pixelSize, 18) << "32 x 0.5 x 9/8";
    // An even scale goes wholly into the pixel size, so the line needs no matrix; only the turn
    // below does.
    EXPECT_FALSE(lines[0].transformed);
    // Back to full size, so that the turn is tested alone.
    rt->object().SetLocalScale(Vec3(1.0f));
    rt->object().SetLocalEulerAngles(Vec3(0, 0, 90));
    lines = drawer.LabelLines(Item(0), 900);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].transformed);
    // Turned a quarter: the layout's x axis runs up the screen (y down in the batch).
    const glm::vec3 step = lines[0].toScreen * glm::vec3(10, 0, 0) - lines[0].toScreen * glm::vec3(0, 0, 0);
    EXPECT_NEAR(step.x, 0.0f, 1e-3f);
    EXPECT_LT(step.y, -5.0f);
    rt->object().SetLocalScale(Vec3(0.0f));
    EXPECT_TRUE(drawer.LabelLines(Item(0), 900).empty()) << "nothing to draw at zero size";
}

TEST_F(UiDrawerTest, FilledImagesGoIntoTheBatchAsTheirFilledPart) {
    auto* image = Box(ui::Rect(50, 50, 100, 100))->object().AddComponent<ui::Image>();
    image->fillMethod = ui::FillMethod::horizontal;
    image->fillAmount = 0.5f;
    image->color = Color(1, 0, 0, 1);
    ui.Refresh();
    batch.Begin(540, 900);
    drawer.Draw(ui.drawList(), batch, text, 900);
    EXPECT_EQ(batch.vertexCount(), 6u) << "half a quad, two triangles";
    image->fillMethod = ui::FillMethod::radial;
    image->fillAmount = 0.3f;
    ui.Refresh();
    // Begin empties the batch, so each count is for one draw and not a running total.
    batch.Begin(540, 900);
    drawer.Draw(ui.drawList(), batch, text, 900);
    EXPECT_GE(batch.vertexCount(), 6u);
    // How many triangles a radial fill needs depends on where it is cut, so only whole triangles
    // are asked for.
    EXPECT_EQ(batch.vertexCount() % 3, 0u);
    image->fillAmount = 0.0f;
    ui.Refresh();
    batch.Begin(540, 900);
    drawer.Draw(ui.drawList(), batch, text, 900);
    EXPECT_EQ(batch.vertexCount(), 0u) << "an empty timer draws nothing";
}

}  // namespace

namespace {

// The labels' own measure is the shaper's, as in the game.
struct ShaperMeasure {
    ShaperMeasure() { UiFonts::Install(); }
    // The measure is shared by all labels, so the fixed one is put back for later tests, even when
    // an ASSERT leaves the test early.
    ~ShaperMeasure() { ui::Label::SetTextMeasure(ui::TextMeasure::FixedAdvance()); }
};

TEST_F(UiDrawerTest, LinesAreDrawnAsWideAsTheirLabelLaidThemOut) {
    ShaperMeasure measure;
    // 9/8 pixels a unit: 21 units are 23.6 pixels, shaped at 24.
    for (float size : {21.0f, 22.5f, 30.0f}) {
        SCOPED_TRACE(size);
        auto* label = Box(ui::Rect(24, 200, 400, 60))->object().AddComponent<ui::Label>();
        label->text = "Watch the video Ad below";
        label->fontSize = size;
        ui.Refresh();
        const ui::UiDrawItem* item = nullptr;
        for (const ui::UiDrawItem& i : ui.drawList()) {
            if (i.label() == label) item = &i;
        }
        ASSERT_TRUE(item);
        const auto lines = drawer.LabelLines(*item, 900);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].layout->width, label->layout().lines[0].width * 1.125f, 0.05f);
        // Switched off so that the next size is not tested with this label still showing.
        label->object().SetActive(false);
    }
}

}  // namespace
