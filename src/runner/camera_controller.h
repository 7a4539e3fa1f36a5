#pragma once
// The run camera. Before a run its animator plays the menu shots; once the animator reaches
// "CameraMenuRun" the camera follows the hero with smoothing, from `originPoint` and at
// `originAngle`. It rises less than the hero in low spaces (tunnels, under ceilings) so the
// ceiling does not fill the view, and other code can park it at a fixed pose for a while.
// However far its smoothing lags (a lane change to a side lane, a flight's climb), the followed
// figure stays wholly in the picture, with room at the edges, on every screen shape.
#include "engine/bounds.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace zelvaro {

class HeroController;

class CameraController : public engine::Component {
public:
    /// Smoothing time in seconds; lane changes, jumps and crashes write it.
    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    engine::Vec3 originDeltaPoint{0.0f};
    /// The run pose: offset from the hero standing at the origin, and angles (scene data).
    engine::Vec3 originPoint{0.0f, 6.5f, -10.0f};
    engine::Vec3 originAngle{14.0f, 0.0f, 0.0f};
    engine::Vec3 deltaPoint{0.0f};
    engine::Vec3 deltaAngle{0.0f};
    bool mesStartFollow = false;
    engine::Vec3 velocityPoint{0.0f};
    engine::Vec3 velocityRotate{0.0f};
    engine::Handle<engine::SceneObject> objectFollow;
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;
    bool allowFollow = true;
    /// The followed figure's extent in its own axes, kept inside the picture while following.
    engine::Bounds frameBounds{engine::Vec3(-0.7f, -0.05f, -0.5f), engine::Vec3(0.7f, 2.3f, 0.5f)};
    /// Room kept between the figure and the picture's edges, in fractions of the picture: left,
    /// bottom (under the feet), right, top.
    engine::Vec4 frameMargin{0.05f, 0.06f, 0.05f, 0.04f};

    /// Run start: back to the run pose, then following once the menu shots are done.
    void CallStart();
    /// Follows the hero once the animator is in "CameraMenuRun"; checks again every 0.1 s.
    void CheckDoneAnimation();
    void ResetTimeFollow();
    void ResetDeltaPoint();
    void UpdateDeltaPoint(const engine::Vec3& addMore);
    void SetObjectFollow(engine::SceneObject* obj);
    void ResetPointAngle();
    /// Parks the camera at a pose for `timeStay` seconds, then follows again with `newTimeFollow`.
    void SetPointAngle(const engine::Vec3& newPoint, const engine::Vec3& newAngle, float timeStay, float newTimeFollow);
    void StartAllowFollow();

    /// Where the followed object is drawn this frame and the offset the camera aims at.
    engine::Vec3 FollowedPosition() const;
    engine::Vec3 FollowOffset(float followedY) const;

protected:
    void Start() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void LateUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void TakeHeroRequests();
    /// Moves the camera across and up or down, as little as it takes, until `frameBounds` at
    /// `followed` (a world matrix) lies inside the picture's margins.
    void KeepInView(const engine::Mat4& followed);
    /// The hero asks for follow times and pitch through its own fields (it cannot see the
    /// camera); these remember what it asked last, so a camera write holds until it asks again.
    engine::Handle<HeroController> hero_;
    float heroFollowSeen_ = -1.0f;
};

}  // namespace zelvaro
