#pragma once
// The save-me box after a crash: a continue for 2^n keys while its cooldown ring empties, and
// the not-enough-keys box that offers the same continue again.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/image.h"
#include "pages/lang_text.h"

namespace zelvaro {

class PageMainGame;

class MessageSaveMe : public engine::Component {
  public:
    /// The ring whose fill shows the time left.
    engine::Handle<engine::ui::Image> iconCooldown;
    LabelRef textKey;       ///< keys this continue costs
    LabelRef totalTextKey;  ///< keys owned
    LabelRef textSaveMe;
    LabelRef textButUpVideo;
    /// Seconds the offer stays open.
    int timeCooldown = 3;

    bool mesShow = false;
    /// The countdown's length and progress, in physics steps.
    int totalTime = 0;
    int tunTime = 0;

    /// The box has just opened (the hero's crash, ShowBoxSaveMe): texts, price, full ring.
    void StartShowMessage();
    /// Pay for the continue; too few keys open the not-enough-keys box. Only while the offer runs.
    void ButtonSaveMeClick();
    /// A tap outside the box, its close button or the back key declines at once.
    void PanelOutsideClick();

  protected:
    void FixedUpdate() override;
    bool ReceiveMessage(std::string_view method) override;
    void OnCopied(const engine::CopyMap& map) override;
};

/// On `mesNotEnoughKey`: its texts are the main page's (`textTotalKeySave`, `textNeedKeys`).
/// While keys fall short its button gets keys (the free-keys box opens over it); once they
/// suffice (keys gained meanwhile count) the same button pays for the continue.
class MessageBuyKeys : public engine::Component {
  public:
    /// Writes the price and the keys owned; the box takes one answer from now on.
    void StartShowMessage();
    /// Keys enough: the continue. Too few: the free-keys box, and the box waits.
    void ButtonApply();
    void ButtonCancel();
    /// Whether the keys owned pay for the continue now.
    static bool KeysSuffice();
    /// The main page, which writes the texts (UpdateNeedKeys, UpdateKeys) and opens the
    /// free-keys box.
    engine::Handle<PageMainGame> page;
    /// The button's caption: "GET KEYS" while keys fall short, "Save me!" once they suffice.
    LabelRef textApply;

    bool waiting() const { return waiting_; }

  protected:
    void Update() override;
    bool ReceiveMessage(std::string_view method) override;
    void OnCopied(const engine::CopyMap& map) override;

  private:
    void ShowTexts();
    bool waiting_ = false;
    int shownKeys_ = -1;
};

}  // namespace zelvaro
