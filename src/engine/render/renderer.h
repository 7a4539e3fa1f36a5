#pragma once
// The renderer: draws a World through OpenGL 3.3 (shaders kept to what GL ES 3.0 also runs).
// Render() is called once the world's frame is over (the real-time loop does it): every active
// camera draws (lowest depth first, each into its render target or the screen) the active
// MeshRenderers of its culling mask and the particles of the ParticleSystemManager's effects
// (one instanced draw per effect), with the sky, linear fog and the world bend; then the UI
// system's draw list goes on the screen. A headless run simply has no renderer; game code finds
// this one with world.FindSystem<Renderer>() (screen capture, render-target read-back).
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_program.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/text_drawer.h"
#include "engine/render/ui_drawer.h"
#include "engine/render/texture_cache.h"
#include "engine/render/world_bend.h"
#include "engine/world.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;

/// One effect's particles to draw: flat arrays, `count` long, in world space.
struct ParticleDraw {
    const Vec3* positions = nullptr;
    const float* sizes = nullptr;
    const Color* colors = nullptr;
    std::size_t count = 0;
    const Material* material = nullptr;  // null: soft round sprites
    int layer = 0;
    Vec3 center{0.0f};  // for ordering among blended things
};

/// How the screen cameras' picture gets smooth edges (render targets are drawn as they are).
enum class AntiAliasing {
    off,
    msaa,  ///< several samples a pixel (4, or fewer if the GL has fewer), resolved onto the screen
    fxaa,  ///< one smoothing pass over the finished picture
};
/// "off", "msaa" or "fxaa"; nullopt for anything else.
std::optional<AntiAliasing> ParseAntiAliasing(std::string_view name);
const char* AntiAliasingName(AntiAliasing mode);

class Renderer : public WorldSystem, public RenderTargetReader {
public:
    /// Joins `world` as a system; leaves it when destroyed.
    explicit Renderer(World& world);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Loads OpenGL through `getProc` and builds the shaders; the GL context must be current.
    /// False, with log lines, when the context cannot run them.
    bool Initialize(void* (*getProc)(const char* name),
                    ShaderProgram::Dialect dialect = ShaderProgram::Dialect::desktop330);
    bool initialized() const { return initialized_; }
    /// The drawable size of the screen in pixels (after a window resize).
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    /// Draws every camera and the UI now.
    void Render();

    /// Edge smoothing of what the cameras draw on the screen (the UI is drawn sharp over it).
    /// The default is fxaa: on software GL (llvmpipe) it costs a fraction of multisampling.
    /// When the GL cannot make the buffers for a mode, drawing goes on without it (a log line).
    void SetAntiAliasing(AntiAliasing mode);
    AntiAliasing antiAliasing() const { return antiAliasing_; }

    /// The screen as last drawn (before the buffers were swapped): row 0 at the bottom.
    Texture CaptureScreen();
    bool ReadTarget(const RenderTarget& target, int x, int y, int w, int h, Texture& into) override;


    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        std::size_t triangles = 0;
        int culled = 0;
        std::size_t particles = 0;
    };
    /// Glyph atlas and text drawing of the UI.
    TextDrawer& text() { return text_; }
    UiDrawer& ui() { return ui_; }
    /// Counts of the last Render.
    const Stats& stats() const { return stats_; }

private:
    struct Drawable {
        const MeshRenderer* renderer;
        Mat4 model;
        Vec3 center;   // world-space bounds centre
        float radius;  // world-space bounds radius
        int layer;
        mutable float sortDistance = 0;  // per camera
    };
    struct Pass {
        Mat4 view, projection;
        Vec3 cameraPosition;
        BendSettings bend;
        float aspect;
    };
    struct Blended {
        float distance;
        int queue;
        const Drawable* drawable;
        const ParticleDraw* particles;
    };
    struct TargetGpu {
        std::weak_ptr<RenderTarget> source;
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct ParticleInstance {
        float position[3];
        float size;
        std::uint8_t color[4];
    };
    struct MeshEntry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
    };

    /// `correction`: the drawn move of the nearest interpolating body above, or null.
    void Gather(const SceneObject& object, float alpha, const Mat4* correction);
    void DrawCamera(const Camera& camera);
    void DrawSky(const Camera& camera, const Pass& pass);
    void DrawMesh(const Drawable& d, const Pass& pass);
    void DrawParticles(const ParticleDraw& p, const Pass& pass);
    void SetBlend(const Material& m);
    void SetPassUniforms(ShaderProgram& program, const Pass& pass);
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    TargetGpu* TargetFor(const std::shared_ptr<RenderTarget>& target);
    bool Visible(const Pass& pass, const Frustum& frustum, const Vec3& center, float radius) const;
    void SweepCaches();
    /// The framebuffer screen cameras draw into this frame: 0 (the screen) or the scene buffer.
    unsigned PrepareSceneBuffer();
    void ReleaseSceneBuffer();
    /// The scene buffer's picture onto the screen.
    void ResolveSceneBuffer();

    World& world_;
    bool initialized_ = false;
    int screenWidth_ = 1, screenHeight_ = 1;
    ShaderProgram meshProgram_, particleProgram_, skyProgram_, spriteProgram_, postProgram_;
    ShaderProgram::Dialect dialect_ = ShaderProgram::Dialect::desktop330;
    AntiAliasing antiAliasing_ = AntiAliasing::fxaa;
    // Where screen cameras draw when edges are smoothed: multisampled renderbuffers (msaa) or a
    // texture the post pass reads (fxaa; also what msaa resolves into on GL ES, whose blits
    // cannot resolve into a screen of another format).
    struct SceneBuffer {
        AntiAliasing mode = AntiAliasing::off;
        int width = 0, height = 0, samples = 0;
        unsigned fbo = 0, color = 0, depth = 0;  // color: renderbuffer (msaa) or texture (fxaa)
        unsigned resolveFbo = 0, resolveTexture = 0;
        bool failed = false;  // this mode and size cannot be made: draw straight to the screen
    } scene_;
    unsigned screenFbo_ = 0;  // this frame's
    TextureCache textures_;
    SpriteBatch sprites_;
    TextDrawer text_;
    UiDrawer ui_;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const RenderTarget*, TargetGpu> targets_;
    unsigned skyVao_ = 0;
    unsigned quadVbo_ = 0, particleVao_ = 0, particleVbo_ = 0;
    std::size_t particleCapacity_ = 0;
    std::vector<ParticleInstance> particleScratch_;

    // Gathered per frame.
    std::vector<Drawable> drawables_;
    std::vector<const Camera*> cameras_;
    std::vector<ParticleDraw> particles_;
    std::vector<const Drawable*> opaque_;
    std::vector<Blended> blended_;
    Vec3 lightDirection_{0.3f, -1.0f, 0.4f};  // direction light travels
    Color lightColor_{1.0f};
    bool lightFound_ = false;
    Stats stats_;
    std::int64_t framesDrawn_ = 0;
};

}  // namespace engine
