/*
 * Draws one frame of a world with OpenGL. Render walks the object tree into flat lists of meshes,
 * cameras and particle systems, then DrawCamera filters, sorts and draws those lists once per
 * camera in order of depth. Screen cameras may draw into an intermediate buffer for edge
 * smoothing, which is resolved onto the window before the interface goes on top. GPU copies of
 * meshes and targets are cached by address beside a weak reference, made on first use and swept
 * now and then. Initialize must have succeeded before Render draws, and a current GL context is
 * needed throughout.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_functions.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/ui/ui_system.h"
#include "engine/render/render_interpolation.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {
// The first three columns of a matrix are its transformed axes, so their lengths are the scales
// along x, y and z. Taking the largest keeps a bounding sphere big enough under uneven scale:
// scales 1, 2 and 3 give 3.
float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}
}  // namespace

// Matching is exact and case-sensitive; an unknown name gives nullopt, so the caller chooses the
// fallback. The names are those AntiAliasingName returns, so a mode survives a round trip through
// text.
std::optional<AntiAliasing> ParseAntiAliasing(std::string_view name) {
    if (name == "off") return AntiAliasing::off;
    if (name == "msaa") return AntiAliasing::msaa;
    if (name == "fxaa") return AntiAliasing::fxaa;
    return std::nullopt;
}

const char* AntiAliasingName(AntiAliasing mode) {
    switch (mode) {
        case AntiAliasing::off: return "off";
        case AntiAliasing::msaa: return "msaa";
        case AntiAliasing::fxaa: return "fxaa";
    }
    // Reached only for a value outside the enumerators. The switch has no default, which lets
    // compilers warn when a new mode is left out.
    return "off";
}

// Registers a raw pointer to this renderer with the world, so the world must outlive it; the
// destructor takes the registration back.
Renderer::Renderer(World& world) : world_(world) { world_.AddSystem(this, SystemPlace::render); }

Renderer::~Renderer() {
    world_.RemoveSystem(this);
    for (auto& [ptr, t] : targets_) {
        // A target may outlive the renderer. Clearing its reader stops a later ReadPixels from
        // calling into a destroyed object.
        if (auto target = t.source.lock()) target->reader_ = nullptr;
        // Without loaded GL functions there is nothing to delete and no function to call, as when
        // Initialize was never run.
        if (gl::Loaded()) {
            gl::DeleteFramebuffers(1, &t.fbo);
            gl::DeleteTextures(1, &t.color);
            gl::DeleteRenderbuffers(1, &t.depth);
        }
    }
    if (gl::Loaded()) {
        ReleaseSceneBuffer();
        if (skyVao_) gl::DeleteVertexArrays(1, &skyVao_);
        if (particleVao_) gl::DeleteVertexArrays(1, &particleVao_);
        if (quadVbo_) gl::DeleteBuffers(1, &quadVbo_);
        if (particleVbo_) gl::DeleteBuffers(1, &particleVbo_);
    }
}

// Loads the GL functions, builds the five shader programs and sets up the vertex arrays. Any
// failure returns false with initialized_ still false, which turns Render and CaptureScreen into
// no-ops.
bool Renderer::Initialize(void* (*getProc)(const char* name), ShaderProgram::Dialect dialect) {
    initialized_ = false;
    dialect_ = dialect;
    if (!gl::LoadFunctions(getProc)) return false;
    Log::Info("render", "OpenGL ", reinterpret_cast<const char*>(gl::GetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    if (!meshProgram_.Build("mesh", ShaderSources::meshVertex, ShaderSources::meshFragment, dialect) ||
        !particleProgram_.Build("particle", ShaderSources::particleVertex, ShaderSources::particleFragment, dialect) ||
        !skyProgram_.Build("sky", ShaderSources::skyVertex, ShaderSources::skyFragment, dialect) ||
        !spriteProgram_.Build("sprite", ShaderSources::spriteVertex, ShaderSources::spriteFragment, dialect) ||
        !postProgram_.Build("post", ShaderSources::postVertex, ShaderSources::postFragment, dialect)) {
        return false;
    }
    // No attributes are ever set up in this array: the sky and smoothing passes draw three
    // vertices without vertex buffers, but a core profile still wants a vertex array bound.
    gl::GenVertexArrays(1, &skyVao_);

    // Particles: one quad, drawn once per instance.
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    gl::GenVertexArrays(1, &particleVao_);
    gl::GenBuffers(1, &quadVbo_);
    gl::GenBuffers(1, &particleVbo_);
    // The vertex array records, for each attribute, the buffer bound when VertexAttribPointer is
    // called. So the quad buffer is bound for attribute 0 and the particle buffer for 4 to 6, and
    // DrawParticles later needs to bind only the array.
    gl::BindVertexArray(particleVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    gl::EnableVertexAttribArray(4);
    gl::VertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex, so the
    // six corners of a quad share one particle's position, size and colour.
    gl::VertexAttribDivisor(4, 1);
    gl::EnableVertexAttribArray(5);
    gl::VertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleInstance, size)));
    gl::VertexAttribDivisor(5, 1);
    gl::EnableVertexAttribArray(6);
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 0 as 0.0.
    gl::VertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
    gl::VertexAttribDivisor(6, 1);
    gl::BindVertexArray(0);

    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    initialized_ = true;
    return true;
}

void Renderer::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a minimised window of 0 by 0 leads neither to empty
    // framebuffers nor to a division by zero in the aspect ratio.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

// ---- gathering -------------------------------------------------------------------------------

void Renderer::Gather(const SceneObject& object, float alpha, const Mat4* correction) {
    // Walks the tree depth first, adding to the lists that Render has just cleared. An inactive or
    // dying object ends the walk here, so everything below it is skipped too.
    if (!object.activeInHierarchy() || object.isDestroying()) return;
    // A body carries what is below it: to its drawn pose when it interpolates, else as it stands.
    bool ownPose = false;
    const std::optional<Mat4> own = InterpolationCorrection(object, alpha, ownPose);
    if (own) {
        // The pointer refers to the local `own`, which lives until this call returns and so
        // outlasts the recursion into the children below.
        correction = &*own;
    } else if (ownPose) {
        // A body that does not interpolate stands exactly at its own matrix. Dropping the
        // inherited correction keeps it and its children from being moved along with a body
        // further up.
        correction = nullptr;
    }
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
            if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
            // The correction is a move in world space, so it stands on the left and acts after the
            // object's own matrix.
            const Mat4 model = correction ? *correction * object.localToWorld() : object.localToWorld();
            const Bounds& b = r->mesh->bounds();
            // The bounding sphere goes to world space here, once per frame, and every camera
            // reuses it. A radius of 2 under scales 1, 2 and 3 becomes 6, which may be generous
            // but does not cut the mesh short.
            drawables_.push_back(Drawable{r, model, Vec3(model * Vec4(b.center(), 1.0f)), b.radius() * MaxScale(model),
                                          object.layer()});
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            cameras_.push_back(cam);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            // One directional light is supported: the first enabled one met in tree order wins and
            // later ones are ignored.
            if (!lightFound_) {
                lightFound_ = true;
                lightDirection_ = light->direction();
                lightColor_ = light->color * light->intensity;
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) Gather(*object.child(i), alpha, correction);
}

// ---- the frame -------------------------------------------------------------------------------

void Renderer::Render() {
    if (!initialized_) return;
    // Everything gathered is rebuilt for each frame. The lists hold raw pointers to components and
    // particle arrays, so they must not be used after the scene changes.
    stats_ = Stats{};
    drawables_.clear();
    cameras_.clear();
    particles_.clear();
    lightFound_ = false;
    // With no light in the scene the light colour stays zero; lightDirection_ may then still hold
    // an earlier frame's value.
    lightColor_ = Color(0.0f);
    const float alpha = PhysicsAlpha(world_.time());
    for (const auto& root : world_.roots()) Gather(*root, alpha, nullptr);
    if (const auto* manager = world_.FindSystem<ParticleSystemManager>()) {
        manager->ForEachVisible([this](const ParticleSystem& system) {
            const ParticleView view = system.view();
            if (view.count == 0 || system.object().isDestroying()) return;
            const auto* look = system.GetComponent<ParticleRenderer>();
            // A disabled ParticleRenderer hides the particles, whereas having none at all still
            // draws them with the default look.
            if (look && !look->enabled()) return;
            ParticleDraw d;
            // These are pointers into the system's own arrays, not copies, so the particles must
            // not be stepped until this frame's cameras have been drawn.
            d.positions = view.positions;
            d.sizes = view.sizes;
            d.colors = view.colors;
            d.count = view.count;
            d.material = look && look->material ? look->material.get() : nullptr;
            d.layer = system.object().layer();
            d.center = system.object().position();
            particles_.push_back(d);
        });
    }
    // Lower depth draws first, so a camera with depth 1 lands on top of one with depth 0. The
    // stable sort keeps tree order among equal depths.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    gl::Enable(GL_DEPTH_TEST);
    gl::FrontFace(GL_CW);  // see Camera: the z mirror turns outward faces clockwise on screen
    bool screenDrawn = false;
    screenFbo_ = 0;
    for (const Camera* camera : cameras_) {
        // Cameras with a target do not touch the screen, so the clean-up waits for the first one
        // without. Later screen cameras draw over what is already there, according to their own
        // clear setting.
        if (!camera->target && !screenDrawn) {
            // The first camera on the screen starts from a clean picture whatever it clears.
            screenFbo_ = PrepareSceneBuffer();
            gl::BindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
            gl::Viewport(0, 0, screenWidth_, screenHeight_);
            gl::DepthMask(GL_TRUE);
            gl::ClearColor(0, 0, 0, 1);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            screenDrawn = true;
        }
        DrawCamera(*camera);
        ++stats_.cameras;
    }
    // Resolving before the interface is drawn puts the interface straight onto the window, so text
    // and sprites are not smoothed or blurred with the scene.
    if (screenFbo_) ResolveSceneBuffer();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, screenWidth_, screenHeight_);
    // With no screen camera the window is cleared here; otherwise the interface would be drawn
    // over whatever the back buffer held.
    if (!screenDrawn) {
        gl::DepthMask(GL_TRUE);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (const auto* uiSystem = world_.FindSystem<ui::UISystem>(); uiSystem && !uiSystem->drawList().empty()) {
        sprites_.Begin(screenWidth_, screenHeight_);
        ui_.Draw(uiSystem->drawList(), sprites_, text_, screenHeight_);
        sprites_.End(textures_, spriteProgram_);
        stats_.drawCalls += sprites_.lastDrawCalls();
    }
    gl::BindVertexArray(0);
    // The caches are swept every 120 frames, about every two seconds at 60 frames a second, rather
    // than checking every entry each frame.
    if (++framesDrawn_ % 120 == 0) SweepCaches();
}

// Tests a bounding sphere against the view in view space, where the camera looks along -z. The
// world bend moves things sideways by distance, so an object may be visible although its straight
// position is not, and the other way round.
bool Renderer::Visible(const Pass& pass, const Frustum& frustum, const Vec3& center, float radius) const {
    Vec3 c = Vec3(pass.view * Vec4(center, 1.0f));
    if (!pass.bend.straight()) {
        // Test where the bend puts the centre, grown by how much the bend differs across the sphere.
        const float d = -c.z;
        const Vec2 here = pass.bend.Offset(d);
        // The sphere's near and far ends are shifted by different amounts, and that difference
        // widens the radius. At distance 10 and radius 2 it is Offset(12) - Offset(8); at distance
        // 1 the near end is held at 0, as nothing behind the camera matters.
        const Vec2 spread = pass.bend.Offset(d + radius) - pass.bend.Offset(std::max(0.0f, d - radius));
        c.x += here.x;
        c.y += here.y;
        radius += glm::length(spread);
    }
    return frustum.Intersects(c, radius);
}

// Draws the gathered lists for one camera: pick the framebuffer, clear its rectangle, cull and
// sort, then draw opaque meshes, the sky and blended things in that order. A target whose GPU side
// cannot be made skips the camera.
void Renderer::DrawCamera(const Camera& camera) {
    int x = 0, y = 0, w = screenWidth_, h = screenHeight_;
    if (camera.target) {
        TargetGpu* t = TargetFor(camera.target);
        if (!t) return;
        gl::BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        w = t->width;
        h = t->height;
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    }
    // The viewport is in fractions of the picture: x, y, width, height. On a 1280 by 720 screen,
    // (0.5, 0, 0.5, 1) gives x = 640, width 640 and height 720.
    const Vec4 vp = glm::clamp(camera.viewport, Vec4(0.0f), Vec4(1.0f));
    x = static_cast<int>(std::lround(vp.x * w));
    y = static_cast<int>(std::lround(vp.y * h));
    // Never less than one pixel, because the aspect ratio below divides by the height.
    const int vw = std::max(1, static_cast<int>(std::lround(vp.z * w)));
    const int vh = std::max(1, static_cast<int>(std::lround(vp.w * h)));
    gl::Viewport(x, y, vw, vh);
    // Clearing ignores the viewport but obeys the scissor. Without it a camera covering half the
    // screen would wipe the other half as well.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, vw, vh);
    // Depth clears obey the depth mask too, so writing must be on before any of the clears below.
    gl::DepthMask(GL_TRUE);
    const std::shared_ptr<Material>& sky = RenderSettings::skybox;
    const bool drawSky = camera.clear == CameraClear::sky && sky && sky->shader == ShaderKind::sky;
    switch (camera.clear) {
        case CameraClear::sky:
        case CameraClear::solidColor: {
            // When a sky is asked for but there is no usable sky material, fog supplies the
            // background, so distant fogged things merge into it. In the remaining cases the
            // camera's own background colour is used.
            const Color bg = camera.clear == CameraClear::sky && RenderSettings::fog && !drawSky
                                 ? RenderSettings::fogColor
                                 : camera.backgroundColor;
            gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::depthOnly:
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::nothing:
            break;
    }
    // The scissor was wanted for the clear alone; drawing is already held to the rectangle by
    // clipping against the viewport.
    gl::Disable(GL_SCISSOR_TEST);

    Pass pass;
    pass.aspect = static_cast<float>(vw) / static_cast<float>(vh);
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(pass.aspect);
    pass.cameraPosition = camera.object().position();
    pass.bend = WorldBend::Current(world_);
    // Built from the projection alone, so its planes lie in view space. That is why Visible
    // applies the view matrix, and the bend, before testing.
    const Frustum frustum = Frustum::FromMatrix(pass.projection);

    opaque_.clear();
    blended_.clear();
    for (const Drawable& d : drawables_) {
        // Layers outside the culling mask are dropped before the visibility test and so do not
        // count as culled.
        if (!(camera.cullingMask & Layers::Bit(d.layer))) continue;
        if (!Visible(pass, frustum, d.center, d.radius)) {
            ++stats_.culled;
            continue;
        }
        const Material& m = *d.renderer->material;
        if (m.shader == ShaderKind::sky) continue;
        if (m.blended()) {
            // The stored pointers refer to elements of drawables_ and particles_, which must not
            // grow while a camera is being drawn.
            blended_.push_back(Blended{glm::length(d.center - pass.cameraPosition), m.renderQueue, &d, nullptr});
        } else {
            opaque_.push_back(&d);
        }
    }
    for (const ParticleDraw& p : particles_) {
        if (p.count == 0 || !(camera.cullingMask & Layers::Bit(p.layer))) continue;
        const int queue = p.material ? p.material->renderQueue : 0;
        // A particle system is sorted as one thing, by its object's position, and is not tested
        // against the frustum because no bounds are gathered for it.
        blended_.push_back(Blended{glm::length(p.center - pass.cameraPosition), queue, nullptr, &p});
    }
    // Opaque things by texture (fewer binds), then nearest first so hidden pixels are rejected
    // by the depth test before they are shaded.
    for (const Drawable* d : opaque_) d->sortDistance = glm::length(d->center - pass.cameraPosition) - d->radius;
    // sortDistance runs to the near side of the bounding sphere: a centre 10 away with radius 3
    // gives 7. It is rewritten for each camera. Textures are compared by address, which groups
    // equal ones without giving the groups a meaningful order.
    std::sort(opaque_.begin(), opaque_.end(), [](const Drawable* a, const Drawable* b) {
        const Texture* ta = a->renderer->material->texture.get();
        const Texture* tb = b->renderer->material->texture.get();
        if (ta != tb) return ta < tb;
        return a->sortDistance < b->sortDistance;
    });
    // Blending depends on order, so the render queue decides first and then the farthest goes
    // first: in one queue, something 20 away is drawn before something 5 away. Ties keep the order
    // in which they were added.
    std::stable_sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });

    gl::Enable(GL_DEPTH_TEST);
    // Less-or-equal also passes a depth equal to the stored one, such as exactly 1.0 over a
    // freshly cleared buffer.
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    meshProgram_.Use();
    SetPassUniforms(meshProgram_, pass);
    for (const Drawable* d : opaque_) DrawMesh(*d, pass);

    if (drawSky) DrawSky(camera, pass);

    // Blended things are still tested against opaque depth but write none, so one transparent
    // surface does not cut out another drawn after it.
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    ShaderProgram* current = nullptr;
    for (const Blended& b : blended_) {
        ShaderProgram& wanted = b.drawable ? meshProgram_ : particleProgram_;
        // Switches programs only when the kind changes between neighbours in the sorted list. The
        // pass uniforms go in again on each switch, since uniforms belong to a program.
        if (current != &wanted) {
            wanted.Use();
            SetPassUniforms(wanted, pass);
            current = &wanted;
        }
        if (b.drawable) {
            DrawMesh(*b.drawable, pass);
        } else {
            DrawParticles(*b.particles, pass);
        }
    }
    // Depth writing goes back on for whatever is drawn or cleared next.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    if (camera.target) ++camera.target->drawnFrames_;
}

// Sets what stays the same for every draw of one camera. The program must already be in use, and
// uBend is the one value here that DrawMesh may change for a moment.
void Renderer::SetPassUniforms(ShaderProgram& program, const Pass& pass) {
    program.Set(program.Location("uView"), pass.view);
    program.Set(program.Location("uProjection"), pass.projection);
    program.Set(program.Location("uBend"), Vec4(pass.bend.horizontalBend, pass.bend.verticalBend,
                                               pass.bend.horizontalBias, pass.bend.verticalBias));
    program.Set(program.Location("uLightDirection"), -lightDirection_);
    program.Set(program.Location("uLightColor"), Vec3(lightColor_));
    program.Set(program.Location("uAmbient"), Vec3(RenderSettings::ambientLight));
    // Without a ground colour both ends of the gradient get the same ambient light, which makes it
    // even from every side.
    program.Set(program.Location("uAmbientGround"),
                Vec3(RenderSettings::groundAmbientLight.value_or(RenderSettings::ambientLight)));
    program.Set(program.Location("uRim"), RenderSettings::rimLight);
    program.Set(program.Location("uTexture"), 0);
}

// Chooses how a colour mixes with the picture; blending itself is switched on and off by
// DrawCamera. For opaque the function is left as it was, since the opaque pass runs with blending
// disabled.
void Renderer::SetBlend(const Material& m) {
    switch (m.blend) {
        case BlendMode::opaque:
            break;
        case BlendMode::alpha:
            // Colour is mixed by source alpha: at 0.25, a quarter of the new colour and three
            // quarters of the old. Alpha has its own factors, so coverage builds up instead of
            // being multiplied by itself.
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::additive:
            // Adds the colour scaled by its alpha, and the last two factors keep the picture's
            // alpha as it was.
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::multiply:
            // The result is source times destination, so white leaves the picture unchanged and
            // black darkens it fully; the stored alpha is kept.
            gl::BlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            break;
    }
}

namespace {
// What fog fades a surface towards: the fog colour, except where blending would make that
// wrong (added light fades to nothing, a multiplied shadow to white).
Color FogTarget(const Material& m) {
    if (m.blend == BlendMode::additive) return Color(0, 0, 0, 1);
    if (m.blend == BlendMode::multiply) return Color(1.0f);
    return RenderSettings::fogColor;
}
}  // namespace

// Expects meshProgram_ in use with this camera's pass uniforms set. It sets what differs per mesh
// and uploads the geometry first if the GPU copy is out of date.
void Renderer::DrawMesh(const Drawable& d, const Pass& pass) {
    const MeshRenderer& r = *d.renderer;
    GpuMesh* gpu = MeshFor(r.mesh);
    if (!gpu || gpu->indexCount() == 0) return;
    const Material& m = *r.material;
    ShaderProgram& p = meshProgram_;
    SetBlend(m);
    if (m.doubleSided) {
        gl::Disable(GL_CULL_FACE);
    } else {
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
    }
    p.Set(p.Location("uModel"), d.model);
    p.Set(p.Location("uModelView"), pass.view * d.model);
    // The colour comes from the renderer, not the material, so an override set on this one object
    // takes effect while the material stays shared.
    p.Set(p.Location("uColor"), r.GetColor());
    p.Set(p.Location("uEmission"), Vec3(m.emission));
    p.Set(p.Location("uLit"), m.shader == ShaderKind::lit ? 1.0f : 0.0f);
    p.Set(p.Location("uUvTransform"), Vec4(m.textureScale, m.textureOffset));
    p.Set(p.Location("uUseTexture"), m.texture ? 1.0f : 0.0f);
    if (m.texture) textures_.Get(m.texture).Bind(0);
    p.Set(p.Location("uFogColor"), FogTarget(m));
    // The third component is a switch: fog applies only when both the scene and the material want
    // it.
    p.Set(p.Location("uFog"), Vec3(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                                   RenderSettings::fog && m.fog ? 1.0f : 0.0f));
    // A material that opts out of the world bend gets a zero bend for this draw. The camera's bend
    // is put back afterwards, because the next mesh relies on the value from SetPassUniforms.
    if (!m.bend) p.Set(p.Location("uBend"), Vec4(0.0f));
    gpu->Draw();
    if (!m.bend) {
        p.Set(p.Location("uBend"), Vec4(pass.bend.horizontalBend, pass.bend.verticalBend, pass.bend.horizontalBias,
                                        pass.bend.verticalBias));
    }
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::size_t>(gpu->indexCount() / 3);
}

void Renderer::DrawParticles(const ParticleDraw& draw, const Pass& pass) {
    (void)pass;
    // Made once, on the first call, and then shared by every system that has no material.
    static const Material softSprites = [] {
        Material m(ShaderKind::particle);
        m.blend = BlendMode::alpha;
        return m;
    }();
    const Material& m = draw.material ? *draw.material : softSprites;
    // The scratch vector is a member so that its memory is kept between draws instead of being
    // allocated for each system.
    std::vector<ParticleInstance>& instances = particleScratch_;
    instances.resize(draw.count);
    for (std::size_t i = 0; i < draw.count; ++i) {
        const Vec3& p = draw.positions[i];
        // Colours and sizes are optional arrays: a null pointer means white or size 1. Positions
        // are read without such a check and must hold `count` entries.
        const Color c = draw.colors ? draw.colors[i] : Color(1.0f);
        instances[i] = ParticleInstance{{p.x, p.y, p.z}, draw.sizes ? draw.sizes[i] : 1.0f,
                                        {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}};
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const std::size_t bytes = instances.size() * sizeof(ParticleInstance);
    // The buffer grows to at least double and never shrinks, so a slowly growing system does not
    // reallocate every frame. With a capacity of 1000 bytes, a need of 1100 gives 2000, and a need
    // of 5000 gives 5000.
    if (bytes > particleCapacity_) {
        particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    ShaderProgram& p = particleProgram_;
    SetBlend(m);
    gl::Disable(GL_CULL_FACE);
    p.Set(p.Location("uColor"), m.color);
    p.Set(p.Location("uUseTexture"), m.texture ? 1.0f : 0.0f);
    if (m.texture) textures_.Get(m.texture, GpuTexture::Filter::smooth, false).Bind(0);
    p.Set(p.Location("uFogColor"), FogTarget(m));
    p.Set(p.Location("uFog"), Vec3(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                                   RenderSettings::fog && m.fog ? 1.0f : 0.0f));
    gl::BindVertexArray(particleVao_);
    // Six vertices make the two triangles of the quad, repeated once per particle.
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(draw.count));
    ++stats_.drawCalls;
    stats_.particles += draw.count;
}

void Renderer::DrawSky(const Camera& camera, const Pass& pass) {
    (void)camera;
    const Material& sky = *RenderSettings::skybox;
    Mat4 rotationOnly = pass.view;
    // Clears the translation, so the sky turns with the camera but never comes nearer as it moves.
    // The inverse below then leads from screen positions back to world directions.
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    ShaderProgram& p = skyProgram_;
    p.Use();
    p.Set(p.Location("uInverseViewProjection"), glm::inverse(pass.projection * rotationOnly));
    p.Set(p.Location("uTopColor"), sky.GetColor("_TopColor", Color(0.25f, 0.45f, 0.85f, 1)));
    p.Set(p.Location("uHorizonColor"), sky.GetColor("_HorizonColor", Color(0.75f, 0.85f, 0.95f, 1)));
    p.Set(p.Location("uBottomColor"), sky.GetColor("_BottomColor", Color(0.35f, 0.35f, 0.38f, 1)));
    p.Set(p.Location("uUseTexture"), sky.texture ? 1.0f : 0.0f);
    p.Set(p.Location("uTexture"), 0);
    if (sky.texture) textures_.Get(sky.texture, GpuTexture::Filter::smooth, true).Bind(0);
    p.Set(p.Location("uRotation"), glm::radians(sky.GetFloat("_Rotation", 0.0f)));
    // The sky leaves the depth buffer alone, so blended things drawn after it are tested against
    // the opaque meshes only.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(skyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    gl::DepthMask(GL_TRUE);
    meshProgram_.Use();
}

// ---- edge smoothing ----------------------------------------------------------------------------

void Renderer::SetAntiAliasing(AntiAliasing mode) {
    // The buffer for the new mode is not made here but by PrepareSceneBuffer, when a screen camera
    // next needs it. Before Initialize the mode is merely remembered.
    if (mode == antiAliasing_) return;
    antiAliasing_ = mode;
    if (initialized_) ReleaseSceneBuffer();
}

// Deletes the scene buffer and resets its record. It can be called at any time, since names that
// are zero are skipped.
void Renderer::ReleaseSceneBuffer() {
    if (gl::Loaded()) {
        if (scene_.fbo) gl::DeleteFramebuffers(1, &scene_.fbo);
        if (scene_.resolveFbo) gl::DeleteFramebuffers(1, &scene_.resolveFbo);
        if (scene_.depth) gl::DeleteRenderbuffers(1, &scene_.depth);
        if (scene_.resolveTexture) gl::DeleteTextures(1, &scene_.resolveTexture);
        if (scene_.color) {
            // The colour attachment is a renderbuffer for msaa and a texture otherwise. The test
            // uses the mode the buffer was made with, not antiAliasing_, which may already have
            // changed.
            if (scene_.mode == AntiAliasing::msaa) {
                gl::DeleteRenderbuffers(1, &scene_.color);
            } else {
                gl::DeleteTextures(1, &scene_.color);
            }
        }
    }
    scene_ = SceneBuffer{};
}

namespace {
// Makes an empty RGBA texture the size of the picture and leaves it bound. Clamping to the edge
// keeps samples just outside the picture from wrapping round to the opposite side.
unsigned PictureTexture(int width, int height) {
    unsigned texture = 0;
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The smoothing pass samples between pixels.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

// Returns the framebuffer that screen cameras draw into, or 0 for the window itself. The buffer is
// kept between frames and rebuilt when the mode or the screen size changes.
unsigned Renderer::PrepareSceneBuffer() {
    if (antiAliasing_ == AntiAliasing::off) {
        if (scene_.mode != AntiAliasing::off) ReleaseSceneBuffer();
        return 0;
    }
    // A failed attempt is remembered with its mode and size, so it is neither retried nor logged
    // again every frame.
    if (scene_.mode == antiAliasing_ && scene_.width == screenWidth_ && scene_.height == screenHeight_)
        return scene_.failed ? 0 : scene_.fbo;
    ReleaseSceneBuffer();
    SceneBuffer& b = scene_;
    b.mode = antiAliasing_;
    b.width = screenWidth_;
    b.height = screenHeight_;
    gl::GenFramebuffers(1, &b.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    gl::GenRenderbuffers(1, &b.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, b.depth);
    // Starts as a failure, so that msaa with fewer than two samples, where nothing gets attached,
    // ends in the fallback below.
    GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
    if (b.mode == AntiAliasing::msaa) {
        GLint most = 0;
        gl::GetIntegerv(GL_MAX_SAMPLES, &most);
        // At most four samples: a driver offering 8 gives 4, one offering 2 gives 2.
        b.samples = std::min(4, static_cast<int>(most));
        if (b.samples >= 2) {
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, b.samples, GL_DEPTH_COMPONENT24, b.width, b.height);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
            gl::GenRenderbuffers(1, &b.color);
            gl::BindRenderbuffer(GL_RENDERBUFFER, b.color);
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, b.samples, GL_RGBA8, b.width, b.height);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
            status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
            // OpenGL ES 3.0 demands matching formats when a multisampled buffer is blitted, and
            // the window's format is not ours to choose. So the samples are resolved into a
            // texture of the same format first, which ResolveSceneBuffer then draws to the screen.
            if (status == GL_FRAMEBUFFER_COMPLETE && dialect_ == ShaderProgram::Dialect::es300) {
                gl::GenFramebuffers(1, &b.resolveFbo);
                gl::BindFramebuffer(GL_FRAMEBUFFER, b.resolveFbo);
                b.resolveTexture = PictureTexture(b.width, b.height);
                gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.resolveTexture, 0);
                status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
            }
        }
    } else {
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, b.width, b.height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
        b.color = PictureTexture(b.width, b.height);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
        status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("render", AntiAliasingName(b.mode), " edge smoothing cannot be had at ", b.width, "x", b.height,
                  b.mode == AntiAliasing::msaa ? " (samples " + std::to_string(b.samples) + ")" : std::string(),
                  ": drawing without it");
        // Copied out first because `b` refers to scene_, which ReleaseSceneBuffer resets. The
        // fields are then filled in again so that the check at the top recognises the failure.
        const AntiAliasing mode = b.mode;
        ReleaseSceneBuffer();
        scene_.mode = mode;
        scene_.width = screenWidth_;
        scene_.height = screenHeight_;
        scene_.failed = true;
        return 0;
    }
    return b.fbo;
}

// Brings the finished scene onto the window. Desktop msaa needs a single blit; msaa on ES blits
// into a texture and then draws it; fxaa draws its colour texture through the smoothing shader.
void Renderer::ResolveSceneBuffer() {
    const SceneBuffer& b = scene_;
    // A scissor left on would limit the blit as well as the draw.
    gl::Disable(GL_SCISSOR_TEST);
    unsigned picture = b.color;
    if (b.mode == AntiAliasing::msaa) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, b.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, b.resolveFbo);
        // Resolving samples needs source and destination rectangles of the same size, which holds
        // because the buffer is rebuilt whenever the screen size changes.
        gl::BlitFramebuffer(0, 0, b.width, b.height, 0, 0, b.width, b.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!b.resolveFbo) return;  // resolved straight onto the screen
        picture = b.resolveTexture;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, screenWidth_, screenHeight_);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    ShaderProgram& p = postProgram_;
    p.Use();
    p.Set(p.Location("uTexture"), 0);
    // The size of one pixel in texture coordinates: for 1280 by 720 that is 1/1280 and 1/720.
    p.Set(p.Location("uTexel"), Vec2(1.0f / static_cast<float>(b.width), 1.0f / static_cast<float>(b.height)));
    p.Set(p.Location("uSmooth"), b.mode == AntiAliasing::fxaa ? 1.0f : 0.0f);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, picture);
    gl::BindVertexArray(skyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Depth testing is put back on, while blending and culling are set again by whoever draws
    // next.
    gl::Enable(GL_DEPTH_TEST);
}

// ---- GPU copies --------------------------------------------------------------------------------

GpuMesh* Renderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    // The cache is keyed by address, and a new mesh can get the address of a freed one. The weak
    // reference tells them apart; without it the new mesh could be drawn with the old one's
    // geometry.
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.expired()) {
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) it = meshes_.emplace(mesh.get(), MeshEntry{mesh, GpuMesh{}}).first;
    GpuMesh& gpu = it->second.gpu;
    // Uploads when the versions differ, so code that edits a mesh must change its version for the
    // edit to be seen.
    if (gpu.version() != mesh->version) gpu.Upload(*mesh);
    return &gpu;
}

Renderer::TargetGpu* Renderer::TargetFor(const std::shared_ptr<RenderTarget>& target) {
    // As with meshes, an expired entry at this address belongs to a target that is gone, so its GL
    // objects are deleted before new ones are made.
    auto it = targets_.find(target.get());
    if (it != targets_.end() && it->second.source.expired()) {
        TargetGpu& old = it->second;
        gl::DeleteFramebuffers(1, &old.fbo);
        gl::DeleteTextures(1, &old.color);
        gl::DeleteRenderbuffers(1, &old.depth);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it != targets_.end()) return &it->second;
    // The entry holds plain GL names, which must be deleted by hand wherever an entry is dropped.
    // It reaches the map only once the framebuffer is complete.
    TargetGpu t;
    t.source = target;
    t.width = target->width();
    t.height = target->height();
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::GenTextures(1, &t.color);
    gl::BindTexture(GL_TEXTURE_2D, t.color);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    gl::GenRenderbuffers(1, &t.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render", "render target ", t.width, "x", t.height, " cannot be made (status ", status, ")");
        gl::DeleteFramebuffers(1, &t.fbo);
        gl::DeleteTextures(1, &t.color);
        gl::DeleteRenderbuffers(1, &t.depth);
        return nullptr;
    }
    // From here on the target can read its pixels back through this renderer, until the destructor
    // clears the pointer.
    target->reader_ = this;
    return &targets_.emplace(target.get(), t).first->second;
}

// Returns false, leaving `into` untouched, when this renderer holds nothing for the target.
// Otherwise `into` gets four bytes per pixel, bottom row first: 64 by 32 makes 8192 bytes.
bool Renderer::ReadTarget(const RenderTarget& target, int x, int y, int w, int h, Texture& into) {
    auto it = targets_.find(&target);
    if (it == targets_.end() || it->second.source.expired()) return false;
    into.width = w;
    into.height = h;
    into.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Reads the window's back buffer, so it must run after Render and before the buffers are swapped,
// which leaves their content undefined. Without a working renderer the returned texture is empty.
Texture Renderer::CaptureScreen() {
    Texture shot;
    if (!initialized_) return shot;
    shot.width = screenWidth_;
    shot.height = screenHeight_;
    shot.rgba.resize(static_cast<std::size_t>(shot.width) * shot.height * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    // Blending leaves varying alpha in the window. Bytes 3, 7, 11 and so on are set to 255 so the
    // picture is opaque when saved or shown.
    for (std::size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
    shot.version = 1;
    return shot;
}

// Drops the GPU copies whose mesh or target no longer exists. Both loops continue from the
// iterator that erase returns, since the erased one is no longer valid.
void Renderer::SweepCaches() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        it = it->second.source.expired() ? meshes_.erase(it) : std::next(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.source.expired()) {
            gl::DeleteFramebuffers(1, &it->second.fbo);
            gl::DeleteTextures(1, &it->second.color);
            gl::DeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    textures_.Sweep();
}

}  // namespace engine
