/*
 * Checks engine::rayTestObject() and rayTestWorld() against distances worked out by hand from the
 * shapes' sizes. Results come back through Bullet's closest-hit callback, as a fraction of the
 * ray, so the tests multiply by the ray's length to get metres. Boxes and compounds of boxes are
 * held to a hundredth of a millimetre; for a sphere, or a ray that starts inside a box, the answer
 * has to equal that of Bullet's own test.
 */
#include "engine/physics/exact_rays.h"

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

namespace {

// A box of `half` extents standing at `at`, turned by `degrees` about the vertical.
struct Box {
    // The collision object keeps a pointer to the shape beside it, so a Box has to stay where it
    // was built: a copy would still point at the first one's shape. The array below builds its
    // boxes in place, and the world test holds them by unique_ptr.
    Box(const btVector3& half, const btVector3& at, float degrees) : shape(half) {
        btTransform frame;
        frame.setIdentity();
        frame.setOrigin(at);
        frame.setRotation(btQuaternion(btVector3{0, 1, 0}, btRadians(degrees)));
        object.setCollisionShape(&shape);
        object.setWorldTransform(frame);
    }
    btBoxShape shape;
    btCollisionObject object;
};

btCollisionWorld::ClosestRayResultCallback exact(const btVector3& from, const btVector3& to,
                                                 btCollisionObject& object) {
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    engine::rayTestObject(from, to, &object, hit);
    return hit;
}

TEST(ExactRaysTest, ABoxIsMetWhereItsFaceReallyIs) {
    const float turned = std::sqrt(0.5f);  // the cos and sin of 45 degrees
    struct Case {
        const char* what;
        Box box;
        btVector3 from, to;
        bool hits;
        float distance;  // from `from` to the face, metres
        btVector3 normal;
    };
    // Distances are from the ray's start to the face. The kerb's is 3 - 0.15 = 2.85. Turned by 45
    // degrees, the box has its near edge at z = 5 - sqrt(2), and 0.3 to the side the face lies 0.3
    // farther back; from z = 2 that is 3 - sqrt(2) + 0.3, about 1.886. The ray that stops short
    // ends at 3.9, before the face at 4.
    Case cases[] = {
        {"a wheel's ray down onto a city's ground, where Bullet's cast strays by centimetres",
         Box({500, 0.5f, 500}, {0, -0.5f, 0}, 0),
         {-0.82f, 0.663f, 1.3f},
         {-0.82f, -0.017f, 1.3f},
         true,
         0.663f,
         {0, 1, 0}},
        {"sideways onto a kerb's face",
         Box({0.15f, 0.075f, 20}, {3, 0.075f, 0}, 0),
         {0, 0.1f, 0},
         {5, 0.1f, 0},
         true,
         2.85f,
         {-1, 0, 0}},
        {"onto a face of a box turned by 45 degrees",
         Box({1, 1, 1}, {0, 1, 5}, 45),
         {0.3f, 1, 2},
         {0.3f, 1, 8},
         true,
         3.0f - std::sqrt(2.0f) + 0.3f,
         {turned, 0, -turned}},
        {"beside the box", Box({1, 1, 1}, {0, 1, 5}, 0), {1.5f, 1, 0}, {1.5f, 1, 10}, false, 0, {}},
        {"stopping short of it",
         Box({1, 1, 1}, {0, 1, 5}, 0),
         {0, 1, 0},
         {0, 1, 3.9f},
         false,
         0,
         {}},
        {"away from it", Box({1, 1, 1}, {0, 1, 5}, 0), {0, 1, 3}, {0, 1, -3}, false, 0, {}},
        {"along a face, just outside",
         Box({1, 1, 1}, {0, 1, 5}, 0),
         {0, 2.01f, 0},
         {0, 2.01f, 10},
         false,
         0,
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = exact(c.from, c.to, c.box.object);
        ASSERT_EQ(hit.hasHit(), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.m_collisionObject, &c.box.object);
        EXPECT_NEAR(hit.m_closestHitFraction * (c.to - c.from).length(), c.distance, 1e-5f);
        EXPECT_NEAR((hit.m_hitNormalWorld - c.normal).length(), 0.0f, 1e-5f);
    }
}

TEST(ExactRaysTest, ARayFromInsideABoxOrOntoAnotherShapeIsBulletsOwn) {
    Box box({1, 1, 1}, {0, 1, 5}, 30);
    btSphereShape ball(1);
    btCollisionObject sphere;
    sphere.setCollisionShape(&ball);
    btTransform at;
    at.setIdentity();
    at.setOrigin({0, 1, -5});
    sphere.setWorldTransform(at);
    struct Case {
        btVector3 from, to;
        btCollisionObject* object;
    };
    // The first ray starts at the box's centre, the second runs into the sphere. The fractions
    // must match exactly, with no tolerance, as both sides should come from the same calculation.
    const Case cases[] = {{{0, 1, 5}, {0, 1, 10}, &box.object}, {{0, 1, 0}, {0, 1, -10}, &sphere}};
    for (const Case& c : cases) {
        const auto mine = exact(c.from, c.to, *c.object);
        btCollisionWorld::ClosestRayResultCallback bullets(c.from, c.to);
        btTransform from, to;
        from.setIdentity();
        from.setOrigin(c.from);
        to.setIdentity();
        to.setOrigin(c.to);
        btCollisionWorld::rayTestSingle(from, to, c.object, c.object->getCollisionShape(),
                                        c.object->getWorldTransform(), bullets);
        ASSERT_EQ(mine.hasHit(), bullets.hasHit());
        EXPECT_EQ(mine.m_closestHitFraction, bullets.m_closestHitFraction);
    }
}

// A car's body: a low box and a cabin on it. A ray is met by the nearest child, named by its
// index as Bullet names it, so that the game can tell which collider was hit.
TEST(ExactRaysTest, ACompoundOfBoxesIsMetByItsNearestChild) {
    btBoxShape low({1, 0.4f, 2});
    btBoxShape cabin({0.8f, 0.4f, 1});
    // Children are numbered in the order they are added: low is 0, cabin 1. Bullet copies the
    // transform, so place can be used again, but keeps pointers to the shapes, which therefore
    // have to outlive the body.
    btCompoundShape body;
    btTransform place = btTransform::getIdentity();
    place.setOrigin({0, 0.4f, 0});
    body.addChildShape(place, &low);
    place.setOrigin({0, 1.2f, -0.5f});
    body.addChildShape(place, &cabin);
    btCollisionObject car;
    car.setCollisionShape(&body);
    car.setWorldTransform(btTransform::getIdentity());
    // Keeps the child index of the last hit reported, then lets the base class record the hit. -2
    // means that nothing was reported, -1 a hit without shape information.
    struct ChildSeen : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool world) override {
            child = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(hit, world);
        }
        int child = -2;
    };
    struct Case {
        btVector3 from, to;
        int child;
        float distance;
    };
    // The cabin reaches from z = -1.5 to 0.5 and up to y = 1.6, the low box from z = -2 to 2 and
    // up to 0.8. So the ray at y = 0.5 passes under the cabin and meets the low box after 5 - 2 =
    // 3.
    const Case cases[] = {
        {{0, 1.2f, 5}, {0, 1.2f, -5}, 1, 5.0f - 0.5f},    // level with the cabin, from ahead
        {{0, 0.5f, 5}, {0, 0.5f, -5}, 0, 3.0f},           // below it
        {{0, 5, -0.5f}, {0, -5, -0.5f}, 1, 5.0f - 1.6f},  // down onto the roof
        {{3, 3, 3}, {4, 3, 3}, -2, 0},                    // nowhere near
    };
    for (const Case& c : cases) {
        ChildSeen hit(c.from, c.to);
        engine::rayTestObject(c.from, c.to, &car, hit);
        EXPECT_EQ(hit.child, c.child);
        if (c.child < 0) continue;
        EXPECT_NEAR(hit.m_closestHitFraction * (c.to - c.from).length(), c.distance, 1e-5f);
    }
}

