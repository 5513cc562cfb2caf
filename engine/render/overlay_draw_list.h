#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/scene/world.h"

namespace engine {

/// Flat shapes the platform draws this frame over a camera's viewport, after the 3D views and
/// before the interface: how a kit shows markers on its view (the minimap's blips) without the
/// platform knowing the kit. The list lasts one frame: whatever was added during an earlier
/// frame is gone, so a component that stops adding (disabled, destroyed) stops being drawn.
class OverlayDrawList : public WorldSystem {
  public:
    /// What a dot looks like. Shapes tell markers apart without relying on colour alone.
    enum class Shape { Disc, Ring, Diamond, Square, Arrow };
    /// A marker: `size` times a base of 5% of its viewport's height (at least 6 pixels) across,
    /// kept whole inside the viewport.
    struct Dot {
        /// From the viewport's centre in halves of its height: x right, y up, so (0, 1) is the
        /// middle of its top edge.
        glm::vec2 position{0.0f};
        glm::vec4 color{1.0f};
        Shape shape = Shape::Disc;
        /// Where an arrow points: radians clockwise from the viewport's up. Other shapes ignore
        /// it.
        float heading = 0.0f;
        /// Across, in base sizes.
        float size = 1.0f;
        /// Breathes in and out around `size`, to draw the eye.
        bool pulsing = false;
        /// A rim drawn inside the shape's edge, which keeps it readable over any background;
        /// an alpha of 0 draws none.
        glm::vec4 outline{0.0f};
    };
    /// Dots over one part of the screen, drawn in order (later ones on top).
    struct Overlay {
        /// As Camera::viewport: fractions of the screen, x, y from the top left, width, height.
        glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
        std::vector<Dot> dots;
    };

    /// The list of `world`, created on first use; it lives as long as the world.
    static OverlayDrawList& of(World& world);
    explicit OverlayDrawList(const FrameClock& clock) : m_clock(clock) {}

    /// Adds an overlay to the current frame, above those added before it.
    void add(Overlay overlay);
    /// What was added during the current frame, in the order added.
    std::span<const Overlay> overlays() const;

  private:
    const FrameClock& m_clock;
    std::int64_t m_frame = -1;
    std::vector<Overlay> m_overlays;
};

}  // namespace engine
