#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include <epoxy/gl.h>

#include "engine/render/main_camera.h"
#include "engine/scene/game_object.h"
#include "platform/sdl/frame_digest.h"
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
uniform vec3 u_zenith;
uniform float u_fogDensity;
uniform float u_fogEnd;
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
    vec3 toFragment = v_world - u_cameraPosition;
    float distance = length(toFragment);
    // The sky's own colour in this direction, so that the fully fogged far city is the sky
    // behind it and a block leaving the draw distance leaves no mark.
    vec3 fogColor = mix(u_fogColor, u_zenith,
                        clamp(toFragment.y / max(distance, 0.001) * 1.6 + 0.05, 0.0, 1.0));
    float d = distance * u_fogDensity;
    float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
    // Thickening over the last stretch before the draw distance, so the far city fades into the
    // horizon instead of ending at a line.
    if (u_fogEnd > 0.0) fog = max(fog, smoothstep(u_fogEnd * 0.5, u_fogEnd * 0.97, distance));
    o_color = vec4(mix(lit, fogColor, fog), v_color.a);
}
)";

// Drawn after the city at the far plane's depth, so only the pixels no building covers are
// shaded.
const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec4 v_far;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // Linear across the screen, so the corners' far points interpolate to every pixel's.
    v_far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec4 v_far;
uniform vec3 u_cameraPosition;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
out vec4 o_color;
void main() {
    vec3 direction = normalize(v_far.xyz / v_far.w - u_cameraPosition);
    float t = clamp(direction.y * 1.6 + 0.05, 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_zenith, t), 1.0);
}
)";

// The minimap's ground: the top-down picture of the city, looked up where each pixel of the
// map's view falls on the ground.
const char* kMapVertex = R"(
uniform mat4 u_inverseViewProjection;
uniform mat4 u_pictureViewProjection;
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // Both views are orthographic: the picture's coordinates are linear across the screen.
    vec4 ground = u_inverseViewProjection * vec4(p, 0.0, 1.0);
    vec4 inPicture = u_pictureViewProjection * vec4(ground.x / ground.w, 0.0, ground.z / ground.w, 1.0);
    v_uv = inPicture.xy / inPicture.w * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kMapFragment = R"(
in vec2 v_uv;
uniform sampler2D u_picture;
uniform vec3 u_clearColor;
out vec4 o_color;
void main() {
    if (any(lessThan(v_uv, vec2(0.0))) || any(greaterThan(v_uv, vec2(1.0)))) {
        o_color = vec4(u_clearColor, 1.0);
    } else {
        o_color = vec4(texture(u_picture, v_uv).rgb, 1.0);
    }
}
)";

constexpr glm::vec3 kHorizon{0.78f, 0.86f, 0.94f};
constexpr glm::vec3 kZenith{0.32f, 0.55f, 0.88f};

