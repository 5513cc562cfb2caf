/*
 * Tests the minimap's picture of the world, plus the orbit camera. The shared fixture puts a
 * followed car at the origin with one marker inside the map's radius and one far outside it. Some
 * tests ask the map for its blips directly, where 1 is the map's edge; others run a frame and read
 * the dots it left in the overlay draw list, which are scaled by the map camera's size. Dots come
 * in drawing order, so the tests find the way, the markers and the vehicle by their index.
 */
#include "kits/minimap/minimap.h"

#include <glm/gtc/constants.hpp>

#include <gtest/gtest.h>

#include "engine/render/overlay_draw_list.h"
#include "engine/render/render_components.h"
#include "kits/orbitcam/orbit_camera.h"
#include "kits/roads/road_network.h"
#include "tests/support/engine_fixture.h"

namespace {

// The car sits unrotated at the origin, so a marker's world position is also its offset from the
// car. "Ahead" is created before "Far", and the tests index blips and dots by that order.
class MinimapTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        loadScene("Map", [&](engine::Scene& scene) {
            auto& car = scene.createObject("Car");
            map = &scene.createObject("Minimap").addComponent<kits::Minimap>();
            map->follow = &car;
            // With this radius "Ahead", 50 m north, lands half-way out (50 / 100), while "Far",
            // 400 m east, would land at 4 and has to be held at 1.
            map->radius = 100.0f;
            ahead = &scene.createObject("Ahead").addComponent<kits::MinimapMarker>();
            ahead->transform().setPosition({0, 0, 50});
            far = &scene.createObject("Far").addComponent<kits::MinimapMarker>();
            far->transform().setPosition({400, 0, 0});
        });
    }
    kits::Minimap* map = nullptr;
    kits::MinimapMarker* ahead = nullptr;
    kits::MinimapMarker* far = nullptr;
};

TEST_F(MinimapTest, MarkersAreDrawnRelativeToTheFollowedVehicle) {
    auto blips = map->blips();
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_NEAR(blips[0].position.y, 0.5f, 1e-4f);
    EXPECT_TRUE(blips[1].atEdge);
    EXPECT_NEAR(blips[1].position.x, 1.0f, 1e-4f);

    map->follow->transform().setEulerAngles({0, 90, 0});  // now facing +x: "Far" is ahead
    blips = map->blips();
    EXPECT_NEAR(blips[1].position.y, 1.0f, 1e-4f);
    // "Ahead" still lies to the north, which is the left-hand side of a car facing east, hence the
    // minus sign.
    EXPECT_NEAR(blips[0].position.x, -0.5f, 1e-4f);
}

TEST_F(MinimapTest, HiddenOrDisabledMarkersAreNotDrawn) {
    ahead->showMarker = false;
    far->setEnabled(false);
    EXPECT_TRUE(map->blips().empty());
    ahead->showMarker = true;
    far->gameObject().setActive(false);
    EXPECT_EQ(map->blips().size(), 1u);
}

// The camera goes on the map's own object. Its size sets the scale of the dots, unlike the blips,
// which depend on the map's radius alone.
TEST_F(MinimapTest, HandsItsMarkersToTheFrameOverItsCamerasViewport) {
    auto& camera = map->gameObject().addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 200.0f;  // twice the map's radius: markers sit half as far out
    camera.viewport = {0.8f, 0.6f, 0.15f, 0.3f};
    ahead->color = {1, 0, 0, 1};
    frames(1);

    const auto overlays = engine::OverlayDrawList::of(world()).overlays();
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0].viewport, camera.viewport);
    const auto& dots = overlays[0].dots;
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_NEAR(dots[0].position.x, 0.0f, 1e-4f);
    // 50 m over the camera's 200, where the blip for the same marker is at 0.5.
    EXPECT_NEAR(dots[0].position.y, 0.25f, 1e-4f);
    EXPECT_EQ(dots[0].color, ahead->color);
    EXPECT_NEAR(dots[1].position.x, 0.5f, 1e-4f);  // "Far", held at the map's edge
    EXPECT_EQ(dots[2].position, glm::vec2{0.0f});  // the followed vehicle, drawn last
    EXPECT_EQ(dots[2].color, kits::Minimap::kVehicleColor);
}

