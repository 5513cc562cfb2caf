/*
 * Turns the enabled markers of a world into dots on a map centred on the followed object. Markers
 * add and remove themselves in the world's shared MinimapMarkers list, which blips reads to
 * compute map positions. Each late update first settles whether the camera draws, then moves this
 * object above the followed one, and last publishes the dots and the central arrow for that
 * camera's viewport.
 */
#include "kits/minimap/minimap.h"

#include <cmath>

#include "engine/render/overlay_draw_list.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace kits {
namespace {

using Shape = engine::OverlayDrawList::Shape;

constexpr glm::vec4 kRim{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDarkRim{0.05f, 0.06f, 0.08f, 0.9f};
// Targets and the vehicle stand out from the rest by size; the vehicle does not pulse, so the
// eye goes to where the player is heading.
constexpr float kTargetSize = 1.7f;
constexpr float kVehicleSize = 2.2f;

Shape shapeOf(const std::string& icon) {
    if (icon == "person") return Shape::Diamond;
    if (icon == "flag") return Shape::Square;
    if (icon == "star") return Shape::Ring;
    return Shape::Disc;
}

}  // namespace

// Creates the list on first use, so markers and maps may come up in either order.
MinimapMarkers& MinimapMarkers::of(engine::World& world) {
    if (auto* markers = world.system<MinimapMarkers>()) return *markers;
    return world.addSystem<MinimapMarkers>();
}

void MinimapMarker::onEnable() {
    MinimapMarkers::of(world()).m_live.push_back(this);
}

// The list holds plain pointers it does not own, so a marker must leave it before it goes away.
void MinimapMarker::onDisable() {
    std::erase(MinimapMarkers::of(world()).m_live, this);
}

std::vector<Minimap::Blip> Minimap::blips() const {
    std::vector<Blip> result;
    // A radius of zero or less would make the division below meaningless.
    if (!follow || radius <= 0.0f) return result;
    const glm::vec3 centre = follow->transform().position();
    const glm::vec3 forward = follow->transform().forward();
    // Measured from +Z towards +X, so facing +X is a quarter turn. A fixed map uses 0, which
    // leaves +Z up.
    const float heading = rotateWithVehicle ? std::atan2(forward.x, forward.z) : 0.0f;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    for (const MinimapMarker* marker : MinimapMarkers::of(world()).live()) {
        if (!marker->showMarker) continue;
        // Height is ignored. Facing +X gives c = 0 and s = 1, so a marker 60 m away along +X
        // becomes (0, 60), straight up the map, and (0, 0.5) with a radius of 120.
        const glm::vec3 d = marker->transform().position() - centre;
        // Into the vehicle's frame: its forward is up on the map.
        glm::vec2 p{d.x * c - d.z * s, d.x * s + d.z * c};
        p /= radius;
        Blip blip{marker, p, false};
        // Dividing by the larger axis pulls a far marker to the square's edge without changing its
        // direction: (2, 1) becomes (1, 0.5).
        const float reach = std::max(std::abs(p.x), std::abs(p.y));
        if (reach > 1.0f) {
            blip.position = p / reach;
            blip.atEdge = true;
        }
        result.push_back(blip);
    }
    return result;
}

float Minimap::vehicleHeading() const {
    // A turning map has already put the heading into the blips, so turning the arrow too would
    // count it twice.
    if (!follow || rotateWithVehicle) return 0.0f;
    const glm::vec3 forward = follow->transform().forward();
    return std::atan2(forward.x, forward.z);
}

void Minimap::lateUpdate() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    // Without a canvas the camera's enabled state is left as it is.
    if (camera && canvas) camera->setEnabled(canvas->enabled() && follow != nullptr);
    if (follow) {
        const glm::vec3 forward = follow->transform().forward();
        const float heading =
            rotateWithVehicle ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
        transform().setPosition(follow->transform().position() +
                                glm::vec3{0.0f, cameraHeight, 0.0f});
        // A pitch of 90 degrees looks straight down, and the heading matches the one blips uses,
        // so dots and picture turn together.
        transform().setRotation(engine::quatFromEuler({90.0f, heading, 0.0f}));
    }
    // Tested after the switch above, so a map hidden this frame publishes no dots.
    if (camera && camera->enabled()) publishMarkers(*camera);
}

void Minimap::publishMarkers(const engine::Camera& camera) {
    engine::OverlayDrawList::Overlay overlay;
    overlay.viewport = camera.viewport;
    // The camera shows orthographicSize metres above and below the centre, the map `radius`.
    const float scale = camera.orthographicSize > 0.0f ? radius / camera.orthographicSize : 1.0f;
    const auto dot = [&](const Blip& blip) {
        const MinimapMarker& marker = *blip.marker;
        engine::OverlayDrawList::Dot d{.position = blip.position * scale,
                                       .color = marker.color,
                                       .shape = shapeOf(marker.icon),
                                       .outline = kDarkRim};
        if (marker.target) {
            d.size = kTargetSize;
            d.pulsing = true;
            d.outline = kRim;
        }
        return d;
    };
    // Targets go on top of whatever else shares their spot.
    const std::vector<Blip> all = blips();
    for (bool targets : {false, true}) {
        for (const Blip& blip : all)
            if (blip.marker->target == targets) overlay.dots.push_back(dot(blip));
    }
    // Added last, after the targets, so that the arrow stays on top.
    overlay.dots.push_back({.position = glm::vec2{0.0f},
                            .color = kVehicleColor,
                            .shape = Shape::Arrow,
                            .heading = vehicleHeading(),
                            .size = kVehicleSize,
                            .outline = kRim});
    engine::OverlayDrawList::of(world()).add(std::move(overlay));
}

}  // namespace kits
