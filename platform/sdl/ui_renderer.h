#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "platform/sdl/gl_program.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Animator;
}

namespace platform {

/// Draws the interface over the 3D view: every graphic UiSystem laid out, back to front, with
/// its colour, alpha, picture shape and fill; texts through SDL_ttf in DejaVu Sans, colour
/// markup included; buttons darker while held and faded while not interactable.
class UiRenderer {
  public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    bool ok() const;
    std::string error() const;

    /// Gathers the next frame's quads: the world's OverlayDrawList of this frame (the minimap's
    /// markers, each over its viewport), then the interface; `held` is the button under a press
    /// that has not been let go, if any, and `time` in seconds drives pulsing and blinking.
    /// Returns a digest of the quads: equal digests draw equal pictures.
    std::uint64_t prepare(const engine::World& world, const engine::UiSystem& ui, glm::ivec2 pixels,
                          const engine::Button* held, float time);
    /// Draws what prepare gathered over the 3D view; inside `clip` alone if given (x, y, width,
    /// height in GL's pixels, from the bottom left). From the last quad that covers the whole
    /// screen, opaque, on: what lies under it would not show. One draw for each run of quads of
    /// one program and texture (`batchQuads`), each quad an instance.
    void draw(std::optional<glm::ivec4> clip = std::nullopt);
    /// Whether an opaque quad covers the whole screen, so the 3D view need not be drawn.
    bool coversScreen() const { return m_covered; }
    /// The part of the screen (as draw's clip) where what prepare gathered differs from what
    /// the last draw drew; nothing when the two are the same, the whole screen when they cannot
    /// be matched quad by quad.
    std::optional<glm::ivec4> changedSinceDrawn() const;

  private:
    struct Texture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };
    const Texture* textTexture(const engine::Text& text, float pixelSize, float wrapWidth);
    TTF_Font* font(int pixelSize, bool bold);
    /// How far a sliding panel above `object` (an Animator with engine::animator_looks::kSlideOpen)
    /// pushes it left.
    float slideOffset(const engine::GameObject& object, const engine::UiSystem& ui,
                      std::map<const engine::Animator*, float>& seen);
    // One quad of the quad program, with every uniform it sets (no padding: it is digested).
    struct Quad {
        glm::vec4 rect;
        glm::vec4 color;
        glm::vec4 outline;
        int shape;
        int fillMethod;
        float fillAmount;
        int fillOrigin;
        int clockwise;
        unsigned texture;
        float heading;
        float outlineWidth;
        bool operator==(const Quad&) const = default;
    };
    void collect(const engine::UiSystem& ui, glm::ivec2 pixels, const engine::Button* held,
                 float time);
    void collectOverlays(const engine::World& world, glm::ivec2 pixels, float time);
    void quad(const engine::Rect& rect, glm::vec4 color, int shape, const engine::Image* fill,
              unsigned texture);

    // The quad program built for one kind of shape and fill, with its uniforms' locations.
    struct QuadProgram {
        std::unique_ptr<GlProgram> program;
        int screen = -1, texture = -1;
        bool ok() const { return program && program->ok(); }
        const std::string& error() const { return program->error(); }
    };
    /// Which program draws a quad of `shape` and `fillMethod`.
    static int programKey(int shape, int fillMethod);
    /// The program of `key`, built the first time it is needed.
    const QuadProgram& program(int key);
    // A quad's attributes in the instance buffer, in the order the quad program reads them.
    struct QuadInstance {
        glm::vec4 rect;
        glm::vec4 color;
        glm::vec4 outline;
        glm::vec4 fill;    // shape, fill amount, fill origin, clockwise
        glm::vec2 marker;  // heading, outline width
    };
    /// Points the instance attributes at the instance `offset` bytes into the buffer.
    static void pointInstances(size_t offset);

    std::map<int, QuadProgram> m_programs;
    unsigned m_vao = 0;
    unsigned m_instances = 0;  // the frame's quads, one instance each
    bool m_fontsOk = false;
    struct Font {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<int, bool>, Font> m_fonts;  // by pixel size and boldness
    std::map<std::string, Texture> m_texts;
    std::map<const engine::Animator*, float> m_slides;  // 0 closed … 1 open, per sliding panel
    std::uint64_t m_frame = 0;
    float m_lastTime = 0.0f;
    std::vector<Quad> m_quads;
    std::vector<Quad> m_drawnQuads;  // what the last draw drew, at m_drawnPixels
    glm::ivec2 m_drawnPixels{0};
    size_t m_coverFrom = 0;  // the last quad that covers the screen, opaque
    bool m_covered = false;
    glm::ivec2 m_pixels{0};
    // The markers' uniforms last set, which the quads after them keep.
    float m_heading = 0.0f;
    glm::vec4 m_outline{0.0f};
    float m_outlineWidth = 0.0f;
};

}  // namespace platform
