#pragma once

namespace game {

/// The free-coin video's reward context: set by the free-coin button before it asks for a
/// video, paid and cleared by the video reward. It lasts for the run and is never saved.
class NewWatchVideo {
  public:
    static inline bool freeconbool = false;
};

}  // namespace game
