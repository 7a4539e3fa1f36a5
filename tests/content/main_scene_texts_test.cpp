// Every text of the real main scene in every language, on two phone screens: the menu, the HUD,
// the pages and every message box opened as a player opens it. Each line is shaped exactly as the
// renderer draws it and must stay inside its label's rectangle and on the screen, whole words on
// a line, at a size a player can read, and no picture drawn after it may cover it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/render/ui_drawer.h"
#include "engine/scene_object.h"
#include "engine/text/font.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "pages/lang_text.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "pages/ui_components.h"
#include "state/all_languages.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "support/main_scene_fixture.h"

namespace zelvaro {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::UiDrawItem;

struct Screen {
    int width, height;
};

/// Screen pixels below which a text is too small to read on a phone.
constexpr float kReadablePixels = 11.0f;
/// Rounding of glyph positions: a line may poke out of its rectangle by this much.
constexpr float kSlackPixels = 1.0f;

struct Param {
    Screen screen;
    int language;
};

std::string Describe(const ::testing::TestParamInfo<Param>& info) {
    return std::to_string(info.param.screen.width) + "x" + std::to_string(info.param.screen.height) + "_" +
           AllLanguages::listLangShort[static_cast<std::size_t>(info.param.language)];
}

std::string PathOf(const SceneObject* o) {
    std::string path = o->name();
    for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool Under(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

class MainSceneTexts : public testing::MainSceneTest, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ASSERT_TRUE(engine::UiFonts::Install()) << "the Noto fonts are missing";
        SkipGuide();
        Profile.settings.language = GetParam().language;
        const Screen s = GetParam().screen;
        ScreenSize(Vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
        Build();
    }
    void TearDown() override {
        engine::ui::Label::SetTextMeasure(engine::ui::TextMeasure::FixedAdvance());
        MainSceneTest::TearDown();
    }

    /// Checks every label drawn under `root` (all of them when null); `view` names what is shown.
    void CheckTexts(const std::string& view, const SceneObject* root = nullptr) {
        ui.Refresh();
        const Screen s = GetParam().screen;
        const auto& items = ui.drawList();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const UiDrawItem& item = items[i];
            const engine::ui::Label* label = item.label();
            if (!label || label->text.empty() || label->color.a <= 0.01f) continue;
            const SceneObject* o = &label->object();
            if (root && !Under(o, root)) continue;
            // The soft shadows copy their label, two units off.
            if (o->name().size() > 6 && o->name().ends_with("Shadow")) continue;
            const std::string what = PathOf(o) + " \"" + label->text + "\"";
            if (!checked_.insert(what).second) continue;

            const engine::ui::Rect& r = item.screenRect;  // y up
            const float left = r.x, right = r.xMax(), top = static_cast<float>(s.height) - r.yMax(),
                        bottom = static_cast<float>(s.height) - r.y;
            const float pixels = label->layout().fontSize * item.scaleFactor;
            if (pixels < kReadablePixels) {
                Fault(view, what, "drawn at " + Px(pixels) + " px, below " + Px(kReadablePixels));
            }
            if (label->layout().brokeWords) Fault(view, what, "a word is broken across lines");
            const auto lines = drawer_.LabelLines(item, s.height);
            if (lines.empty()) continue;
            // The ink of every glyph where the renderer puts it.
            float inkLeft = 1e9f, inkRight = -1e9f, inkTop = 1e9f, inkBottom = -1e9f;
            for (const auto& line : lines) {
                for (const engine::PlacedGlyph& g : line.layout->glyphs) {
                    engine::Font::GlyphBitmap bitmap;
                    if (!g.font || !g.font->Rasterize(g.glyph, line.layout->pixelSize, bitmap) || bitmap.width == 0) continue;
                    const Vec2 corners[2] = {
                        g.position + Vec2(static_cast<float>(bitmap.left), static_cast<float>(-bitmap.top)),
                        g.position + Vec2(static_cast<float>(bitmap.left + bitmap.width),
                                          static_cast<float>(bitmap.height - bitmap.top))};
                    for (Vec2 c : corners) {
                        const Vec2 at = line.transformed ? Vec2(line.toScreen * glm::vec3(c, 1.0f)) : line.origin + c;
                        inkLeft = std::min(inkLeft, at.x);
                        inkRight = std::max(inkRight, at.x);
                        inkTop = std::min(inkTop, at.y);
                        inkBottom = std::max(inkBottom, at.y);
                    }
                }
            }
            if (inkRight < inkLeft) continue;
            if (inkLeft < left - kSlackPixels || inkRight > right + kSlackPixels) {
                Fault(view, what,
                      "ink spans x " + Px(inkLeft) + ".." + Px(inkRight) + ", its box " + Px(left) + ".." + Px(right));
            }
            if (inkTop < top - kSlackPixels || inkBottom > bottom + kSlackPixels) {
                Fault(view, what,
                      "ink spans y " + Px(inkTop) + ".." + Px(inkBottom) + ", its box " + Px(top) + ".." + Px(bottom));
            }
            if (inkLeft < -kSlackPixels || inkRight > static_cast<float>(s.width) + kSlackPixels || inkTop < -kSlackPixels ||
                inkBottom > static_cast<float>(s.height) + kSlackPixels) {
                Fault(view, what, "leaves the screen");
            }
            // A picture drawn after the text, over it (a badge, an icon), hides it.
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const UiDrawItem& over = items[j];
                if (over.kind != UiDrawItem::Kind::image || over.color.a < 0.5f) continue;
                const engine::ui::Rect& b = over.screenRect;
                if (b.width * b.height > 0.5f * static_cast<float>(s.width * s.height)) continue;  // a backdrop
                const float ox = std::min(inkRight, b.xMax()) - std::max(inkLeft, b.x);
                const float h = static_cast<float>(s.height);  // the ink's y counts down, the rectangles' up
                const float oy = std::min(h - inkTop, b.yMax()) - std::max(h - inkBottom, b.y);
                const float area = (inkRight - inkLeft) * (inkBottom - inkTop);
                if (ox > 0 && oy > 0 && ox * oy > 0.15f * area) {
                    Fault(view, what, "covered by " + PathOf(&over.graphic->object()));
                }
            }
        }
    }
    static std::string Px(float v) {
        std::ostringstream s;
        s.precision(1);
        s << std::fixed << v;
        return s.str();
    }
    void Fault(const std::string& view, const std::string& what, const std::string& why) {
        ADD_FAILURE() << view << ": " << what << ": " << why;
    }

