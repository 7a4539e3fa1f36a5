/*
 * Offers a continue after a crash and turns the player's answer into either a reborn hero or the
 * end of the run. MessageSaveMe shows the price and drains a ring in physics steps; paying,
 * tapping outside or running out of time ends the offer. When paying fails for lack of keys, the
 * decision passes to MessageBuyKeys, which waits without a time limit. The flags mesShow and
 * waiting_ mark an open decision and are cleared with the answer, since declining can book the
 * run's coins and must not happen twice.
 */
#include "pages/message_save_me.h"

#include <cmath>
#include <string>

#include "engine/input/input_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/handle_game_over.h"
#include "pages/page_main_game.h"
#include "pages/ui_components.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"

namespace zelvaro {

namespace {

void PlayButton() { Modules.PlayAudioClipFree(Modules.audioButton, false); }

}  // namespace

// ---- MessageSaveMe ---------------------------------------------------------------------------

void MessageSaveMe::StartShowMessage() {
    SetLangText(textSaveMe.get(), AllLanguages::playSaveMe);
    SetLangText(textButUpVideo.get(), AllLanguages::menuUpVideo);
    if (engine::ui::Label* total = totalTextKey.get()) {
        SetLangFont(total);
        total->text = std::to_string(Profile.wallet.keys);
    }
    if (engine::ui::Label* price = textKey.get()) price->text = std::to_string(RunEnd::ContinuePrice());
    if (engine::ui::Image* ring = iconCooldown.get()) ring->fillAmount = 1.0f;
    // Turns seconds into whole physics steps, rounded up. The small subtraction absorbs float
    // error: a quotient of 250.00002 would otherwise become 251 steps instead of 250.
    totalTime =
        static_cast<int>(std::ceil(static_cast<float>(timeCooldown) / world().time().fixedDeltaTime - 1e-4f));
    tunTime = 0;
    mesShow = true;
    RunEvents::Emit("save_me_offer price=%d keys=%d", RunEnd::ContinuePrice(), Profile.wallet.keys);
}

// With totalTime 250 the ring stands at 0.5 after step 125 and at 0 after step 250; step 251
// declines the offer. The division is reached only while tunTime is below totalTime, so totalTime
// is above zero there.
void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    if (tunTime < totalTime) {
        ++tunTime;
        if (engine::ui::Image* ring = iconCooldown.get())
            ring->fillAmount = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
        return;
    }
    // The offer ran out.
    mesShow = false;
    RunEvents::Emit("save_me_timeout");
    RunEnd::DeclineSaveMe();
    CloseBox(&object());
}

// Also refuses a press in the short gap when the ring is already empty but the next physics step
// has not declined yet.
void MessageSaveMe::ButtonSaveMeClick() {
    // A second press while the box closes would pay twice: the offer takes one answer.
    if (!mesShow || tunTime >= totalTime) return;
    PlayButton();
    // A false result means no keys were taken. The run is not declined here: it stays undecided
    // while the key box is open, and that box must give the answer.
    if (!Modules.HandleReborn()) {
        if (engine::SceneObject* box = Modules.mesNotEnoughKey.get()) {
            OpenBox(box);
            if (auto* buy = box->GetComponent<MessageBuyKeys>()) buy->StartShowMessage();
        }
    }
    CloseBox(&object());
    tunTime = 0;
    mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
    if (!mesShow) return;
    // Cleared before declining, so FixedUpdate cannot report a timeout for an offer already
    // answered.
    mesShow = false;
    RunEvents::Emit("save_me_declined");
    RunEnd::DeclineSaveMe();
    CloseBox(&object());
}

bool MessageSaveMe::ReceiveMessage(std::string_view method) {
    if (method == "StartShowMessage") return StartShowMessage(), true;
    if (method == "ButtonSaveMeClick") return ButtonSaveMeClick(), true;
    if (method == "PanelOutsideClick") return PanelOutsideClick(), true;
    return false;
}

void MessageSaveMe::OnCopied(const engine::CopyMap& map) {
    iconCooldown = map.Remap(iconCooldown);
    textKey = map.Remap(textKey);
    totalTextKey = map.Remap(totalTextKey);
    textSaveMe = map.Remap(textSaveMe);
    textButUpVideo = map.Remap(textButUpVideo);
}

// ---- MessageBuyKeys --------------------------------------------------------------------------

bool MessageBuyKeys::KeysSuffice() { return Profile.wallet.keys >= RunEnd::ContinuePrice(); }

// Remembers the key count it displayed, which Update compares with the wallet. The button's label
// follows KeysSuffice, the same test ButtonApply uses, so label and action agree: at a price of 4,
// 4 keys offer the continue and 3 offer getting keys.
void MessageBuyKeys::ShowTexts() {
    shownKeys_ = Profile.wallet.keys;
    if (PageMainGame* main = page.get()) {
        main->UpdateNeedKeys(RunEnd::ContinuePrice());
        main->UpdateKeys();
    }
    SetLangText(textApply.get(), KeysSuffice() ? AllLanguages::playSaveMe : AllLanguages::menuGetKeys);
}

void MessageBuyKeys::StartShowMessage() {
    ShowTexts();
    waiting_ = true;
}

// With too few keys waiting_ stays true and the box stays open. Once the wallet holds enough,
// Update changes the label and the same button pays.
void MessageBuyKeys::ButtonApply() {
    if (!waiting_) return;
    if (!KeysSuffice()) {
        // Ending the run on its only green button would be a trap: it leads to the keys instead.
        if (PageMainGame* main = page.get()) main->ButtonKeyMenuClick(&object());
        return;
    }
    waiting_ = false;
    // Should the payment be refused after all, the run is declined, so closing this box never
    // leaves it without an outcome.
    if (!Modules.HandleReborn()) RunEnd::DeclineSaveMe();
    CloseBox(&object());
}

void MessageBuyKeys::ButtonCancel() {
    if (!waiting_) return;
    waiting_ = false;
    RunEnd::DeclineSaveMe();
    CloseBox(&object());
    PlayButton();
}

// ShowTexts updates shownKeys_, so one change of the wallet causes one refresh instead of one
// every frame.
void MessageBuyKeys::Update() {
    if (waiting_ && Profile.wallet.keys != shownKeys_) ShowTexts();  // keys won in the free-keys box show at once
}

bool MessageBuyKeys::ReceiveMessage(std::string_view method) {
    if (method == "StartShowMessage") return StartShowMessage(), true;
    if (method == "ButtonApply") return ButtonApply(), true;
    if (method == "ButtonCancel") return ButtonCancel(), true;
    return false;
}

void MessageBuyKeys::OnCopied(const engine::CopyMap& map) { textApply = map.Remap(textApply); }

}  // namespace zelvaro
