/*
 * Checks how a parent and child transform pass pose, scale and activation down the hierarchy, and
 * how world-space setters convert back to local values. The fixture loads a fresh two-object scene
 * before each test, so every case starts from the same pose. Within a test the calls build on one
 * another, so reordering them changes the expected numbers. Results of trigonometry are compared
 * with a tolerance, while turns by zero must match bit for bit.
 */
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

// Compares per component, because a 90 degree turn in floats leaves tiny residues where the exact
// answer is 0. A failure is reported at this helper's line, so the message carries both vectors to
// identify the case.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public testing::Test, public EngineFixture {
  protected:
    void SetUp() override {
        loadScene("T", [&](engine::Scene& scene) {
            parent = &scene.createObject("Parent");
            child = &parent->createChild("Child");
        });
    }
    // Both stay null until the scene builder in SetUp has run. The tests borrow these pointers and
    // never delete them.
    engine::GameObject* parent = nullptr;
    engine::GameObject* child = nullptr;
};

TEST_F(TransformTest, ChildFollowsItsParentsPoseAndWorldSettersInvertIt) {
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});  // forward (+Z) turns to +X
    parent->transform().setLocalScale(glm::vec3{2.0f});
    // The local point is scaled, then turned, then moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), and lands at (12, 0, 0).
    child->transform().setLocalPosition({0, 0, 1});

    expectNear(parent->transform().forward(), {1, 0, 0});
    expectNear(child->transform().position(), {12, 0, 0});
    // The setter has to undo that chain. The world offset from the parent is (0, 0, -4), which
    // turns back to (4, 0, 0) and halves to a local (2, 0, 0).
    child->transform().setPosition({10, 0, -4});
    expectNear(child->transform().localPosition(), {2, 0, 0});
    expectNear(child->transform().lossyScale(), glm::vec3{2.0f});
}

TEST_F(TransformTest, LookAtRotateAndRotateAround) {
    auto& t = child->transform();
    t.setPosition({0, 0, 0});
    t.lookAt({0, 0, -5});
    expectNear(t.forward(), {0, 0, -1});
    t.lookAt({3, 0, 0});
    expectNear(t.forward(), {1, 0, 0});
    t.lookAt({0, 5, 0});  // straight up does not break
    expectNear(t.forward(), {0, 1, 0});

    // glm takes w first here, so this is the identity rotation and clears what lookAt left behind.
    t.setRotation(glm::quat{1, 0, 0, 0});
    t.rotate({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});
    // The space matters: turning about the object's own Z axis, which is its forward, would leave
    // forward at +X. About the world's Z axis, +X swings up to +Y.
    t.rotate({0, 0, 90}, engine::Space::World);
    expectNear(t.forward(), {0, 1, 0});

    t.setRotation(glm::quat{1, 0, 0, 0});
    t.setPosition({5, 0, 0});
    // The pivot is the origin, so the position swings from +X to -Z, and the object's own facing
    // turns by the same 90 degrees.
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    expectNear(t.position(), {0, 0, -5});
    expectNear(t.forward(), {1, 0, 0});
}

