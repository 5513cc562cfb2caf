#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

struct btDbvtNode;
class btDbvtBroadphase;

namespace kits {

/// The broadphase's objects near a car, gathered in one walk of its trees, for the burst of
/// short rays a car casts at once (its wheels', its kerb probes'), each of which would walk the
/// whole city's trees again. A ray that stays inside the gathered box meets the same objects
/// in the same order as engine::rayTestWorld, so it finds the same hit; any other ray, and
/// every ray while nothing is gathered, goes to the world as before.
class NearbyRays {
  public:
    explicit NearbyRays(btCollisionWorld& world);

    /// Gathers the objects whose boxes meet the box from `min` to `max`. Good until forget(),
    /// as long as no object is added, removed or moved in the meantime.
    void gather(const btVector3& min, const btVector3& max);
    void forget();
    /// As engine::rayTestWorld.
    void rayTest(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback) const;

    /// Gathers on construction and forgets on destruction.
    class Scope {
      public:
        Scope(NearbyRays& rays, const btVector3& min, const btVector3& max) : m_rays(rays) {
            m_rays.gather(min, max);
        }
        ~Scope() { m_rays.forget(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        NearbyRays& m_rays;
    };

  private:
    btCollisionWorld& m_world;
    btDbvtBroadphase* m_broadphase;           // null when the world's is of another kind
    std::vector<const btDbvtNode*> m_leaves;  // in the order a ray's walk would meet them
    btVector3 m_min{0, 0, 0};
    btVector3 m_max{0, 0, 0};
    bool m_gathered = false;
};

}  // namespace kits
