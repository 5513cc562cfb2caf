/*
 * Turns the overlay markers and the interface into one list of quads, lowest layer first, and
 * draws that list with instanced OpenGL. prepare() fills the list and returns a digest of it,
 * changedSinceDrawn() compares it with the list last drawn to bound what differs, and draw()
 * batches it, issues it and remembers it for the next comparison. Both later steps therefore work
 * on what the latest prepare() left. Texts are rasterised by SDL_ttf into textures which, like the
 * fonts, are cached and dropped after a spell without use.
 */
#include "platform/sdl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/overlay_draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/ui/animator_looks.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/sdl/frame_digest.h"
#include "platform/sdl/quad_batches.h"

namespace platform {
namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Frames after which a text's texture or a font size nothing used is let go.
constexpr std::uint64_t kUnusedFrames = 300;

// Each quad is one instance with its own attributes (what were its uniforms), so a run of quads
// of one program and texture is one draw: Mesa keeps state for every draw in the frames in flight.
const char* kQuadVertex = R"(
layout(location = 0) in vec4 i_rect;
layout(location = 1) in vec4 i_color;
layout(location = 2) in vec4 i_outline;
layout(location = 3) in vec4 i_fill;    // shape, fill amount, fill origin, clockwise
layout(location = 4) in vec2 i_marker;  // heading, outline width
uniform vec2 u_screen;
out vec2 v_uv;
flat out vec4 v_rect;
flat out vec4 v_color;
flat out vec4 v_outline;
flat out int v_shape;
flat out float v_fillAmount;
flat out int v_fillOrigin;
flat out int v_clockwise;
flat out float v_heading;
flat out float v_outlineWidth;
void main() {
    int corner = gl_VertexID % 6;
    vec2 uv = vec2((corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0,
                   (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0);
    v_uv = uv;
    v_rect = i_rect;
    v_color = i_color;
    v_outline = i_outline;
    v_shape = int(i_fill.x);
    v_fillAmount = i_fill.y;
    v_fillOrigin = int(i_fill.z);
    v_clockwise = int(i_fill.w);
    v_heading = i_marker.x;
    v_outlineWidth = i_marker.y;
    vec2 p = i_rect.xy + uv * i_rect.zw;
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Shapes: 0 rectangle, 1 rounded rectangle, 2 circle, 3 texture (text); the overlay's markers
// 4 disc, 5 ring, 6 diamond, 7 square, 8 arrow (turned by its heading), rimmed with its outline.
// Fill methods: 0 none, 1 horizontal, 2 vertical, 3 radial. The program is built for each kind
// of shape (KIND: the shape, every marker 4) and fill method (FILL) that is drawn, so that a
// pixel runs its own quad's code alone: the software rasteriser runs every branch of a shader
// for every pixel, and the interface covers half the screen.
const char* kQuadFragment = R"(
in vec2 v_uv;
flat in vec4 v_rect;
flat in vec4 v_color;
flat in vec4 v_outline;
flat in int v_shape;
flat in float v_fillAmount;
flat in int v_fillOrigin;
flat in int v_clockwise;
flat in float v_heading;
flat in float v_outlineWidth;
uniform sampler2D u_texture;
out vec4 o_color;
// Pixels from p to the edge a-b, positive on the side where c lies.
float edge(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 d = b - a;
    float side = sign(d.x * (c.y - a.y) - d.y * (c.x - a.x));
    return side * (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / length(d);
}
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    return min(min(edge(p, a, b, c), edge(p, b, c, a)), edge(p, c, a, b));
}
// Signed distance in pixels into a marker's shape (negative outside).
float markerInside(vec2 uv, float size) {
    vec2 q = vec2(uv.x - 0.5, 0.5 - uv.y) * size;
    if (v_shape == 4) return 0.5 * size - length(q);
    if (v_shape == 5) return 0.17 * size - abs(length(q) - 0.33 * size);
    if (v_shape == 6) return (0.5 * size - abs(q.x) - abs(q.y)) * 0.70710678;
    if (v_shape == 7) return 0.4 * size - max(abs(q.x), abs(q.y));
    float c = cos(v_heading);
    float s = sin(v_heading);
    vec2 p = vec2(q.x * c - q.y * s, q.x * s + q.y * c) / size;
    float head = triangle(p, vec2(0.0, 0.5), vec2(-0.4, -0.42), vec2(0.4, -0.42));
    float notch = triangle(p, vec2(0.0, -0.18), vec2(-0.6, -0.7), vec2(0.6, -0.7));
    return min(head, -notch) * size;
}
void main() {
#if KIND == 4
    float inside = markerInside(v_uv, v_rect.z);
    float alpha = clamp(inside + 0.5, 0.0, 1.0);
    vec4 fill = mix(v_outline, v_color, clamp(inside - v_outlineWidth + 0.5, 0.0, 1.0));
    if (v_outline.a <= 0.0) fill = v_color;
    fill.a *= alpha;
    if (fill.a <= 0.0) discard;
    o_color = fill;
#else
#if FILL == 1
    float x = v_fillOrigin == 0 ? v_uv.x : 1.0 - v_uv.x;
    if (x > v_fillAmount) discard;
#elif FILL == 2
    float y = v_fillOrigin == 0 ? 1.0 - v_uv.y : v_uv.y;
    if (y > v_fillAmount) discard;
#elif FILL == 3
    vec2 d = vec2(v_uv.x - 0.5, 0.5 - v_uv.y);
    float angle = atan(d.x, d.y);  // 0 at the top, growing clockwise
    float start = v_fillOrigin == 0 ? 3.14159265 : (v_fillOrigin == 1 ? 1.5707963 : (v_fillOrigin == 2 ? 0.0 : 4.712389));
    float turn = mod(angle - start, 6.2831853);
    if (v_clockwise == 0) turn = mod(6.2831853 - turn, 6.2831853);
    if (turn / 6.2831853 > v_fillAmount) discard;
#endif
    vec4 color = v_color;
    vec2 p = v_uv * v_rect.zw;
#if KIND == 1
    float r = min(12.0, 0.5 * min(v_rect.z, v_rect.w));
    vec2 q = abs(p - 0.5 * v_rect.zw) - (0.5 * v_rect.zw - vec2(r));
    float outside = length(max(q, 0.0)) - r;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
#elif KIND == 2
    float radius = 0.5 * min(v_rect.z, v_rect.w);
    float outside = length(p - 0.5 * v_rect.zw) - radius;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
#elif KIND == 3
    color *= texture(u_texture, v_uv);
#endif
    if (color.a <= 0.0) discard;
    o_color = color;
#endif
}
)";

// The shape comes from the sprite's name alone. The search is case-sensitive and matches anywhere
// in the name, so "icon_play" gives a circle but "Icon" a rounded card. An image without a sprite
// is a plain rectangle, the one image shape that prepare() accepts as a full cover.
int shapeFor(const engine::Image& image) {
    const std::string& name = image.sprite;
    if (name.empty()) return 0;
    if (name.find("circle") != std::string::npos || name.find("icon") != std::string::npos ||
        name.find("dot") != std::string::npos) {
        return 2;
    }
    return 1;  // buttons, panels and any other picture: a rounded card
}

// The numbers must match the tests in the fragment shader's markerInside(), where the arrow is
// what remains after 4 to 7.
int markerShape(engine::OverlayDrawList::Shape shape) {
    using Shape = engine::OverlayDrawList::Shape;
    switch (shape) {
        case Shape::Disc:
            return 4;
        case Shape::Ring:
            return 5;
        case Shape::Diamond:
            return 6;
        case Shape::Square:
            return 7;
        case Shape::Arrow:
            return 8;
    }
    // A value that has no case above is drawn as a disc.
    return 4;
}

// The separator keeps neighbouring numbers apart: size 12 with width 3 and size 1 with width 23
// would otherwise both read "123". Size and width are cut to whole pixels, so 18.2 and 18.9 share
// a texture, just as they share a font size. Alpha is left out, since it does not change the
// texture.
std::string textKey(const engine::Text& text, float pixelSize, float wrapWidth) {
    const glm::vec4 c = text.color;
    return text.text + '\x1f' + std::to_string(static_cast<int>(pixelSize)) + '\x1f' +
           std::to_string(static_cast<int>(wrapWidth)) + '\x1f' + (text.bold ? "b" : "") +
           std::to_string(static_cast<int>(c.r * 255)) + ',' +
           std::to_string(static_cast<int>(c.g * 255)) + ',' +
           std::to_string(static_cast<int>(c.b * 255));
}

// Alpha is fixed at 255 because fading is applied by the quad's colour when drawn, so a text that
// fades keeps one texture. Channels are expected within 0 to 1: a float beyond the range of Uint8
// has no defined conversion.
SDL_Color sdlColor(glm::vec4 c) {
    return {static_cast<Uint8>(c.r * 255.0f), static_cast<Uint8>(c.g * 255.0f),
            static_cast<Uint8>(c.b * 255.0f), 255};
}

}  // namespace

// Needs a current OpenGL context. A program or font that fails here shows in ok() and error().
UiRenderer::UiRenderer() {
    program(0);  // the plain rectangle's, which tells whether the interface can draw at all
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_instances);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // A divisor of 1 advances an attribute once per quad rather than once per vertex, so the six
    // vertices of a quad read the same values. The five indices are the locations declared in the
    // vertex shader; where they point is set for each run by pointInstances().
    for (unsigned attribute = 0; attribute < 5; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    // SDL_ttf is started only if it is not running yet. Size 24 is opened as a trial and stays in
    // the cache like other sizes.
    m_fontsOk = (TTF_WasInit() || TTF_Init() == 0) && font(24, false) != nullptr;
}

// The context that made these objects must still be current, and SDL_ttf still running, because
// fonts cannot be closed after TTF_Quit.
UiRenderer::~UiRenderer() {
    for (auto& [key, texture] : m_texts) glDeleteTextures(1, &texture.id);
    for (auto& [key, f] : m_fonts) TTF_CloseFont(f.font);
    if (m_instances) glDeleteBuffers(1, &m_instances);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

// Only the plain rectangle's program and the trial font count. Other programs are built when first
// drawn, and one that fails is skipped in draw().
bool UiRenderer::ok() const {
    const auto plain = m_programs.find(0);
    return plain != m_programs.end() && plain->second.ok() && m_fontsOk;
}

// Meaningful once ok() has returned false: a failed program is reported first, and otherwise the
// font is blamed, with SDL_ttf's latest error.
std::string UiRenderer::error() const {
    const auto plain = m_programs.find(0);
    if (plain != m_programs.end() && !plain->second.ok()) return plain->second.error();
    return std::string("cannot open ") + kFontRegular + ": " + TTF_GetError();
}

// The clamped size is the key, so requests for 3 and 6 share one font. A hit renews lastUsed,
// which keeps the font from being closed at the end of collect(). If the bold file does not open,
// the regular one is cached under the bold key; if nothing opens, nothing is cached, the result is
// null and the next call tries again.
TTF_Font* UiRenderer::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(std::clamp(pixelSize, 6, 200), bold);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) {
        found->second.lastUsed = m_frame;
        return found->second.font;
    }
    TTF_Font* opened = TTF_OpenFont(bold ? kFontBold : kFontRegular, key.first);
    if (!opened && bold) opened = TTF_OpenFont(kFontRegular, key.first);
    if (opened) m_fonts[key] = {opened, m_frame};
    return opened;
}

// Gives the cached texture or renders a new one; null when there are no runs or rendering fails,
// which is not cached, so a later call tries again. The pointer leads into m_texts, where
// collect() erases old entries at its end, so it is for use within the same pass.
const UiRenderer::Texture* UiRenderer::textTexture(const engine::Text& text, float pixelSize,
                                                   float wrapWidth) {
    const std::string key = textKey(text, pixelSize, wrapWidth);
    auto found = m_texts.find(key);
    if (found != m_texts.end()) {
        found->second.lastUsed = m_frame;
        return &found->second;
    }
    const auto runs = text.runs();
    if (runs.empty()) return nullptr;
    SDL_Surface* combined = nullptr;
    TTF_Font* regular = font(static_cast<int>(pixelSize), text.bold);
    if (!regular) return nullptr;
    if (runs.size() == 1) {
        TTF_Font* f = runs[0].bold ? font(static_cast<int>(pixelSize), true) : regular;
        // A single run may wrap into several lines. The width is held at 1 or more because a
        // negative float has no defined conversion to Uint32.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, runs[0].text.c_str(), sdlColor(runs[0].color),
                                           static_cast<Uint32>(std::max(1.0f, wrapWidth)));
        if (s) {
            // This format is a packed one: on a little-endian machine its bytes lie in memory as
            // R, G, B, A, the order in which glTexImage2D reads them below.
            combined = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
        }
    } else {
        // Runs of different colours side by side on one line.
        std::vector<SDL_Surface*> parts;
        // Widths add up and the tallest part sets the height: parts of 40 by 20 and 30 by 22 need
        // a surface of 70 by 22. A run that fails to render is left out.
        int width = 0;
        int height = 0;
        for (const auto& run : runs) {
            TTF_Font* f = run.bold ? font(static_cast<int>(pixelSize), true) : regular;
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), sdlColor(run.color))) {
                parts.push_back(s);
                width += s->w;
                height = std::max(height, s->h);
            }
        }
        if (width > 0) {
            combined =
                SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
            int x = 0;
            for (SDL_Surface* s : parts) {
                // Copies colour and alpha unchanged. Blending onto the new, transparent surface
                // would multiply the colour by alpha here and again when the quad is drawn,
                // darkening the glyphs' soft edges.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect at{x, 0, s->w, s->h};
                SDL_BlitSurface(s, nullptr, combined, &at);
                x += s->w;
            }
        }
        // Stands outside the width test so that parts are freed even when no combined surface was
        // made.
        for (SDL_Surface* s : parts) SDL_FreeSurface(s);
    }
    if (!combined) return nullptr;
    Texture texture;
    texture.width = combined->w;
    texture.height = combined->h;
    texture.lastUsed = m_frame;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, and GL is told the true distance between them in pixels of 4 bytes: a
    // pitch of 416 makes 104 pixels, even if the picture is only 101 wide. The setting is global
    // to the context, so it goes back to 0 after the upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, combined->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, combined->w, combined->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 combined->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and the text would not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(combined);
    return &m_texts.emplace(key, texture).first->second;
}

