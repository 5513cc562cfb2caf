#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace platform {

/// Where what the 3D view shows stood on screen, enough to tell how far it has moved since:
/// every view's rectangle (x, y, width, height in pixels) and view-projection, and boxes (a
/// model matrix and the half size of the box it places) of the static city's blocks and of
/// every moving thing; `looks` digests everything else the view draws (colours, counts, the
/// sun, the views' backgrounds), so a change that is no motion is never mistaken for one.
struct ScenePose {
    struct View {
        glm::ivec4 rect{0};
        glm::mat4 viewProjection{1.0f};
    };
    struct Box {
        glm::mat4 model{1.0f};
        glm::vec3 halfSize{0.0f};
    };
    std::uint64_t looks = 0;
    std::vector<View> views;
    std::vector<Box> boxes;
};

/// The farthest a corner of any box moved on screen from `from` to `to`, in pixels, over every
/// view, counting corners in front of the camera and in its view in either pose; infinity when
/// the two do not match (other looks, another number of views or boxes, a view moved).
float pixelsMoved(const ScenePose& from, const ScenePose& to);

/// Where on screen (x, y, width, height in the views' pixels, from the bottom left, as GL
/// counts) the 3D view changed from `from` to `to`: round every moving box that moved, where
/// it was and where it is; nothing when the whole view must be drawn again (the camera moved,
/// other looks, a box that goes behind the camera, nothing found that moved).
std::optional<glm::ivec4> changedRect(const ScenePose& from, const ScenePose& to);

/// What decides whether the 3D view is drawn afresh.
struct SceneRedrawInput {
    bool changed = false;   ///< it would draw something else than its last drawing
    bool kept = false;      ///< its last drawing is kept offscreen, to be shown again
    bool forced = false;    ///< the window lost its picture, or a screenshot wants a fresh one
    float stepPixels = 0;   ///< how far a calm screen lets it move between drawings (0: none)
    float movedPixels = 0;  ///< how far it moved since its last drawing
    double secondsSinceDrawn = 0;
};

/// The decision: draw afresh or show the kept picture again; and where to draw (into the kept
/// picture, for the frames after to show again, or straight to the window as a running level
/// does, which redraws every frame anyway and must not pay for a copy).
struct SceneRedraw {
    bool draw = false;
    bool keep = false;
};

/// Longest a calm screen shows a picture of a moving 3D view, however slowly it moves.
inline constexpr double kLongestKeptSeconds = 0.5;

SceneRedraw decideSceneRedraw(const SceneRedrawInput& input);

}  // namespace platform
