/*
 * Animates a label through a timed call that re-arms itself: starting fixes the text and first
 * delay, and each step redraws and schedules the next.
 */
#include "online/text_loading.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "state/all_languages.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

void TextLoading::StartLoading() {
    const auto& texts = AllLanguages::topLoading;
    const int language = std::clamp(Profile.settings.language, 0, static_cast<int>(texts.size()) - 1);
    baseText = texts[static_cast<std::size_t>(language)];
    // Drops the pending step first; otherwise a restart would leave two chains running and the
    // dots would advance too often.
    CancelInvoke(&TextLoading::UpdateText);
    dotCount = 0;
    Invoke(&TextLoading::UpdateText, kFirstStep);
}

engine::ui::Label* TextLoading::label() const {
    if (auto* own = GetComponent<engine::ui::Label>()) return own;
    return object().GetComponentInChildren<engine::ui::Label>(true);
}

void TextLoading::UpdateText() {
    dotCount = (dotCount + 1) % 4;
    if (engine::ui::Label* text = label()) text->text = baseText + std::string(static_cast<std::size_t>(dotCount), '.');
    // Re-arms even when no label was found, so one that appears later is still animated.
    Invoke(&TextLoading::UpdateText, kStep);
}

}  // namespace zelvaro
