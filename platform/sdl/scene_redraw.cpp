/*
 * Decides whether a 3D view has to be drawn again, and how much of it, by comparing two poses.
 * pixelsMoved gives the farthest move of a box corner, changedRect gives the area that covers the
 * changed boxes, and decideSceneRedraw weighs the movement and the age of the kept picture. Boxes
 * and views are paired by index, so both poses must list them in the same order.
 */
#include "platform/sdl/scene_redraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Infinity is below no step, so in decideSceneRedraw an unmatched pair can never pass for a small
// movement.
constexpr float kUnmatched = std::numeric_limits<float>::infinity();

// A corner's place in a view's normalised coordinates, or nothing behind the camera.
bool project(const glm::mat4& viewProjection, const glm::vec4& world, glm::vec2& ndc) {
    const glm::vec4 clip = viewProjection * world;
    // At or behind the camera the division by w would blow up or mirror the point, so such a
    // corner has no place on screen.
    if (clip.w <= 1e-3f) return false;
    // Far outside the view a corner's move means nothing on screen: clamp it to a margin.
    ndc = glm::clamp(glm::vec2{clip} / clip.w, glm::vec2{-2.0f}, glm::vec2{2.0f});
    return true;
}

bool inView(glm::vec2 ndc) {
    return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
}

}  // namespace

float pixelsMoved(const ScenePose& from, const ScenePose& to) {
    if (from.looks != to.looks || from.views.size() != to.views.size() ||
        from.boxes.size() != to.boxes.size()) {
        return kUnmatched;
    }
    float moved = 0.0f;
    for (size_t v = 0; v < to.views.size(); ++v) {
        const ScenePose::View& before = from.views[v];
        const ScenePose::View& after = to.views[v];
        if (before.rect != after.rect) return kUnmatched;
        // Normalised coordinates run from -1 to 1, two units across the view, so a move of 0.01 in
        // a view 800 pixels wide is 0.01 * 400 = 4 pixels.
        const glm::vec2 halfPixels = glm::vec2{after.rect.z, after.rect.w} * 0.5f;
        for (size_t b = 0; b < to.boxes.size(); ++b) {
            const ScenePose::Box& was = from.boxes[b];
            const ScenePose::Box& is = to.boxes[b];
            if (was.halfSize != is.halfSize) return kUnmatched;
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the corner number pick the sign on each axis, which gives all
                // eight corners.
                const glm::vec4 local{(corner & 1) ? is.halfSize.x : -is.halfSize.x,
                                      (corner & 2) ? is.halfSize.y : -is.halfSize.y,
                                      (corner & 4) ? is.halfSize.z : -is.halfSize.z, 1.0f};
                glm::vec2 a{0.0f};
                glm::vec2 c{0.0f};
                if (!project(before.viewProjection, was.model * local, a) ||
                    !project(after.viewProjection, is.model * local, c)) {
                    continue;
                }
                // A corner counts if it is in view in either pose, so one that enters or leaves
                // the screen is still measured.
                if (!inView(a) && !inView(c)) continue;
                moved = std::max(moved, glm::length((c - a) * halfPixels));
            }
        }
    }
    return moved;
}

std::optional<glm::ivec4> changedRect(const ScenePose& from, const ScenePose& to) {
    if (from.looks != to.looks || from.views.size() != to.views.size() ||
        from.boxes.size() != to.boxes.size()) {
        return std::nullopt;
    }
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    for (size_t v = 0; v < to.views.size(); ++v) {
        const ScenePose::View& view = to.views[v];
        // A moved camera shifts the whole picture, so no smaller rectangle would do.
        if (from.views[v].rect != view.rect || from.views[v].viewProjection != view.viewProjection)
            return std::nullopt;
        const glm::vec2 origin{view.rect.x, view.rect.y};
        const glm::vec2 size{view.rect.z, view.rect.w};
        for (size_t b = 0; b < to.boxes.size(); ++b) {
            if (from.boxes[b].model == to.boxes[b].model &&
                from.boxes[b].halfSize == to.boxes[b].halfSize) {
                continue;
            }
            // Both places matter: the old one has to be painted over and the new one drawn.
            for (const ScenePose::Box* box : {&from.boxes[b], &to.boxes[b]}) {
                for (int corner = 0; corner < 8; ++corner) {
                    const glm::vec4 local{(corner & 1) ? box->halfSize.x : -box->halfSize.x,
                                          (corner & 2) ? box->halfSize.y : -box->halfSize.y,
                                          (corner & 4) ? box->halfSize.z : -box->halfSize.z, 1.0f};
                    const glm::vec4 clip = view.viewProjection * box->model * local;
                    if (clip.w <= 1e-3f) return std::nullopt;
                    const glm::vec2 ndc =
                        glm::clamp(glm::vec2{clip} / clip.w, glm::vec2{-1.0f}, glm::vec2{1.0f});
                    // Maps -1..1 to the view's pixels: 0.5 in a view 800 wide starting at 0 lands
                    // on 600.
                    const glm::vec2 at = origin + (ndc + 1.0f) * 0.5f * size;
                    low = glm::min(low, at);
                    high = glm::max(high, at);
                }
            }
        }
    }
    // Still at its starting extremes, so no box differed.
    if (low.x > high.x) return std::nullopt;
    // A pixel round it: edges are smoothed, and a pixel is drawn whose centre is covered.
    const glm::ivec2 from2 = glm::ivec2{glm::floor(low)} - 1;
    // Corners from 10.3 to 20.2 give 9 to 22, a width of 13.
    const glm::ivec2 to2 = glm::ivec2{glm::ceil(high)} + 1;
    return glm::ivec4{from2, to2 - from2};
}

SceneRedraw decideSceneRedraw(const SceneRedrawInput& input) {
    const bool calm = input.stepPixels > 0.0f;
    if (!input.changed && !input.forced) {
        // Still: the kept picture serves the interface's frames; without one, make it.
        return input.kept ? SceneRedraw{false, true} : SceneRedraw{true, true};
    }
    // Passes over a change only while the screen is calm, a picture exists, the movement is under
    // one step and the picture is not too old.
    if (!input.forced && calm && input.kept && input.movedPixels < input.stepPixels &&
        input.secondsSinceDrawn < kLongestKeptSeconds) {
        return {false, true};
    }
    // Drawn afresh, and kept if the screen is calm or if only a forced redraw brought it here,
    // since a still picture can serve later frames.
    return {true, calm || !input.changed};
}

}  // namespace platform
