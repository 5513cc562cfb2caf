#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace game {

/// Records level-mode progress, on the level scene's controller object. It keeps nothing of its
/// own: everything it knows is in the saved keys.
class CLProgress : public engine::Component {
  public:
    /// Saves `currentLevel` + 1 under `key`; raises "SavedQuest" to that value when it is lower,
    /// logging "Proceed to level : " and `currentLevel` + 1. Progress never goes down.
    void updateLevel(const std::string& key, int currentLevel);
    /// As updateLevel without the log line; returns the value now saved under `key`.
    int getUpdatedLevel(const std::string& key, int currentLevel);
    /// Leaves only the first level open ("SavedQuest" = 0).
    void ResetData();

  private:
    bool record(const std::string& key, int currentLevel);
};

}  // namespace game
