#pragma once
// The run's banners: the bonus-road words and the race result, with their texts' colour ramps
// (Gradient) and the result's background colours (ColorBGWinLose).
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"

namespace zelvaro {

/// A colour ramp on the label of its object, from EndColor at the bottom (left) to StartColor at
/// the top (right).
class Gradient : public engine::Component {
  public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    Type GradientType = Type::Vertical;
    float Offset = 0.0f;
    engine::Color StartColor{1.0f};
    engine::Color EndColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// Hands the settings to the label (after changing them).
    void Apply();

  protected:
    void OnEnabled() override { Apply(); }
    void OnDisabled() override;
};

/// The race result banner's background: win or lose colours on its two materials.
class ColorBGWinLose : public engine::Component {
  public:
    std::shared_ptr<engine::Material> matBackground, matGlow;
    /// The same colours on UI pictures (the banner drawn by the UI rather than by meshes).
    engine::Handle<engine::ui::Graphic> imageBackground, imageGlow;
    engine::Color winBackground{0.04f, 0.30f, 0.12f, 0.55f};
    engine::Color loseBackground{0.35f, 0.04f, 0.06f, 0.55f};
    engine::Color winGlow{0.55f, 1.0f, 0.45f, 1.0f};
    engine::Color loseGlow{1.0f, 0.45f, 0.30f, 1.0f};

    void SetColor(bool winStatus);

  protected:
    void OnCopied(const engine::CopyMap& map) override;
};

struct RunBanners {
    /// The bonus-road banner: type 0 the race's win words, 1 its lose words, any other the
    /// bonus road's. It does not replace a race result banner still on screen.
    static void ShowMessageBonusRoad(int typeMessage);
    /// The race result banner (0 won, 1 lost, other: title unchanged); a title with a bonus of
    /// at least 1 shows the two bonus lines and books the coins.
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
};

}  // namespace zelvaro