    engine::ui::UISystem ui{world, input.input()};
    engine::UiDrawer drawer_;
    std::set<std::string> checked_;
};

TEST_P(MainSceneTexts, EveryLineStaysInItsBoxReadableAndUncovered) {
    ASSERT_TRUE(page);
    CheckTexts("menu");

    // The run's HUD with the first-run guide, then each page.
    for (const ObjectRef* layer : {&page->containUIPlay}) {
        (*layer)->SetActive(true);
        CheckTexts((*layer)->name(), layer->get());
        for (std::size_t c = 0; c < (*layer)->childCount(); ++c) {
            SceneObject* child = (*layer)->child(c);
            if (child->activeSelf()) continue;
            child->SetActive(true);
            CheckTexts(child->name(), child);
            child->SetActive(false);
        }
        (*layer)->SetActive(false);
    }
    // The guide's words of every step.
    page->containUIPlay->SetActive(true);
    page->panelGameGuide->SetActive(true);
    auto* guide = page->panelGameGuide->FindChild("TextGuide")->GetComponent<engine::ui::Label>();
    for (const AllLanguages::Texts* step : {&AllLanguages::playSwipeLeft, &AllLanguages::playSwipeRight, &AllLanguages::playSwipeUp,
                                            &AllLanguages::playSwipeDown, &AllLanguages::playUseHoverboard,
                                            &AllLanguages::playUseHoverbike, &AllLanguages::playBeginMove}) {
        guide->text = LangText(*step);
        Frames(1);
        CheckTexts("guide", page->panelGameGuide.get());
    }
    page->panelGameGuide->SetActive(false);
    page->containUIPlay->SetActive(false);

    for (const ObjectRef* p : {&page->containHeroConstruct, &page->containAchievement, &page->containShopItem,
                               &page->containHighScore, &page->containOpenBox}) {
        (*p)->SetActive(true);
        CheckTexts((*p)->name(), p->get());
        (*p)->SetActive(false);
    }

    // Every message box, opened the way the game opens it.
    SceneObject* boxes = scene->boxCanvas;
    for (std::size_t b = 0; b < boxes->childCount(); ++b) {
        SceneObject* box = boxes->child(b);
        OpenBox(box);
        Frames(40);
        CheckTexts(box->name(), box);
        CloseBox(box);
        Frames(40);
        box->SetActive(false);
    }
}

std::vector<Param> Params() {
    std::vector<Param> out;
    for (Screen s : {Screen{360, 640}, Screen{390, 844}}) {
        for (int l = 0; l < AllLanguages::kLanguageCount; ++l) out.push_back({s, l});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Phones, MainSceneTexts, ::testing::ValuesIn(Params()), Describe);

}  // namespace
}  // namespace zelvaro
