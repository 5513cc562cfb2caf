#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <optional>

#include <epoxy/gl.h>

#include "engine/anim/animator.h"
#include "engine/render/main_camera.h"
#include "engine/scene/game_object.h"
#include "platform/sdl/primitive_meshes.h"

namespace platform {
namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in float i_material;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_local;
out vec3 v_scale;
out vec4 v_color;
flat out int v_material;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_scale = vec3(length(i_model0.xyz), length(i_model1.xyz), length(i_model2.xyz));
    // R*S applied to n/s^2 is the inverse transpose R*S^-1 for this kind of matrix.
    v_normal = mat3(model) * (a_normal / max(v_scale * v_scale, vec3(1e-6)));
    v_world = world.xyz;
    v_local = a_position;
    v_color = i_color;
    v_material = int(i_material + 0.5);
    gl_Position = u_viewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_local;
in vec3 v_scale;
in vec4 v_color;
flat in int v_material;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
out vec4 o_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec3 n = normalize(v_normal);
    vec3 base = v_color.rgb;
    if (v_material == 1) {
        if (abs(n.y) < 0.5) {
            vec3 t = normalize(cross(vec3(0.0, 1.0, 0.0), n));
            float u = dot(v_world, t) / 2.6;
            float h = v_world.y / 3.2;
            vec2 cell = fract(vec2(u, h));
            if (cell.x > 0.2 && cell.x < 0.8 && cell.y > 0.3 && cell.y < 0.85 && v_world.y > 1.2) {
                base = mix(vec3(0.16, 0.2, 0.27), vec3(0.95, 0.86, 0.55), step(0.82, hash(floor(vec2(u, h)))));
            }
        } else {
            base *= 0.75;
        }
    } else if (v_material == 2) {
        bool alongZ = v_scale.z >= v_scale.x;
        float across = alongZ ? v_local.x * v_scale.x : v_local.z * v_scale.z;
        float along = alongZ ? v_world.z : v_world.x;
        float halfWidth = (alongZ ? v_scale.x : v_scale.z) * 0.5;
        if (abs(across) < 0.12 && fract(along / 6.0) < 0.5) base = vec3(0.95, 0.85, 0.3);
        float edge = halfWidth - abs(across);
        if (edge > 0.3 && edge < 0.45) base = vec3(0.85);
    } else if (v_material == 3) {
        vec2 g = fract(v_world.xz / 1.5);
        if (g.x < 0.04 || g.y < 0.04) base *= 0.85;
    } else if (v_material == 4) {
        base *= 0.88 + 0.12 * hash(floor(v_world.xz * 0.5));
    }
    float diffuse = max(dot(n, -u_sunDirection), 0.0);
    vec3 lit = base * (u_ambient + u_sunColor * diffuse);
    float d = length(v_world - u_cameraPosition) * u_fogDensity;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    o_color = vec4(mix(lit, u_fogColor, fog), v_color.a);
}
)";

const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
out vec4 o_color;
void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - u_cameraPosition);
    float t = clamp(direction.y * 1.6 + 0.05, 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_zenith, t), 1.0);
}
)";

constexpr glm::vec3 kHorizon{0.78f, 0.86f, 0.94f};
constexpr glm::vec3 kZenith{0.32f, 0.55f, 0.88f};

float materialId(const std::string& material) {
    if (material == "windows") return 1.0f;
    if (material == "road") return 2.0f;
    if (material == "sidewalk") return 3.0f;
    if (material == "grass") return 4.0f;
    return 0.0f;
}

// The extra pose an animator gives its object's looks: a door swung open, a walker's stride.
std::optional<glm::mat4> animatedPose(const engine::Animator& animator, float time) {
    if (!animator.enabled()) return std::nullopt;
    if (animator.getBool("DoorOpen")) {
        return glm::rotate(glm::mat4{1.0f}, glm::radians(-70.0f), glm::vec3{0, 1, 0});
    }
    if (animator.getBool("walk") || animator.getBool("run")) {
        const float pace = animator.getBool("run") ? 14.0f : 9.0f;
        const float bob = std::abs(std::sin(time * pace)) * 0.06f;
        const float sway = std::sin(time * pace) * 0.05f;
        return glm::rotate(glm::translate(glm::mat4{1.0f}, {0, bob, 0}), sway, glm::vec3{0, 0, 1});
    }
    return std::nullopt;
}

