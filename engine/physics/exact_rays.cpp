/*
 * Narrows a world ray down to hits on single objects, computing boxes directly and leaving other
 * shapes to Bullet. The broadphase hands candidate objects to the ray's process(), which filters
 * them through the callback and passes them to the per-object test; that splits compounds into
 * children and tries the box test before falling back. What ties these steps together is the
 * callback's closest hit fraction: hits lower it, and later tests read it to drop anything farther
 * away.
 */
#include "engine/physics/exact_rays.h"

#include <limits>
#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace engine {
namespace {

// Where the ray enters the box, as a fraction of its length, and the face's outward normal in
// the box's frame; false when it misses, or starts inside (a case left to Bullet).
bool enterBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
              btVector3& normal) {
    // Each axis gives the span of the ray lying between two opposite faces, and the box is hit
    // where the three spans overlap. With x from -5 to 5 and a half extent of 1, near is (-1 + 5)
    // / 10 = 0.4 and far is 0.6.
    const btVector3 along = to - from;
    btScalar enter = -std::numeric_limits<btScalar>::infinity();
    btScalar leave = std::numeric_limits<btScalar>::infinity();
    int enterAxis = -1;
    btScalar enterSide = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces would divide by almost zero. It either stays between them
        // for its whole length, so the axis sets no limit, or misses outright.
        if (btFabs(along[axis]) < SIMD_EPSILON) {
            if (from[axis] < -half[axis] || from[axis] > half[axis]) return false;
            continue;
        }
        btScalar near = (-half[axis] - from[axis]) / along[axis];
        btScalar far = (half[axis] - from[axis]) / along[axis];
        btScalar side = -1;
        // Travelling towards negative, the ray meets the positive face first, so the order and the
        // normal's sign both flip: from 5 to -5 the values 0.6 and 0.4 are swapped and side
        // becomes 1.
        if (near > far) {
            std::swap(near, far);
            side = 1;
        }
        // The last slab entered decides the face hit. On an exact tie, at an edge, the earlier
        // axis keeps the normal.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSide = side;
        }
        leave = btMin(leave, far);
    }
    // Rejects, in order: no axis with usable movement, an entry behind the start, spans that don't
    // overlap, and a box beyond the ray's end.
    if (enterAxis < 0 || enter < 0 || enter > leave || enter > 1) return false;
    fraction = enter;
    normal = btVector3{0, 0, 0};
    normal[enterAxis] = enterSide;
    return true;
}

// The box's own hit, when the ray starts outside it; false for a ray from inside, which is
// Bullet's to work out. `child` names the box among a compound's children, as Bullet does.
bool rayTestBox(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                const btBoxShape& box, const btTransform& frame, int child,
                btCollisionWorld::RayResultCallback& callback) {
    const btTransform toBox = frame.inverse();
    const btVector3 localFrom = toBox * from;
    const btVector3 half = box.getHalfExtentsWithMargin();
    // A start exactly on a face counts as inside too.
    if (btFabs(localFrom.x()) <= half.x() && btFabs(localFrom.y()) <= half.y() &&
        btFabs(localFrom.z()) <= half.z()) {
        return false;
    }
    btScalar fraction = 1;
    btVector3 normal;
    // The strict comparison lets the earlier of two equally distant hits stand, so the testing
    // order settles ties.
    if (enterBox(localFrom, toBox * to, half, fraction, normal) &&
        fraction < callback.m_closestHitFraction) {
        btCollisionWorld::LocalShapeInfo part{-1, child};
        btCollisionWorld::LocalRayResult hit(object, child >= 0 ? &part : nullptr,
                                             frame.getBasis() * normal, fraction);
        callback.addSingleResult(hit, true);
    }
    // True means settled, even on a miss; otherwise the caller would test the box again through
    // Bullet.
    return true;
}

// Hands a child's hit on with the child's index, as Bullet's own compound ray test does.
struct ChildHits : btCollisionWorld::RayResultCallback {
    ChildHits(int index, btCollisionWorld::RayResultCallback& to) : child(index), whole(to) {
        // Starting from the outer closest fraction lets Bullet discard hits beyond one already
        // found on another child or object.
        m_closestHitFraction = whole.m_closestHitFraction;
        m_flags = whole.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return whole.needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorld) override {
        btCollisionWorld::LocalShapeInfo part{-1, child};
        if (!hit.m_localShapeInfo) hit.m_localShapeInfo = &part;
        const btScalar result = whole.addSingleResult(hit, normalInWorld);
        // Copied back from the outer callback because it may refuse the hit, as one filtering by
        // layer does, and leave its fraction unchanged.
        m_closestHitFraction = whole.m_closestHitFraction;
        return result;
    }
    int child;
    btCollisionWorld::RayResultCallback& whole;
};

btTransform at(const btVector3& point) {
    btTransform frame = btTransform::getIdentity();
    frame.setOrigin(point);
    return frame;
}

}  // namespace

void rayTestObject(const btVector3& from, const btVector3& to, btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& callback) {
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& frame = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        rayTestBox(from, to, object, *static_cast<const btBoxShape*>(shape), frame, -1, callback)) {
        return;
    }
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        // A car's body is a few boxes: each child on its own, in the order they were added.
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            if (callback.m_closestHitFraction == btScalar(0)) return;
            const btCollisionShape* childShape = compound->getChildShape(i);
            // Child transforms are relative to the compound, so the object's pose must be applied
            // first.
            const btTransform childFrame = frame * compound->getChildTransform(i);
            if (childShape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                rayTestBox(from, to, object, *static_cast<const btBoxShape*>(childShape),
                           childFrame, i, callback)) {
                continue;
            }
            const btCollisionObjectWrapper wrapper(nullptr, childShape, object, childFrame, -1, i);
            ChildHits hits(i, callback);
            btCollisionWorld::rayTestSingleInternal(at(from), at(to), &wrapper, hits);
        }
        return;
    }
    btCollisionWorld::rayTestSingle(at(from), at(to), object, shape, frame, callback);
}

ExactRay::ExactRay(const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& callback)
    : m_from(from), m_to(to), m_callback(callback) {
    // The base class fields filled here steer the broadphase's tree walk. They use a unit
    // direction, so the limit is a length: from the origin to (0, 0, 20) gives inverses of
    // BT_LARGE_FLOAT, BT_LARGE_FLOAT and 1, and a limit of 20.
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] =
            direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
    }
    m_lambda_max = direction.dot(to - from);
}

bool ExactRay::process(const btBroadphaseProxy* proxy) {
    if (m_callback.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // Asking the filter first spares refused objects the shape test.
    if (m_callback.needsCollision(object->getBroadphaseHandle())) {
        rayTestObject(m_from, m_to, object, m_callback);
    }
    return true;
}

void rayTestWorld(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& callback) {
    // A ray of no length has no direction to normalise, so it reports no hit.
    if (from == to) return;
    ExactRay ray(from, to, callback);
    world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace engine
