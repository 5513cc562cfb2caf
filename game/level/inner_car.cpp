/*
 * Maps a level number to one of five passenger models and, when the car enters a "Parking"
 * trigger, shows that model and hides the others, reading the level from the current GameManager.
 */
#include "game/level/inner_car.h"

#include "game/level/game_manager.h"

namespace game {

int InnerCar::seatedFor(int level) {
    switch (level) {
        case 0:
        case 4:
        case 8:
            return 0;
        case 1:
        case 7:
            return 1;
        case 2:
            return 2;
        case 3:
        case 6:
            return 3;
        case 5:
        case 9:
            return 4;
        default:
            return -1;
    }
}

// Null entries are skipped. A `shown` of -1 matches no index, so every model is hidden.
void InnerCar::showOnly(const std::array<engine::Ref<engine::GameObject>, 5>& models, int shown) {
    for (size_t k = 0; k < models.size(); ++k) {
        if (engine::GameObject* model = models[k].get())
            model->setActive(static_cast<int>(k) == shown);
    }
}

void InnerCar::onTriggerEnter(engine::GameObject& other) {
    if (!other.compareTag("Parking")) return;
    startSequence(wait());
    const GameManager* gm = GameManager::inst.get();
    if (!gm) return;
    // The story level is consulted only when `level` has no passenger: level 5 shows entry 4
    // whatever the story level, while level 10 with story level 2 empties the car.
    if (const int seated = seatedFor(gm->level); seated >= 0) {
        showOnly(Inplayer, seated);
    } else if (gm->storylevel == 2 || gm->storylevel == 3) {
        showOnly(Inplayer, -1);
    }
}

engine::TimedSequence InnerCar::wait() {
    co_await engine::seconds(3.0f);
}

}  // namespace game