// A spinner on a paused level turns by nothing every frame: its pose must stay exactly as it
// is, or the window sees a changed picture and draws it again and again.
TEST_F(TransformTest, TurningByNothingLeavesThePoseExactlyAsItIs) {
    auto& t = child->transform();
    // The odd step gives nearly a thousand angles whose quaternions are not round numbers, so
    // rounding from a needless renormalise or Euler conversion has many chances to show.
    for (float angle = 0.0f; angle < 360.0f; angle += 0.37f) {
        t.setLocalEulerAngles({0.0f, angle, 0.0f});
        const glm::quat before = t.localRotation();
        const glm::mat4 pose = t.localToWorld();
        // One turn at a time: a pose that flips between two values each turn is back after two.
        for (const std::function<void()>& turn : std::vector<std::function<void()>>{
                 [&] { t.rotate(glm::vec3{0.0f}); },
                 [&] { t.rotate(glm::vec3{0.0f}, engine::Space::World); },
                 [&] {
                     t.rotateAround({1, 0, 0}, {0, 1, 0}, 0.0f);
                 }}) {
            turn();
            ASSERT_EQ(t.localRotation(), before) << "at " << angle << " degrees";
            ASSERT_EQ(t.localToWorld(), pose) << "at " << angle << " degrees";
        }
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (glm::vec3 angles : {glm::vec3{0, 0, 0}, glm::vec3{30, 45, 60}, glm::vec3{10, 270, 350},
                             glm::vec3{90, 0, 0}}) {
        child->transform().setLocalEulerAngles(angles);
        const glm::vec3 back = child->transform().localEulerAngles();
        child->transform().setLocalEulerAngles(back);
        // Different Euler triples can describe one rotation, notably at a pitch of 90, so the loop
        // compares directions instead of angles. Forward and up together pin down the whole
        // orientation.
        expectNear(child->transform().forward(),
                   engine::quatFromEuler(angles) * glm::vec3{0, 0, 1});
        expectNear(child->transform().up(), engine::quatFromEuler(angles) * glm::vec3{0, 1, 0});
    }
    child->transform().setLocalEulerAngles({30, 45, 60});
    expectNear(child->transform().localEulerAngles(), {30, 45, 60});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseAndUpdatesActivation) {
    parent->transform().setPosition({0, 0, 10});
    auto& other = world().activeScene()->createObject("Other");
    other.setActive(false);
    child->transform().setLocalPosition({1, 0, 0});
    // Without a second argument the world pose is kept, so the child stays at (1, 0, 10) although
    // its new parent is at the origin. It does take on the inactive state of that parent.
    child->setParent(&other);
    expectNear(child->transform().position(), {1, 0, 10});
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(parent->childCount(), 0u);
    // "#0" finds a child by index rather than by name.
    EXPECT_EQ(other.findChild("#0"), child);
}

// World values are cached: every way an ancestor can change must show below it at once, not
// after the next frame or a second look.
TEST_F(TransformTest, WorldValuesBelowFollowEveryChangeAbove) {
    auto& grandchild = child->createChild("Grandchild");
    grandchild.transform().setLocalPosition({0, 0, 1});
    child->transform().setLocalPosition({1, 0, 0});
    // Read once, so that anything cached is cached before each change.
    expectNear(grandchild.transform().position(), {1, 0, 1});

    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec3 expected;
    };
    // Steps accumulate, so each expected value starts from the pose the previous step left. After
    // the turn, the offset (1, 0, 1) from the parent becomes (1, 0, -1), and the scale then
    // doubles it to (2, 0, -2).
    const std::vector<Step> steps{
        {"parent moved",
         [&] {
             parent->transform().setPosition({0, 5, 0});
         },
         {1, 5, 1}},
        {"parent turned",
         [&] {
             parent->transform().setEulerAngles({0, 90, 0});
         },
         {1, 5, -1}},
        {"parent scaled", [&] { parent->transform().setLocalScale(glm::vec3{2.0f}); }, {2, 5, -2}},
        {"child moved",
         [&] {
             child->transform().setLocalPosition({0, 0, 0});
         },
         {2, 5, 0}},
        {"child translated",
         [&] {
             // A world-space move ignores the parent's scale of 2: y rises from 5 to 6, not to 7.
             child->transform().translate({0, 1, 0}, engine::Space::World);
         },
         {2, 6, 0}},
        {"parent rotated in place",
         [&] {
             parent->transform().rotate({0, -90, 0});
         },
         {0, 6, 2}},
    };
    for (const Step& step : steps) {
        step.change();
        SCOPED_TRACE(step.what);
        expectNear(grandchild.transform().position(), step.expected);
        expectNear(grandchild.transform().transformPoint({0, 0, 0}), step.expected);
        // The inverse mapping is checked as well, since it could go stale separately from the
        // position.
        expectNear(grandchild.transform().inverseTransformPoint(step.expected), {0, 0, 0});
    }
    expectNear(grandchild.transform().lossyScale(), glm::vec3{2.0f});
    // The turns of 90 and -90 cancel, so forward is +Z again while the scale remains.
    expectNear(grandchild.transform().forward(), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingUnderAMovedParentUsesItsNewPose) {
    auto& other = world().activeScene()->createObject("Other");
    other.transform().setPosition({0, 0, 10});
    child->transform().setLocalPosition({1, 0, 0});
    expectNear(child->transform().position(), {1, 0, 0});
    child->setParent(&other, false);  // keeps its local pose under the new parent
    expectNear(child->transform().position(), {1, 0, 10});
    other.transform().setPosition({0, 0, 20});
    expectNear(child->transform().position(), {1, 0, 20});
    // With no parent, the unchanged local position (1, 0, 0) is the world position.
    child->setParent(nullptr, false);
    expectNear(child->transform().position(), {1, 0, 0});
}

}  // namespace
