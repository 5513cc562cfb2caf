#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace game {

/// Puts people on the pavements when the scene starts: `count` walkers, named `Walker[i]`, at
/// the root of its scene, each a body, head, arms and legs in one of several looks, walking
/// one of the rounds the scene gives (the corners of a block's pavement, in order) with a
/// NavAgent and a Stroller.
class WalkerSpawner : public engine::Component {
  public:
    int count = 24;
    std::uint64_t seed = 11;
    /// Rounds of goals on the walkable ground; each walker takes one and starts somewhere on
    /// the way between two of its goals.
    std::vector<std::vector<glm::vec3>> rounds;
    glm::vec4 shirts[6] = {{0.85f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.85f, 1},  {0.95f, 0.95f, 0.9f, 1},
                           {0.2f, 0.6f, 0.35f, 1}, {0.55f, 0.3f, 0.65f, 1}, {0.95f, 0.6f, 0.2f, 1}};
    glm::vec4 trousers[4] = {{0.15f, 0.18f, 0.3f, 1},
                             {0.25f, 0.25f, 0.25f, 1},
                             {0.45f, 0.35f, 0.25f, 1},
                             {0.1f, 0.1f, 0.1f, 1}};
    glm::vec4 skins[4] = {{0.96f, 0.8f, 0.66f, 1},
                          {0.85f, 0.64f, 0.47f, 1},
                          {0.6f, 0.42f, 0.3f, 1},
                          {0.38f, 0.26f, 0.18f, 1}};

  protected:
    void start() override;
};

}  // namespace game
