#pragma once
// What the physics files share of Bullet: our vectors and rotations in its
// types and back, and the tags that tell a Bullet object's owner.
#include <btBulletCollisionCommon.h>

#include "platform/math.h"

namespace bf {

// A btCollisionObject's user index 2: whose it is. Its user index is the slot.
inline constexpr int kStaticObject = 1;  // a collider without a body
inline constexpr int kBodyObject = 2;    // a rigid body

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace bf
