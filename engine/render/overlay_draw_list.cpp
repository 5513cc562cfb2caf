#include "engine/render/overlay_draw_list.h"

#include <utility>

namespace engine {

OverlayDrawList& OverlayDrawList::of(World& world) {
    if (auto* list = world.system<OverlayDrawList>()) return *list;
    return world.addSystem<OverlayDrawList>(world.time());
}

void OverlayDrawList::add(Overlay overlay) {
    // Emptied lazily by the first add of a frame, so that nothing else has to clear it and a
    // headless run, where nothing reads it, keeps one frame's worth at most.
    if (m_frame != m_clock.frameCount()) {
        m_overlays.clear();
        m_frame = m_clock.frameCount();
    }
    m_overlays.push_back(std::move(overlay));
}

std::span<const OverlayDrawList::Overlay> OverlayDrawList::overlays() const {
    if (m_frame != m_clock.frameCount()) return {};
    return m_overlays;
}

}  // namespace engine
