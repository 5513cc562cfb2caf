#include "game/guidance/walker_spawner.h"

#include <string>

#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/guidance/person_body.h"
#include "game/guidance/stroller.h"

namespace game {

void WalkerSpawner::start() {
    if (rounds.empty()) return;
    engine::Random random(seed);
    for (int i = 0; i < count; ++i) {
        const auto& round =
            rounds[static_cast<size_t>(random.range(0, static_cast<int>(rounds.size())))];
        if (round.empty()) continue;
        const size_t from = static_cast<size_t>(random.range(0, static_cast<int>(round.size())));
        const glm::vec4 shirt = shirts[random.range(0, 6)];
        const glm::vec4 legs = trousers[random.range(0, 4)];
        const glm::vec4 skin = skins[random.range(0, 4)];
        const float height = random.range(0.9f, 1.08f);  // of a 1.75 m grown-up
        const bool skirt = random.range(0, 4) == 0;

        // Roots of the scene: a walker moves every frame, and under a parent each move would
        // pass through the parent's inverse.
        auto& walker = gameObject().scene().createObject("Walker[" + std::to_string(i) + "]");
        // Somewhere along the way to its next goal, so that two on one round do not overlap.
        const glm::vec3 onTo = round[(from + 1) % round.size()];
        walker.transform().setPosition(round[from] +
                                       (onTo - round[from]) * random.range(0.0f, 0.9f));
        const PersonLimbs limbs = buildPerson(walker, {shirt, legs, skin, height, skirt});

        auto& agent = walker.addComponent<engine::NavAgent>();
        agent.speed = random.range(1.1f, 1.6f);  // people's walking pace
        // Right to the corner: stopping short of one would cut the next leg across the lots.
        agent.stoppingDistance = 0.05f;
        auto& stroll = walker.addComponent<Stroller>();
        stroll.goals = round;
        stroll.next = (from + 1) % round.size();
        stroll.leftArm = limbs.leftArm;
        stroll.rightArm = limbs.rightArm;
        stroll.leftLeg = limbs.leftLeg;
        stroll.rightLeg = limbs.rightLeg;
    }
}

}  // namespace game
