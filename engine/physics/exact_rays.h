#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

/// Tests a ray from `from` to `to` against one object, as btCollisionWorld::rayTestSingle does,
/// and reports a hit to `callback` the same way. A box met from outside (the ground, kerbs,
/// buildings, traffic) is worked out exactly with the slab test: Bullet's iterative convex
/// casts stray by centimetres down onto a large box, and miss faces met sideways. Any other
/// shape, or a ray that starts inside the box, goes to Bullet.
void rayTestObject(const btVector3& from, const btVector3& to, btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& callback);

/// One ray through a broadphase, each object it meets tested by rayTestObject, in the order the
/// broadphase offers them: what btCollisionWorld::rayTest does with its own narrow phase.
class ExactRay : public btBroadphaseRayCallback {
  public:
    /// `from` and `to` must differ.
    ExactRay(const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);
    /// False once a hit right at the start is found, which nothing can better.
    bool process(const btBroadphaseProxy* proxy) override;

  private:
    btVector3 m_from;
    btVector3 m_to;
    btCollisionWorld::RayResultCallback& m_callback;
};

/// As btCollisionWorld::rayTest, with boxes worked out as rayTestObject does.
void rayTestWorld(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& callback);

}  // namespace engine
