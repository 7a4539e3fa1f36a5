/*
 * Shows the run's two text banners and colours their parts. Each banner method activates its panel
 * from Modules, finds the labels by child position, fills in colours and localised texts, then
 * plays the panel's animation and emits a run event. Colours reach a label through its Gradient
 * component, whose fields take effect only when Apply copies them over. The win or lose banner
 * also credits the bonus coins to the wallet, so calling it is more than a display step.
 */
#include "pages/run_banners.h"

#include "engine/animation/animator.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "pages/lang_text.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"

namespace zelvaro {

// ---- Gradient --------------------------------------------------------------------------------

void Gradient::Apply() {
    // The label keeps its own copy of these settings, so Apply has to run again after a field
    // changes. The gradient is switched on only if this component is active and enabled at that
    // moment.
    auto* label = GetComponent<engine::ui::Label>();
    if (!label) return;
    label->gradient.enabled = isActiveAndEnabled();
    label->gradient.horizontal = GradientType == Type::Horizontal;
    label->gradient.offset = Offset;
    label->gradient.start = StartColor;
    label->gradient.end = EndColor;
}

void Gradient::OnDisabled() {
    if (auto* label = GetComponent<engine::ui::Label>()) label->gradient.enabled = false;
}

// ---- ColorBGWinLose --------------------------------------------------------------------------

void ColorBGWinLose::SetColor(bool winStatus) {
    // The same pair of colours goes to the materials and to the images. Each of the four targets
    // is optional and is skipped when unset.
    const engine::Color background = winStatus ? winBackground : loseBackground;
    const engine::Color glow = winStatus ? winGlow : loseGlow;
    if (matBackground) matBackground->color = background;
    if (matGlow) matGlow->color = glow;
    if (engine::ui::Graphic* g = imageBackground.get()) g->color = background;
    if (engine::ui::Graphic* g = imageGlow.get()) g->color = glow;
}

// Passes the image handles through the copy map, so that a copied banner colours its own images
// instead of those of its source.
void ColorBGWinLose::OnCopied(const engine::CopyMap& map) {
    imageBackground = map.Remap(imageBackground);
    imageGlow = map.Remap(imageGlow);
}

// ---- the banners -----------------------------------------------------------------------------

namespace {

// Gives null for a missing parent, a missing child or a child without a Label, so a panel lacking
// a line does not stop the banner.
engine::ui::Label* LabelAt(engine::SceneObject* parent, std::size_t index) {
    engine::SceneObject* o = parent ? parent->child(index) : nullptr;
    return o ? o->GetComponent<engine::ui::Label>() : nullptr;
}

// Changes only the end colour, so the gradient's start colour stays as configured. A label without
// a Gradient keeps its look.
void SetEndColor(engine::ui::Label* label, const engine::Color& color) {
    if (!label) return;
    if (auto* gradient = label->GetComponent<Gradient>()) {
        gradient->EndColor = color;
        gradient->Apply();
    }
}

void PlayState(engine::SceneObject& panel, std::string_view state) {
    auto* animator = panel.GetComponent<engine::Animator>();
    if (animator && animator->controller()) animator->Play(state);
}

}  // namespace

void RunBanners::ShowMessageBonusRoad(int typeMessage) {
    engine::SceneObject* panel = Modules.panelTextEffectBonus.get();
    // oldTypeMessage counts only while the panel is active. After type 0 or 1 any further message
    // is dropped until the panel is hidden, whereas a banner of another type can be replaced at
    // once.
    if (!panel) return;
    // A race result still on screen stays.
    if (panel->activeSelf() && (Modules.oldTypeMessage == 0 || Modules.oldTypeMessage == 1)) return;
    // Activation comes before the colours, because Gradient::Apply takes the gradient's on or off
    // state from whether it is active.
    panel->SetActive(true);
    engine::SceneObject* texts = panel->child(1);
    engine::ui::Label* top = LabelAt(texts, 0);
    engine::ui::Label* bottom = LabelAt(texts, 1);
    engine::Color color;
    const AllLanguages::Texts* topText;
    const AllLanguages::Texts* bottomText;
    if (typeMessage == 1) {
        color = {1.0f, 0.0f, 0.0f, 1.0f};
        topText = &AllLanguages::playLoseTop;
        bottomText = &AllLanguages::playLoseDown;
    } else if (typeMessage == 0) {
        color = {0.0f, 1.0f, 0.0f, 1.0f};
        topText = &AllLanguages::playWinTop;
        bottomText = &AllLanguages::playWinDown;
    } else {
        color = {1.0f, 0.59f, 0.0f, 1.0f};
        topText = &AllLanguages::playBonus;
        bottomText = &AllLanguages::playRoad;
    }
    SetEndColor(top, color);
    SetEndColor(bottom, color);
    SetLangText(top, *topText);
    SetLangText(bottom, *bottomText);
    PlayState(*panel, "TextEffectBonusRoadRun");
    Modules.oldTypeMessage = typeMessage;
    RunEvents::Emit("banner_bonus_road type=%d", typeMessage);
}

void RunBanners::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    engine::SceneObject* panel = Modules.panelTextEffectWinLose.get();
    if (!panel) return;
    panel->SetActive(true);
    engine::SceneObject* lines = panel->child(1);
    engine::ui::Label* title = LabelAt(lines, 0);
    engine::ui::Label* second = LabelAt(lines, 1);
    engine::ui::Label* third = LabelAt(lines, 2);
    // Types other than 0 and 1 leave the title's text and colour from the previous showing.
    if (typeMessage == 1) {
        SetEndColor(title, {1.0f, 0.0f, 0.0f, 1.0f});
        if (title) title->text = LangText(AllLanguages::playYouLose);
    } else if (typeMessage == 0) {
        SetEndColor(title, {0.0f, 1.0f, 0.0f, 1.0f});
        if (title) title->text = LangText(AllLanguages::playYouWin);
    }
    SetLangFont(title);
    // A bonus needs both a title and at least one coin. A value of 50 with an empty title shows no
    // bonus lines and pays nothing.
    const bool bonus = !textTitle.empty() && valueBonus >= 1;
    // The panel is reused, so the lines are switched both ways: a showing without a bonus hides
    // what an earlier one left visible.
    for (engine::ui::Label* line : {second, third}) {
        if (line) line->object().SetActive(bonus);
    }
    if (bonus) {
        if (second) {
            SetLangFont(second);
            second->text = textTitle;
        }
        if (third) {
            SetLangFont(third);
            third->text = "+" + std::to_string(valueBonus) + " " + LangText(AllLanguages::playCoins);
        }
        // The coins are added on every call that has a bonus, even if the labels are missing, so
        // call this once per result. Saving follows the addition so that the new total is what
        // gets passed on.
        Profile.wallet.coins += valueBonus;
        Profile.wallet.Save(Profile.wallet.coins);
    }
    PlayState(*panel, "TextEffectWinLoseRun");
    RunEvents::Emit("banner_win_lose type=%d bonus=%d", typeMessage, bonus ? valueBonus : 0);
}

}  // namespace zelvaro