// The shader's number for each pattern (its branches on v_material).
float patternId(engine::SurfacePattern pattern) {
    switch (pattern) {
        case engine::SurfacePattern::Plain:
            return 0.0f;
        case engine::SurfacePattern::WindowRows:
            return 1.0f;
        case engine::SurfacePattern::LaneMarkings:
            return 2.0f;
        case engine::SurfacePattern::PavingGrid:
            return 3.0f;
        case engine::SurfacePattern::Mottled:
            return 4.0f;
    }
    return 0.0f;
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
    : m_program(kMeshVertex, kMeshFragment),
      m_sky(kSkyVertex, kSkyFragment),
      m_map(kMapVertex, kMapFragment) {
    if (!ok()) return;
    for (size_t s = 0; s < kShapes; ++s) {
        const auto shape = static_cast<engine::MeshShape>(s);
        setupBatch(m_static[s].vao, m_static[s].vertexBuffer, m_static[s].instanceBuffer,
                   m_static[s].vertexCount, shape);
        setupBatch(m_dynamic[s].vao, m_dynamic[s].vertexBuffer, m_dynamic[s].instanceBuffer,
                   m_dynamic[s].vertexCount, shape);
        glm::vec3 extent{0.0f};
        for (const MeshVertex& vertex : primitiveMesh(shape)) {
            extent = glm::max(extent, glm::abs(glm::vec3{vertex.position[0], vertex.position[1],
                                                         vertex.position[2]}));
        }
        m_shapeExtent[s] = extent;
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
    if (m_picture) glDeleteTextures(1, &m_picture);
    if (m_pictureDepth) glDeleteRenderbuffers(1, &m_pictureDepth);
    if (m_pictureFramebuffer) glDeleteFramebuffers(1, &m_pictureFramebuffer);
    if (m_targetColor) glDeleteRenderbuffers(1, &m_targetColor);
    if (m_targetDepth) glDeleteRenderbuffers(1, &m_targetDepth);
    if (m_target) glDeleteFramebuffers(1, &m_target);
}

const std::string& SceneRenderer::error() const {
    if (!m_program.ok()) return m_program.error();
    return m_sky.ok() ? m_map.error() : m_sky.error();
}

void SceneRenderer::collect(const engine::World& world) {
    for (auto& list : m_dynamicInstances) list.clear();
    std::array<std::vector<Instance>, kShapes> statics;
    size_t staticCount = 0;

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
                // Poses are the components' work (a door's hinge, a walker's limbs): the
                // renderer draws the transform as it stands.
                Instance instance{object.transform().localToWorld(), mesh->color,
                                  patternId(mesh->pattern)};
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
            gatherStatic(std::move(statics));
        }
        m_staticCount = staticCount;
    }
    m_lastInstances = staticCount;
    for (const auto& list : m_dynamicInstances) m_lastInstances += list.size();
}

void SceneRenderer::gatherStatic(std::array<std::vector<Instance>, kShapes>&& statics) {
    // About one city block of the street grid: small enough that a camera in the streets sees a
    // fraction of them, large enough that a frame issues a few dozen draws, not thousands.
    constexpr float kBlockSize = 60.0f;
    m_blocks.clear();
    std::map<std::pair<int, int>, size_t> blockAt;
    for (size_t s = 0; s < kShapes; ++s) {
        std::vector<std::pair<size_t, Instance>> placed;
        placed.reserve(statics[s].size());
        for (const Instance& instance : statics[s]) {
            const glm::vec3 centre{instance.model[3]};
            const glm::mat3 axes{instance.model};
            const glm::vec3 extent = glm::abs(axes[0]) * m_shapeExtent[s].x +
                                     glm::abs(axes[1]) * m_shapeExtent[s].y +
                                     glm::abs(axes[2]) * m_shapeExtent[s].z;
            size_t block = 0;
            if (std::max(extent.x, extent.z) > kBlockSize) {
                // The ground under the whole city: a block of its own, always in view.
                block = m_blocks.size();
                m_blocks.push_back({centre - extent, centre + extent});
            } else {
                const std::pair<int, int> cell{static_cast<int>(std::floor(centre.x / kBlockSize)),
                                               static_cast<int>(std::floor(centre.z / kBlockSize))};
                auto [found, added] = blockAt.emplace(cell, m_blocks.size());
                if (added) m_blocks.push_back({centre - extent, centre + extent});
                block = found->second;
                m_blocks[block].min = glm::min(m_blocks[block].min, centre - extent);
                m_blocks[block].max = glm::max(m_blocks[block].max, centre + extent);
            }
            placed.emplace_back(block, instance);
        }
        // Stable, so that within a block the city draws in the order it was built.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        m_staticInstances[s].clear();
        m_runs[s].clear();
        for (const auto& [block, instance] : placed) {
            if (m_runs[s].empty() || m_runs[s].back().block != block) {
                m_runs[s].push_back({block, m_staticInstances[s].size(), 0});
            }
            ++m_runs[s].back().count;
            m_staticInstances[s].push_back(instance);
        }
        upload(m_static[s], m_staticInstances[s]);
    }
}

void SceneRenderer::upload(Batch& batch, const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, bytes, instances.empty() ? nullptr : instances.data(),
                 GL_STREAM_DRAW);
    batch.capacity = instances.size();
}

