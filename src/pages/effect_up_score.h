#pragma once
// A number that counts up to its value over a few physics steps while the text swells and turns
// yellow, then shrinks back (the score page, the hero, shop and leaderboard pages).
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"
#include "pages/lang_text.h"

namespace zelvaro {

class EffectUpScore : public engine::Component {
  public:
    /// Steps of the count (the whole effect takes timeEffect + 2 steps).
    int timeEffect = 10;
    int timeHalfEffect = 5;
    engine::Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
    int addSizeFont = 5;
    /// The text counted on; null: the label on this object.
    LabelRef myText;

    bool mesEffect = false;
    /// The text's look when the component started, restored at the end.
    engine::Color oldColor{1.0f};
    float oldSize = 20.0f;
    float stepScore = 0.0f;
    engine::Color stepColor{0.0f};
    float stepSize = 0.0f;
    bool runUp = false;
    float scoreNew = 0.0f;
    float scoreRun = 0.0f;
    int runTime = 0;

    void StartEffect(float score);

  protected:
    void OnCreated() override;
    void FixedUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;

  private:
    engine::ui::Label* Text() const;
};

}  // namespace zelvaro
