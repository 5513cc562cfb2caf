/*
 * Looks up animation parameters without creating missing ones, and tracks the cross-fade between
 * two clip names. A fade starts in crossFade, advances in update by scaled frame time, and is read
 * through blend().
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace engine {

bool Animator::getBool(std::string_view name) const {
    auto found = m_bools.find(name);
    return found != m_bools.end() && found->second;
}

float Animator::getFloat(std::string_view name) const {
    auto found = m_floats.find(name);
    return found == m_floats.end() ? 0.0f : found->second;
}

bool Animator::hasBool(std::string_view name) const {
    return m_bools.contains(name);
}

std::optional<float> Animator::parameter(std::string_view name) const {
    // Floats are searched first, so a name set as both kinds yields its float.
    if (auto found = m_floats.find(name); found != m_floats.end()) return found->second;
    if (auto found = m_bools.find(name); found != m_bools.end()) return found->second ? 1.0f : 0.0f;
    return std::nullopt;
}

bool SimpleAnimation::crossFade(std::string_view name, float seconds) {
    if (std::find(clips.begin(), clips.end(), name) == clips.end()) return false;
    // Asking for the current clip succeeds without restarting its fade.
    if (m_current == name) return true;
    m_previous = m_current;
    m_current = std::string(name);
    m_fadeSeconds = std::max(0.0f, seconds);
    m_fadeElapsed = 0.0f;
    return true;
}

void SimpleAnimation::onEnable() {
    // A clip already chosen survives disabling and enabling again.
    if (m_current.empty() && !defaultClip.empty()) play(defaultClip);
}

void SimpleAnimation::update() {
    if (m_fadeElapsed < m_fadeSeconds) {
        // Capped at the fade length so that blend() never exceeds 1.
        m_fadeElapsed = std::min(m_fadeSeconds, m_fadeElapsed + world().time().deltaTime());
    }
}

}  // namespace engine