// Appends to m_quads and draws nothing yet; the order of calls is the order of layers. Heading and
// outline are taken from the members as they stand, so collectOverlays() sets them before it calls
// this.
void UiRenderer::quad(const engine::Rect& rect, glm::vec4 color, int shape,
                      const engine::Image* fill, unsigned texture) {
    // Nothing to see (an invisible blocker, a faded-out panel): drawing it would only cost the
    // rasteriser a pass over every pixel it covers, and memory for it.
    if (color.a <= 0.0f) return;
    Quad q{};
    q.rect = {rect.x, rect.y, rect.width, rect.height};
    q.color = color;
    q.shape = shape;
    if (fill) {
        // The numbers select the FILL branch of the fragment shader and must stay below 4 for
        // programKey().
        switch (fill->fillMethod) {
            case engine::Image::FillMethod::None:
                q.fillMethod = 0;
                break;
            case engine::Image::FillMethod::Horizontal:
                q.fillMethod = 1;
                break;
            case engine::Image::FillMethod::Vertical:
                q.fillMethod = 2;
                break;
            case engine::Image::FillMethod::Radial360:
                q.fillMethod = 3;
                break;
        }
    }
    // Without an image the quad counts as full. Otherwise the amount is a share of the extent:
    // 0.25 with the horizontal method and origin 0 keeps the pixels whose v_uv.x is at most 0.25,
    // the left quarter.
    q.fillAmount = fill ? fill->fillAmount() : 1.0f;
    q.fillOrigin = fill ? fill->fillOrigin : 0;
    q.clockwise = fill && !fill->fillClockwise ? 0 : 1;
    q.texture = texture;
    q.heading = m_heading;
    q.outline = m_outline;
    q.outlineWidth = m_outlineWidth;
    m_quads.push_back(q);
}

