#include "game/guidance/move_to.h"

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/transform.h"
#include "game/state/chosen_car.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

namespace {

engine::GameObject* at(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

void MoveTo::start() {
    const SavedState saved = SavedState::of(world());
    Mode = saved.getInt(keys::kStoryMode);
    storylevel = saved.getInt(keys::kStoryLevel);
    agent = gameObject().getComponent<engine::NavAgent>();
    engine::NavAgent* walker = agent.get();
    if (!walker) return;
    // A goal the scene left empty leaves the passenger standing rather than walking anywhere.
    const engine::GameObject* target =
        keys::isStoryMode(Mode) ? at(goal1, storylevel) : at(goal, chosenCar);
    if (target) walker->setDestination(target->transform().position());
}

void MoveTo::update() {
    const engine::NavAgent* walker = agent.get();
    if (!walker) return;
    const glm::vec3 toGoal = walker->destination() - walker->transform().position();
    // The agent halts right at its stopping distance; a centimetre keeps rounding from leaving
    // the passenger walking on the spot.
    const bool there = glm::length(toGoal) <= walker->stoppingDistance + 0.01f;
    const bool still = !walker->hasPath() || glm::length(walker->velocity()) == 0.0f;
    if (there && still) {
        if (auto* animator = gameObject().getComponent<engine::Animator>()) {
            animator->setBool("walk", false);
        }
    }
}

}  // namespace game
