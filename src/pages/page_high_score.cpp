/*
 * Fills the new-best page and runs its hero forward. CallStart writes the captions and numbers and
 * asks for a fresh hero copy; Update then slides that copy from pointBeginHero to pointShowHero,
 * and leaving the page destroys it through OnDisabled. The handle myHero ties these steps
 * together: while it is empty, Update does nothing. ReceiveMessage lets the start, the tap and a
 * language change be called by name.
 */
#include "pages/page_high_score.h"

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/effect_up_score.h"
#include "pages/handle_game_over.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/profile.h"
#include "track/shadow_fixed.h"

namespace zelvaro {

void PageHighScore::ChangeAllLanguage() {
    SetLangText(textTitleHighScore.get(), AllLanguages::otherNewHighScore);
    SetLangText(textTapToContinue.get(), AllLanguages::otherTapContinue);
    SetLangText(textTitleRunCoins.get(), AllLanguages::otherRunCoins);
    SetLangText(textTitleBestBefore.get(), AllLanguages::otherBestBefore);
}

void PageHighScore::CallStart() {
    ChangeAllLanguage();
    if (engine::ui::Label* label = textHighScore.get()) {
        if (auto* effect = label->GetComponent<EffectUpScore>()) {
            effect->StartEffect(Profile.progress.bestScore);
        } else {
            // Without an EffectUpScore on the label the score appears at once, rounded to the
            // nearest whole number: 1234.5 shows as 1235.
            label->text = std::to_string(static_cast<long long>(std::llround(Profile.progress.bestScore)));
        }
    }
    if (engine::ui::Label* coins = textRunCoins.get()) coins->text = std::to_string(Modules.coinPlayer);
    if (engine::ui::Label* best = textBestBefore.get()) best->text = std::to_string(static_cast<long long>(std::llround(bestBefore)));
    ShowHero();
}

// The shadows are removed while the hero still exists, because they are reached through his
// components. With the handle cleared, a second call finds nothing to do.
void PageHighScore::RemoveHero() {
    if (engine::SceneObject* old = myHero.get()) {
        for (ShadowFixed* shadow : old->GetComponentsInChildren<ShadowFixed>(true)) shadow->RemoveShadow();
        world().Destroy(old);
    }
    myHero = {};
}

void PageHighScore::OnDisabled() { RemoveHero(); }

// Removing the previous hero first keeps repeated visits from stacking copies. If makeHero is
// unset or returns null, myHero stays empty and the page works without a hero.
void PageHighScore::ShowHero() {
    RemoveHero();
    engine::SceneObject* page = Modules.containHighScore ? Modules.containHighScore.get() : object().parent();
    engine::SceneObject* hero = makeHero ? makeHero(Profile.progress.heroCode, page) : nullptr;
    if (!hero) return;
    hero->SetLocalPosition(pointBeginHero);
    hero->SetLocalEulerAngles(angleBeginHero);
    hero->SetActive(true);
    myHero = hero->handle();
    if (auto* controller = hero->GetComponent<HeroController>()) {
        controller->SetupShowMenu(1);
        controller->CallAniMenu(controller->PickClip(TypeAniRun::runNormal), 1.0f, true);
    }
}

void PageHighScore::Update() {
    if (engine::SceneObject* hero = myHero.get()) {
        const engine::Vec3 from = hero->localPosition();
        const engine::Vec3 to = pointShowHero;
        const engine::Vec3 d = to - from;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float step = speedMove * world().time().deltaTime;
        // With speedMove 3 and a 0.02 s frame the step is 0.06, so the default 3.4 units take
        // about 1.13 s. A target within one step is taken as it is, which prevents overshooting
        // and a division by zero.
        hero->SetLocalPosition(distance <= step || distance <= 0.0f ? to : from + d * (step / distance));
    }
}

void PageHighScore::TapToContinue() {
    Modules.PlayAudioClipFree(Modules.audioButton, false);
    MovePageOver();
}

void PageHighScore::MovePageOver() { RunEnd::MovePageOver(Modules.containHighScore); }

bool PageHighScore::ReceiveMessage(std::string_view method) {
    if (method == "CallStart") return CallStart(), true;
    if (method == "TapToContinue") return TapToContinue(), true;
    if (method == "ChangeAllLanguage") return ChangeAllLanguage(), true;
    return false;
}

void PageHighScore::OnCopied(const engine::CopyMap& map) {
    textHighScore = map.Remap(textHighScore);
    textTitleHighScore = map.Remap(textTitleHighScore);
    textTapToContinue = map.Remap(textTapToContinue);
    textRunCoins = map.Remap(textRunCoins);
    textBestBefore = map.Remap(textBestBefore);
    textTitleRunCoins = map.Remap(textTitleRunCoins);
    textTitleBestBefore = map.Remap(textTitleBestBefore);
    myHero = map.Remap(myHero);
}

}  // namespace zelvaro
