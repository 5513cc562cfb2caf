#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/overlay_draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {
class Camera;
}

namespace kits {

/// A point of interest drawn on the minimap (a pick-up spot, the finish). Drawn while its
/// object is active, the component is enabled and `showMarker` is set.
class MinimapMarker : public engine::Component {
  public:
    /// The marker's shape on the map, so that markers differ by more than colour: "person"
    /// (someone to pick up) a diamond, "flag" (a finish) a square, "star" a ring, anything else
    /// a disc.
    std::string icon = "dot";
    glm::vec4 color{1.0f, 0.8f, 0.1f, 1.0f};
    bool showMarker = true;
    /// Where the player is to head for now: drawn larger, pulsing and rimmed in white, above
    /// the other markers. Only markers on active objects are drawn, so a level sets this on
    /// its pick-up and finish and switches their objects as the run goes on.
    bool target = false;

  protected:
    // Markers list themselves while enabled on an active object, so that the map reads a
    // short list each frame instead of searching the whole city for them.
    void onEnable() override;
    void onDisable() override;
};

/// The markers of a world that are enabled on active objects, in the order they came on.
class MinimapMarkers : public engine::WorldSystem {
  public:
    static MinimapMarkers& of(engine::World& world);
    const std::vector<MinimapMarker*>& live() const { return m_live; }

  private:
    friend class MinimapMarker;
    std::vector<MinimapMarker*> m_live;
};

/// The level's minimap: a top-down view centred on the followed vehicle, turning with it. The
/// vehicle itself is a blue arrow rimmed in white at the centre, pointing where it faces. When
/// the scene has a RoadNetwork, the way along the streets from the vehicle to where it is to
/// head is drawn as a dotted line in the colour of its goal. When the map's object has a
/// RectTransform, the camera draws into that rectangle of the interface, on any screen shape.
class Minimap : public engine::Component {
  public:
    /// The vehicle the map is centred on.
    engine::Ref<engine::GameObject> follow;
    /// Where the drawn way leads, in `routeColor`, while set (a fuel stop when the tank runs
    /// low); otherwise to the target marker nearest the vehicle, in its colour.
    engine::Ref<engine::GameObject> routeTo;
    glm::vec4 routeColor{1.0f, 0.3f, 0.2f, 1.0f};
    /// Metres from the centre to the edge of the map.
    float radius = 120.0f;
    bool rotateWithVehicle = true;

    struct Blip {
        const MinimapMarker* marker = nullptr;
        /// Position on the map, −1 … 1 on each axis (x right, y up), clamped to the edge.
        glm::vec2 position{0.0f};
        bool atEdge = false;
    };
    /// Height of the map's camera above the vehicle, when the object carries a camera.
    float cameraHeight = 150.0f;
    /// The interface layer the map sits on: when set, the map's camera draws only while that
    /// layer is enabled, so that switching the layer shows and hides the whole map.
    engine::Ref<engine::Canvas> canvas;

    /// The markers to draw now.
    std::vector<Blip> blips() const;
    /// The followed vehicle's heading on the map: radians clockwise from the map's up (always
    /// 0 while the map turns with it).
    float vehicleHeading() const;
    /// The way drawn now, in the world, from the vehicle on; empty when there is none.
    const std::vector<glm::vec3>& route() const { return m_route; }

    /// The vehicle's arrow: a colour no marker of the game uses.
    static constexpr glm::vec4 kVehicleColor{0.2f, 0.55f, 1.0f, 1.0f};

  protected:
    /// Keeps a camera on this object straight above the vehicle, looking down, turned with it,
    /// and, while that camera draws, hands the markers to the frame's OverlayDrawList.
    void lateUpdate() override;

  private:
    /// Sets the camera's viewport to the object's interface rectangle as last laid out: a
    /// viewport is a share of the screen, while the interface is a 16:9 canvas fitted into
    /// the screen, so a fixed share would slide off the map's frame on a wider or taller one.
    void fitViewportToRect(engine::Camera& camera) const;
    void publishMarkers(const engine::Camera& camera);
    /// Plans the way again when its goal has moved or changed, or every half second as the
    /// vehicle drives.
    void updateRoute();
    /// Where on the map a point of the world is, −1 … 1 across the map's radius.
    glm::vec2 onMap(glm::vec3 point) const;
    /// The way as dots along it, inside the map only.
    void addRouteDots(std::vector<engine::OverlayDrawList::Dot>& dots, float scale) const;

    std::vector<glm::vec3> m_route;
    glm::vec4 m_routeDrawColor{1.0f};
    engine::Ref<const engine::GameObject> m_routeGoal;
    glm::vec3 m_routeGoalAt{0.0f};
    double m_routePlannedAt = -1.0;
};

}  // namespace kits
