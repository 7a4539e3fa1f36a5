#pragma once
// The pause box and its resume countdown. Opening the box stops the game's clock (time scale 0);
// resuming closes it and counts 3, 2, 1 on the real clock before the clock runs again. Going home
// books the run's coins and a new best and returns to the menu, without advert or score page.
#include <functional>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "pages/lang_text.h"

namespace zelvaro {

class MessageTimeCount;

class MessagePauseGame : public engine::Component {
  public:
    /// The resume countdown box (carries MessageTimeCount).
    engine::Handle<engine::SceneObject> countTimeResume;
    /// Template of the countdown number.
    engine::Handle<engine::SceneObject> effectCount;
    LabelRef textSetting, textGoHome, textButUpVideo;
    /// The main page's reset back to the menu (PageMainGame::ResetGame).
    std::function<void()> resetGame;

    /// Called when the pause button opens the box: texts, and the clock stops.
    void ShowMessageBox();
    void UpdateLanguages();
    /// Resume: the box closes and the countdown runs (also the back key while the box is open).
    void ButtonCloseClick();
    /// Leave the run for the menu.
    void ButtonHomeClick();

    bool open() const { return open_; }

  protected:
    bool ReceiveMessage(std::string_view method) override;
    void OnCopied(const engine::CopyMap& map) override;

  private:
    // Between ShowMessageBox and the first answer: a second press while the box closes does
    // nothing (no second countdown, no second booking).
    bool open_ = false;
};

/// On the resume countdown box: makes the counting number.
class MessageTimeCount : public engine::Component {
  public:
    /// Template of the countdown number (carries UpdateCountTime).
    engine::Handle<engine::SceneObject> effectTimeShow;
    /// Where the number goes in the box.
    engine::Vec3 pointShow{0.0f, -35.0f, 0.0f};
    int numberBegin = 3;
    LabelRef textStartIn;

    void StartCount();

  protected:
    bool ReceiveMessage(std::string_view method) override;
    void OnCopied(const engine::CopyMap& map) override;
};

/// On the countdown number. Its own animation, on the real clock, calls UpdateValueCount once
/// per count step; at 0 the game's clock runs again and the countdown box goes.
class UpdateCountTime : public engine::Component {
  public:
    /// The box hidden at the end.
    engine::Handle<engine::SceneObject> parentMe;
    int timeBegin = 3;
    LabelRef myText;

    /// One count step.
    void UpdateValueCount();
    /// Writes `timeBegin` into the number.
    void ShowValue();

  protected:
    void OnCreated() override;
    bool ReceiveMessage(std::string_view method) override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace zelvaro
