#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/scene_renderer.h"

namespace platform {

/// Chooses the 3D view's quality and remembers it between runs. A level written by hand into
/// the settings file ("high", "medium" or "low") is kept as it is; otherwise ("... auto", or no
/// file yet) the choice follows the machine: from the drawing times of frames that show the
/// world, a level whose drawing takes longer than the budget steps down, one far inside it
/// steps up, and the new choice is written back.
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

    /// Reads the choice from `file` (none: nothing is remembered). `forced` ("high", "medium",
    /// "low" or "auto"), when given, replaces what the file says.
    explicit QualityTuner(std::optional<std::filesystem::path> file,
                          std::optional<std::string> forced = std::nullopt);

    const RenderQuality& quality() const { return levels()[m_level].quality; }
    std::string_view levelName() const { return levels()[m_level].name; }
    bool automatic() const { return m_automatic; }

    /// The drawing time of a frame that showed the 3D world; true when the level changed.
    bool addFrame(double drawMs);

  private:
    void save() const;
    bool choose(std::string_view text);

    std::optional<std::filesystem::path> m_file;
    size_t m_level = 0;
    bool m_automatic = true;
    std::vector<double> m_samples;
};

}  // namespace platform