// Overlays are collected first so that the interface lies over them. New texts are uploaded on the
// way, so the GL context must be current. The digest takes in the pixel size and the whole list,
// quads beneath a full cover included.
std::uint64_t UiRenderer::prepare(const engine::World& world, const engine::UiSystem& ui,
                                  glm::ivec2 pixels, const engine::Button* held, float time) {
    m_quads.clear();
    m_pixels = pixels;
    collectOverlays(world, pixels, time);
    collect(ui, pixels, held, time);
    m_covered = false;
    m_coverFrom = 0;
    // Searches from the top layer down and stops at the first opaque plain rectangle that spans
    // the screen. If that is index 7 of 10, draw() leaves out 0 to 6. Rounded rectangles do not
    // qualify, as their corners let the background through. Testing before the decrement lets the
    // unsigned index end at 0 and copes with an empty list.
    for (size_t i = m_quads.size(); i-- > 0;) {
        const Quad& q = m_quads[i];
        if (q.shape == 0 && q.texture == 0 && q.fillMethod == 0 && q.color.a >= 1.0f &&
            q.rect.x <= 0.0f && q.rect.y <= 0.0f &&
            q.rect.x + q.rect.z >= static_cast<float>(pixels.x) &&
            q.rect.y + q.rect.w >= static_cast<float>(pixels.y)) {
            m_covered = true;
            m_coverFrom = i;
            break;
        }
    }
    FrameDigest digest;
    digest.add(pixels);
    digest.addAll(m_quads);
    return digest.value();
}

