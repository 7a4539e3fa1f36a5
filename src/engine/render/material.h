#pragma once
// Materials: how a mesh's surface is drawn. Colour, emission and an optional texture, a blend
// mode, and named float/colour properties that particular shaders read (the sky's "_Rotation").
// Materials are shared (std::shared_ptr); changing one changes every renderer using it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

enum class ShaderKind {
    lit,       ///< directional light + ambient, vertex colour x colour x texture, plus emission
    unlit,     ///< vertex colour x colour x texture, plus emission
    sky,       ///< drawn behind everything by cameras that clear to the sky (see RenderSettings)
    particle,  ///< camera-facing quads, soft round sprite unless a texture is given
};

enum class BlendMode {
    opaque,    ///< writes depth, drawn first
    alpha,     ///< colour alpha blends over what is behind; drawn back to front after opaque
    additive,  ///< adds its colour (glows, sparks)
    multiply,  ///< darkens what is behind (blob shadows)
};

class Material {
public:
    Material() = default;
    explicit Material(ShaderKind kind, Color c = Color(1.0f)) : shader(kind), color(c) {}

    std::string name;
    ShaderKind shader = ShaderKind::lit;
    BlendMode blend = BlendMode::opaque;
    /// Multiplies vertex colour and texture; its alpha is the opacity for blended modes.
    Color color{1.0f};
    /// Added after lighting (lit signs, traffic lights); alpha unused.
    Color emission{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<Texture> texture;
    Vec2 textureScale{1.0f};
    Vec2 textureOffset{0.0f};
    /// Draws both sides of each triangle.
    bool doubleSided = false;
    /// Linear fog applies (RenderSettings); off for things that must stay clear.
    bool fog = true;
    /// The world-bending look applies; off for things fixed to the camera.
    bool bend = true;
    /// Among blended materials a higher queue draws later; opaque ones ignore it.
    int renderQueue = 0;

    void SetFloat(std::string_view property, float value);
    /// The named float, or `fallback` when never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property, Color fallback = Color(1.0f)) const;

    bool blended() const { return blend != BlendMode::opaque; }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
