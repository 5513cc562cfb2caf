#pragma once

#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace game {

/// Walks a passenger to its goal on the walkable ground once it is first enabled: in level
/// mode the goal of the garage's chosen car, in story mode the goal of the story level. When it
/// has arrived it tells its animator to stop walking ("walk" false).
class MoveTo : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> goal;   ///< by garage car index (level mode)
    std::vector<engine::Ref<engine::GameObject>> goal1;  ///< by story level (story mode)
    engine::Ref<engine::GameObject> gm;                  ///< not read

    int mode() const { return Mode; }
    int storyLevel() const { return storylevel; }

  protected:
    void start() override;
    void update() override;

  private:
    engine::Ref<engine::NavAgent> agent;
    int Mode = 0;
    int storylevel = 0;
};

}  // namespace game
