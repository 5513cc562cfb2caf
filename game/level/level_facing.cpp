/*
 * Turns objects towards targets picked by level. FriendLookAt and lookatplayer turn their own
 * object again each frame, so they follow a moving target, while PlayerController only hands a
 * destination to the arrow's `lookAtChecks` once, at start. A missing controller, target or list
 * entry leaves things as they were.
 */
#include "game/level/level_facing.h"

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/guidance/look_at_checks.h"
#include "game/level/game_manager.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

namespace {

// Gives null for an index outside the list, such as 3 in a list of three; `face` ignores null, so
// the object keeps its rotation.
engine::GameObject* at(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void face(engine::Transform& self, const engine::GameObject* target) {
    if (target) self.lookAt(target->transform().position());
}

}  // namespace

// The mode and story level are read from the save once, so later changes to it go unnoticed here.
void FriendLookAt::start() {
    const SavedState saved = SavedState::of(world());
    Mode = saved.getInt(keys::kStoryMode);
    storylevel = saved.getInt(keys::kStoryLevel);
}

void FriendLookAt::update() {
    if (keys::isStoryMode(Mode)) {
        face(transform(), at(target, storylevel));
        return;
    }
    const engine::GameObject* holder = gm.get();
    const GameManager* controller = holder ? holder->getComponent<GameManager>() : nullptr;
    // Unlike the story level, the controller's level is read again each frame, so a change takes
    // effect on the next update.
    if (controller) face(transform(), at(target, controller->level));
}

void lookatplayer::start() {
    gm = world().findObjectOfType<GameManager>();
}

void lookatplayer::update() {
    face(transform(), destination.get());
}

void PlayerController::start() {
    gm = world().findObjectOfType<GameManager>();
    const GameManager* controller = gm.get();
    engine::GameObject* arrow = Arrow.get();
    lookAtChecks* checks = arrow ? arrow->getComponent<lookAtChecks>() : nullptr;
    if (!controller || !checks) return;
    const int level = controller->level;
    if (level < 0 || static_cast<size_t>(level) >= controller->Levels.size()) return;
    engine::GameObject* levelObjects = controller->Levels[static_cast<size_t>(level)].get();
    // The child count is checked first because the destination is child 0.
    if (!levelObjects || levelObjects->childCount() == 0) return;
    checks->destination = levelObjects->child(0);
}

}  // namespace game
