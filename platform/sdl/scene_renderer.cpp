/*
 * Draws a world's 3D view with OpenGL: instanced lit shapes, sky, fog, and a map view backed by a
 * stored top-down picture. prepare must run before draw: it gathers the instances and camera views
 * and returns a digest of what they would show. draw renders those views, straight to the
 * destination or through a smaller target that is then scaled up. Static geometry is grouped into
 * blocks and uploaded once per scene load, while moving things are culled and uploaded for each
 * view. Views point at their cameras, which must therefore outlive the draw, and a GL context must
 * be current throughout.
 */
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

// The lit shapes' program is built once per surface pattern (PATTERN, the shader's number of
// engine::SurfacePattern), so that a pixel runs its own pattern's code alone: the software
// rasteriser runs every branch of a shader for every pixel. The instances' model matrices come
// as three rows (the fourth is always 0 0 0 1).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_row0;
layout(location = 4) in vec4 i_row1;
layout(location = 5) in vec4 i_row2;
layout(location = 6) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
out vec3 v_world;
out vec3 v_light;
out vec4 v_color;
// What a pattern reads that is linear across a face goes out by vertex, exactly as the
// fragment would work it out: a window's place in its row and column, a lane's place across
// and along the street.
#if PATTERN == 1
out vec2 v_cell;
flat out float v_side;
#endif
#if PATTERN == 2
out vec2 v_lane;
flat out float v_halfWidth;
#endif
void main() {
    mat3 axes = transpose(mat3(i_row0.xyz, i_row1.xyz, i_row2.xyz));
    vec3 world = axes * a_position + vec3(i_row0.w, i_row1.w, i_row2.w);
    vec3 scale = vec3(length(axes[0]), length(axes[1]), length(axes[2]));
    // R*S applied to n/s^2 is the inverse transpose R*S^-1 for this kind of matrix.
    vec3 n = normalize(axes * (a_normal / max(scale * scale, vec3(1e-6))));
    // Sun and ambient light by vertex: a box's face has one normal, so this is exact there, and
    // the round shapes' facets are small.
    v_light = u_ambient + u_sunColor * max(dot(n, -u_sunDirection), 0.0);
    v_world = world;
    v_color = i_color;
#if PATTERN == 1
    // The side faces carry the windows, in cells of 2.6 m across by 3.2 m up.
    v_side = abs(n.y) < 0.5 ? 1.0 : 0.0;
    vec3 t = v_side > 0.5 ? normalize(cross(vec3(0.0, 1.0, 0.0), n)) : vec3(0.0);
    v_cell = vec2(dot(world, t) / 2.6, world.y / 3.2);
#endif
#if PATTERN == 2
    bool alongZ = scale.z >= scale.x;
    v_lane = vec2(alongZ ? a_position.x * scale.x : a_position.z * scale.z,
                  alongZ ? world.z : world.x);
    v_halfWidth = (alongZ ? scale.x : scale.z) * 0.5;
#endif
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// The fog is the larger of two curves. With a density of 1/450 the exponential one reaches only
// about 0.40 at 320 m, so the ramp has to finish the job: for a draw distance of 320 it starts at
// 160 m and is full at about 310 m. A density and an end of 0 turn both off, which is how the map
// views are drawn. The fogColor expression must stay equal to the gradient in kSkyFragment, or far
// buildings would stand out against the sky.
const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_light;
in vec4 v_color;
#if PATTERN == 1
in vec2 v_cell;
flat in float v_side;
#endif
#if PATTERN == 2
in vec2 v_lane;
flat in float v_halfWidth;
#endif
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec3 u_zenith;
uniform float u_fogDensity;
uniform float u_fogEnd;
out vec4 o_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec3 base = v_color.rgb;
#if PATTERN == 1
    if (v_side > 0.5) {
        vec2 cell = fract(v_cell);
        if (cell.x > 0.2 && cell.x < 0.8 && cell.y > 0.3 && cell.y < 0.85 && v_world.y > 1.2) {
            base = mix(vec3(0.16, 0.2, 0.27), vec3(0.95, 0.86, 0.55), step(0.82, hash(floor(v_cell))));
        }
    } else {
        base *= 0.75;
    }
#elif PATTERN == 2
    float across = v_lane.x;
    if (abs(across) < 0.12 && fract(v_lane.y / 6.0) < 0.5) base = vec3(0.95, 0.85, 0.3);
    float edge = v_halfWidth - abs(across);
    if (edge > 0.3 && edge < 0.45) base = vec3(0.85);
#elif PATTERN == 3
    vec2 g = fract(v_world.xz / 1.5);
    if (g.x < 0.04 || g.y < 0.04) base *= 0.85;
#elif PATTERN == 4
    base *= 0.88 + 0.12 * hash(floor(v_world.xz * 0.5));
#endif
    vec3 lit = base * v_light;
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

// The division by w is done for each pixel because v_far is linear across the screen only before
// it. The gradient's 1.6 and 0.05 are repeated in kMeshFragment's fog and must change together
// with it.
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

// Pixels that fall outside the picture take the clear colour; without the test, the clamped
// texture would smear its edge texels outwards.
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

// The 3D view drawn at fewer pixels than the window, scaled up over it with one texture read
// a pixel: on a software rasteriser, cheaper than a scaled framebuffer copy.
const char* kUpscaleFragment = R"(
uniform sampler2D u_view;
uniform vec2 u_perPixel;
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_view, gl_FragCoord.xy * u_perPixel).rgb, 1.0);
}
)";

// Both go to the sky program and to the lit programs' fog, so that fully fogged geometry has the
// colour of the sky behind it.
constexpr glm::vec3 kHorizon{0.78f, 0.86f, 0.94f};
constexpr glm::vec3 kZenith{0.32f, 0.55f, 0.88f};