// Packs both choices into one number, which program() splits again with / 4 and % 4. A rounded
// rectangle with a radial fill gives 1 * 4 + 3 = 7, text gives 12, and the markers, shapes 4 to 8,
// share 16.
int UiRenderer::programKey(int shape, int fillMethod) {
    const int kind = std::min(shape, 4);
    const int fill = kind == 4 ? 0 : fillMethod;  // markers are never filled
    return kind * 4 + fill;
}

// Builds the program for a key on first use. One that failed keeps its GlProgram object, so later
// calls return at the first test: the warning is logged once and the shader is not compiled again
// each frame.
const UiRenderer::QuadProgram& UiRenderer::program(int key) {
    QuadProgram& p = m_programs[key];
    if (p.program) return p;
    const std::string defines = "#define KIND " + std::to_string(key / 4) + "\n#define FILL " +
                                std::to_string(key % 4) + "\n";
    p.program = std::make_unique<GlProgram>(defines + kQuadVertex, defines + kQuadFragment);
    if (!p.ok()) {
        engine::log().warning("window", "interface program: " + p.program->error());
        return p;
    }
    p.screen = p.program->uniform("u_screen");
    p.texture = p.program->uniform("u_texture");
    return p;
}

// Compares the two lists index by index and returns the box round the differences as x, y, width
// and height, ready for glScissor, or nothing if none show. With another screen size or number of
// quads the indices no longer pair up, so the whole screen is given.
std::optional<glm::ivec4> UiRenderer::changedSinceDrawn() const {
    const glm::ivec4 whole{0, 0, m_pixels.x, m_pixels.y};
    if (m_drawnPixels != m_pixels || m_drawnQuads.size() != m_quads.size()) return whole;
    // Starts as an inverted box: the first differing quad replaces both corners, and if there is
    // none, low stays above high and the result is empty.
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};
    for (size_t i = 0; i < m_quads.size(); ++i) {
        if (m_quads[i] == m_drawnQuads[i]) continue;
        // The old place counts as well as the new: a quad that moved must also be wiped from where
        // it was.
        for (const Quad* q : {&m_quads[i], &m_drawnQuads[i]}) {
            low = glm::min(low, glm::vec2{q->rect.x, q->rect.y});
            high = glm::max(high, glm::vec2{q->rect.x + q->rect.z, q->rect.y + q->rect.w});
        }
    }
    if (low.x > high.x) return std::nullopt;
    // A pixel's margin for the edges' smoothing; GL counts rows from the bottom.
    const glm::ivec2 from = glm::max(glm::ivec2{glm::floor(low)} - 1, glm::ivec2{0});
    const glm::ivec2 to = glm::min(glm::ivec2{glm::ceil(high)} + 1, m_pixels);
    // A change that lies wholly off the screen leaves no area.
    if (from.x >= to.x || from.y >= to.y) return std::nullopt;
    // On a screen 100 high, a change from (10, 20) to (30, 40) grows to (9, 19) and (31, 41),
    // which gives {9, 59, 22, 22}.
    return glm::ivec4{from.x, m_pixels.y - to.y, to.x - from.x, to.y - from.y};
}

