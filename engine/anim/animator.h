#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// Parameters of an object's animation state (a door open, a figure walking), set and read by
/// the game's components, which pose the object from them. The window draws only the looks
/// the interface names (engine/ui/animator_looks.h).
class Animator : public Component {
  public:
    void setBool(std::string_view name, bool value) { m_bools[std::string(name)] = value; }
    /// false when never set.
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    /// 0 when never set.
    float getFloat(std::string_view name) const;
    /// The value of a parameter of either kind, empty when never set.
    std::optional<float> parameter(std::string_view name) const;
    bool hasBool(std::string_view name) const;

  private:
    std::map<std::string, bool, std::less<>> m_bools;
    std::map<std::string, float, std::less<>> m_floats;
};

/// A set of named animations of which one plays at a time, changed by cross-fading.
class SimpleAnimation : public Component {
  public:
    /// The names of the animations this object has; cross-fading to another name does nothing.
    std::vector<std::string> clips;
    /// Played when the component becomes enabled, if set.
    std::string defaultClip;

    /// Fades from the current animation to `name` over `seconds`; false when it has no such clip.
    bool crossFade(std::string_view name, float seconds = 0.3f);
    bool play(std::string_view name) { return crossFade(name, 0.0f); }
    const std::string& current() const { return m_current; }
    const std::string& previous() const { return m_previous; }
    bool isPlaying(std::string_view name) const { return enabled() && m_current == name; }
    /// 0..1: how far the current cross-fade has come.
    float blend() const { return m_fadeSeconds > 0.0f ? m_fadeElapsed / m_fadeSeconds : 1.0f; }

  protected:
    void onEnable() override;
    void update() override;

  private:
    std::string m_current;
    std::string m_previous;
    float m_fadeSeconds = 0.0f;
    float m_fadeElapsed = 0.0f;
};

}  // namespace engine