// Half the size, along the world's axes, of the box round a unit shape of half size `extent`
// placed by an instance's rows (the first three rows of its model matrix).
glm::vec3 worldHalfSize(const glm::vec4 (&rows)[3], glm::vec3 extent) {
    // Each world axis adds up the absolute row entries times the extents, which covers any
    // rotation without visiting the corners. A half size of 0.5 turned 45 degrees about the
    // vertical gives 0.35 + 0.35, about 0.71, along x and along z.
    return {glm::dot(glm::abs(glm::vec3{rows[0]}), extent),
            glm::dot(glm::abs(glm::vec3{rows[1]}), extent),
            glm::dot(glm::abs(glm::vec3{rows[2]}), extent)};
}

// The shader's number for each pattern (PATTERN in its sources).
size_t patternId(engine::SurfacePattern pattern) {
    switch (pattern) {
        case engine::SurfacePattern::Plain:
            return 0;
        case engine::SurfacePattern::WindowRows:
            return 1;
        case engine::SurfacePattern::LaneMarkings:
            return 2;
        case engine::SurfacePattern::PavingGrid:
            return 3;
        case engine::SurfacePattern::Mottled:
            return 4;
    }
    // Reached only by a value outside the cases above, which is then drawn plain. The numbers pick
    // a program in m_programs, so a new pattern needs a number here, a branch in the shaders and a
    // program built for it.
    return 0;
}

// One shape's triangles with each distinct corner (position and normal) stored once, so the
// rasteriser shades a corner that several triangles share once (a box: 24 corners, not 36).
struct IndexedMesh {
    std::vector<glm::vec3> vertices;  // position, normal, position, normal, ...
    std::vector<std::uint16_t> indices;
    glm::vec3 extent{0.0f};
};

// Walks the plain triangle list and gives each new pair of position and normal the next free
// index, while a pair seen before reuses its own. The texture coordinate is left out of the key,
// so corners that differ only there are merged. Indices have 16 bits, which limits a shape to
// 65536 distinct corners. The extent grows to the largest absolute coordinate on each axis and
// serves later as the half size for culling.
IndexedMesh indexedMesh(engine::MeshShape shape) {
    IndexedMesh mesh;
    std::map<std::array<float, 6>, std::uint16_t> seen;
    for (const MeshVertex& v : primitiveMesh(shape)) {
        const std::array<float, 6> key{v.position[0], v.position[1], v.position[2],
                                       v.normal[0],   v.normal[1],   v.normal[2]};
        // The size is read before the insertion, so a new corner gets the number of corners stored
        // so far, which is its place in mesh.vertices.
        auto [found, added] = seen.emplace(key, static_cast<std::uint16_t>(seen.size()));
        if (added) {
            const glm::vec3 position{v.position[0], v.position[1], v.position[2]};
            mesh.vertices.push_back(position);
            mesh.vertices.push_back({v.normal[0], v.normal[1], v.normal[2]});
            mesh.extent = glm::max(mesh.extent, glm::abs(position));
        }
        mesh.indices.push_back(found->second);
    }
    return mesh;
}

constexpr GLsizei kInstanceStride = 4 * sizeof(glm::vec4);

// Points the per-instance attributes (three model rows, the colour) at `first` in the bound
// buffer. GL 3.3 and GLES 3.0 have no base instance, so a run further on is drawn this way.
void pointInstances(size_t first) {
    // An instance is four vec4, 64 bytes. For first = 10 the rows start at bytes 640, 656 and 672
    // and the colour at 688. The pointers are stored in the bound vertex array and refer to the
    // bound array buffer, so both must be the batch's own when this is called.
    const uintptr_t base = first * static_cast<uintptr_t>(kInstanceStride);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(base + column * uintptr_t{16}));
    }
}

// Builds a vertex array that reads its corners from the shape's shared buffers and its instances
// from a new buffer of its own. Each attribute pointer remembers the array buffer bound at the
// time of the call, so the corner attributes must be set before the instance buffer is bound. The
// divisor of 1 moves attributes 3 to 6 on once per instance instead of once per corner.
void setupBatch(unsigned& vao, unsigned& instances, unsigned vertices, unsigned indices) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    constexpr GLsizei stride = 2 * sizeof(glm::vec3);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(glm::vec3)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribDivisor(3 + column, 1);
    }
    pointInstances(0);
    glBindVertexArray(0);
}

// Goes in front of both shader sources, since the define has to stand before the first #if that
// tests it.
std::string patternDefine(size_t pattern) {
    return "#define PATTERN " + std::to_string(pattern) + "\n";
}