// Draws what the last prepare() left. The list is remembered whole even when a clip is given, so
// the clip has to cover all that changed and the target must still hold the previous picture
// outside it.
void UiRenderer::draw(std::optional<glm::ivec4> clip) {
    m_drawnQuads = m_quads;
    m_drawnPixels = m_pixels;
    // From the last opaque quad over the whole screen on: what lies under it would not show.
    std::vector<BatchedQuad> keys;
    keys.reserve(m_quads.size() - m_coverFrom);
    for (size_t i = m_coverFrom; i < m_quads.size(); ++i) {
        const Quad& q = m_quads[i];
        keys.push_back({programKey(q.shape, q.fillMethod), q.texture, q.rect});
    }
    const QuadBatches batches = batchQuads(keys);
    std::vector<QuadInstance> instances;
    instances.reserve(m_quads.size());
    // The order indexes the keys, which begin at m_coverFrom: with a cover at 7, index 2 means
    // quad 9.
    for (const size_t i : batches.order) {
        const Quad& q = m_quads[m_coverFrom + i];
        // The third group becomes i_fill and the last i_marker. Whole numbers travel as floats,
        // and the vertex shader casts them back.
        instances.push_back({q.rect,
                             q.color,
                             q.outline,
                             {static_cast<float>(q.shape), q.fillAmount,
                              static_cast<float>(q.fillOrigin), static_cast<float>(q.clockwise)},
                             {q.heading, q.outlineWidth}});
    }

    glViewport(0, 0, m_pixels.x, m_pixels.y);
    glDisable(GL_DEPTH_TEST);
    // Set one way or the other on each call, so a scissor left on by earlier drawing cannot cut
    // the interface.
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip->x, clip->y, clip->z, clip->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_BLEND);
    // Cover adds up as colour does, so the interface drawn alone over a clear background can be
    // laid over the 3D view later with the same result.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // Specifying the store anew lets the driver hand out fresh memory instead of waiting for draws
    // that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(QuadInstance)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const QuadProgram* current = nullptr;
    for (const QuadRun& run : batches.runs) {
        const QuadProgram& p = program(run.program);
        // A program that failed to build costs only its own quads; the other runs are still drawn.
        if (!p.ok()) continue;
        if (&p != current) {
            current = &p;
            glUseProgram(p.program->id());
            glUniform2f(p.screen, static_cast<float>(m_pixels.x), static_cast<float>(m_pixels.y));
            glUniform1i(p.texture, 0);
        }
        // Only KIND 3 samples u_texture, so for runs without a texture the earlier binding can
        // stay.
        if (run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
        // GL 3.3 and GLES 3.0 have no base instance: the attributes point at the run instead.
        pointInstances(run.first * sizeof(QuadInstance));
        // Six vertices make the two triangles of a quad, with corners worked out from gl_VertexID,
        // so the count of instances is the count of quads.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
    // Blending and the scissor are switched off again, while the depth test stays disabled after
    // the call.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Makes instance 0 of the next draw read the quad found offset bytes into the buffer; for a run
// that starts at quad 3 that is three strides. The vertex array and the instance buffer must be
// bound. The component counts and locations mirror the vertex shader's inputs.
void UiRenderer::pointInstances(size_t offset) {
    const auto at = [offset](size_t field) {
        // With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer as a byte offset.
        return reinterpret_cast<const void*>(offset + field);  // NOLINT(performance-no-int-to-ptr)
    };
    constexpr auto stride = static_cast<GLsizei>(sizeof(QuadInstance));
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadInstance, rect)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadInstance, color)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadInstance, outline)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadInstance, fill)));
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadInstance, marker)));
}

