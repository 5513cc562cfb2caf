#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/render_components.h"
#include "engine/scene/world.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/scene_redraw.h"

namespace platform {

/// How much of the city the 3D view draws, and how finely.
struct RenderQuality {
    /// The 3D view's pixels per window pixel (the interface always draws at full size).
    float resolutionScale = 1.0f;
    /// Metres from the camera beyond which nothing is drawn; the fog is full there.
    float drawDistance = 320.0f;
};

/// Draws the 3D world for every enabled camera on an active object, in depth order, each into
/// its viewport: every visible MeshRenderer, lit by the sun with ambient light and distance
/// fog, then a sky gradient wherever nothing was drawn. Meshes of one shape and pattern go out
/// in instanced draws; the city's static geometry is gathered once per scene, kept on the GPU
/// in blocks, and only the blocks in a camera's view and draw distance are drawn, nearest first
/// and the ground and streets after what stands on them. A camera looking
/// straight down (the minimap) shows a picture of the city made once per scene, with the
/// moving things drawn over it.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    bool ok() const;
    const std::string& error() const;

    void setQuality(RenderQuality quality) { m_quality = quality; }
    const RenderQuality& quality() const { return m_quality; }

    /// Gathers what the next draw shows and returns a digest of it: equal digests draw equal
    /// pictures, so a caller may keep the last one on screen instead. Every mesh is drawn at its
    /// object's transform: what poses a thing (a door on its hinge, a walker's stride) is a
    /// component's work, never the renderer's.
    std::uint64_t prepare(const engine::World& world, glm::ivec2 pixels);
    /// Draws what prepare gathered into the framebuffer `destination` (0: the window's) of
    /// `pixels`, and leaves it bound; inside `clip` alone when given (x, y, width, height in the
    /// window's pixels, from the bottom left).
    void draw(glm::ivec2 pixels, unsigned destination = 0,
              std::optional<glm::ivec4> clip = std::nullopt);
    /// Where what prepare gathered stands on screen (the views in the window's pixels, the
    /// city's blocks, the moving things), for telling how far the view has moved since an
    /// earlier frame.
    ScenePose pose() const;
    /// Instances drawn in the last frame (for benchmarks), static ones included.
    size_t lastInstanceCount() const { return m_lastInstances; }
    /// Static instances the cameras drew in the last frame, after culling.
    size_t lastStaticDrawn() const { return m_lastStaticDrawn; }
    /// Texels of the picture a top-down camera shows (zero before one is made).
    glm::ivec2 pictureSize() const { return m_pictureFrame.size; }

    /// For benchmarks: finish the GPU's work after each pass and note how long it took, by
    /// pass name ("clear", "city MainCamera", "sky MainCamera", "minimap Minimap", ...).
    void setTimingPasses(bool on) { m_timingPasses = on; }
    /// Milliseconds by pass of the last draw, in the order drawn (timing passes only).
    const std::vector<std::pair<std::string, double>>& passTimes() const { return m_passTimes; }

  private:
    // What the GPU gets of one mesh: its model matrix's first three rows (the fourth is always
    // 0 0 0 1) and its colour.
    struct Instance {
        glm::vec4 rows[3];
        glm::vec4 color;
    };
    struct Batch {
        unsigned vao = 0;
        unsigned instanceBuffer = 0;
        size_t capacity = 0;
    };
    // How one shape's triangles go out: its vertices and indices, shared by every batch of it.
    struct ShapeMesh {
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        glm::vec3 extent{0.0f};  // half size of the unit shape
    };
    // A block of the city: one square of the ground grid, with the bounds of what stands on it.
    // A thing larger than a square (the ground, a street, the water) is a block of its own, an
    // under-layer drawn after what stands on it.
    struct Block {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        bool underLayer = false;
    };
    // A run of one shape's static instances that all stand on one block and draw alike: one
    // pattern, and mirrored or not (a mirrored instance's triangles turn the other way).
    struct Run {
        size_t block = 0;
        size_t look = 0;  // lookOf(pattern, mirrored)
        size_t first = 0;
        size_t count = 0;
        float top = 0.0f;  // the highest point of its instances
    };
    struct View {
        const engine::Camera* camera = nullptr;
        glm::ivec4 rect{0};  // x, y, width, height in the 3D view's pixels, from the bottom
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        float drawDistance = 0.0f;
        bool topDown = false;       // draws the city's picture instead of the city
        bool flipsWinding = false;  // the view's matrix turns outward faces clockwise
    };
    static constexpr size_t kShapes = 5;
    static constexpr size_t kPatterns = 5;
    static constexpr size_t kLooks = kPatterns * 2;
    static size_t lookOf(size_t pattern, bool mirrored) { return pattern * 2 + (mirrored ? 1 : 0); }
    using InView = std::function<bool(glm::vec3, glm::vec3)>;