// Whether a model matrix mirrors (its triangles then turn the other way on screen).
bool mirrors(const glm::mat4& model) {
    // A negative determinant means an odd number of mirrored axes: a scale of (-1, 1, 1) mirrors,
    // (-1, -1, 1) is only a half turn.
    return glm::determinant(glm::mat3{model}) < 0.0f;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : m_sky(kSkyVertex, kSkyFragment),
      m_map(kMapVertex, kMapFragment),
      m_upscale(kFullScreenTriangleVertex, kUpscaleFragment) {
    // One program per pattern number, so that m_programs can be indexed by the pattern part of a
    // look.
    for (size_t p = 0; p < kPatterns; ++p) {
        m_programs[p] = std::make_unique<GlProgram>(patternDefine(p) + kMeshVertex,
                                                    patternDefine(p) + kMeshFragment);
    }
    // After a failed program no mesh or batch is made; the caller has to ask ok() before drawing
    // and can read the reason from error().
    if (!ok()) return;
    // A vertex array without attributes. The full-screen triangles take their corners from
    // gl_VertexID, but a core profile still wants a vertex array bound for every draw.
    glGenVertexArrays(1, &m_skyVao);
    for (size_t s = 0; s < kShapes; ++s) {
        // The loop number is cast to the shape and collect casts it back, so the shapes must be
        // numbered from 0 without gaps.
        const IndexedMesh mesh = indexedMesh(static_cast<engine::MeshShape>(s));
        ShapeMesh& shape = m_meshes[s];
        glGenBuffers(1, &shape.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, shape.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(glm::vec3)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding belongs to a vertex array: the indices go up while the
        // sky's (which draws without them) is bound.
        glBindVertexArray(m_skyVao);
        glGenBuffers(1, &shape.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        shape.indexCount = static_cast<int>(mesh.indices.size());
        shape.extent = mesh.extent;
        // Static and moving instances of a shape share its corners but have separate vertex arrays
        // and instance buffers, so uploading the moving ones for each view never touches the
        // city's.
        setupBatch(m_static[s].vao, m_static[s].instanceBuffer, shape.vertexBuffer,
                   shape.indexBuffer);
        setupBatch(m_dynamic[s].vao, m_dynamic[s].instanceBuffer, shape.vertexBuffer,
                   shape.indexBuffer);
    }
}

// Deletes GL objects, so the context that made them must still be current.
SceneRenderer::~SceneRenderer() {
    for (auto* batches : {&m_static, &m_dynamic}) {
        for (Batch& b : *batches) {
            glDeleteBuffers(1, &b.instanceBuffer);
            glDeleteVertexArrays(1, &b.vao);
        }
    }
    for (ShapeMesh& mesh : m_meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (m_skyVao) glDeleteVertexArrays(1, &m_skyVao);
    if (m_picture) glDeleteTextures(1, &m_picture);
    if (m_targetColor) glDeleteTextures(1, &m_targetColor);
    if (m_targetDepth) glDeleteRenderbuffers(1, &m_targetDepth);
    if (m_target) glDeleteFramebuffers(1, &m_target);
}

bool SceneRenderer::ok() const {
    for (const auto& program : m_programs) {
        if (!program || !program->ok()) return false;
    }
    return m_sky.ok() && m_map.ok() && m_upscale.ok();
}

// Looks at the programs in the same order as ok() and returns the first failed one's text. When
// none has failed, the answer is whatever m_upscale reports.
const std::string& SceneRenderer::error() const {
    for (const auto& program : m_programs) {
        if (program && !program->ok()) return program->error();
    }
    if (!m_sky.ok()) return m_sky.error();
    return m_map.ok() ? m_upscale.error() : m_map.error();
}

// Sorts the enabled mesh renderers into instance lists. Moving ones are gathered anew on every
// call, by shape and look, into lists that are cleared but keep their memory. Static ones are only
// counted once their scene load is on the GPU, so their position, colour and pattern are taken as
// fixed from then on; a change is noticed only through the load number or the count.
void SceneRenderer::collect(const engine::World& world) {
    for (auto& looks : m_dynamicInstances) {
        for (auto& list : looks) list.clear();
    }
    std::array<std::vector<std::pair<size_t, Instance>>, kShapes> statics;
    size_t staticCount = 0;
    size_t dynamicCount = 0;

    const engine::Light* sun = world.findObjectOfType<engine::Light>();
    // Without a light in the world, the sun and ambient values of the last call stay in force.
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
                    // Counted before the skip below, because the comparison with m_staticCount
                    // needs the full number even when nothing is gathered.
                    ++staticCount;
                    if (m_staticLoad == load) continue;  // already on the GPU
                }
                // Poses are the components' work (a door's hinge, a walker's limbs): the
                // renderer draws the transform as it stands.
                const glm::mat4& model = object.transform().localToWorld();
                // glm stores columns, so after the transpose rows[0] to rows[2] are the matrix's
                // rows, with the position in their w. The fourth row is dropped and put back by
                // the shader.
                const glm::mat4 rows = glm::transpose(model);
                const Instance instance{{rows[0], rows[1], rows[2]}, mesh->color};
                const size_t look = lookOf(patternId(mesh->pattern), mirrors(model));
                if (mesh->staticGeometry) {
                    statics[shape].emplace_back(look, instance);
                } else {
                    m_dynamicInstances[shape][look].push_back(instance);
                    ++dynamicCount;
                }
            }
        },
        false);

    // The city's geometry goes to the GPU once per scene; a change in what is static redoes it.
    if (m_staticLoad != load || staticCount != m_staticCount) {
        // The callback has skipped the static instances in this pass, so there is nothing to
        // gather from yet. The impossible load number makes the next call collect them all; until
        // then the old ones are drawn.
        if (m_staticLoad == load) {
            m_staticLoad = UINT64_MAX;  // what is static changed: gather again next frame
        } else {
            m_staticLoad = load;
            gatherStatic(std::move(statics));
        }
        m_staticCount = staticCount;
    }
    m_lastInstances = staticCount + dynamicCount;
}