// Walks up from the object to the nearest animator with the slide flag, so the contents of a panel
// move with it; sliding panels further out are not added. Progress runs from 0, shut, to 1, open.
// The animators met are gathered in seen, for collect() to advance.
float UiRenderer::slideOffset(const engine::GameObject& object, const engine::UiSystem& ui,
                              std::map<const engine::Animator*, float>& seen) {
    for (const engine::GameObject* at = &object; at; at = at->parent()) {
        const auto* animator = at->getComponent<engine::Animator>();
        if (!animator || !animator->hasBool(engine::animator_looks::kSlideOpen)) continue;
        const float target = animator->getBool(engine::animator_looks::kSlideOpen) ? 1.0f : 0.0f;
        // Last frame's progress is read but not moved on here, so the graphics of one panel share
        // the same shift within a frame.
        auto before = m_slides.find(animator);
        const float progress =
            before != m_slides.end() ? before->second : target;  // no slide on first sight
        seen[animator] = progress;
        // In window points: a panel at x 20, 180 wide, with progress 0.25 is shifted by -0.75 *
        // 200 = -150. At progress 0 its right edge sits exactly on the screen's left edge.
        const auto rect = ui.rectOf(*at);
        // Slides in from the left edge of the screen.
        return rect ? -(1.0f - progress) * (rect->x + rect->width) : 0.0f;
    }
    return 0.0f;
}

