#pragma once
// The score page after a new best: the best score counting up, the run's coins and the best
// it beat, the hero running towards the camera, "tap to continue" leading on to the mystery-box
// page or the leaderboard page.
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "pages/lang_text.h"

namespace zelvaro {

class PageHighScore : public engine::Component {
  public:
    /// Carries an EffectUpScore.
    LabelRef textHighScore;
    LabelRef textTitleHighScore, textTapToContinue;
    /// The run's coins and the best score before this run, with their captions.
    LabelRef textRunCoins, textBestBefore, textTitleRunCoins, textTitleBestBefore;
    /// The best score the run beat; the run's end sets it before the page starts.
    float bestBefore = 0.0f;
    /// Where the hero starts and where he runs to, in the space of the parent `makeHero` gives
    /// him (the layout's: in front of the camera).
    engine::Vec3 pointBeginHero{0.0f, -2.2f, 9.0f};
    engine::Vec3 pointShowHero{0.0f, -2.2f, 5.6f};
    engine::Vec3 angleBeginHero{0.0f, 180.0f, 0.0f};
    float speedMove = 3.0f;
    /// The hero shown on the page.
    engine::Handle<engine::SceneObject> myHero;
    /// Makes a display copy of the hero with this code under `parent` (null when there is no
    /// such hero). Filled by the layout from the cast; unset, the page shows no hero.
    std::function<engine::SceneObject*(const std::string& code, engine::SceneObject* parent)> makeHero;

    /// Each visit: texts, the count, the hero.
    void CallStart();
    void ChangeAllLanguage();
    /// The page's full-screen control and the back key.
    void TapToContinue();
    void MovePageOver();

  protected:
    void Update() override;
    /// The page was left: its hero goes with it.
    void OnDisabled() override;
    bool ReceiveMessage(std::string_view method) override;
    void OnCopied(const engine::CopyMap& map) override;

  private:
    void ShowHero();
    void RemoveHero();
};

}  // namespace zelvaro
