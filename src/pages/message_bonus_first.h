#pragma once
// The first-time bonus box (bonusFirstBox): its close button goes on to game over. Its texts are
// the main page's (playBonusTitle, playBonusContent, playBonusButton).
#include <string_view>

#include "engine/component.h"

namespace zelvaro {

class MessageBonusFirst : public engine::Component {
  public:
    /// Closes the box and ends the run (once per opening).
    void ButtonCloseBox();

  protected:
    void OnEnabled() override { closing_ = false; }
    bool ReceiveMessage(std::string_view method) override;

  private:
    bool closing_ = false;
};

}  // namespace zelvaro