// Appends the interface's quads in the order of the draw list, with the focus frame on top, then
// advances the slides and clears the caches. Textures used in this pass carry the current frame
// number, so the clearing leaves them alive for draw().
void UiRenderer::collect(const engine::UiSystem& ui, glm::ivec2 pixels, const engine::Button* held,
                         float time) {
    ++m_frame;
    // Held within 0 to 0.1 seconds, so a clock that steps back does not reverse a slide and a long
    // stall does not finish it in one jump.
    const float dt = std::clamp(time - m_lastTime, 0.0f, 0.1f);
    m_lastTime = time;
    std::map<const engine::Animator*, float> slides;

    // Interface rectangles are in window points; a high-DPI framebuffer has more pixels.
    const glm::vec2 toPixels = glm::vec2{pixels} / glm::vec2{ui.screenSize()};
    for (const auto& item : ui.drawList()) {
        const engine::Graphic& graphic = *item.graphic;
        const engine::GameObject& object = graphic.gameObject();
        const float slide = slideOffset(object, ui, slides);
        const engine::Rect rect{(item.rect.x + slide) * toPixels.x, item.rect.y * toPixels.y,
                                item.rect.width * toPixels.x, item.rect.height * toPixels.y};
        glm::vec4 color = graphic.color;
        color.a = item.alpha();
        // A button that is not interactable is darkened and made half as opaque, even while held;
        // a held one is only darkened.
        if (const auto* button = object.getComponent<engine::Button>()) {
            if (!button->interactable)
                color *= glm::vec4{0.78f, 0.78f, 0.78f, 0.5f};
            else if (button == held)
                color *= glm::vec4{0.78f, 0.78f, 0.78f, 1.0f};
        }
        if (const auto* animator = object.getComponent<engine::Animator>();
            animator && animator->enabled() && animator->getBool(engine::animator_looks::kBlink)) {
            // Swings the alpha between 0.10 and 1.00 of its value, with a period of 2 * pi / 6,
            // about 1.05 seconds.
            color.a *= 0.55f + 0.45f * std::sin(time * 6.0f);
        }
        // A graphic that is neither an image nor a text adds no quad.
        if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
            quad(rect, color, shapeFor(*image), image, 0);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
            // Glyphs are rasterised at the size they are shown: font size 20 at scale 1.5 with two
            // pixels to a point gives 60.
            const float pixelSize =
                static_cast<float>(text->fontSize) * ui.scaleFactor() * toPixels.y;
            const Texture* texture = textTexture(*text, pixelSize, rect.width);
            if (!texture) continue;
            const float w = static_cast<float>(texture->width);
            const float h = static_cast<float>(texture->height);
            // Reads the alignment as row * 3 + column, so the order of its enumeration matters: 5
            // gives column 2, right, and row 1, middle.
            const int a = static_cast<int>(text->alignment);
            const float x = a % 3 == 0 ? rect.x
                                       : (a % 3 == 1 ? rect.x + (rect.width - w) * 0.5f
                                                     : rect.x + rect.width - w);
            const float y = a / 3 == 0 ? rect.y
                                       : (a / 3 == 1 ? rect.y + (rect.height - h) * 0.5f
                                                     : rect.y + rect.height - h);
            // White leaves the colours already in the texture as they are, and only alpha scales
            // them. The quad has the texture's own size, so the text is not stretched.
            quad({x, y, w, h}, {1.0f, 1.0f, 1.0f, item.alpha()}, 3, nullptr, texture->id);
        }
    }
    // The keyboard's and gamepad's focus: a bright frame round the button that Enter presses,
    // pulsing gently so that it reads as "here" rather than as part of the button's look.
    if (const engine::Button* focused = ui.focusedButton()) {
        if (const auto at = ui.rectOf(focused->gameObject())) {
            // The frame's outer edge lies 5 units outside the button and its bars are 4 thick,
            // which leaves a gap of 1 unit between bar and button.
            const float gap = 5.0f * ui.scaleFactor() * toPixels.y;
            const float line = 4.0f * ui.scaleFactor() * toPixels.y;
            const engine::Rect r{at->x * toPixels.x - gap, at->y * toPixels.y - gap,
                                 at->width * toPixels.x + 2 * gap,
                                 at->height * toPixels.y + 2 * gap};
            const glm::vec4 ring{1.0f, 1.0f, 1.0f, 0.75f + 0.25f * std::sin(time * 5.0f)};
            quad({r.x, r.y, r.width, line}, ring, 0, nullptr, 0);
            quad({r.x, r.y + r.height - line, r.width, line}, ring, 0, nullptr, 0);
            quad({r.x, r.y, line, r.height}, ring, 0, nullptr, 0);
            quad({r.x + r.width - line, r.y, line, r.height}, ring, 0, nullptr, 0);
        }
    }
    // Sliding panels move on once per frame; only those on screen now are remembered.
    for (auto& [animator, progress] : slides) {
        const float target = animator->getBool(engine::animator_looks::kSlideOpen) ? 1.0f : 0.0f;
        // A full slide takes a quarter of a second: with dt at 0.05, progress moves by at most
        // 0.2. The clamp also lands it exactly on the target.
        progress += std::clamp(target - progress, -dt * 4.0f, dt * 4.0f);
    }
    // A panel that comes back later has no entry, so it appears at its target without sliding.
    m_slides = std::move(slides);
    // Texts not drawn for a while give their textures back, and sizes of the font no text has
    // been made in for a while are closed (each holds its own tables and glyphs).
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // Age is counted in calls of collect(): an entry last used in frame 100 goes in frame 401.
        // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
        if (m_frame - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.id);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_fonts.begin(); it != m_fonts.end();) {
        if (m_frame - it->second.lastUsed > kUnusedFrames) {
            // Cached texts keep their pixels in GL textures and do not need the font any more;
            // font() opens the size again for the next new text.
            TTF_CloseFont(it->second.font);
            it = m_fonts.erase(it);
        } else {
            ++it;
        }
    }
}

