#pragma once
// An in-run item button (head start, score booster) made for each owned item kind when a run
// begins: a press spends one and starts its power on the hero.
#include <functional>
#include <string>

#include "engine/component.h"

namespace zelvaro {

class ButtonItemBuy : public engine::Component {
public:
    /// "headStart" or "scoreBooster".
    std::string codeItem;
    /// The first-run guide's end (the main page hides it and shows the missions).
    std::function<void()> onGuideRemoved;

    /// The press: only in play; the head start only while allowed and no hoverbike ride is
    /// under way, and during the guide only at its last step, which it completes.
    void ClickButton();
    void RemoveGuide();
    /// Writes the owned count into "Number".
    void ShowNumber(int count);

protected:
    void OnCopied(const engine::CopyMap&) override { onGuideRemoved = nullptr; }
};

}  // namespace zelvaro
