/*
 * Moves a camera along with a followed object once an animator's opening shots are over. CallStart
 * or enabling begins a poll in CheckDoneAnimation, which takes the main character, switches the
 * animator off and sets mesStartFollow. From then on LateUpdate smooths position and angles
 * towards the drawn pose plus an offset, then shifts the result to keep the figure framed. The
 * control methods work mainly through shared fields such as timeFollow, deltaPoint and
 * allowFollow, which the next LateUpdate reads.
 */
#include "runner/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_interpolation.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

namespace zelvaro {

using engine::SmoothDamp;
using engine::Vec3;

namespace {

// The shortest signed turn from `a` to `b`, in degrees.
float DeltaAngle(float a, float b) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: from 350 to
    // 10 gives -340, then +20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, dt);
}

bool LowSpaceApplies() {
    if (PowerUps::Flying()) return false;
    if (Modules.statusGame == StatusGame::flyScene) return false;
    // The hoverbike is refused exactly where something is overhead (a ceiling or a tunnel).
    return !Modules.allowUseHoverbike;
}

}  // namespace

void CameraController::OnCopied(const engine::CopyMap& map) { objectFollow = map.Remap(objectFollow); }

void CameraController::Start() {
    allowFollow = true;
    // CallStart and ResetTimeFollow restore this value, so Start must run before anything else
    // changes timeFollow.
    originTimeFollow = timeFollow;
}