// Appends the markers of each overlay, or nothing when the world has no such list. Viewports are
// fractions of the screen. Marker positions count from the view's centre with y upwards, and both
// axes scale by half its height, so distances keep their proportions in a wide view.
void UiRenderer::collectOverlays(const engine::World& world, glm::ivec2 pixels, float time) {
    const auto* list = world.system<engine::OverlayDrawList>();
    if (!list) return;
    for (const auto& overlay : list->overlays()) {
        const glm::vec4 v = overlay.viewport;
        const engine::Rect view{
            v.x * static_cast<float>(pixels.x), v.y * static_cast<float>(pixels.y),
            v.z * static_cast<float>(pixels.x), v.w * static_cast<float>(pixels.y)};
        const glm::vec2 centre = view.center();
        const float halfHeight = 0.5f * view.height;
        // Five percent of the view's height but at least 6 pixels: a view 200 high gives 10, one
        // 80 high gives 6 rather than 4.
        const float base = std::max(6.0f, view.height * 0.05f);
        // A slow beat, gentle enough not to read as the marker coming and going.
        const float pulse = 1.0f + 0.15f * std::sin(time * 5.0f);
        for (const auto& marker : overlay.dots) {
            const float size = base * marker.size * (marker.pulsing ? pulse : 1.0f);
            const float half = 0.5f * size;
            // In a view at (100, 50) of 200 by 100, the centre is (200, 100) and half the height
            // is 50, so position (0.5, 1) lands at (225, 50).
            glm::vec2 at = centre + glm::vec2{marker.position.x, -marker.position.y} * halfHeight;
            // Keeps the whole marker inside the view, so one that lies beyond sticks to the edge:
            // at size 10 the point (225, 50) moves to (225, 55).
            at = glm::clamp(at, glm::vec2{view.x, view.y} + half,
                            glm::vec2{view.x + view.width, view.y + view.height} - half);
            m_heading = marker.heading;
            m_outline = marker.outline;
            // The rim grows with the marker, and the lower limit of 1.5 pixels keeps it visible on
            // small ones.
            m_outlineWidth = std::max(1.5f, size * 0.09f);
            quad({at.x - half, at.y - half, size, size}, marker.color, markerShape(marker.shape),
                 nullptr, 0);
        }
    }
}

}  // namespace platform
