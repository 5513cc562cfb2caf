#pragma once

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <optional>

#include "engine/scene/world.h"

namespace engine {

/// Keys the game reads. Escape is the system back key (Android's back button); Reset sets a stuck
/// or overturned car back on the road; Next and Previous move the interface's focus on and back
/// (Tab and Shift+Tab, a gamepad's shoulder buttons).
enum class Key {
    Escape,
    Up,
    Down,
    Left,
    Right,
    Space,
    Camera,
    Confirm,
    Reset,
    Next,
    Previous,
    Count
};

/// What the player is holding, as the platform (or the automation driver) reports it before
/// each frame; "down" means pressed this frame.
class Input : public WorldSystem {
  public:
    void setHeld(Key key, bool held) { m_held[index(key)] = held; }
    /// Holds `key` for the next frame only; that frame sees it go down, even when it was held
    /// or tapped the frame before (two taps are two presses).
    void tap(Key key) { m_tapped[index(key)] = true; }

    bool held(Key key) const { return m_frameHeld[index(key)]; }
    bool down(Key key) const {
        return m_frameTapped[index(key)] || (m_frameHeld[index(key)] && !m_previous[index(key)]);
    }
    bool backKeyDown() const { return down(Key::Escape); }

    /// The mouse or a finger on the interface, in window points; held while pressed.
    void setPointer(bool held, glm::vec2 position) {
        m_pointerHeld = held;
        m_pointer = position;
    }
    bool pointerHeld() const { return m_pointerHeld; }
    glm::vec2 pointerPosition() const { return m_pointer; }

    /// The held mouse's id among the touches (fingers have the platform's ids, 0 and up).
    static constexpr long long kMouseTouch = -1;
    /// Every finger on the screen and the held left mouse button, by id, in window points: the
    /// on-screen pedals and wheel are held by several fingers at once, which the one pointer
    /// of the interface's presses cannot tell apart.
    void setTouch(long long id, glm::vec2 position) { m_touches[id] = position; }
    void releaseTouch(long long id) { m_touches.erase(id); }
    void releaseAllTouches() { m_touches.clear(); }
    const std::map<long long, glm::vec2>& touches() const { return m_touches; }

    /// How far the device is tilted sideways, −1 … 1 (positive right); empty when the platform
    /// has no accelerometer to read.
    std::optional<float> tilt;

    /// A gamepad's left stick and triggers, each −1 … 1 (0 when none is plugged in), dead zone
    /// applied by the platform.
    glm::vec2 stick{0.0f};
    float throttleTrigger = 0.0f;
    float brakeTrigger = 0.0f;

    /// Claims on the keys by something in the game that reads them as its own controls: each
    /// claimant claims while it is enabled on an active object and releases when it stops.
    /// While any claim stands and time runs, the arrows, Tab and Enter do not move or press the
    /// interface's focus.
    void claimKeys() { ++m_keyClaims; }
    void releaseKeys() {
        if (m_keyClaims > 0) --m_keyClaims;
    }
    bool keysClaimed() const { return m_keyClaims > 0; }

    /// Fixes the keys for the frame that starts; called by the loop.
    void beginFrame();

  private:
    static size_t index(Key key) { return static_cast<size_t>(key); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

    std::array<bool, kKeys> m_held{};
    std::array<bool, kKeys> m_tapped{};
    std::array<bool, kKeys> m_frameHeld{};
    std::array<bool, kKeys> m_frameTapped{};
    std::array<bool, kKeys> m_previous{};
    bool m_pointerHeld = false;
    glm::vec2 m_pointer{0.0f};
    std::map<long long, glm::vec2> m_touches;
    int m_keyClaims = 0;
};

}  // namespace engine