void CameraController::OnEnabled() {
    CancelInvoke();
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::OnDisabled() { CancelInvoke(); }

void CameraController::CallStart() {
    // Drops a leftover poll and a pending StartAllowFollow from SetPointAngle, so neither runs
    // into the new start.
    CancelInvoke();
    deltaPoint = Vec3(0.0f);
    deltaAngle = Vec3(0.0f);
    // The menu shots drive the camera again until they reach the run pose.
    mesStartFollow = false;
    velocityPoint = velocityRotate = Vec3(0.0f);
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::CheckDoneAnimation() {
    // A camera without menu shots has nothing to wait for.
    engine::Animator* animator = GetComponent<engine::Animator>();
    // A disabled animator counts as finished, so a restart with it still off begins following at
    // the first check.
    if (animator && animator->enabled() && !animator->IsInState("CameraMenuRun")) {
        Invoke(&CameraController::CheckDoneAnimation, 0.1f);
        return;
    }
    objectFollow = Modules.mainCharacter;
    if (animator) animator->SetEnabled(false);
    // originPoint serves both as world position and as offset, which agree while the hero stands
    // at the origin.
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

// ---- controls -------------------------------------------------------------------------------------

void CameraController::ResetTimeFollow() { timeFollow = originTimeFollow; }

void CameraController::ResetDeltaPoint() { deltaPoint = originDeltaPoint; }

void CameraController::UpdateDeltaPoint(const Vec3& addMore) { deltaPoint += addMore; }

// Null empties the handle, and LateUpdate then leaves the camera where it is.
void CameraController::SetObjectFollow(engine::SceneObject* obj) { objectFollow = obj ? obj->handle() : engine::Handle<engine::SceneObject>(); }

void CameraController::ResetPointAngle() {
    object().SetPosition(originPoint);
    object().SetLocalEulerAngles(originAngle);
}

void CameraController::SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    object().SetPosition(newPoint);
    object().SetLocalEulerAngles(newAngle);
    // Without this, the timer of an earlier parking would end the new one too soon.
    CancelInvoke(&CameraController::StartAllowFollow);
    Invoke(&CameraController::StartAllowFollow, timeStay);
}

void CameraController::StartAllowFollow() { allowFollow = true; }

// ---- following ------------------------------------------------------------------------------------

Vec3 CameraController::FollowedPosition() const {
    const engine::SceneObject* followed = objectFollow.get();
    if (!followed) return Vec3(0.0f);
    // A body is drawn between its last two step poses; aiming at its raw pose would judder.
    return Vec3(engine::RenderMatrix(*followed, engine::PhysicsAlpha(world().time()))[3]);
}

Vec3 CameraController::FollowOffset(float followedY) const {
    Vec3 offset = deltaPoint;
    const HeroController* hero = hero_.get();
    if (LowSpaceApplies() && !(hero && hero->hideMeshBonus)) {
        // The offset shrinks by the height above the base divided by numConver. With the defaults,
        // a hero at 4 is 5 above -1, so the offset drops by 2 and the camera rises 3 instead of 5.
        // Below heightBasic the lower base applies.
        const float base = followedY < heightBasic ? heightUnder : heightBasic;
        if (followedY < base + heightMaxAllow) offset.y = deltaPoint.y - (followedY - base) / numConver;
    }
    return offset;
}

void CameraController::TakeHeroRequests() {
    const engine::SceneObject* followed = objectFollow.get();
    if (!followed) return;
    if (!hero_ || &hero_->object() != followed) {
        HeroController* hero = followed->GetComponent<HeroController>();
        hero_ = hero ? hero->HandleAs<HeroController>() : engine::Handle<HeroController>();
        if (HeroController* h = hero_.get()) {
            // The hero's "reset" then means this camera's own smoothing time.
            h->cameraFollowOrigin = originTimeFollow;
            // Marks the value already there as seen, so that only a later change overrides
            // timeFollow.
            heroFollowSeen_ = h->cameraFollowTime;
        }
    }
    if (HeroController* h = hero_.get(); h && h->cameraFollowTime != heroFollowSeen_) {
        heroFollowSeen_ = h->cameraFollowTime;
        timeFollow = h->cameraFollowTime;
    }
}

void CameraController::LateUpdate() {
    if (!mesStartFollow || !objectFollow || !allowFollow) return;
    const float dt = world().time().deltaTime;
    if (dt <= 0.0f) return;  // paused: hold still
    TakeHeroRequests();
    const engine::SceneObject& followed = *objectFollow;
    const engine::Mat4 drawn = engine::RenderMatrix(followed, engine::PhysicsAlpha(world().time()));
    const Vec3 at(drawn[3]);
    const Vec3 goal = at + FollowOffset(at.y);
    Vec3 p = object().position();
    // Each axis keeps its own velocity between frames; SmoothDamp needs it to continue smoothly.
    for (int i = 0; i < 3; ++i) p[i] = SmoothDamp(p[i], goal[i], velocityPoint[i], timeFollow, dt);
    object().SetPosition(p);

    // Normalising the axes removes the object's scale, because quat_cast expects a pure rotation.
    const glm::mat3 basis(glm::normalize(Vec3(drawn[0])), glm::normalize(Vec3(drawn[1])), glm::normalize(Vec3(drawn[2])));
    Vec3 aim = engine::ToEulerDegrees(glm::quat_cast(basis)) + deltaAngle;
    if (const HeroController* h = hero_.get()) aim.x += h->cameraPitch - h->cameraPitchOrigin;  // climbs tilt it level
    Vec3 angles = object().localEulerAngles();
    for (int i = 0; i < 3; ++i) angles[i] = SmoothDampAngle(angles[i], aim[i], velocityRotate[i], timeFollow, dt);
    object().SetLocalEulerAngles(angles);
    // Must come last: it measures the frame from the position and angles just written. The next
    // frame smooths on from the shifted position.
    KeepInView(drawn);
}

void CameraController::KeepInView(const engine::Mat4& followed) {
    const auto* lens = GetComponent<engine::Camera>();
    const auto* input = world().FindSystem<engine::InputSystem>();
    if (!lens || lens->orthographic || !input) return;
    const engine::Vec2 screen = input->input().screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const float tanV = std::tan(glm::radians(lens->fieldOfView) * 0.5f);
    // The field of view is vertical, so the width follows from the screen's shape: 60 degrees at
    // 1080 by 1920 gives tanV 0.577 and tanH 0.325.
    const float tanH = tanV * screen.x / screen.y;
    const engine::Quat turn = object().rotation();
    const Vec3 right = turn * Vec3(1.0f, 0.0f, 0.0f), up = turn * Vec3(0.0f, 1.0f, 0.0f), ahead = turn * Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 eye = object().position();
    // A corner `across` the view axis at `depth` shows at 0.5 + 0.5 across / (depth tan): moving
    // the camera by s along that axis makes it across - s. Each corner bounds s from both sides.
    constexpr float kFar = std::numeric_limits<float>::max();
    float lowX = -kFar, highX = kFar, lowY = -kFar, highY = kFar;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max per axis, which yields all eight corners of
        // the box.
        const Vec3 local((i & 1) ? frameBounds.max.x : frameBounds.min.x, (i & 2) ? frameBounds.max.y : frameBounds.min.y,
                         (i & 4) ? frameBounds.max.z : frameBounds.min.z);
        const Vec3 to = Vec3(followed * engine::Vec4(local, 1.0f)) - eye;
        const float depth = glm::dot(to, ahead);
        if (depth <= lens->nearClip) return;  // beside or behind the camera: no shift frames it
        const float x = glm::dot(to, right), y = glm::dot(to, up);
        // With a right margin of 0.05, depth 10 and tanH 0.325, a corner may lie 0.9 * 3.25 =
        // 2.925 across; one at 3.5 needs a shift of at least 0.575.
        lowX = std::max(lowX, x - (1.0f - 2.0f * frameMargin.z) * depth * tanH);
        highX = std::min(highX, x + (1.0f - 2.0f * frameMargin.x) * depth * tanH);
        lowY = std::max(lowY, y - (1.0f - 2.0f * frameMargin.w) * depth * tanV);
        highY = std::min(highY, y + (1.0f - 2.0f * frameMargin.y) * depth * tanV);
    }
    // Too big for the margins: centred.
    const auto shift = [](float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(0.0f, lo, hi); };
    // The clamp picks the shift nearest zero: limits -1 and 2 give 0, limits 0.575 and 4 give
    // 0.575, while crossed limits 3 and 1 give their middle, 2.
    const float sx = shift(lowX, highX), sy = shift(lowY, highY);
    // Moving along right and up leaves every corner's depth unchanged, so the limits worked out
    // above still hold after the shift.
    if (sx != 0.0f || sy != 0.0f) object().SetPosition(eye + right * sx + up * sy);
}

}  // namespace zelvaro
