/*
 * Picks one of a few rendering levels and moves between them by measured drawing time. The
 * constructor takes the starting choice from the forced text or the file through choose; addFrame
 * then collects times and, once it has enough, compares their median with the budget, moves one
 * level at most and saves. A choice without "auto" makes addFrame return at once.
 */
#include "platform/sdl/quality_tuner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace platform {

const std::vector<QualityTuner::Level>& QualityTuner::levels() {
    // The draw distances end inside the fog, so a lower level sees a hazier city, never a
    // city cut off at a line.
    static const std::vector<Level> table{
        {"high", {1.0f, 320.0f}},
        {"medium", {0.75f, 240.0f}},
        {"low", {0.5f, 170.0f}},
    };
    return table;
}

QualityTuner::QualityTuner(std::optional<std::filesystem::path> file,
                           std::optional<std::string> forced)
    : m_file(std::move(file)) {
    // A forced choice skips reading the file but keeps its path, so a forced "auto" still saves
    // the levels it moves to.
    if (forced) {
        if (!choose(*forced)) engine::log().warning("window", "unknown quality " + *forced);
        return;
    }
    if (!m_file) return;
    std::ifstream in(*m_file);
    std::string line;
    if (in && std::getline(in, line) && !choose(line)) {
        engine::log().warning("window", "unreadable quality setting: " + line);
    }
}

bool QualityTuner::choose(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string name;
    std::string mode;
    words >> name >> mode;
    if (name == "auto") {
        m_level = 0;
        m_automatic = true;
        return true;
    }
    const auto& table = levels();
    for (size_t i = 0; i < table.size(); ++i) {
        if (name == table[i].name) {
            m_level = i;
            // "low auto" starts at low and goes on adjusting, while "low" alone stays there.
            m_automatic = mode == "auto";
            return true;
        }
    }
    return false;
}

bool QualityTuner::addFrame(const DrawnFrame& frame) {
    if (!m_automatic || !frame.played) return false;
    // m_scene starts at UINT64_MAX, so the first played frame normally lands here too and begins
    // the settling count.
    if (frame.scene != m_scene) {
        m_scene = frame.scene;
        m_samples.clear();
        m_settling = kSettleFrames;
    }
    if (m_settling > 0) {
        --m_settling;
        return false;
    }
    m_samples.push_back(frame.drawMs);
    if (m_samples.size() < kSampleFrames) return false;
    // Only the middle element has to be in place, so a full sort is not needed; a few very slow
    // frames cannot shift the median much.
    std::nth_element(m_samples.begin(),
                     m_samples.begin() + static_cast<std::ptrdiff_t>(m_samples.size() / 2),
                     m_samples.end());
    const double median = m_samples[m_samples.size() / 2];
    m_samples.clear();
    const size_t before = m_level;
    // Stepping up needs a wide margin, so that two levels do not take turns.
    if (median > kBudgetMs && m_level + 1 < levels().size()) {
        ++m_level;
    } else if (median < kBudgetMs * 0.35 && m_level > 0) {
        --m_level;
    }
    if (m_level == before) return false;
    engine::log().info("window", std::string("quality ") + levels()[m_level].name +
                                     " (drawing took " + std::to_string(median) + " ms)");
    save();
    return true;
}

void QualityTuner::save() const {
    if (!m_file) return;
    std::ofstream out(*m_file, std::ios::trunc);
    out << levels()[m_level].name << " auto\n";
    if (!out) engine::log().warning("window", "cannot save the quality to " + m_file->string());
}

}  // namespace platform
