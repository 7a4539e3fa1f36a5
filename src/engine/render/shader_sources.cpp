/*
 * Holds the GLSL text of five vertex and fragment pairs: meshes, particles, sky, sprites and the
 * final picture. The bend and fog functions are macros pasted into the bodies that call them,
 * together with the uniforms they read. Within a pair, the `out` names of the vertex body must
 * match the `in` names of the fragment body, and the layout locations must match the vertex setup
 * on the C++ side. The sky and post vertex bodies read no attributes: vertex ids 0, 1 and 2 become
 * (-1,-1), (3,-1) and (-1,3), which covers the screen when three vertices are drawn. The post
 * fragment fetches texels by gl_FragCoord, so its source has to line up with the target pixel for
 * pixel.
 */
#include "engine/render/shader_sources.h"

namespace engine {

// The bend, shared by the mesh and particle programs; the same formula as BendSettings::Offset.
#define ZV_BEND_GLSL                                                     \
    "uniform vec4 uBend;\n" /* horizontal, vertical bend; their biases */ \
    "vec3 Bend(vec3 viewPos) {\n"                                        \
    "    float d = -viewPos.z;\n"                                        \
    "    float dx = max(0.0, d - uBend.z);\n"                            \
    "    float dy = max(0.0, d - uBend.w);\n"                            \
    "    viewPos.x += uBend.x * dx * dx * 0.001;\n"                      \
    "    viewPos.y -= uBend.y * dy * dy * 0.001;\n"                      \
    "    return viewPos;\n"                                              \
    "}\n"

// Linear fog by distance from the camera. With start 10 and end 60, a point at 35 gets f = 25 / 50
// = 0.5, half its own colour and half fog. The lower bound on the divisor avoids dividing by zero
// when start and end are equal; the fog then becomes a hard step at that distance. The macro
// declares its own uniforms, so a body that pastes it must not declare uFog or uFogColor again.
#define ZV_FOG_GLSL                                                            \
    "uniform vec4 uFogColor;\n"                                                \
    "uniform vec3 uFog;\n" /* start, end, on */                                \
    "vec3 Fog(vec3 rgb, float distance) {\n"                                   \
    "    if (uFog.z < 0.5) return rgb;\n"                                      \
    "    float f = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);\n" \
    "    return mix(rgb, uFogColor.rgb, f);\n"                                 \
    "}\n"

// The position goes to view space, is bent there and is then projected. vDistance and vViewPos are
// taken before the bend, so fog and rim light follow the real place of the point and not its
// shifted one. The bend grows with the square of the distance past its bias: with uBend.x = 2 and
// a bias of 10, a point 60 ahead moves by 2 * 50 * 50 * 0.001 = 5 units in x. Normals stay in
// world space, where the fragment body's light and ambient are given. uUvTransform holds the scale
// in xy and the offset in zw.
const char* const ShaderSources::meshVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec2 aUv;\n"
    "uniform mat4 uModel;\n"
    "uniform mat4 uModelView;\n"
    "uniform mat4 uProjection;\n"
    "uniform vec4 uUvTransform;\n" ZV_BEND_GLSL
    "out vec3 vNormal;\n"
    "out vec4 vColor;\n"
    "out vec2 vUv;\n"
    "out float vDistance;\n"
    "out vec3 vViewPos;\n"
    "void main() {\n"
    "    vec3 viewPos = (uModelView * vec4(aPosition, 1.0)).xyz;\n"
    "    vDistance = length(viewPos);\n"
    "    vViewPos = viewPos;\n"
    "    gl_Position = uProjection * vec4(Bend(viewPos), 1.0);\n"
    "    vNormal = mat3(uModel) * aNormal;\n"
    "    vColor = aColor;\n"
    "    vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n"
    "}\n";

// Lighting happens in world space, and a back face turns its normal round so that both sides are
// lit. Ambient blends by n.y: 1 gives uAmbient, -1 gives uAmbientGround, 0 an even mix.
// uLightDirection is used as given and so must have unit length. The rim is worked out in view
// space and falls off with the cube: edge 0.5 leaves 0.125 of the full strength. It is added
// rather than multiplied, so dark surfaces show it too. Emission comes after the light but before
// the fog, which can therefore hide it. Neither light nor fog changes alpha.
const char* const ShaderSources::meshFragment =
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "in vec2 vUv;\n"
    "in float vDistance;\n"
    "in vec3 vViewPos;\n"
    "uniform mat4 uView;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform sampler2D uTexture;\n"
    "uniform float uUseTexture;\n"
    "uniform float uLit;\n"
    "uniform vec3 uLightDirection;\n" /* towards the light */
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec3 uAmbientGround;\n" /* ambient from below; equal to uAmbient: flat ambient */
    "uniform float uRim;\n"          /* strength of the light on silhouettes' edges */
    ZV_FOG_GLSL
    "layout(location = 0) out vec4 oColor;\n"
    "void main() {\n"
    "    vec4 base = vColor * uColor;\n"
    "    if (uUseTexture > 0.5) base *= texture(uTexture, vUv);\n"
    "    vec3 rgb = base.rgb;\n"
    "    if (uLit > 0.5) {\n"
    "        vec3 n = normalize(vNormal);\n"
    "        if (!gl_FrontFacing) n = -n;\n"
    "        vec3 ambient = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);\n"
    "        rgb *= ambient + uLightColor * max(dot(n, uLightDirection), 0.0);\n"
    "        if (uRim > 0.0) {\n"
    "            vec3 nv = normalize(mat3(uView) * n);\n"
    "            float edge = 1.0 - max(dot(nv, normalize(-vViewPos)), 0.0);\n"
    "            rgb += uRim * edge * edge * edge * (uAmbient + uLightColor) * 0.5;\n"
    "        }\n"
    "    }\n"
    "    rgb += uEmission;\n"
    "    oColor = vec4(Fog(rgb, vDistance), base.a);\n"
    "}\n";

// The centre alone goes through the view matrix and the bend; the corners are then spread in view
// space x and y, which keeps the quad facing the camera and undistorted. aCorner has to run from
// -0.5 to 0.5, since adding 0.5 must give uv 0 to 1; iSize is then the full side length in view
// units. vDistance comes from the centre, so the whole particle gets the same amount of fog.
// Location 0 is the corner, while 4 to 6 hold the values of the instance.
const char* const ShaderSources::particleVertex =
    "layout(location = 0) in vec2 aCorner;\n"
    "layout(location = 4) in vec3 iPosition;\n"
    "layout(location = 5) in float iSize;\n"
    "layout(location = 6) in vec4 iColor;\n"
    "uniform mat4 uView;\n"
    "uniform mat4 uProjection;\n" ZV_BEND_GLSL
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out float vDistance;\n"
    "void main() {\n"
    "    vec3 center = (uView * vec4(iPosition, 1.0)).xyz;\n"
    "    vDistance = length(center);\n"
    "    vec3 viewPos = Bend(center);\n"
    "    viewPos.xy += aCorner * iSize;\n"
    "    gl_Position = uProjection * vec4(viewPos, 1.0);\n"
    "    vUv = aCorner + 0.5;\n"
    "    vColor = iColor;\n"
    "}\n";

// Without a texture the quad becomes a soft round dot: r is 0 in the centre, 1 at the middle of a
// side and about 1.41 in a corner. Alpha is scaled by 1 - r * r, so r = 0.5 keeps 0.75; the clamp
// stops the corners from going negative. Nearly invisible pixels are discarded, which also keeps
// them from writing depth. Fog alters the colour and leaves alpha alone.
const char* const ShaderSources::particleFragment =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in float vDistance;\n"
    "uniform vec4 uColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform float uUseTexture;\n" ZV_FOG_GLSL
    "layout(location = 0) out vec4 oColor;\n"
    "void main() {\n"
    "    vec4 c = vColor * uColor;\n"
    "    if (uUseTexture > 0.5) {\n"
    "        c *= texture(uTexture, vUv);\n"
    "    } else {\n"
    "        float r = length(vUv - vec2(0.5)) * 2.0;\n"
    "        c.a *= clamp(1.0 - r * r, 0.0, 1.0);\n"
    "    }\n"
    "    if (c.a < 0.004) discard;\n"
    "    oColor = vec4(Fog(c.rgb, vDistance), c.a);\n"
    "}\n";

// One triangle covering the screen at the far plane; the fragment turns its pixel into a view
// direction in the world.
const char* const ShaderSources::skyVertex =
    "out vec2 vNdc;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
    "    vNdc = p;\n"
    "    gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

// The pixel is unprojected at the far plane; with no translation in the view, the result is a pure
// direction. Above the horizon the blend uses up to the power 0.6, so up = 0.5 is already about
// 0.66 of the way to the top colour. Below it the bottom colour is reached in full at up = -0.25.
// In the panorama, fract wraps the heading into 0 to 1 and the horizon lies at v = 0.5. The inner
// clamp matters because rounding can push up slightly past 1, where asin is undefined. The
// panorama's alpha lays it over the gradient.
const char* const ShaderSources::skyFragment =
    "in vec2 vNdc;\n"
    "uniform mat4 uInverseViewProjection;\n" /* rotation-only view */
    "uniform vec4 uTopColor;\n"
    "uniform vec4 uHorizonColor;\n"
    "uniform vec4 uBottomColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform float uUseTexture;\n"
    "uniform float uRotation;\n" /* radians about the vertical */
    "layout(location = 0) out vec4 oColor;\n"
    "void main() {\n"
    "    vec4 p = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);\n"
    "    vec3 d = normalize(p.xyz / p.w);\n"
    "    float up = d.y;\n"
    "    vec3 rgb = up >= 0.0 ? mix(uHorizonColor.rgb, uTopColor.rgb, pow(up, 0.6))\n"
    "                         : mix(uHorizonColor.rgb, uBottomColor.rgb, min(-up * 4.0, 1.0));\n"
    "    if (uUseTexture > 0.5) {\n"
    "        float azimuth = atan(d.x, d.z) + uRotation;\n"
    "        vec2 uv = vec2(fract(azimuth / 6.2831853), clamp(0.5 + asin(clamp(up, -1.0, 1.0)) / 3.1415927, 0.0, 1.0));\n"
    "        vec4 t = texture(uTexture, uv);\n"
    "        rgb = mix(rgb, t.rgb, t.a);\n"
    "    }\n"
    "    oColor = vec4(rgb, 1.0);\n"
    "}\n";

// Maps pixels to clip space and flips y, as GL's y grows upwards. On an 800 x 600 screen, (0,0)
// becomes (-1,1), (400,300) becomes (0,0) and (800,600) becomes (1,-1). uScreen is a divisor, so
// neither part may be zero; SpriteBatch::Begin keeps both at 1 or more.
const char* const ShaderSources::spriteVertex =
    "layout(location = 0) in vec2 aPosition;\n" /* pixels from the top left */
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform vec2 uScreen;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vec2 ndc = vec2(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0);\n"
    "    gl_Position = vec4(ndc, 0.0, 1.0);\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "}\n";

