#include "kits/vehicle/nearby_rays.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace kits {
namespace {

struct LeafCollector : btDbvt::ICollide {
    explicit LeafCollector(std::vector<const btDbvtNode*>& leaves) : m_leaves(leaves) {}
    void Process(const btDbvtNode* leaf) override { m_leaves.push_back(leaf); }
    std::vector<const btDbvtNode*>& m_leaves;
};

bool inside(const btVector3& point, const btVector3& min, const btVector3& max) {
    return point.x() >= min.x() && point.y() >= min.y() && point.z() >= min.z() &&
           point.x() <= max.x() && point.y() <= max.y() && point.z() <= max.z();
}

}  // namespace

NearbyRays::NearbyRays(btCollisionWorld& world)
    : m_world(world), m_broadphase(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())) {}

void NearbyRays::gather(const btVector3& min, const btVector3& max) {
    m_leaves.clear();
    m_gathered = false;
    if (!m_broadphase) return;
    // Both trees, the moving objects' first, each walked depth first with the second child
    // taken first: the order btDbvtBroadphase::rayTest meets leaves in.
    LeafCollector collector(m_leaves);
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    for (const btDbvt& tree : m_broadphase->m_sets) tree.collideTV(tree.m_root, box, collector);
    m_min = min;
    m_max = max;
    m_gathered = true;
}

void NearbyRays::forget() {
    m_leaves.clear();
    m_gathered = false;
}

void NearbyRays::rayTest(const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& callback) const {
    if (!m_gathered || !inside(from, m_min, m_max) || !inside(to, m_min, m_max)) {
        m_world.rayTest(from, to, callback);
        return;
    }
    // What btCollisionWorld::rayTest's own broadphase callback works out, and tests, per leaf.
    btTransform fromFrame = btTransform::getIdentity();
    fromFrame.setOrigin(from);
    btTransform toFrame = btTransform::getIdentity();
    toFrame.setOrigin(to);
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] =
            direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    const btScalar lambdaMax = direction.dot(to - from);
    for (const btDbvtNode* leaf : m_leaves) {
        // A hit right at the start cannot be bettered.
        if (callback.m_closestHitFraction == btScalar(0)) break;
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromFrame, toFrame, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
    }
}

}  // namespace kits
