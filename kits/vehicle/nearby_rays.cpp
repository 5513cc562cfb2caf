/*
 * Answers a burst of ray tests from one stored list of broadphase leaves. gather() walks the trees
 * once with a box and keeps the leaves it meets; rayTest() then runs a ray over that list if both
 * its ends lie in the box, and otherwise passes it to engine::rayTestWorld. The list holds
 * pointers into the trees, so it must be gathered again after they change.
 */
#include "kits/vehicle/nearby_rays.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/exact_rays.h"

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

// The cast gives null for another kind of broadphase; gather() then never sets m_gathered, and
// each ray goes to the world.
NearbyRays::NearbyRays(btCollisionWorld& world)
    : m_world(world), m_broadphase(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())) {}

void NearbyRays::gather(const btVector3& min, const btVector3& max) {
    m_leaves.clear();
    // Cleared before the early return, so that a failed gather cannot leave rays using an older
    // box.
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
    // A box is convex: with both ends inside, the whole ray is inside, and whatever it meets has
    // its leaf in the list. A ray of no length has no direction to invert, so the world takes it.
    if (!m_gathered || !inside(from, m_min, m_max) || !inside(to, m_min, m_max) || from == to) {
        engine::rayTestWorld(m_world, from, to, callback);
        return;
    }
    // Each leaf whose box the ray meets, as the broadphase's own walk would offer it.
    engine::ExactRay ray(from, to, callback);
    for (const btDbvtNode* leaf : m_leaves) {
        // The order is fixed, lower corner first, because m_signs indexes this pair to pick the
        // near and far side on each axis.
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0,
                        ray.m_lambda_max))
            continue;
        // A false result ends the ray, so the remaining leaves are not offered.
        if (!ray.process(static_cast<btBroadphaseProxy*>(leaf->data))) break;
    }
}

}  // namespace kits