void SceneRenderer::setInstanceOffset(const Batch& batch, size_t first) {
    // GL 3.3 and GLES 3.0 have no base instance: the per-instance attributes start further on.
    constexpr GLsizei stride = sizeof(glm::mat4) + sizeof(glm::vec4) + sizeof(float);
    const uintptr_t base = first * static_cast<uintptr_t>(stride);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * uintptr_t{16}));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + 64));
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + 80));
}

SceneRenderer::View SceneRenderer::viewOf(const engine::Camera& camera, glm::ivec2 pixels) const {
    View view;
    view.camera = &camera;
    const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4{0.0f}, glm::vec4{1.0f});
    const int x = static_cast<int>(v.x * static_cast<float>(pixels.x));
    const int w = std::max(1, static_cast<int>(v.z * static_cast<float>(pixels.x)));
    const int h = std::max(1, static_cast<int>(v.w * static_cast<float>(pixels.y)));
    const int y = pixels.y - static_cast<int>(v.y * static_cast<float>(pixels.y)) - h;
    view.rect = {x, y, w, h};

    // Our world is +Z forward; GL looks down −Z, hence the flip.
    const engine::Transform& t = camera.transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
    const glm::mat4 viewMatrix =
        glm::scale(glm::mat4{1.0f}, {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    view.drawDistance =
        camera.orthographic
            ? camera.farPlane
            : std::min(camera.farPlane, std::max(camera.nearPlane + 1.0f, m_quality.drawDistance));
    const glm::mat4 projection =
        camera.orthographic ? glm::ortho(-camera.orthographicSize * aspect,
                                         camera.orthographicSize * aspect, -camera.orthographicSize,
                                         camera.orthographicSize, camera.nearPlane, camera.farPlane)
                            : glm::perspective(glm::radians(camera.fieldOfView), aspect,
                                               camera.nearPlane, view.drawDistance);
    view.viewProjection = projection * viewMatrix;
    view.eye = t.position();
    view.topDown = camera.orthographic && t.forward().y < -0.999f;
    return view;
}

std::uint64_t SceneRenderer::prepare(const engine::World& world, glm::ivec2 pixels) {
    const float scale = std::clamp(m_quality.resolutionScale, 0.25f, 1.0f);
    m_viewPixels = glm::max(glm::ivec2{1}, glm::ivec2{glm::vec2{pixels} * scale + 0.5f});
    m_pixels = pixels;
    collect(world);

    // A perspective camera over the whole screen hides everything drawn before it (each one
    // draws its own sky): the cameras under it need not draw at all.
    const auto cameras = engine::camerasInDrawOrder(world);
    size_t firstShown = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const glm::vec4 v = cameras[i]->viewport;
        if (!cameras[i]->orthographic && v.x <= 0.0f && v.y <= 0.0f && v.z >= 1.0f && v.w >= 1.0f) {
            firstShown = i;
        }
    }
    m_fullClear = true;
    m_views.clear();
    for (size_t i = firstShown; i < cameras.size(); ++i) {
        m_views.push_back(viewOf(*cameras[i], m_viewPixels));
        const glm::vec4 v = cameras[i]->viewport;
        if (i == firstShown && !cameras[i]->orthographic && v.x <= 0.0f && v.y <= 0.0f &&
            v.z >= 1.0f && v.w >= 1.0f) {
            m_fullClear = false;
        }
    }

    FrameDigest digest;
    digest.add(pixels);
    digest.add(m_viewPixels);
    digest.add(m_staticLoad);
    digest.add(m_staticCount);
    digest.add(m_sunDirection);
    digest.add(m_sunColor);
    digest.add(m_ambient);
    digest.add(m_quality);
    for (const View& view : m_views) {
        digest.add(view.rect);
        digest.add(view.viewProjection);
        digest.add(view.eye);
        digest.add(view.camera->clearColor);
    }
    for (const auto& list : m_dynamicInstances) digest.addAll(list);
    return digest.value();
}

void SceneRenderer::endPass(std::string name) {
    if (!m_timingPasses) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    m_passTimes.emplace_back(std::move(name),
                             std::chrono::duration<double, std::milli>(now - m_passStart).count());
    m_passStart = now;
}