void SceneRenderer::gatherStatic(
    std::array<std::vector<std::pair<size_t, Instance>>, kShapes>&& statics) {
    // About one city block of the street grid: small enough that a camera in the streets sees a
    // fraction of them, large enough that a frame issues a few dozen draws, not thousands.
    constexpr float kBlockSize = 60.0f;
    m_blocks.clear();
    // Shared by all shapes, so a box and a cylinder in the same cell belong to one block and are
    // culled together.
    std::map<std::pair<int, int>, size_t> blockAt;
    for (size_t s = 0; s < kShapes; ++s) {
        struct Placed {
            size_t block;
            size_t look;
            float top;
            Instance instance;
        };
        std::vector<Placed> placed;
        placed.reserve(statics[s].size());
        for (const auto& [look, instance] : statics[s]) {
            const glm::vec3 centre{instance.rows[0].w, instance.rows[1].w, instance.rows[2].w};
            const glm::vec3 extent = worldHalfSize(instance.rows, m_meshes[s].extent);
            size_t block = 0;
            // The extent is a half size, so only things more than 120 m across get a block of
            // their own. In a shared block one of them would stretch the bounds so far that the
            // block would hardly ever be culled.
            if (std::max(extent.x, extent.z) > kBlockSize) {
                // The ground under the whole city, a street, the water: a block of its own.
                block = m_blocks.size();
                m_blocks.push_back({centre - extent, centre + extent, true});
            } else {
                // floor and not a plain cast, which rounds towards zero: x = -10 belongs to cell
                // -1, and a cast would put it into cell 0 and make that cell twice as wide. An
                // instance is filed by its centre, so a block's bounds may reach past its cell.
                const std::pair<int, int> cell{static_cast<int>(std::floor(centre.x / kBlockSize)),
                                               static_cast<int>(std::floor(centre.z / kBlockSize))};
                auto [found, added] = blockAt.emplace(cell, m_blocks.size());
                if (added) m_blocks.push_back({centre - extent, centre + extent, false});
                block = found->second;
                m_blocks[block].min = glm::min(m_blocks[block].min, centre - extent);
                m_blocks[block].max = glm::max(m_blocks[block].max, centre + extent);
            }
            placed.push_back({block, look, centre.y + extent.y, instance});
        }
        // Stable, so that within a run the city draws in the order it was built.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            // Ordering by block and then by look puts everything that can share one draw call side
            // by side.
            return a.block != b.block ? a.block < b.block : a.look < b.look;
        });
        m_staticInstances[s].clear();
        m_runs[s].clear();
        for (const Placed& p : placed) {
            // A new run starts wherever the block or the look changes. Sorted pairs (0,0), (0,0),
            // (0,2), (1,0) become three runs, starting at 0, 2 and 3 with counts 2, 1 and 1.
            if (m_runs[s].empty() || m_runs[s].back().block != p.block ||
                m_runs[s].back().look != p.look) {
                m_runs[s].push_back({p.block, p.look, m_staticInstances[s].size(), 0, p.top});
            }
            Run& run = m_runs[s].back();
            ++run.count;
            run.top = std::max(run.top, p.top);
            m_staticInstances[s].push_back(p.instance);
        }
        // Runs hold positions in this list, so the buffer must receive it whole and in the same
        // order. An empty list is uploaded too, which drops the instances of the scene before.
        upload(m_static[s], m_staticInstances[s]);
    }
}

void SceneRenderer::upload(Batch& batch, const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    // Replaces the buffer's whole storage instead of writing into it. drawMoving refills the same
    // buffer for each view, and draws issued earlier keep reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, bytes, instances.empty() ? nullptr : instances.data(),
                 GL_STREAM_DRAW);
    batch.capacity = instances.size();
}

void SceneRenderer::setInstanceOffset(const Batch& batch, size_t first) {
    // The attribute pointers change in whichever vertex array is bound, so callers bind the
    // batch's own first.
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    pointInstances(first);
}