class MinimapLookTest : public MinimapTest {
  protected:
    // Runs one frame and returns its dots. The first call adds a camera as large as the map's
    // radius, so dot positions match the blips' scale with 1 at the edge; later calls reuse that
    // camera. The result is empty after a failure, so callers check its size before indexing.
    std::vector<engine::OverlayDrawList::Dot> dotsOfNextFrame() {
        if (!map->gameObject().getComponent<engine::Camera>())
            map->gameObject().addComponent<engine::Camera>().orthographicSize = map->radius;
        frames(1);
        const auto overlays = engine::OverlayDrawList::of(world()).overlays();
        if (overlays.size() != 1u) {
            // A fatal ASSERT works only in a function returning void, so the failure is recorded
            // here and an empty list returned.
            ADD_FAILURE() << overlays.size() << " overlays";
            return {};
        }
        return overlays[0].dots;
    }
};

TEST_F(MinimapLookTest, EachKindOfMarkerHasItsOwnShape) {
    using Shape = engine::OverlayDrawList::Shape;
    const struct {
        const char* icon;
        Shape shape;
    } cases[] = {
        {"person", Shape::Diamond},
        {"flag", Shape::Square},
        {"star", Shape::Ring},
        {"dot", Shape::Disc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        ahead->icon = c.icon;
        const auto dots = dotsOfNextFrame();
        // "Ahead", "Far" and the vehicle, in that order, as no marker is the target.
        ASSERT_EQ(dots.size(), 3u);
        EXPECT_EQ(dots[0].shape, c.shape);
        EXPECT_NE(dots[0].shape, Shape::Arrow) << "only the vehicle is an arrow";
    }
}

TEST_F(MinimapLookTest, TheTargetStandsOutAndIsDrawnAboveTheOthers) {
    // "Ahead" came on first, so without the target rule it would be drawn first, under "Far".
    ahead->target = true;
    ahead->icon = "person";
    const auto dots = dotsOfNextFrame();
    ASSERT_EQ(dots.size(), 3u);
    const auto& other = dots[0];
    const auto& target = dots[1];
    const auto& vehicle = dots[2];
    EXPECT_NEAR(other.position.x, 1.0f, 1e-4f) << "\"Far\" first";
    EXPECT_NEAR(target.position.y, 0.5f, 1e-4f) << "then the target, on top of it";
    EXPECT_TRUE(target.pulsing);
    EXPECT_FALSE(other.pulsing);
    EXPECT_FALSE(vehicle.pulsing) << "the eye goes to the target, not to the car";
    EXPECT_GT(target.size, other.size);
    EXPECT_GT(target.outline.a, 0.0f) << "rimmed, to read over the map";
    EXPECT_NE(target.shape, vehicle.shape);
    EXPECT_NE(target.color, vehicle.color);
}

TEST_F(MinimapLookTest, TheVehicleIsAnArrowPointingWhereItFaces) {
    // Headings are in radians, clockwise from the top of the map: east is a positive quarter turn,
    // west a negative one.
    const float quarter = glm::half_pi<float>();
    const struct {
        const char* name;
        bool rotateWithVehicle;
        float yawDegrees;
        float heading;
    } cases[] = {
        {"a map that turns with the car keeps it pointing up", true, 90.0f, 0.0f},
        {"a map fixed north up, car facing north", false, 0.0f, 0.0f},
        {"a map fixed north up, car facing east: pointing right", false, 90.0f, quarter},
        {"a map fixed north up, car facing west: pointing left", false, -90.0f, -quarter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map->rotateWithVehicle = c.rotateWithVehicle;
        map->follow->transform().setEulerAngles({0, c.yawDegrees, 0});
        const auto dots = dotsOfNextFrame();
        ASSERT_FALSE(dots.empty());
        EXPECT_EQ(dots.back().shape, engine::OverlayDrawList::Shape::Arrow);
        EXPECT_NEAR(dots.back().heading, c.heading, 1e-4f);
    }
}

TEST_F(MinimapTest, HandsNothingOverWhileItsCameraDoesNotDraw) {
    auto& layer = world().activeScene()->createObject("Layer").addComponent<engine::Canvas>();
    // `on` switches the camera itself, or, when the map has an interface layer, that layer
    // (the map then switches its camera to match).
    const struct {
        const char* name;
        bool withCamera;
        bool withLayer;
        bool on;
        size_t overlays;
    } cases[] = {
        {"no camera", false, false, true, 0},
        {"camera switched off", true, false, false, 0},
        {"its interface layer off", true, true, false, 0},
        {"its interface layer on again", true, true, true, 1},
    };
    // The cases share one map and build on each other. The second adds the camera and leaves it
    // switched off, and the later two touch only the layer, so the last case gets its overlay only
    // if the map switches the camera back on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* camera = map->gameObject().getComponent<engine::Camera>();
        if (c.withCamera && !camera) camera = &map->gameObject().addComponent<engine::Camera>();
        map->canvas = c.withLayer ? &layer : nullptr;
        if (c.withLayer) {
            layer.setEnabled(c.on);
        } else if (camera) {
            camera->setEnabled(c.on);
        }
        frames(1);
        EXPECT_EQ(engine::OverlayDrawList::of(world()).overlays().size(), c.overlays);
    }
}

TEST_F(MinimapTest, OrbitCameraCirclesItsTargetLookingAtIt) {
    auto& cameraObject = world().activeScene()->createObject("Orbit");
    auto& orbit = cameraObject.addComponent<kits::OrbitCamera>();
    orbit.setTarget(world().find("Car"));
    orbit.orbitSpeed = 90.0f;
    // One second at 90 degrees a second, or 1.5 degrees a frame; the half-degree tolerance below
    // is tighter than a single frame's step.
    frames(60);
    // The target is at the origin, so the camera's position is its offset from it. The distance is
    // measured on the ground plane, leaving out height.
    const glm::vec3 offset = cameraObject.transform().position();
    EXPECT_NEAR(glm::length(glm::vec2{offset.x, offset.z}), orbit.distance, 1e-3f);
    EXPECT_NEAR(orbit.yaw, 90.0f, 0.5f);
    // A dot product of 0.95 allows the view to be about 18 degrees off the line to the target's
    // origin.
    EXPECT_GT(glm::dot(cameraObject.transform().forward(), -glm::normalize(offset)), 0.95f);
}

// On a street north from the car and one east from its end, the way to a target round the
// corner is drawn as small dots along the streets, under the markers, in the target's colour;
// a way given by the game (a fuel stop) takes its place while set.
TEST_F(MinimapLookTest, TheWayToTheTargetIsDottedAlongTheStreets) {
    auto& roads = map->gameObject().addComponent<kits::RoadNetwork>();
    const int start = roads.addNode({0, 0, 0});
    const int corner = roads.addNode({0, 0, 60});
    const int east = roads.addNode({60, 0, 60});
    roads.connect(start, corner);
    roads.connect(corner, east);
    ahead->target = true;
    ahead->color = {1, 0.8f, 0.1f, 1};
    // 3 m to the side of the eastward street, so the way must leave the street's middle to end on
    // the target.
    ahead->transform().setPosition({40, 0, 57});
    // Leaves just the target and the car after the way's dots, which the count below relies on.
    far->gameObject().setActive(false);

    auto dots = dotsOfNextFrame();
    const auto& route = map->route();
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.front(), glm::vec3(0.0f)) << "from the car";
    EXPECT_EQ(route.back(), ahead->transform().position());
    // Round the corner, not across the block: every point on one of the two streets.
    for (const glm::vec3& point : route)
        EXPECT_LE(roads.distanceFromStreets(point), 7.0f) << point.x << ", " << point.z;
    ASSERT_GT(dots.size(), 10u) << "a line of dots, then the target and the car";
    // The size check above also keeps this unsigned subtraction from wrapping round.
    const size_t wayDots = dots.size() - 2;
    for (size_t i = 0; i < wayDots; ++i) {
        EXPECT_EQ(dots[i].shape, engine::OverlayDrawList::Shape::Disc);
        EXPECT_LT(dots[i].size, 0.5f);
        // Compares red, green and blue only, leaving the way free to have its own opacity.
        EXPECT_EQ(glm::vec3(dots[i].color), glm::vec3(ahead->color));
        EXPECT_LE(std::max(std::abs(dots[i].position.x), std::abs(dots[i].position.y)), 1.0f);
    }
    EXPECT_TRUE(dots[wayDots].pulsing) << "the target above the way";

    auto& stop = map->gameObject().scene().createObject("Stop");
    stop.transform().setPosition({0, 0, 40});
    // Takes precedence over "Ahead", which is still the target. The way then ends at the stop and
    // is drawn in the map's own route colour.
    map->routeTo = &stop;
    dots = dotsOfNextFrame();
    EXPECT_EQ(map->route().back(), stop.transform().position());
    EXPECT_EQ(dots.front().color.r, map->routeColor.r);
    map->routeTo = nullptr;
    // Called for the frame it runs, in which the map works out the way to the target again.
    dotsOfNextFrame();
    EXPECT_EQ(map->route().back(), ahead->transform().position());
}

}  // namespace