void setupBatch(unsigned& vao, unsigned& vbo, unsigned& ibo, int& count, engine::MeshShape shape) {
    const auto vertices = primitiveMesh(shape);
    count = static_cast<int>(vertices.size());
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, ibo);
    constexpr GLsizei stride = sizeof(glm::mat4) + sizeof(glm::vec4) + sizeof(float);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(column * 16)));
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(uintptr_t{64}));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(uintptr_t{80}));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
}

}  // namespace

SceneRenderer::SceneRenderer()
    : m_program(kMeshVertex, kMeshFragment), m_sky(kSkyVertex, kSkyFragment) {
    if (!ok()) return;
    for (size_t s = 0; s < kShapes; ++s) {
        const auto shape = static_cast<engine::MeshShape>(s);
        setupBatch(m_static[s].vao, m_static[s].vertexBuffer, m_static[s].instanceBuffer,
                   m_static[s].vertexCount, shape);
        setupBatch(m_dynamic[s].vao, m_dynamic[s].vertexBuffer, m_dynamic[s].instanceBuffer,
                   m_dynamic[s].vertexCount, shape);
    }
    glGenVertexArrays(1, &m_skyVao);
}

SceneRenderer::~SceneRenderer() {
    for (auto* batches : {&m_static, &m_dynamic}) {
        for (Batch& b : *batches) {
            glDeleteBuffers(1, &b.vertexBuffer);
            glDeleteBuffers(1, &b.instanceBuffer);
            glDeleteVertexArrays(1, &b.vao);
        }
    }
    if (m_skyVao) glDeleteVertexArrays(1, &m_skyVao);
}

const std::string& SceneRenderer::error() const {
    return m_program.ok() ? m_sky.error() : m_program.error();
}

void SceneRenderer::collect(const engine::World& world, float time) {
    for (auto& list : m_dynamicInstances) list.clear();
    std::array<std::vector<Instance>, kShapes> statics;
    size_t staticCount = 0;

    std::map<const engine::GameObject*, glm::mat4> animated;
    for (const engine::Animator* animator : world.findObjectsOfType<engine::Animator>()) {
        if (auto pose = animatedPose(*animator, time)) animated[&animator->gameObject()] = *pose;
    }
    const engine::Light* sun = world.findObjectOfType<engine::Light>();
    if (sun) {
        m_sunDirection = glm::normalize(sun->transform().forward());
        m_sunColor = sun->color * sun->intensity;
        m_ambient = sun->ambient;
    }

    const std::uint64_t load = world.sceneLoadCount();
    world.forEachObject(
        [&](engine::GameObject& object) {
            for (const engine::MeshRenderer* mesh : object.getComponents<engine::MeshRenderer>()) {
                if (!mesh->enabled()) continue;
                const auto shape = static_cast<size_t>(mesh->shape);
                if (mesh->staticGeometry) {
                    ++staticCount;
                    if (m_staticLoad == load) continue;  // already on the GPU
                }
                glm::mat4 model = object.transform().localToWorld();
                if (!animated.empty()) {
                    for (const engine::GameObject* at = &object; at; at = at->parent()) {
                        auto found = animated.find(at);
                        if (found == animated.end()) continue;
                        const glm::mat4 pivot = at->transform().localToWorld();
                        model = pivot * found->second * glm::inverse(pivot) * model;
                        break;
                    }
                }
                Instance instance{model, mesh->color, materialId(mesh->material)};
                (mesh->staticGeometry ? statics : m_dynamicInstances)[shape].push_back(instance);
            }
        },
        false);

    // The city's geometry goes to the GPU once per scene; a change in what is static redoes it.
    if (m_staticLoad != load || staticCount != m_staticCount) {
        if (m_staticLoad == load) {
            m_staticLoad = UINT64_MAX;  // what is static changed: gather again next frame
        } else {
            m_staticLoad = load;
            m_staticInstances = std::move(statics);
            for (size_t s = 0; s < kShapes; ++s) upload(m_static[s], m_staticInstances[s]);
        }
        m_staticCount = staticCount;
    }
    for (size_t s = 0; s < kShapes; ++s) upload(m_dynamic[s], m_dynamicInstances[s]);
    m_lastInstances = staticCount;
    for (const auto& list : m_dynamicInstances) m_lastInstances += list.size();
}

