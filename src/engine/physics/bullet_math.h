#pragma once
// Conversions between the engine's value types and Bullet's, for the physics sources only.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/math.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }

}  // namespace engine::bullet