// There is no switch for the texture here, so a plain fill also needs one, with white texels if
// the vertex colour is to come out unchanged. Colour is not multiplied by alpha, which is what the
// blend function in SpriteBatch::End expects.
const char* const ShaderSources::spriteFragment =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "layout(location = 0) out vec4 oColor;\n"
    "void main() {\n"
    "    oColor = vColor * texture(uTexture, vUv);\n"
    "}\n";

// One triangle over the whole screen; uv 0..1 across the picture.
const char* const ShaderSources::postVertex =
    "out vec2 vUv;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    vUv = p;\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Edge smoothing after the fact (the FXAA idea): where the four diagonal neighbours say that
// brightness changes across an edge, blend along the edge's direction, at most kSpan pixels
// out; a blend that leaves the neighbourhood's brightness range is taken for noise and halved.
// Pixels without enough contrast around them (most of a picture) are copied after five exact
// reads: software GL pays for every filtered read.
const char* const ShaderSources::postFragment =
    "in vec2 vUv;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec2 uTexel;\n"     /* one pixel in uv */
    "uniform float uSmooth;\n"   /* 0: a plain copy */
    "layout(location = 0) out vec4 oColor;\n"
    "const float kReduceMin = 1.0 / 128.0;\n"
    "const float kReduceMul = 1.0 / 8.0;\n"
    "const float kSpan = 8.0;\n"
    "const float kEdgeMin = 1.0 / 12.0;\n"        /* least contrast that is an edge */
    "const float kEdgeShare = 1.0 / 6.0;\n"        /* ... and as a share of the brightest */
    "float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"
    "void main() {\n"
    "    ivec2 p = ivec2(gl_FragCoord.xy);\n"
    "    ivec2 last = textureSize(uTexture, 0) - 1;\n"
    "    vec3 m = texelFetch(uTexture, p, 0).rgb;\n"
    "    if (uSmooth < 0.5) { oColor = vec4(m, 1.0); return; }\n"
    "    float nw = Luma(texelFetch(uTexture, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);\n"
    "    float ne = Luma(texelFetch(uTexture, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);\n"
    "    float sw = Luma(texelFetch(uTexture, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);\n"
    "    float se = Luma(texelFetch(uTexture, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);\n"
    "    float lm = Luma(m);\n"
    "    float lo = min(lm, min(min(nw, ne), min(sw, se)));\n"
    "    float hi = max(lm, max(max(nw, ne), max(sw, se)));\n"
    "    if (hi - lo < max(kEdgeMin, hi * kEdgeShare)) { oColor = vec4(m, 1.0); return; }\n"
    "    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));\n"
    "    float reduce = max((nw + ne + sw + se) * 0.25 * kReduceMul, kReduceMin);\n"
    "    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);\n"
    "    dir = clamp(dir * scale, vec2(-kSpan), vec2(kSpan)) * uTexel;\n"
    "    vec3 a = 0.5 * (texture(uTexture, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +\n"
    "                    texture(uTexture, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);\n"
    "    vec3 b = a * 0.5 + 0.25 * (texture(uTexture, vUv - dir * 0.5).rgb + texture(uTexture, vUv + dir * 0.5).rgb);\n"
    "    float lb = Luma(b);\n"
    "    oColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);\n"
    "}\n";

#undef ZV_BEND_GLSL
#undef ZV_FOG_GLSL

}  // namespace engine