SceneRenderer::View SceneRenderer::viewOf(const engine::Camera& camera, glm::ivec2 pixels) const {
    View view;
    view.camera = &camera;
    // Clamping keeps the rectangle's origin and size within the picture's, and the minimum of one
    // pixel for width and height keeps the aspect below from dividing by zero.
    const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4{0.0f}, glm::vec4{1.0f});
    const int x = static_cast<int>(v.x * static_cast<float>(pixels.x));
    const int w = std::max(1, static_cast<int>(v.z * static_cast<float>(pixels.x)));
    const int h = std::max(1, static_cast<int>(v.w * static_cast<float>(pixels.y)));
    // The viewport counts from the top and GL from the bottom. In 800 x 600 pixels, a viewport of
    // (0.75, 0, 0.25, 0.25) gives x 600, width 200, height 150 and y = 600 - 0 - 150 = 450, the
    // top right corner.
    const int y = pixels.y - static_cast<int>(v.y * static_cast<float>(pixels.y)) - h;
    view.rect = {x, y, w, h};

    // Our world is +Z forward; GL looks down −Z, hence the flip.
    const engine::Transform& t = camera.transform();
    const glm::mat4 pose =
        glm::translate(glm::mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
    const glm::mat4 viewMatrix =
        glm::scale(glm::mat4{1.0f}, {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The quality's distance shortens a perspective view but never lengthens it past the camera's
    // far plane, and is held at least 1 beyond the near plane so that the projection keeps some
    // depth. An orthographic camera keeps its own far plane.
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
    // True when the camera looks within about 2.6 degrees of straight down; only such views can be
    // served by the stored picture.
    view.topDown = camera.orthographic && t.forward().y < -0.999f;
    // The pose is a rotation and a translation, so the z flip alone makes this determinant
    // negative. useLook needs to know, because the flip reverses the order in which triangles turn
    // on screen.
    view.flipsWinding = glm::determinant(glm::mat3{viewMatrix}) < 0.0f;
    return view;
}

// Works out everything draw needs and returns a digest of it, so that a caller can see whether the
// next picture would differ from the last. It must be called again after a change of size, quality
// or world.
std::uint64_t SceneRenderer::prepare(const engine::World& world, glm::ivec2 pixels) {
    // At a scale of 0.75, a window of 1280 x 720 gives a view of 960 x 540. The added 0.5 rounds
    // to the nearest pixel, and the lower bound keeps at least one.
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
        // The last such camera wins, since it covers the earlier ones as well.
        if (!cameras[i]->orthographic && v.x <= 0.0f && v.y <= 0.0f && v.z >= 1.0f && v.w >= 1.0f) {
            firstShown = i;
        }
    }
    // Stays true unless the first camera shown is a perspective one over the whole screen, whose
    // sky fills every pixel. With no camera at all the clear is the whole picture.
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

    // Anything that alters the picture has to be added here, or a change to it would go unnoticed.
    // The city's instances are represented by their load number and count, which change whenever
    // they are gathered again.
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
    for (const auto& looks : m_dynamicInstances) {
        for (const auto& list : looks) digest.addAll(list);
    }
    return digest.value();
}

void SceneRenderer::endPass(std::string name) {
    if (!m_timingPasses) return;
    // GL calls usually return before the work is done; waiting here makes the measured time
    // include it. The wait stalls the pipeline, so it happens only while passes are being timed.
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    m_passTimes.emplace_back(std::move(name),
                             std::chrono::duration<double, std::milli>(now - m_passStart).count());
    m_passStart = now;
}

void SceneRenderer::scissor(glm::ivec4 rect) const {
    if (m_clip) {
        // The overlap of the two rectangles. When they do not meet, high - low is negative and is
        // raised to 0, since glScissor rejects negative sizes; nothing is then drawn.
        const glm::ivec2 low = glm::max(glm::ivec2{rect}, glm::ivec2{*m_clip});
        const glm::ivec2 high = glm::min(glm::ivec2{rect.x + rect.z, rect.y + rect.w},
                                         glm::ivec2{m_clip->x + m_clip->z, m_clip->y + m_clip->w});
        rect = {low, glm::max(high - low, glm::ivec2{0})};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
}

// Draws the views made by the last prepare, which should have been given the same size. The clip
// is in the destination's pixels, and outside it the destination keeps what it had. The depth
// test, blending and bound program are left as the last pass set them, so the caller must set its
// own.
void SceneRenderer::draw(glm::ivec2 pixels, unsigned destination, std::optional<glm::ivec4> clip) {
    m_passTimes.clear();
    if (m_timingPasses) {
        glFinish();
        m_passStart = std::chrono::steady_clock::now();
    }
    // Done before any target is bound, because makePicture binds a framebuffer of its own, changes
    // the viewport and leaves framebuffer 0 bound.
    for (const View& view : m_views) {
        if (view.topDown && (m_pictureLoad != m_staticLoad || !pictureCovers(view))) {
            makePicture(view);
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
        // The extra pixel on each side is there for the scaling up: its linear filter reads
        // neighbouring pixels, and those just outside the clip would still be from an older
        // drawing.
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
    // Skipped when a perspective view covers everything, since its sky paints each pixel the city
    // leaves open and drawView clears the depth itself.
    if (m_fullClear) {
        glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    endPass("clear and uploads");
    m_lastStaticDrawn = 0;
    for (const View& view : m_views) drawView(view);
    // drawView leaves the scissor and viewport of the last view behind; both are reset to the
    // whole destination before the scaling pass or the caller draws.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, pixels.x, pixels.y);
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        // The target holds fresh pixels only inside the clip, so no more than that is copied over
        // the destination.
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(clip->x, clip->y, clip->z, clip->w);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(m_upscale.id());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_targetColor);
        glUniform1i(m_upscale.uniform("u_view"), 0);
        // Turns a pixel's position in the destination into 0 to 1 across the target's texture.
        glUniform2f(m_upscale.uniform("u_perPixel"), 1.0f / static_cast<float>(pixels.x),
                    1.0f / static_cast<float>(pixels.y));
        glBindVertexArray(m_skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_SCISSOR_TEST);
        endPass("scale up to the window");
    }
}

// Makes the offscreen target on first use and gives it new storage only when the size changes, so
// a steady size costs nothing per frame. It leaves framebuffer 0 bound after a change, which is
// why the caller binds the target afterwards.
void SceneRenderer::ensureTarget(glm::ivec2 size) {
    if (m_target && m_targetSize == size) return;
    if (!m_target) {
        glGenFramebuffers(1, &m_target);
        glGenTextures(1, &m_targetColor);
        glGenRenderbuffers(1, &m_targetDepth);
    }
    glBindTexture(GL_TEXTURE_2D, m_targetColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects smaller mipmap levels, which this texture does not
    // have; without a plain filter it would count as incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, m_targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_targetColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_targetDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_targetSize = size;
}

void SceneRenderer::drawView(const View& view) {
    const glm::ivec4 r = view.rect;
    glViewport(r.x, r.y, r.z, r.w);
    // glClear ignores the viewport but obeys the scissor, so this is what keeps the clears below
    // inside the view's own rectangle.
    scissor(r);
    const engine::Camera& camera = *view.camera;
    if (camera.orthographic) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colour needs no clear because the sky drawn below fills what the city leaves open.
        // The depth must go, as views drawn earlier may have written to the same pixels.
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
        // The sky lies at depth 1, the very value the buffer was cleared to, so GL_LESS would
        // reject it everywhere. GL_LEQUAL lets it through exactly where nothing nearer was drawn.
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
        // Has to be switched back on before the next view, because glClear leaves the depth buffer
        // alone while depth writes are off.
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        endPass("sky " + name);
    }
    glBindVertexArray(0);
}

namespace {

// The six planes of a view's frustum, inward-facing, from its view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // After the transpose t[0] to t[3] are the matrix's rows. A point is inside when -w <= x <= w,
    // and likewise for y and z, so each sum or difference with the last row is a plane whose value
    // is at least 0 inside. The planes are not normalised: only the sign of the result has a
    // meaning, not its size.
    const glm::mat4 t = glm::transpose(m);
    return {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

bool boxInView(const std::array<glm::vec4, 6>& planes, glm::vec3 min, glm::vec3 max) {
    for (const glm::vec4& plane : planes) {
        // The corner that lies farthest along the plane's normal. If even that one is outside, the
        // whole box is. A box near an edge of the frustum can pass without being visible, which
        // costs a draw but never loses anything.
        const glm::vec3 far{plane.x >= 0.0f ? max.x : min.x, plane.y >= 0.0f ? max.y : min.y,
                            plane.z >= 0.0f ? max.z : min.z};
        if (glm::dot(glm::vec3{plane}, far) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace

// Readies the lit programs for one view. Uniform values belong to a program, so each of them needs
// its own copy, and this has to run again for every view and every tile of the picture.
void SceneRenderer::setLitUniforms(const glm::mat4& viewProjection, glm::vec3 eye, float fogDensity,
                                   float fogEnd) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (const auto& program : m_programs) {
        glUseProgram(program->id());
        glUniformMatrix4fv(program->uniform("u_viewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(program->uniform("u_sunDirection"), 1, glm::value_ptr(m_sunDirection));
        glUniform3fv(program->uniform("u_sunColor"), 1, glm::value_ptr(m_sunColor));
        glUniform3fv(program->uniform("u_ambient"), 1, glm::value_ptr(m_ambient));
        glUniform3fv(program->uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
        glUniform3fv(program->uniform("u_fogColor"), 1, glm::value_ptr(kHorizon));
        glUniform3fv(program->uniform("u_zenith"), 1, glm::value_ptr(kZenith));
        glUniform1f(program->uniform("u_fogDensity"), fogDensity);
        glUniform1f(program->uniform("u_fogEnd"), fogEnd);
    }
    // The loop leaves its last program bound and the front face unset for this view, so the
    // remembered look is dropped and the next useLook sets both.
    m_currentLook = SIZE_MAX;
    // Only the outward faces: every shape is closed, and the faces turned away are hidden.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

// Switches GL to a look, which is twice the pattern's number plus one if mirrored: look 5 is
// pattern 2, mirrored. Going from look 4 to 5 changes only the winding, so the program stays
// bound.
void SceneRenderer::useLook(size_t look, bool flipsWinding) {
    if (look == m_currentLook) return;
    const size_t pattern = look / 2;
    if (m_currentLook == SIZE_MAX || m_currentLook / 2 != pattern) {
        glUseProgram(m_programs[pattern]->id());
    }
    const bool mirrored = look % 2 == 1;
    // A mirrored model and a flipping view each reverse the winding, and together they cancel out.
    // Getting this wrong would cull the outward faces and show the insides of the shapes.
    glFrontFace(mirrored != flipsWinding ? GL_CW : GL_CCW);
    m_currentLook = look;
}

// Draws part of a shape's static batch. The vertex array is bound before the offset is set,
// because the offset is stored in it. useLook must already have chosen the program.
void SceneRenderer::drawInstances(size_t shape, size_t first, size_t count) {
    const Batch& batch = m_static[shape];
    glBindVertexArray(batch.vao);
    setInstanceOffset(batch, first);
    glDrawElementsInstanced(GL_TRIANGLES, m_meshes[shape].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
}

void SceneRenderer::drawCity(const View& view) {
    const engine::Camera& camera = *view.camera;
    setLitUniforms(view.viewProjection, view.eye, camera.orthographic ? 0.0f : 1.0f / 450.0f,
                   camera.orthographic ? 0.0f : view.drawDistance);

    const auto planes = frustumPlanes(view.viewProjection);
    const auto inView = [&](glm::vec3 min, glm::vec3 max) {
        if (!boxInView(planes, min, max)) return false;
        if (camera.orthographic) return true;
        // Clamping the eye to the box gives the box's nearest point. This drops more than the
        // frustum does, as the far plane cuts by depth and the view's corners reach farther than
        // its middle. The fog is full at 97% of this distance, so nothing visible is lost.
        return glm::length(glm::clamp(view.eye, min, max) - view.eye) <= view.drawDistance;
    };
    // The moving things first: the car ahead of the camera and the traffic near it cover the
    // street, and what they hide then fails the depth test before it is shaded.
    drawMoving(inView, view.flipsWinding);

    // Worked out once per block, since the runs of several shapes and looks can refer to the same
    // one.
    std::vector<bool> shown(m_blocks.size());
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        shown[b] = inView(m_blocks[b].min, m_blocks[b].max);
    }
    // The city nearest first across every shape, taller runs of a block before lower ones (the
    // buildings before the pavement under them); then the under-layers, highest first (the
    // streets, then the ground), so that only what is left uncovered of them is shaded: the
    // software rasteriser's time goes by pixels shaded.
    struct Draw {
        bool underLayer;
        float distance;
        float top;
        size_t shape;
        const Run* run;
    };
    std::vector<Draw> order;
    for (size_t s = 0; s < kShapes; ++s) {
        for (const Run& run : m_runs[s]) {
            if (!shown[run.block]) continue;
            const Block& block = m_blocks[run.block];
            const float distance =
                block.underLayer
                    ? 0.0f
                    : glm::length(glm::clamp(view.eye, block.min, block.max) - view.eye);
            // Holds a pointer into m_runs, which stays valid because only gatherStatic changes
            // those lists.
            order.push_back({block.underLayer, distance, run.top, s, &run});
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const Draw& a, const Draw& b) {
        // Whichever of the two is not an under-layer goes first. Under-layers all have distance 0,
        // so among themselves only the height of their tops decides.
        if (a.underLayer != b.underLayer) return b.underLayer;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.top > b.top;
    });
    for (const Draw& draw : order) {
        useLook(draw.run->look, view.flipsWinding);
        drawInstances(draw.shape, draw.run->first, draw.run->count);
        m_lastStaticDrawn += draw.run->count;
    }
    // The full-screen triangles drawn next must not be culled by the winding the last look left
    // behind.
    glDisable(GL_CULL_FACE);
}

// Draws the moving instances that pass the caller's test, one upload per shape and one draw per
// look. setLitUniforms must have run for the view, since only the look is switched here.
void SceneRenderer::drawMoving(const InView& inView, bool flipsWinding) {
    // Only what this view sees goes to the GPU: every instance costs its vertices, seen or not.
    for (size_t shape = 0; shape < kShapes; ++shape) {
        m_visible.clear();
        std::array<size_t, kLooks + 1> start{};
        for (size_t look = 0; look < kLooks; ++look) {
            // The visible instances of all looks lie in one list, and start marks where each look
            // begins. With 3, 0 and 2 visible in the first three looks the marks are 0, 3, 3 and
            // 5; equal neighbours mean there is nothing to draw.
            start[look] = m_visible.size();
            for (const Instance& instance : m_dynamicInstances[shape][look]) {
                const glm::vec3 centre{instance.rows[0].w, instance.rows[1].w, instance.rows[2].w};
                const glm::vec3 extent = worldHalfSize(instance.rows, m_meshes[shape].extent);
                if (inView(centre - extent, centre + extent)) m_visible.push_back(instance);
            }
        }
        start[kLooks] = m_visible.size();
        if (m_visible.empty()) continue;
        // Replaces the instances left by the view before, so it must come before the offsets and
        // draws below.
        upload(m_dynamic[shape], m_visible);
        for (size_t look = 0; look < kLooks; ++look) {
            if (start[look + 1] == start[look]) continue;
            useLook(look, flipsWinding);
            glBindVertexArray(m_dynamic[shape].vao);
            setInstanceOffset(m_dynamic[shape], start[look]);
            glDrawElementsInstanced(GL_TRIANGLES, m_meshes[shape].indexCount, GL_UNSIGNED_SHORT,
                                    nullptr, static_cast<GLsizei>(start[look + 1] - start[look]));
        }
    }
}

void SceneRenderer::drawPicture(const View& view) {
    // With the depth test off, no depth is written either. The ground picture thus leaves the
    // cleared depth as it is, and the moving things drawn after it are hidden only by one another,
    // never by the buildings in the picture.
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
    setLitUniforms(view.viewProjection, view.eye, 0.0f, 0.0f);
    const auto planes = frustumPlanes(view.viewProjection);
    drawMoving([&](glm::vec3 min, glm::vec3 max) { return boxInView(planes, min, max); },
               view.flipsWinding);
    glDisable(GL_CULL_FACE);
}

// Chooses which part of the city the picture must hold. The whole frame spans all blocks; if the
// camera has a reachable area, only the texels it can ever show are kept, rounded out to aligned
// edges. pictureCovers and makePicture both ask this, so that they agree on what is needed.
SceneRenderer::PictureFrame SceneRenderer::pictureFrame(const View& view) const {
    // Framed on all that is built, 2048 texels across: that sets the texel's size, fine enough
    // that the map's few hundred pixels never show the picture's own.
    constexpr int kSize = 2048;
    // The picture's edges fall on every 64th texel of that frame, so that its smaller sizes
    // average the same texels whatever part of the frame it keeps.
    constexpr int kAlign = 64;
    PictureFrame frame;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        min = b == 0 ? m_blocks[b].min : glm::min(min, m_blocks[b].min);
        max = b == 0 ? m_blocks[b].max : glm::max(max, m_blocks[b].max);
    }
    frame.centre = (min + max) * 0.5f;
    // A margin of 5 m on each side. Without any block both corners stay at 0 and the frame is 10 m
    // across, so later divisions never meet a zero size.
    frame.half = glm::max(glm::vec2{max.x - min.x, max.z - min.z} * 0.5f + 5.0f, 1.0f);
    frame.above = max.y + 10.0f;
    // The camera stands 10 m above the highest point and its range ends 10 m below the lowest, so
    // no roof or ground is clipped.
    frame.depth = frame.above - min.y + 10.0f;
    frame.first = glm::ivec2{0};
    frame.size = glm::ivec2{kSize};
    const glm::vec4 area = view.camera->reachableArea;
    // An area whose low edge lies beyond its high edge stands for no limit, and the whole frame is
    // kept.
    if (area.x > area.z || area.y > area.w) return frame;
    // The camera shows orthographicSize metres up and down and its aspect across, turned any way.
    const float size = view.camera->orthographicSize;
    const float aspect = static_cast<float>(view.rect.z) / static_cast<float>(view.rect.w);
    // Half the diagonal of what the camera shows, the farthest it can see at any turn: a size of
    // 50 with an aspect of 1 reaches 70.7 m.
    const float reach = size * std::sqrt(1.0f + aspect * aspect);
    // In the frame's own axes: x runs towards −x of the world, y along +z.
    const glm::vec2 low{frame.centre.x - area.z - reach, area.y - reach - frame.centre.z};
    const glm::vec2 high{frame.centre.x - area.x + reach, area.w + reach - frame.centre.z};
    const glm::vec2 texel = frame.half * 2.0f / static_cast<float>(kSize);
    // The low edge is rounded down and the high edge up to multiples of 64: 1000 to 1100 becomes
    // 960 to 1152, 192 texels. An edge outside the frame is clamped back below.
    const auto first = glm::ivec2{glm::floor((low + frame.half) / texel)} / kAlign * kAlign;
    const auto last =
        (glm::ivec2{glm::ceil((high + frame.half) / texel)} + kAlign - 1) / kAlign * kAlign;
    frame.first = glm::clamp(first, glm::ivec2{0}, glm::ivec2{kSize});
    // An area beyond the frame would leave nothing, so at least one aligned step of texels is
    // kept, and the start is then moved back if that would run over the frame's far edge.
    frame.size = glm::max(glm::clamp(last, glm::ivec2{0}, glm::ivec2{kSize}) - frame.first,
                          glm::ivec2{kAlign});
    frame.first = glm::min(frame.first, glm::ivec2{kSize} - frame.size);
    return frame;
}

bool SceneRenderer::pictureCovers(const View& view) const {
    const PictureFrame wanted = pictureFrame(view);
    // Texel positions can be compared only while both frames come from the same blocks, which is
    // why draw checks the scene load before asking. A view that now needs less than is stored can
    // go on using the picture.
    return glm::all(glm::greaterThanEqual(wanted.first, m_pictureFrame.first)) &&
           glm::all(glm::lessThanEqual(wanted.first + wanted.size,
                                       m_pictureFrame.first + m_pictureFrame.size));
}

// Renders the static city from above into m_picture, with all its mipmap levels, and records the
// frame and scene load it was made for. It changes the framebuffer, viewport and scissor state, so
// it has to run before a view's own target is set up.
void SceneRenderer::makePicture(const View& view) {
    // Drawn a tile at a time through a small framebuffer, so that no picture-sized depth buffer
    // is ever needed: the picture and its smaller sizes are all it keeps.
    constexpr int kTile = 512;
    const PictureFrame frame = pictureFrame(view);
    if (!m_picture) {
        glGenTextures(1, &m_picture);
        glBindTexture(GL_TEXTURE_2D, m_picture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, m_picture);
    // The storage is reused when only the contents change, for instance after a new scene load
    // with a frame of equal size.
    if (frame.size != m_pictureFrame.size) {
        // Every size down to one texel made at once, so that nothing is copied to add them.
        int levels = 1;
        while ((std::max(frame.size.x, frame.size.y) >> levels) > 0) ++levels;
        // A size of 2048 has 12 levels, from 2048 down to 1, so the last is number 11. The stated
        // maximum must match the levels allocated below for the texture to be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        for (int level = 0; level < levels; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, frame.size.x >> level),
                         std::max(1, frame.size.y >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    const glm::vec3 centre = frame.centre;
    // The camera looks straight down, so +Z serves as the up direction; the usual +Y would be
    // parallel to the line of sight and give no valid matrix.
    const glm::mat4 look =
        glm::lookAt(glm::vec3{centre.x, frame.above, centre.z},
                    glm::vec3{centre.x, centre.y - frame.depth, centre.z}, glm::vec3{0, 0, 1});
    // The frame's view between texels `from` and `to` (of its 2048), pixel for pixel the same
    // whichever part is drawn.
    const auto part = [&](glm::ivec2 from, glm::ivec2 to) {
        // The 2048 is kSize in pictureFrame, and the two must change together. Tiles and the whole
        // picture take their bounds from this same step, so neighbouring tiles meet exactly.
        const glm::vec2 texel = frame.half * 2.0f / 2048.0f;
        const glm::vec2 low = -frame.half + glm::vec2{from} * texel;
        const glm::vec2 high = -frame.half + glm::vec2{to} * texel;
        return glm::ortho(low.x, high.x, low.y, high.y, 1.0f, frame.depth) * look;
    };
    // drawPicture uses this matrix to find a ground point in the picture, so it must cover just
    // the part that is stored and not the whole frame.
    m_pictureViewProjection = part(frame.first, frame.first + frame.size);

    unsigned framebuffer = 0;
    unsigned renderbuffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTile, kTile);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTile, kTile);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers[1]);
    // A scissor left from earlier drawing would cut off the clears and tiles; draw sets it again
    // for the views.
    glDisable(GL_SCISSOR_TEST);
    const glm::vec3 clearColor{view.camera->clearColor};
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    for (int y = 0; y < frame.size.y; y += kTile) {
        for (int x = 0; x < frame.size.x; x += kTile) {
            const glm::ivec2 at{x, y};
            // The last tile in a row or column may be smaller: a width of 1152 is drawn as 512,
            // 512 and 128. Viewport, projection and copy all use this size, so the scale stays the
            // same.
            const glm::ivec2 size = glm::min(glm::ivec2{kTile}, frame.size - at);
            const glm::mat4 tile = part(frame.first + at, frame.first + at + size);
            glViewport(0, 0, size.x, size.y);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            setLitUniforms(tile, {centre.x, frame.above, centre.z}, 0.0f, 0.0f);
            const auto planes = frustumPlanes(tile);
            // In the batch's own order, so that where two faces meet the same one wins.
            for (size_t s = 0; s < kShapes; ++s) {
                for (const Run& run : m_runs[s]) {
                    const Block& block = m_blocks[run.block];
                    if (!boxInView(planes, block.min, block.max)) continue;
                    // The lookAt matrix does not mirror, unlike the views from viewOf, so here
                    // only the instance's own mirroring counts.
                    useLook(run.look, false);
                    drawInstances(s, run.first, run.count);
                }
            }
            // Copies the finished tile from the framebuffer into the texture bound to
            // GL_TEXTURE_2D. That must still be m_picture, so nothing in the loop may bind another
            // texture.
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, size.x, size.y);
        }
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    // Only after the last tile, since the smaller levels are averaged from the complete picture.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
    // Recorded at the end, because the size test above needs the frame of the previous picture.
    // Together with the load number it lets draw tell whether the picture still serves.
    m_pictureFrame = frame;
    m_pictureLoad = m_staticLoad;
}

// Describes the views last prepared in the form pixelsMoved and changedRect compare. Positions go
// in as boxes and view matrices, so that a movement can be measured; what cannot be measured that
// way goes into the digest, where any difference forces a full redraw.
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
        // Both edges are rounded, not the width, so that views which share an edge still meet.
        // Going from 960 to 1280 pixels, x = 100 with a width of 101 becomes 133 to 268, a width
        // of 135.
        const glm::ivec2 low{glm::round(glm::vec2{view.rect.x, view.rect.y} * toWindow)};
        const glm::ivec2 high{
            glm::round(glm::vec2{view.rect.x + view.rect.z, view.rect.y + view.rect.w} * toWindow)};
        pose.views.push_back({glm::ivec4{low, high - low}, view.viewProjection});
        looks.add(view.camera->clearColor);
        looks.add(view.drawDistance);
    }
    for (const Block& block : m_blocks) {
        // A block is already aligned with the world's axes, so its centre and half size are enough
        // and no rotation is needed.
        pose.boxes.push_back({glm::translate(glm::mat4{1.0f}, (block.min + block.max) * 0.5f),
                              (block.max - block.min) * 0.5f});
    }
    for (size_t s = 0; s < kShapes; ++s) {
        for (size_t look = 0; look < kLooks; ++look) {
            // Boxes of two poses are paired by index. Digesting the length of each list ensures
            // that paired boxes have the same shape and look; if one list grows while another
            // shrinks, the total stays equal but the digest differs.
            looks.add(m_dynamicInstances[s][look].size());
            for (const Instance& instance : m_dynamicInstances[s][look]) {
                // Puts back the fourth row that collect dropped and turns the rows into columns
                // again, which gives the object's original model matrix.
                const glm::mat4 model = glm::transpose(
                    glm::mat4{instance.rows[0], instance.rows[1], instance.rows[2], {0, 0, 0, 1}});
                pose.boxes.push_back({model, m_meshes[s].extent});
                looks.add(instance.color);
            }
        }
    }
    pose.looks = looks.value();
    return pose;
}

}  // namespace platform
