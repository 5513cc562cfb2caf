#include <glm/gtc/epsilon.hpp>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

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
    engine::GameObject* parent = nullptr;
    engine::GameObject* child = nullptr;
};

TEST_F(TransformTest, ChildFollowsItsParentsPoseAndWorldSettersInvertIt) {
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});  // forward (+Z) turns to +X
    parent->transform().setLocalScale(glm::vec3{2.0f});
    child->transform().setLocalPosition({0, 0, 1});

    expectNear(parent->transform().forward(), {1, 0, 0});
    expectNear(child->transform().position(), {12, 0, 0});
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

    t.setRotation(glm::quat{1, 0, 0, 0});
    t.rotate({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});
    t.rotate({0, 0, 90}, engine::Space::World);
    expectNear(t.forward(), {0, 1, 0});

    t.setRotation(glm::quat{1, 0, 0, 0});
    t.setPosition({5, 0, 0});
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
    expectNear(t.position(), {0, 0, -5});
    expectNear(t.forward(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (glm::vec3 angles : {glm::vec3{0, 0, 0}, glm::vec3{30, 45, 60}, glm::vec3{10, 270, 350},
                             glm::vec3{90, 0, 0}}) {
        child->transform().setLocalEulerAngles(angles);
        const glm::vec3 back = child->transform().localEulerAngles();
        child->transform().setLocalEulerAngles(back);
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
    child->setParent(&other);
    expectNear(child->transform().position(), {1, 0, 10});
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(other.findChild("#0"), child);
}

}  // namespace
