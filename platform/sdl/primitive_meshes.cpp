/*
 * Builds the unit shapes as plain triangle lists centred on the origin, without an index buffer.
 * Box and plane are put together from flat quads; cylinder, sphere and capsule are profiles of
 * radius and height turned about the Y axis. All triangles run counter-clockwise seen from
 * outside, which the order of corners and of profile points has to keep.
 */
#include "platform/sdl/primitive_meshes.h"

#include <cmath>
#include <glm/glm.hpp>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void add(std::vector<MeshVertex>& out, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
}

// Splits the face into triangles a-b-c and a-c-d. The corners must go counter-clockwise seen from
// the side the normal points to, starting where the texture is (0, 0).
void quad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec3 n) {
    add(out, a, n, {0, 0});
    add(out, b, n, {1, 0});
    add(out, c, n, {1, 1});
    add(out, a, n, {0, 0});
    add(out, c, n, {1, 1});
    add(out, d, n, {0, 1});
}

std::vector<MeshVertex> box() {
    std::vector<MeshVertex> v;
    const float h = 0.5f;
    quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(v, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(v, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return v;
}

// A surface of revolution about Y from a profile of (radius, height) points.
std::vector<MeshVertex> lathe(const std::vector<glm::vec2>& profile, int segments) {
    std::vector<MeshVertex> v;
    // Each profile edge makes one ring of segments, two triangles apiece: the cylinder's 3 edges
    // at 16 segments give 3 * 16 * 6 = 288 vertices. The profile must climb from the bottom to the
    // top, or normals and winding turn inward.
    for (size_t p = 0; p + 1 < profile.size(); ++p) {
        const glm::vec2 a = profile[p];
        const glm::vec2 b = profile[p + 1];
        const glm::vec2 edge = b - a;
        for (int s = 0; s < segments; ++s) {
            const float t0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float t1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            const auto at = [](glm::vec2 q, float t) {
                return glm::vec3{q.x * std::sin(t), q.y, q.x * std::cos(t)};
            };
            const auto normal = [&](glm::vec2, float t) {
                // Outward, perpendicular to the profile edge (flat caps point up or down).
                glm::vec2 n2{edge.y, -edge.x};
                // Two coinciding profile points have no direction, and normalising a zero vector
                // would give NaN.
                if (glm::length(n2) < 1e-6f) n2 = {0, 1};
                // The normal belongs to the edge, not the point, so shading is smooth around the
                // axis but creased between rings. A wall edge (0, 1) gives (1, 0), straight
                // outward; the bottom cap's (0.5, 0) gives (0, -1), down.
                n2 = glm::normalize(n2);
                return glm::vec3{n2.x * std::sin(t), n2.y, n2.x * std::cos(t)};
            };
            // u goes once around the axis; v follows the point's index in the profile, not the
            // length along it.
            const glm::vec2 u0{static_cast<float>(s) / static_cast<float>(segments),
                               static_cast<float>(p) / static_cast<float>(profile.size() - 1)};
            const glm::vec2 u1{static_cast<float>(s + 1) / static_cast<float>(segments),
                               static_cast<float>(p + 1) / static_cast<float>(profile.size() - 1)};
            add(v, at(a, t0), normal(a, t0), u0);
            add(v, at(a, t1), normal(a, t1), {u1.x, u0.y});
            add(v, at(b, t1), normal(b, t1), u1);
            add(v, at(a, t0), normal(a, t0), u0);
            add(v, at(b, t1), normal(b, t1), u1);
            add(v, at(b, t0), normal(b, t0), {u0.x, u1.y});
        }
    }
    return v;
}

// Both ends are included, so `steps` edges need steps + 1 points. Angles are in radians, with 0 at
// the widest radius and positive ones above the centre.
std::vector<glm::vec2> arc(float centreY, float radius, float from, float to, int steps) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({radius * std::cos(a), centreY + radius * std::sin(a)});
    }
    return points;
}

}  // namespace

std::vector<MeshVertex> primitiveMesh(engine::MeshShape shape) {
    switch (shape) {
        case engine::MeshShape::Box:
            return box();
        case engine::MeshShape::Plane: {
            std::vector<MeshVertex> v;
            quad(v, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f},
                 {0, 1, 0});
            return v;
        }
        case engine::MeshShape::Cylinder:
            return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 16);
        case engine::MeshShape::Sphere: {
            // From the bottom pole round to the top: cos(−90°) … cos(90°).
            auto profile = arc(0.0f, 0.5f, -kPi / 2, kPi / 2, 10);
            // The cosine of a rounded quarter turn is not exactly zero, so the poles are put on
            // the axis by hand to close the surface.
            profile.front().x = 0.0f;
            profile.back().x = 0.0f;
            return lathe(profile, 16);
        }
        case engine::MeshShape::Capsule: {
            // The lower arc ends at (0.5, -0.5) and the upper one starts at (0.5, 0.5); the edge
            // between them becomes the straight wall, and the whole reaches from -1 to 1.
            auto profile = arc(-0.5f, 0.5f, -kPi / 2, 0.0f, 5);
            const auto top = arc(0.5f, 0.5f, 0.0f, kPi / 2, 5);
            profile.insert(profile.end(), top.begin(), top.end());
            profile.front().x = 0.0f;
            profile.back().x = 0.0f;
            return lathe(profile, 16);
        }
    }
    // A value outside the listed shapes still gets something drawable.
    return box();
}

}  // namespace platform
