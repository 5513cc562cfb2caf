#include "kits/minimap/minimap.h"

#include <cmath>

#include "engine/render/overlay_draw_list.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "kits/roads/road_network.h"

namespace kits {
namespace {

using Shape = engine::OverlayDrawList::Shape;

constexpr glm::vec4 kRim{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDarkRim{0.05f, 0.06f, 0.08f, 0.9f};
// Targets and the vehicle stand out from the rest by size; the vehicle does not pulse, so the
// eye goes to where the player is heading.
constexpr float kTargetSize = 1.7f;
constexpr float kVehicleSize = 2.2f;
// The way is dots this far apart on the map (in halves of its height), each this big in marker
// sizes: close enough to read as a line.
constexpr float kRouteSpacing = 0.035f;
constexpr float kRouteDotSize = 0.32f;
constexpr double kReplanSeconds = 0.5;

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

glm::vec2 Minimap::onMap(glm::vec3 point) const {
    const glm::vec3 centre = follow->transform().position();
    const glm::vec3 forward = follow->transform().forward();
    const float heading = rotateWithVehicle ? std::atan2(forward.x, forward.z) : 0.0f;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    const glm::vec3 d = point - centre;
    // Into the vehicle's frame: its forward is up on the map.
    return glm::vec2{d.x * c - d.z * s, d.x * s + d.z * c} / radius;
}

void Minimap::updateRoute() {
    const engine::GameObject* goal = routeTo.get();
    glm::vec4 color = routeColor;
    if (!goal && follow) {
        // The target marker nearest the vehicle: the passenger's spot, else the finish.
        float nearest = 0.0f;
        for (const MinimapMarker* marker : MinimapMarkers::of(world()).live()) {
            if (!marker->target || !marker->showMarker) continue;
            const float distance =
                glm::length(marker->transform().position() - follow->transform().position());
            if (!goal || distance < nearest) {
                goal = &marker->gameObject();
                nearest = distance;
                color = marker->color;
            }
        }
    }
    if (!goal || !follow) {
        m_route.clear();
        m_routeGoal = nullptr;
        return;
    }
    const double now = world().time().unscaledTime();
    const glm::vec3 at = goal->transform().position();
    if (m_routeGoal == goal && glm::length(at - m_routeGoalAt) < 1.0f &&
        now - m_routePlannedAt < kReplanSeconds) {
        return;
    }
    m_routeGoal = goal;
    m_routeGoalAt = at;
    m_routePlannedAt = now;
    m_routeDrawColor = color;
    m_route.clear();
    // Looked up only when planning: finding it walks the whole scene.
    auto* roads = world().findObjectOfType<RoadNetwork>();
    if (!roads) return;
    const glm::vec3 from = follow->transform().position();
    RoadNetwork::Plan plan = roads->drivingPlan(from, follow->transform().forward(), at);
    m_route.push_back(from);
    // A point the car stands beside or has just passed in its crossing is no part of the way.
    for (const glm::vec3& point : plan.points) {
        const bool behind = glm::dot(point - from, follow->transform().forward()) < 0.0f;
        if (m_route.size() == 1 && !plan.turnRound && behind && glm::length(point - from) < 12.0f)
            continue;
        m_route.push_back(point);
    }
}

void Minimap::addRouteDots(std::vector<engine::OverlayDrawList::Dot>& dots, float scale) const {
    glm::vec4 color = m_routeDrawColor;
    color.a = 0.95f;
    float carry = 0.0f;  // how far into the next leg the next dot falls
    for (size_t i = 0; i + 1 < m_route.size(); ++i) {
        const glm::vec2 a = onMap(m_route[i]);
        const glm::vec2 b = onMap(m_route[i + 1]);
        const float length = glm::length(b - a);
        for (float t = carry; t < length; t += kRouteSpacing) {
            const glm::vec2 p = a + (b - a) * (t / length);
            // Only inside the map: a dot at the edge would read as a marker held there.
            if (std::max(std::abs(p.x), std::abs(p.y)) > 0.97f) continue;
            dots.push_back({.position = p * scale,
                            .color = color,
                            .shape = Shape::Disc,
                            .size = kRouteDotSize});
        }
        carry = length > 0.0f ? std::fmod(carry - length, kRouteSpacing) : carry;
        if (carry < 0.0f) carry += kRouteSpacing;
    }
}

std::vector<Minimap::Blip> Minimap::blips() const {
    std::vector<Blip> result;
    if (!follow || radius <= 0.0f) return result;
    const auto& markers = MinimapMarkers::of(world()).live();
    result.reserve(markers.size());  // one allocation a frame, not one per doubling
    for (const MinimapMarker* marker : markers) {
        if (!marker->showMarker) continue;
        const glm::vec2 p = onMap(marker->transform().position());
        Blip blip{marker, p, false};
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
    if (camera && canvas) camera->setEnabled(canvas->enabled() && follow != nullptr);
    if (follow) {
        const glm::vec3 forward = follow->transform().forward();
        const float heading =
            rotateWithVehicle ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
        transform().setPosition(follow->transform().position() +
                                glm::vec3{0.0f, cameraHeight, 0.0f});
        transform().setRotation(engine::quatFromEuler({90.0f, heading, 0.0f}));
    }
    if (camera && camera->enabled()) {
        fitViewportToRect(*camera);
        updateRoute();
        publishMarkers(*camera);
    }
}

void Minimap::fitViewportToRect(engine::Camera& camera) const {
    const auto* rect = gameObject().getComponent<engine::RectTransform>();
    const auto* ui = world().system<engine::UiSystem>();
    if (!rect || !ui) return;
    const engine::Rect& at = rect->screenRect();
    const glm::vec2 screen{ui->screenSize()};
    // Not laid out yet (the scene's first frame): the viewport it was given stands.
    if (at.width <= 0.0f || at.height <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return;
    camera.viewport = {at.x / screen.x, at.y / screen.y, at.width / screen.x, at.height / screen.y};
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
    // The way under everything; targets on top of whatever else shares their spot.
    addRouteDots(overlay.dots, scale);
    const std::vector<Blip> all = blips();
    for (bool targets : {false, true}) {
        for (const Blip& blip : all)
            if (blip.marker->target == targets) overlay.dots.push_back(dot(blip));
    }
    overlay.dots.push_back({.position = glm::vec2{0.0f},
                            .color = kVehicleColor,
                            .shape = Shape::Arrow,
                            .heading = vehicleHeading(),
                            .size = kVehicleSize,
                            .outline = kRim});
    engine::OverlayDrawList::of(world()).add(std::move(overlay));
}

}  // namespace kits
