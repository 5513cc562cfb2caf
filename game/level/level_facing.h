#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace game {

class GameManager;

/// A character that keeps facing its level's target: `target`[level] of the level controller
/// in level mode, `target`[storylevel] in story mode.
class FriendLookAt : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> target;
    engine::Ref<engine::GameObject> gm;  ///< carries the level controller

    int mode() const { return Mode; }
    int storyLevel() const { return storylevel; }

  protected:
    void start() override;
    void update() override;

  private:
    int Mode = 0;
    int storylevel = 0;
};

/// Keeps its object facing a destination; finds the scene's level controller when it starts.
class lookatplayer : public engine::Component {
  public:
    engine::Ref<GameManager> gm;  ///< found when the scene starts; not read afterwards
    engine::Ref<engine::GameObject> destination;

  protected:
    void start() override;
    void update() override;
};

/// When the scene starts, aims the `lookAtChecks` on `Arrow` at the level's first destination
/// (the first child of the controller's `Levels`[level]).
class PlayerController : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::GameObject> Arrow;

  protected:
    void start() override;
};

}  // namespace game