    void collect(const engine::World& world);
    void gatherStatic(std::array<std::vector<std::pair<size_t, Instance>>, kShapes>&& statics);
    void upload(Batch& batch, const std::vector<Instance>& instances);
    void setInstanceOffset(const Batch& batch, size_t first);
    void drawView(const View& view);
    /// The scissor at `rect`, within the clip of this draw if it has one.
    void scissor(glm::ivec4 rect) const;
    void endPass(std::string name);
    /// Sets the view, the sun, the eye and the fog (density 0: none) on every pattern's program.
    void setLitUniforms(const glm::mat4& viewProjection, glm::vec3 eye, float fogDensity,
                        float fogEnd);
    /// Makes `look`'s program current and turns the culled face to match it and the view.
    void useLook(size_t look, bool flipsWinding);
    /// Draws `count` of `shape`'s static instances from `first`.
    void drawInstances(size_t shape, size_t first, size_t count);
    void drawCity(const View& view);
    void drawPicture(const View& view);
    void drawMoving(const InView& inView, bool flipsWinding);
    // The part of the picture's whole frame (all that is built, 2048 texels across) a top-down
    // view needs: its first texel and size in texels.
    struct PictureFrame {
        glm::vec3 centre{0.0f};
        glm::vec2 half{1.0f};  // metres from the centre to the whole frame's edges
        float above = 0.0f;    // the picture's eye height
        float depth = 1.0f;    // how far down it sees
        glm::ivec2 first{0};
        glm::ivec2 size{0};
    };
    PictureFrame pictureFrame(const View& view) const;
    bool pictureCovers(const View& view) const;
    void makePicture(const View& view);
    void ensureTarget(glm::ivec2 size);
    View viewOf(const engine::Camera& camera, glm::ivec2 pixels) const;

    std::array<std::unique_ptr<GlProgram>, kPatterns> m_programs;
    size_t m_currentLook = SIZE_MAX;
    GlProgram m_sky;
    GlProgram m_map;
    GlProgram m_upscale;
    unsigned m_skyVao = 0;
    std::array<ShapeMesh, kShapes> m_meshes{};
    std::array<Batch, kShapes> m_static{};
    std::array<Batch, kShapes> m_dynamic{};
    std::array<std::vector<Instance>, kShapes> m_staticInstances;
    // The moving instances by shape and look.
    std::array<std::array<std::vector<Instance>, kLooks>, kShapes> m_dynamicInstances;
    std::array<std::vector<Run>, kShapes> m_runs;
    std::vector<Instance> m_visible;  // the moving instances of one shape one view sees
    std::vector<Block> m_blocks;
    std::uint64_t m_staticLoad = UINT64_MAX;  // scene load the static batch belongs to
    size_t m_staticCount = 0;
    size_t m_lastInstances = 0;
    size_t m_lastStaticDrawn = 0;
    glm::vec3 m_sunDirection{0.3f, -0.8f, 0.4f};
    glm::vec3 m_sunColor{1.0f};
    glm::vec3 m_ambient{0.35f};
    RenderQuality m_quality;
    std::vector<View> m_views;
    glm::ivec2 m_viewPixels{0};  // the 3D view's size, after the resolution scale
    glm::ivec2 m_pixels{0};      // the window's
    bool m_fullClear = true;     // some of the screen is not covered by a camera's own drawing
    std::optional<glm::ivec4> m_clip;  // the part of the view this draw redraws

    // The city seen from above, made once per scene for the minimap.
    unsigned m_picture = 0;
    std::uint64_t m_pictureLoad = UINT64_MAX;
    glm::mat4 m_pictureViewProjection{1.0f};
    PictureFrame m_pictureFrame;

    bool m_timingPasses = false;
    std::vector<std::pair<std::string, double>> m_passTimes;
    std::chrono::steady_clock::time_point m_passStart;

    // The 3D view when it draws at fewer pixels than the window.
    unsigned m_target = 0;
    unsigned m_targetColor = 0;
    unsigned m_targetDepth = 0;
    glm::ivec2 m_targetSize{0};
};

}  // namespace platform
