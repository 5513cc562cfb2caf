#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

class SavedState;

/// The free-coin button: each press asks for a rewarded video worth 10 coins, three times a
/// cycle ("FreeCoin" counts them); the press after the third starts the 24-hour cooldown of the
/// `CoinRewards` on the same object. Does nothing without an internet connection.
class NewWatchVideo : public engine::Component {
  public:
    static constexpr int kVideosPerCycle = 3;

    /// The free-coin video's reward context: set before the video is asked for, paid and
    /// cleared by the video reward. It lasts for the run and is never saved.
    static inline bool freeconbool = false;

    engine::Ref<engine::GameObject> freeCoin;  ///< the free-coin button

    void freecoins();

    /// The videos this cycle has used, 0 to kVideosPerCycle: a saved count below 0 (a damaged
    /// or edited save) counts as none used, one above as all used.
    static int videosUsed(const SavedState& saved);

  protected:
    void start() override;

  private:
    std::optional<std::int64_t> m_pressFrame;  // the frame of the last press
};

}  // namespace game
