#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

/// A view of the world. The main camera is the first enabled camera on an active object tagged
/// "MainCamera"; cameras with a higher depth draw later (on top), each into its viewport.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float depth = 0.0f;
    /// Fractions of the screen: x, y from the top left, width, height.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 clearColor{0.55f, 0.75f, 0.95f, 1.0f};
    /// Orthographic cameras (the minimap) show `orthographicSize` metres above and below centre.
    bool orthographic = false;
    float orthographicSize = 50.0f;
    /// For a camera looking straight down that follows something (the minimap): the ground its
    /// centre can ever be over, as min x, min z, max x, max z. The picture of the city it shows
    /// then covers only that and the view round it; unset (min above max) it covers all that is
    /// built.
    glm::vec4 reachableArea{1.0f, 1.0f, -1.0f, -1.0f};
};

/// The primitive shapes the renderer draws; a unit shape scaled by the object's transform.
enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane };

/// A pattern drawn over a mesh's colour. The scene says what a surface looks like; the renderer
/// knows how to draw each look and nothing about what the surface is in the game.
enum class SurfacePattern {
    Plain,         ///< the colour alone
    WindowRows,    ///< rows of windows up the side faces, a few lit; darker top and bottom
    LaneMarkings,  ///< a dashed centre line and solid edge lines along the longer side
    PavingGrid,    ///< square slabs with darker joints
    Mottled,       ///< the colour varied in patches, as a lawn or a field
};

/// Something visible: a primitive shape with a colour and the pattern drawn over it.
class MeshRenderer : public Component {
  public:
    MeshShape shape = MeshShape::Box;
    glm::vec4 color{1.0f};
    SurfacePattern pattern = SurfacePattern::Plain;
    /// Never moves once built: the renderer may batch it with the rest of the city.
    bool staticGeometry = false;
};

/// The sun: a directional light along the object's forward axis, plus ambient light.
class Light : public Component {
  public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
};

}  // namespace engine
