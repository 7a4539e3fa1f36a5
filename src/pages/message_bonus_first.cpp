#include "pages/message_bonus_first.h"

#include "engine/input/input_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/handle_game_over.h"
#include "pages/ui_components.h"
#include "state/modules.h"

namespace zelvaro {

void MessageBonusFirst::ButtonCloseBox() {
    // A second press during the close animation would book the run twice.
    if (closing_) return;
    // Set before the booking and cleared only by OnEnabled, so each opening allows one answer.
    closing_ = true;
    CloseBox(&object());
    RunEnd::HandleGameOver();
    Modules.PlayAudioClipFree(Modules.audioButton, false);
}

bool MessageBonusFirst::ReceiveMessage(std::string_view method) {
    if (method == "ButtonCloseBox") return ButtonCloseBox(), true;
    return false;
}

}  // namespace zelvaro
