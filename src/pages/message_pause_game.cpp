/*
 * Stops the run behind the pause box and leads out of it by one of two ways. Resuming hands over
 * to MessageTimeCount, which makes a number from a template, and UpdateCountTime counts that
 * number down and restores the time scale. Going home restores the time scale directly, books the
 * run and calls resetGame. What the three classes share is the world's time scale: it goes to 0 in
 * ShowMessageBox, and each way out has to set it back to 1.
 */
#include "pages/message_pause_game.h"

#include <string>

#include "engine/input/input_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/handle_game_over.h"
#include "pages/ui_components.h"
#include "state/modules.h"
#include "state/run_events.h"

namespace zelvaro {

// ---- MessagePauseGame ------------------------------------------------------------------------

void MessagePauseGame::UpdateLanguages() {
    SetLangText(textSetting.get(), AllLanguages::playSetting);
    SetLangText(textGoHome.get(), AllLanguages::playGoHome);
    SetLangText(textButUpVideo.get(), AllLanguages::menuUpVideo);
}

void MessagePauseGame::ShowMessageBox() {
    UpdateLanguages();
    world().time().timeScale = 0.0f;
    open_ = true;
    RunEvents::Emit("pause");
}

// Leaves the time scale at 0 when there is a countdown box; the last count step sets it back to 1.
void MessagePauseGame::ButtonCloseClick() {
    if (!open_) return;
    open_ = false;
    CloseBox(&object());
    if (engine::SceneObject* box = countTimeResume.get()) {
        box->SetActive(true);
        if (auto* count = box->GetComponent<MessageTimeCount>()) {
            // The template has to be handed over before StartCount, which reads it at once and
            // skips the countdown when it is null.
            count->effectTimeShow = effectCount;
            count->StartCount();
        }
    } else {
        world().time().timeScale = 1.0f;  // no countdown box: resume at once rather than never
    }
    Modules.PlayAudioClipFree(Modules.audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
    if (!open_) return;
    open_ = false;
    // No countdown runs on this way out, so the clock is restored here; otherwise the menu would
    // start frozen.
    world().time().timeScale = 1.0f;
    // Booking reads the run's coins and score from Modules, and the event below reads the coins
    // again, so both come before resetGame.
    RunEnd::BookRunGoneHome();
    CloseBox(&object());
    Modules.autoTapPlay = false;
    RunEvents::Emit("go_home coins=%d", Modules.coinPlayer);
    if (resetGame) resetGame();
}

bool MessagePauseGame::ReceiveMessage(std::string_view method) {
    if (method == "ShowMessageBox") return ShowMessageBox(), true;
    if (method == "ButtonCloseClick") return ButtonCloseClick(), true;
    if (method == "ButtonHomeClick") return ButtonHomeClick(), true;
    if (method == "UpdateLanguages") return UpdateLanguages(), true;
    return false;
}

void MessagePauseGame::OnCopied(const engine::CopyMap& map) {
    countTimeResume = map.Remap(countTimeResume);
    effectCount = map.Remap(effectCount);
    textSetting = map.Remap(textSetting);
    textGoHome = map.Remap(textGoHome);
    textButUpVideo = map.Remap(textButUpVideo);
}

// ---- MessageTimeCount ------------------------------------------------------------------------

void MessageTimeCount::StartCount() {
    SetLangText(textStartIn.get(), AllLanguages::playStartIn);
    const engine::SceneObject* original = effectTimeShow.get();
    if (!original) {
        world().time().timeScale = 1.0f;  // nothing to count with: resume rather than stay frozen
        object().SetActive(false);
        return;
    }
    engine::SceneObject* number = world().Instantiate(*original, &object());
    number->SetLocalPosition(pointShow);
    number->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* count = number->GetComponent<UpdateCountTime>()) {
        // The number gets this box as parentMe so that its last step can hide the box.
        count->parentMe = object().handle();
        count->timeBegin = numberBegin;
        // OnCreated may already have written the template's own timeBegin, so the text is written
        // again with numberBegin.
        count->ShowValue();
    }
    // Activated last, when place, parent and start value are set.
    number->SetActive(true);
}

bool MessageTimeCount::ReceiveMessage(std::string_view method) {
    if (method == "StartCount") return StartCount(), true;
    return false;
}

void MessageTimeCount::OnCopied(const engine::CopyMap& map) {
    effectTimeShow = map.Remap(effectTimeShow);
    textStartIn = map.Remap(textStartIn);
}

// ---- UpdateCountTime -------------------------------------------------------------------------

void UpdateCountTime::OnCreated() { ShowValue(); }

void UpdateCountTime::ShowValue() {
    if (engine::ui::Label* label = myText.get()) label->text = std::to_string(timeBegin);
}

// From timeBegin 3 the calls give 2, 1 and 0, and the third one resumes the game. The number is
// destroyed then because each StartCount makes a new one, and used numbers would pile up in the
// box.
void UpdateCountTime::UpdateValueCount() {
    --timeBegin;
    ShowValue();
    if (timeBegin > 0) return;
    world().time().timeScale = 1.0f;
    if (engine::SceneObject* box = parentMe.get()) box->SetActive(false);
    world().Destroy(&object());
    RunEvents::Emit("resume");
}

bool UpdateCountTime::ReceiveMessage(std::string_view method) {
    if (method == "UpdateValueCount") return UpdateValueCount(), true;
    return false;
}

void UpdateCountTime::OnCopied(const engine::CopyMap& map) {
    parentMe = map.Remap(parentMe);
    myText = map.Remap(myText);
}

}  // namespace zelvaro
