#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/render_components.h"
#include "engine/scene/world.h"
#include "platform/sdl/gl_program.h"

namespace platform {

/// Draws the 3D world for every enabled camera on an active object, in depth order, each into
/// its viewport: a sky gradient, then every visible MeshRenderer, lit by the sun with ambient
/// light and distance fog. Meshes of one shape go out in one instanced draw; the city's static
/// geometry is gathered once per scene and kept on the GPU.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    bool ok() const { return m_program.ok() && m_sky.ok(); }
    const std::string& error() const;

    /// Draws the world into a framebuffer of `pixels`; `time` drives small animations.
    void draw(const engine::World& world, glm::ivec2 pixels, float time);
    /// Instances drawn in the last frame (for benchmarks), static ones included.
    size_t lastInstanceCount() const { return m_lastInstances; }

  private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        float material;
    };
    struct Batch {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned instanceBuffer = 0;
        int vertexCount = 0;
        size_t capacity = 0;
    };
    void collect(const engine::World& world, float time);
    void upload(Batch& batch, const std::vector<Instance>& instances);
    void drawCamera(const engine::Camera& camera, glm::ivec2 pixels);

    GlProgram m_program;
    GlProgram m_sky;
    unsigned m_skyVao = 0;
    static constexpr size_t kShapes = 5;
    std::array<Batch, kShapes> m_static{};
    std::array<Batch, kShapes> m_dynamic{};
    std::array<std::vector<Instance>, kShapes> m_staticInstances;
    std::array<std::vector<Instance>, kShapes> m_dynamicInstances;
    std::uint64_t m_staticLoad = UINT64_MAX;  // scene load the static batch belongs to
    size_t m_staticCount = 0;
    size_t m_lastInstances = 0;
    glm::vec3 m_sunDirection{0.3f, -0.8f, 0.4f};
    glm::vec3 m_sunColor{1.0f};
    glm::vec3 m_ambient{0.35f};
};

}  // namespace platform