void SceneRenderer::upload(Batch& batch, const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, bytes, instances.empty() ? nullptr : instances.data(),
                 GL_STREAM_DRAW);
    batch.capacity = instances.size();
}

void SceneRenderer::draw(const engine::World& world, glm::ivec2 pixels, float time) {
    collect(world, time);
    const auto cameras = engine::camerasInDrawOrder(world);
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const engine::Camera* camera : cameras) drawCamera(*camera, pixels);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, pixels.x, pixels.y);
}

void SceneRenderer::drawCamera(const engine::Camera& camera, glm::ivec2 pixels) {
    const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4{0.0f}, glm::vec4{1.0f});
    const int x = static_cast<int>(v.x * static_cast<float>(pixels.x));
    const int w = std::max(1, static_cast<int>(v.z * static_cast<float>(pixels.x)));
    const int h = std::max(1, static_cast<int>(v.w * static_cast<float>(pixels.y)));
    const int y = pixels.y - static_cast<int>(v.y * static_cast<float>(pixels.y)) - h;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (camera.orthographic) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Our world is +Z forward; GL looks down −Z, hence the flip.
    const engine::Transform& t = camera.transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
    const glm::mat4 view = glm::scale(glm::mat4{1.0f}, {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const glm::mat4 projection =
        camera.orthographic ? glm::ortho(-camera.orthographicSize * aspect,
                                         camera.orthographicSize * aspect, -camera.orthographicSize,
                                         camera.orthographicSize, camera.nearPlane, camera.farPlane)
                            : glm::perspective(glm::radians(camera.fieldOfView), aspect,
                                               camera.nearPlane, camera.farPlane);
    const glm::mat4 viewProjection = projection * view;
    const glm::vec3 eye = t.position();

    if (!camera.orthographic) {
        glDisable(GL_DEPTH_TEST);
        glUseProgram(m_sky.id());
        const glm::mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv(m_sky.uniform("u_inverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        glUniform3fv(m_sky.uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
        glUniform3fv(m_sky.uniform("u_horizon"), 1, glm::value_ptr(kHorizon));
        glUniform3fv(m_sky.uniform("u_zenith"), 1, glm::value_ptr(kZenith));
        glBindVertexArray(m_skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_program.uniform("u_viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(m_program.uniform("u_sunDirection"), 1, glm::value_ptr(m_sunDirection));
    glUniform3fv(m_program.uniform("u_sunColor"), 1, glm::value_ptr(m_sunColor));
    glUniform3fv(m_program.uniform("u_ambient"), 1, glm::value_ptr(m_ambient));
    glUniform3fv(m_program.uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
    glUniform3fv(m_program.uniform("u_fogColor"), 1, glm::value_ptr(kHorizon));
    glUniform1f(m_program.uniform("u_fogDensity"), camera.orthographic ? 0.0f : 1.0f / 450.0f);
    for (size_t s = 0; s < kShapes; ++s) {
        for (const auto* batches : {&m_static, &m_dynamic}) {
            const Batch& batch = (*batches)[s];
            if (batch.capacity == 0) continue;
            glBindVertexArray(batch.vao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, batch.vertexCount,
                                  static_cast<GLsizei>(batch.capacity));
        }
    }
    glBindVertexArray(0);
}

}  // namespace platform