void SceneRenderer::scissor(glm::ivec4 rect) const {
    if (m_clip) {
        const glm::ivec2 low = glm::max(glm::ivec2{rect}, glm::ivec2{*m_clip});
        const glm::ivec2 high = glm::min(glm::ivec2{rect.x + rect.z, rect.y + rect.w},
                                         glm::ivec2{m_clip->x + m_clip->z, m_clip->y + m_clip->w});
        rect = {low, glm::max(high - low, glm::ivec2{0})};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
}

void SceneRenderer::draw(glm::ivec2 pixels, unsigned destination, std::optional<glm::ivec4> clip) {
    m_passTimes.clear();
    if (m_timingPasses) {
        glFinish();
        m_passStart = std::chrono::steady_clock::now();
    }
    for (const View& view : m_views) {
        if (view.topDown && m_pictureLoad != m_staticLoad) {
            makePicture(glm::vec3{view.camera->clearColor});
        }
    }
    const bool scaled = m_viewPixels != pixels;
    if (scaled) {
        ensureTarget(m_viewPixels);
        glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
    }
    glViewport(0, 0, m_viewPixels.x, m_viewPixels.y);
    m_clip = clip;
    if (clip && scaled) {
        // The window's pixels to the view's, rounded outwards.
        const glm::vec2 toView = glm::vec2{m_viewPixels} / glm::vec2{pixels};
        const glm::ivec2 low = glm::ivec2{glm::floor(glm::vec2{clip->x, clip->y} * toView)} - 1;
        const glm::ivec2 high =
            glm::ivec2{glm::ceil(glm::vec2{clip->x + clip->z, clip->y + clip->w} * toView)} + 1;
        m_clip = glm::ivec4{low, high - low};
    }
    if (m_clip) {
        scissor(*m_clip);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (m_fullClear) {
        glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    endPass("clear and uploads");
    m_lastStaticDrawn = 0;
    for (const View& view : m_views) drawView(view);
    glDisable(GL_SCISSOR_TEST);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
        if (clip) {
            glEnable(GL_SCISSOR_TEST);  // the copy obeys it
            glScissor(clip->x, clip->y, clip->z, clip->w);
        }
        glBlitFramebuffer(0, 0, m_viewPixels.x, m_viewPixels.y, 0, 0, pixels.x, pixels.y,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        endPass("scale up to the window");
    }
    glViewport(0, 0, pixels.x, pixels.y);
}

void SceneRenderer::ensureTarget(glm::ivec2 size) {
    if (m_target && m_targetSize == size) return;
    if (!m_target) {
        glGenFramebuffers(1, &m_target);
        glGenRenderbuffers(1, &m_targetColor);
        glGenRenderbuffers(1, &m_targetDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_targetColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_targetColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_targetDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_targetSize = size;
}

void SceneRenderer::drawView(const View& view) {
    const glm::ivec4 r = view.rect;
    glViewport(r.x, r.y, r.z, r.w);
    scissor(r);
    const engine::Camera& camera = *view.camera;
    if (camera.orthographic) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const std::string& name = camera.gameObject().name();
    if (view.topDown && m_picture) {
        drawPicture(view);
        endPass("map picture " + name);
    } else {
        drawCity(view);
        endPass("city " + name);
    }
    if (!camera.orthographic) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUseProgram(m_sky.id());
        const glm::mat4 inverse = glm::inverse(view.viewProjection);
        glUniformMatrix4fv(m_sky.uniform("u_inverseViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(inverse));
        glUniform3fv(m_sky.uniform("u_cameraPosition"), 1, glm::value_ptr(view.eye));
        glUniform3fv(m_sky.uniform("u_horizon"), 1, glm::value_ptr(kHorizon));
        glUniform3fv(m_sky.uniform("u_zenith"), 1, glm::value_ptr(kZenith));
        glBindVertexArray(m_skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        endPass("sky " + name);
    }
    glBindVertexArray(0);
}

namespace {

// The six planes of a view's frustum, inward-facing, from its view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    return {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

bool boxInView(const std::array<glm::vec4, 6>& planes, glm::vec3 min, glm::vec3 max) {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 far{plane.x >= 0.0f ? max.x : min.x, plane.y >= 0.0f ? max.y : min.y,
                            plane.z >= 0.0f ? max.z : min.z};
        if (glm::dot(glm::vec3{plane}, far) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace

void SceneRenderer::useLitProgram(const glm::mat4& viewProjection, glm::vec3 eye, float fogDensity,
                                  float fogEnd) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_program.uniform("u_viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(m_program.uniform("u_sunDirection"), 1, glm::value_ptr(m_sunDirection));
    glUniform3fv(m_program.uniform("u_sunColor"), 1, glm::value_ptr(m_sunColor));
    glUniform3fv(m_program.uniform("u_ambient"), 1, glm::value_ptr(m_ambient));
    glUniform3fv(m_program.uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
    glUniform1f(m_program.uniform("u_fogDensity"), fogDensity);
    glUniform1f(m_program.uniform("u_fogEnd"), fogEnd);
}

void SceneRenderer::drawCity(const View& view) {
    const engine::Camera& camera = *view.camera;
    useLitProgram(view.viewProjection, view.eye, camera.orthographic ? 0.0f : 1.0f / 450.0f,
                  camera.orthographic ? 0.0f : view.drawDistance);
    glUniform3fv(m_program.uniform("u_fogColor"), 1, glm::value_ptr(kHorizon));
    glUniform3fv(m_program.uniform("u_zenith"), 1, glm::value_ptr(kZenith));

    const auto planes = frustumPlanes(view.viewProjection);
    const auto inView = [&](glm::vec3 min, glm::vec3 max) {
        if (!boxInView(planes, min, max)) return false;
        if (camera.orthographic) return true;
        return glm::length(glm::clamp(view.eye, min, max) - view.eye) <= view.drawDistance;
    };
    std::vector<bool> shown(m_blocks.size());
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        shown[b] = inView(m_blocks[b].min, m_blocks[b].max);
    }
    for (size_t s = 0; s < kShapes; ++s) {
        const Batch& batch = m_static[s];
        if (batch.capacity > 0) {
            glBindVertexArray(batch.vao);
            // Nearest blocks first: what they hide behind them fails the depth test before it
            // is shaded, and the software rasteriser's time goes by pixels shaded.
            std::vector<std::pair<float, const Run*>> order;
            for (const Run& run : m_runs[s]) {
                if (!shown[run.block]) continue;
                const Block& block = m_blocks[run.block];
                order.emplace_back(
                    glm::length(glm::clamp(view.eye, block.min, block.max) - view.eye), &run);
            }
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [distance, run] : order) {
                setInstanceOffset(batch, run->first);
                glDrawArraysInstanced(GL_TRIANGLES, 0, batch.vertexCount,
                                      static_cast<GLsizei>(run->count));
                m_lastStaticDrawn += run->count;
            }
        }
        drawMoving(s, inView);
    }
}

void SceneRenderer::drawMoving(size_t shape,
                               const std::function<bool(glm::vec3, glm::vec3)>& inView) {
    // Only what this view sees goes to the GPU: every instance costs its vertices, seen or not.
    m_visible.clear();
    for (const Instance& instance : m_dynamicInstances[shape]) {
        const glm::vec3 centre{instance.model[3]};
        const glm::mat3 axes{instance.model};
        const glm::vec3 extent = glm::abs(axes[0]) * m_shapeExtent[shape].x +
                                 glm::abs(axes[1]) * m_shapeExtent[shape].y +
                                 glm::abs(axes[2]) * m_shapeExtent[shape].z;
        if (inView(centre - extent, centre + extent)) m_visible.push_back(instance);
    }
    Batch& moving = m_dynamic[shape];
    if (m_visible.empty()) return;
    upload(moving, m_visible);
    glBindVertexArray(moving.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, moving.vertexCount,
                          static_cast<GLsizei>(moving.capacity));
}

void SceneRenderer::drawPicture(const View& view) {
    glDisable(GL_DEPTH_TEST);
    glUseProgram(m_map.id());
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(m_map.uniform("u_inverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniformMatrix4fv(m_map.uniform("u_pictureViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(m_pictureViewProjection));
    const glm::vec3 clear{view.camera->clearColor};
    glUniform3fv(m_map.uniform("u_clearColor"), 1, glm::value_ptr(clear));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_picture);
    glUniform1i(m_map.uniform("u_picture"), 0);
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The moving things (cars, walkers) over the picture, as the camera sees them.
    useLitProgram(view.viewProjection, view.eye, 0.0f, 0.0f);
    const auto planes = frustumPlanes(view.viewProjection);
    const auto inView = [&](glm::vec3 min, glm::vec3 max) { return boxInView(planes, min, max); };
    for (size_t s = 0; s < kShapes; ++s) drawMoving(s, inView);
}

void SceneRenderer::makePicture(glm::vec3 clearColor) {
    // Fine enough that the map's few hundred pixels never show the picture's own.
    constexpr int kSize = 2048;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        min = b == 0 ? m_blocks[b].min : glm::min(min, m_blocks[b].min);
        max = b == 0 ? m_blocks[b].max : glm::max(max, m_blocks[b].max);
    }
    if (!m_picture) {
        glGenTextures(1, &m_picture);
        glBindTexture(GL_TEXTURE_2D, m_picture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &m_pictureDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_pictureDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        glGenFramebuffers(1, &m_pictureFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_picture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  m_pictureDepth);
    }
    const glm::vec3 centre = (min + max) * 0.5f;
    const glm::vec2 half = glm::max(glm::vec2{max.x - min.x, max.z - min.z} * 0.5f + 5.0f, 1.0f);
    const float above = max.y + 10.0f;
    const glm::mat4 look = glm::lookAt(glm::vec3{centre.x, above, centre.z},
                                       glm::vec3{centre.x, min.y, centre.z}, glm::vec3{0, 0, 1});
    m_pictureViewProjection =
        glm::ortho(-half.x, half.x, -half.y, half.y, 1.0f, above - min.y + 10.0f) * look;

    glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer);
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    useLitProgram(m_pictureViewProjection, {centre.x, above, centre.z}, 0.0f, 0.0f);
    for (size_t s = 0; s < kShapes; ++s) {
        const Batch& batch = m_static[s];
        if (batch.capacity == 0) continue;
        glBindVertexArray(batch.vao);
        setInstanceOffset(batch, 0);
        glDrawArraysInstanced(GL_TRIANGLES, 0, batch.vertexCount,
                              static_cast<GLsizei>(batch.capacity));
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, m_picture);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_pictureLoad = m_staticLoad;
}

ScenePose SceneRenderer::pose() const {
    ScenePose pose;
    FrameDigest looks;
    looks.add(m_viewPixels);
    looks.add(m_staticLoad);
    looks.add(m_staticCount);
    looks.add(m_sunDirection);
    looks.add(m_sunColor);
    looks.add(m_ambient);
    looks.add(m_quality);
    // In the window's pixels, as the interface and the kept pictures count them.
    const glm::vec2 toWindow = glm::vec2{m_pixels} / glm::vec2{m_viewPixels};
    for (const View& view : m_views) {
        const glm::ivec2 low{glm::round(glm::vec2{view.rect.x, view.rect.y} * toWindow)};
        const glm::ivec2 high{
            glm::round(glm::vec2{view.rect.x + view.rect.z, view.rect.y + view.rect.w} * toWindow)};
        pose.views.push_back({glm::ivec4{low, high - low}, view.viewProjection});
        looks.add(view.camera->clearColor);
        looks.add(view.drawDistance);
    }
    for (const Block& block : m_blocks) {
        pose.boxes.push_back({glm::translate(glm::mat4{1.0f}, (block.min + block.max) * 0.5f),
                              (block.max - block.min) * 0.5f});
    }
    for (size_t s = 0; s < kShapes; ++s) {
        looks.add(m_dynamicInstances[s].size());
        for (const Instance& instance : m_dynamicInstances[s]) {
            pose.boxes.push_back({instance.model, m_shapeExtent[s]});
            looks.add(instance.color);
            looks.add(instance.material);
        }
    }
    pose.looks = looks.value();
    return pose;
}

}  // namespace platform
