#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/scene_renderer.h"

namespace platform {

/// What the window knows of a frame it drew.
struct DrawnFrame {
    double drawMs = 0.0;
    /// The frame showed the world as it is played: the city drawn, something in the game
    /// reading the keys as its controls (a car's seat) and time running.
    bool played = false;
    /// The scene load the frame belongs to (World::sceneLoadCount).
    std::uint64_t scene = 0;
};

/// Chooses the 3D view's quality and remembers it between runs. A level written by hand into
/// the settings file ("high", "medium" or "low") is kept as it is; otherwise ("... auto", or no
/// file yet) the choice follows the machine: from the drawing times of frames that show the
/// world as it is played, a level whose drawing takes longer than the budget steps down, one
/// far inside it steps up, and the new choice is written back. Menus, loading screens, cards and
/// pauses draw other pictures than the one that must hold its pace, so they do not count.
class QualityTuner {
  public:
    struct Level {
        const char* name;
        RenderQuality quality;
    };
    /// Finest first.
    static const std::vector<Level>& levels();
    /// Median drawing time a frame may take at the chosen level, in milliseconds: a 60 Hz
    /// frame with room left for the game.
    static constexpr double kBudgetMs = 14.0;
    /// Frames of the world measured before each decision.
    static constexpr size_t kSampleFrames = 60;
    /// Played frames left out at the start of each scene: its first frames send the city to
    /// the GPU and make the minimap's picture.
    static constexpr size_t kSettleFrames = 10;

    /// Reads the choice from `file` (none: nothing is remembered). `forced` ("high", "medium",
    /// "low" or "auto"), when given, replaces what the file says.
    explicit QualityTuner(std::optional<std::filesystem::path> file,
                          std::optional<std::string> forced = std::nullopt);

    const RenderQuality& quality() const { return levels()[m_level].quality; }
    std::string_view levelName() const { return levels()[m_level].name; }
    bool automatic() const { return m_automatic; }

    /// A frame the window drew; true when the level changed. Only played frames count, and
    /// the samples of one decision all come from one scene.
    bool addFrame(const DrawnFrame& frame);

  private:
    void save() const;
    bool choose(std::string_view text);

    std::optional<std::filesystem::path> m_file;
    size_t m_level = 0;
    bool m_automatic = true;
    std::vector<double> m_samples;
    std::uint64_t m_scene = UINT64_MAX;  // the scene the samples are of
    size_t m_settling = 0;               // played frames of it still to leave out
};

}  // namespace platform
