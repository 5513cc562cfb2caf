/*
 * Fixes the key state once per frame; a tap between frames lasts exactly one frame.
 */
#include "engine/app/input.h"

namespace engine {

void Input::beginFrame() {
    m_previous = m_frameHeld;
    for (size_t i = 0; i < kKeys; ++i) {
        m_frameHeld[i] = m_held[i] || m_tapped[i];
        m_frameTapped[i] = m_tapped[i];
        m_tapped[i] = false;
    }
}

}  // namespace engine
