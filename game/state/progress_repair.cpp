/*
 * Holds two saved level numbers to the range 0 to 9, each checked and rewritten on its own inside
 * one batch that spans both.
 */
#include "game/state/progress_repair.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/state/save_keys.h"

namespace game {
namespace {

constexpr int kFirstLevel = 0;
constexpr int kLastLevel = 9;

void repair(SavedState& saved, std::string_view key) {
    if (!saved.hasKey(key)) return;
    const int value = saved.getInt(key);
    // A saved 10 becomes 9 and a saved -3 becomes 0; a value already in range returns below with
    // no write and no log line.
    const int repaired = std::clamp(value, kFirstLevel, kLastLevel);
    if (repaired == value) return;
    saved.setInt(key, repaired);
    engine::log().warning("progress", "saved " + std::string(key) + " " + std::to_string(value) +
                                          " is outside the levels " + std::to_string(kFirstLevel) +
                                          " to " + std::to_string(kLastLevel) + "; repaired to " +
                                          std::to_string(repaired));
}

}  // namespace

void repairSavedProgress(SavedState& saved) {
    auto together = saved.batch();
    repair(saved, keys::kLevel);
    repair(saved, keys::kSavedQuest);
}

}  // namespace game
