#pragma once

#include <array>

#include "engine/scene/world.h"

namespace engine {

/// Keys the game reads. Escape is the system back key (Android's back button).
enum class Key { Escape, Up, Down, Left, Right, Space, Camera, Count };

/// What the player is holding, as the platform (or the automation driver) reports it before
/// each frame; "down" means pressed this frame.
class Input : public WorldSystem {
  public:
    void setHeld(Key key, bool held) { m_held[index(key)] = held; }
    /// Holds `key` for the next frame only.
    void tap(Key key) { m_tapped[index(key)] = true; }

    bool held(Key key) const { return m_frameHeld[index(key)]; }
    bool down(Key key) const { return m_frameHeld[index(key)] && !m_previous[index(key)]; }
    bool backKeyDown() const { return down(Key::Escape); }

    /// Fixes the keys for the frame that starts; called by the loop.
    void beginFrame();

  private:
    static size_t index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

    std::array<bool, kKeys> m_held{};
    std::array<bool, kKeys> m_tapped{};
    std::array<bool, kKeys> m_frameHeld{};
    std::array<bool, kKeys> m_previous{};
};

}  // namespace engine
