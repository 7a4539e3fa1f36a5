#pragma once
// GLSL bodies of the renderer's programs, without the #version line (ShaderProgram adds it).
// Kept to what GLSL 3.30 core and GLSL ES 3.00 share.
namespace engine {

struct ShaderSources {
    /// Meshes: lit or unlit, vertex colour, optional texture, fog, bend.
    static const char* const meshVertex;
    static const char* const meshFragment;
    /// Camera-facing particle quads, one instance per particle.
    static const char* const particleVertex;
    static const char* const particleFragment;
    /// The sky behind everything: gradient and an optional panorama turned by "_Rotation".
    static const char* const skyVertex;
    static const char* const skyFragment;
    /// Screen-space quads of the UI and text.
    static const char* const spriteVertex;
    static const char* const spriteFragment;
    /// The cameras' finished picture onto the screen: copied, or smoothed along its edges (FXAA).
    static const char* const postVertex;
    static const char* const postFragment;
};

}  // namespace engine