// Through a real broadphase: the nearest box the callback wants, never one farther than a hit.
TEST(ExactRaysTest, ARayThroughTheWorldFindsTheNearestBoxItLooksFor) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<Box>> boxes;
    // The boxes stand at z = 30, 25, 20, 15 and 10. The one at 10 is in group 2, which the ray's
    // mask of 1 leaves out, so the hit is boxes[3], whose near face is at 15 - 0.5 = 14.5.
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(std::make_unique<Box>(
            btVector3{1, 1, 0.5f}, btVector3{0, 1, 30.0f - 5.0f * static_cast<float>(i)}, 0));
        // The nearest box is on a group the ray does not look for.
        const int group = i == 4 ? 2 : 1;
        world.addCollisionObject(&boxes.back()->object, group, -1);
    }
    world.updateAabbs();
    btCollisionWorld::ClosestRayResultCallback hit({0, 1, 0}, {0, 1, 50});
    hit.m_collisionFilterMask = 1;
    engine::rayTestWorld(world, {0, 1, 0}, {0, 1, 50}, hit);
    ASSERT_TRUE(hit.hasHit());
    EXPECT_EQ(hit.m_collisionObject, &boxes[3]->object);
    EXPECT_NEAR(hit.m_hitPointWorld.z(), 14.5f, 1e-5f);
    // The boxes are declared after the world and so destroyed before it, while the world's
    // destructor still visits the objects it holds. They have to be taken out first.
    for (auto& box : boxes) world.removeCollisionObject(&box->object);
}

}  // namespace
