/*
 * Handles a press on an item button: it checks whether the item may be used now, takes one from
 * the wallet, saves and shows the new count, then starts the power on the hero. The button's box
 * closes when the last one is spent. A head start pressed at the guide's last step also finishes
 * the guide, before the count is looked at.
 */
#include "pages/button_item_buy.h"

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "pages/lang_text.h"
#include "pages/page_main_game.h"
#include "pages/ui_components.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"

namespace zelvaro {

void ButtonItemBuy::ShowNumber(int count) {
    if (engine::SceneObject* number = object().FindChild("Number")) {
        if (auto* label = number->GetComponent<engine::ui::Label>()) label->text = std::to_string(count);
    }
}

void ButtonItemBuy::ClickButton() {
    if (Modules.statusGame != StatusGame::play) return;
    HeroController* hero = PageMainGame::Hero();
    // Where the hero stands now, handed on with the power as its starting point.
    const float x = hero ? hero->object().position().x : 0.0f;
    if (codeItem == "headStart") {
        if (!Modules.allowUseHoverbike) return;
        // During a head start's ride a second one would be spent for nothing: it is kept.
        if (Modules.powerUps.On(PowerUp::hoverbike)) return;
        if (Profile.progress.guide == "YES") {
            // A press at any other step is ignored and costs nothing. At step 5 the step becomes
            // 6, the guide is saved as "NO" so this branch is not entered again, and RemoveGuide
            // follows a second later, leaving the new text up meanwhile.
            if (Modules.stepGuide != 5) return;
            Modules.stepGuide = 6;
            if (engine::SceneObject* guide = Modules.panelGameGuide.get()) {
                if (engine::SceneObject* text = guide->FindChild("TextGuide"))
                    SetLangText(text->GetComponent<engine::ui::Label>(), AllLanguages::playBeginMove);
                if (engine::SceneObject* icon = guide->FindChild("IconItemBuy")) {
                    if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetEnabled(false);
                }
            }
            Profile.progress.guide = "NO";
            Profile.progress.Save(Profile.progress.guide);
            RunEvents::Emit("guide step=%d", Modules.stepGuide);
            Invoke(&ButtonItemBuy::RemoveGuide, 1.0f);
        }
        if (Profile.wallet.headStarts > 0) {
            --Profile.wallet.headStarts;
            Profile.wallet.Save(Profile.wallet.headStarts);
            ShowNumber(Profile.wallet.headStarts);
            if (hero) hero->StartPowerUp(PowerUp::hoverbike, x);  // a head start is a hoverbike ride
            // With 2 owned, a press leaves 1 and the button stays; the next shows 0 and closes it.
            if (Profile.wallet.headStarts <= 0) {
                Profile.wallet.headStarts = 0;
                CloseBox(&object());
            }
        }
    } else if (codeItem == "scoreBooster") {
        // Boosters are kept while the guide runs; finishing it with the head start opens them.
        if (Profile.progress.guide == "YES") return;
        if (Profile.wallet.scoreBoosters > 0) {
            --Profile.wallet.scoreBoosters;
            Profile.wallet.Save(Profile.wallet.scoreBoosters);
            ShowNumber(Profile.wallet.scoreBoosters);
            if (hero) hero->RunFunctionItem(TypeItems::scoreBooster, x, true);
            if (Profile.wallet.scoreBoosters <= 0) {
                Profile.wallet.scoreBoosters = 0;
                CloseBox(&object());
            }
        }
    }
}

// A copied button starts with this callback empty, so it must be set on the copy itself or the
// guide's end does nothing here.
void ButtonItemBuy::RemoveGuide() {
    if (onGuideRemoved) onGuideRemoved();
}

}  // namespace zelvaro
