/*
 * Runs a counting number and a swell of its text side by side, one step per FixedUpdate. OnCreated
 * records the resting look, StartEffect works out the step sizes from it, and FixedUpdate applies
 * them until mesEffect drops. With the defaults a score of 100 climbs by 10 a step: five steps
 * swell, one turns, five shrink and the twelfth restores the look.
 */
#include "pages/effect_up_score.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene_object.h"

namespace zelvaro {

namespace {

std::string Whole(float value) { return std::to_string(static_cast<long long>(std::llround(value))); }

}  // namespace

engine::ui::Label* EffectUpScore::Text() const {
    if (engine::ui::Label* label = myText.get()) return label;
    return GetComponent<engine::ui::Label>();
}

void EffectUpScore::OnCreated() {
    if (const engine::ui::Label* label = Text()) {
        oldColor = label->color;
        oldSize = label->fontSize;
    }
    timeHalfEffect = timeEffect / 2;
}

void EffectUpScore::StartEffect(float score) {
    scoreNew = score;
    const int steps = std::max(timeEffect, 1);
    // A timeEffect of 1 halves to 0, which would divide by zero below.
    const int half = std::max(timeHalfEffect, 1);
    stepScore = score / static_cast<float>(steps);
    stepColor = (colorEffect - oldColor) / static_cast<float>(half);
    stepSize = static_cast<float>(addSizeFont) / static_cast<float>(half);
    scoreRun = 0.0f;
    runTime = 0;
    runUp = true;
    mesEffect = true;
    if (engine::ui::Label* label = Text()) {
        // A new count starts from the text's own look, even when one was cut short.
        label->color = oldColor;
        label->fontSize = oldSize;
        label->text = "0";
    }
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    engine::ui::Label* label = Text();
    scoreRun += stepScore;
    // The count is full at step 10 while the shrinking goes on, so the sum is capped.
    if (label) label->text = Whole(std::min(scoreRun, scoreNew));
    if (runTime < timeHalfEffect) {
        ++runTime;
        if (label) {
            const float sign = runUp ? 1.0f : -1.0f;
            label->color = label->color + stepColor * sign;
            // Rounding can lose size: 5 points over 4 steps add 1.25 each, and 20 peaks at 24, not
            // 25. The last step therefore sets the recorded size.
            label->fontSize = std::round(label->fontSize + stepSize * sign);
        }
    } else if (runUp) {
        runUp = false;
        runTime = 0;
    } else {
        mesEffect = false;
        if (label) {
            label->text = Whole(scoreNew);
            label->color = oldColor;
            label->fontSize = oldSize;
        }
    }
}

void EffectUpScore::OnCopied(const engine::CopyMap& map) { myText = map.Remap(myText); }

}  // namespace zelvaro
