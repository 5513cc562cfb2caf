// The car's fuel and condition during a run, and the passenger's few words once aboard.
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"
#include "game/level/level_ui.h"
#include "game/level/zone_rules.h"
#include "kits/minimap/minimap.h"

namespace game {
namespace {

// A full tank lasts about 143 s at the faster rate and 250 s at the slower one.
constexpr float kFastDrain = 0.007f;
constexpr float kSlowDrain = 0.004f;
constexpr float kLowFuel = 0.5f;
constexpr float kEmpty = 0.001f;
constexpr float kHitDamage = 0.2f;

}  // namespace

using ui::show;

float GameManager::fuelRate() const {
    // Later levels burn faster only for players who have come on in the story.
    return Lvl >= 2 && storylevel != 0 ? kFastDrain : kSlowDrain;
}

void GameManager::FuelBarFn() {
    engine::Image* bar = FuelBar.get();
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() - world().time().deltaTime() * fuelRate());
    const bool low = bar->fillAmount() < kLowFuel;
    if (low) {
        if (gasImageAnimator) gasImageAnimator->setEnabled(true);
    } else {
        // The blinking may have stopped half-faded: the icon goes back to its own look.
        if (engine::GameObject* icon = GasImage.get()) {
            if (auto* image = icon->getComponent<engine::Image>()) image->color = glm::vec4{1.0f};
        }
        if (gasImageAnimator) gasImageAnimator->setEnabled(false);
    }
    show(fuelWarnning, low);
    showWayToFuel(low);
    if (bar->fillAmount() < kEmpty && runIsOpen(*this)) {
        failer = true;
        lossCause = LossCause::Fuel;
        showfailure();
    }
}

void GameManager::showWayToFuel(bool low) {
    kits::Minimap* map = miniM.get();
    if (!map) return;
    // The city's stops stay where they are: looked up once, not through the scene each frame.
    if (low && m_fuelStops.empty()) {
        for (engine::GameObject* stop : world().findAllWithTag("ShowAddFuelBtn"))
            m_fuelStops.emplace_back(stop);
    }
    engine::GameObject* nearest = nullptr;
    if (low && map->follow) {
        // The stop nearest the car as the crow flies: the map plans the streets to it.
        const glm::vec3 car = map->follow->transform().position();
        float nearestDistance = 0.0f;
        for (const auto& stop : m_fuelStops) {
            if (!stop || !stop->activeInHierarchy()) continue;
            const float distance = glm::length(stop->transform().position() - car);
            if (!nearest || distance < nearestDistance) {
                nearest = stop.get();
                nearestDistance = distance;
            }
        }
    }
    if (map->routeTo.get() == nearest) return;
    // The column of light over the stop the map leads to, and over no other.
    for (const auto& stop : m_fuelStops) {
        engine::GameObject* beacon = stop ? stop->findChild("FuelBeacon") : nullptr;
        if (beacon) beacon->setActive(stop.get() == nearest);
    }
    map->routeTo = nearest;
}

void GameManager::AddingFuelFn() {
    Play_ButtonClickSound();
    if (engine::Image* bar = FuelBar.get()) bar->setFillAmount(bar->fillAmount() + 1.0f);
    startSequence(Tankful());
}

engine::TimedSequence GameManager::Tankful() {
    co_await engine::seconds(0.5f);
    show(fuelPopup, true);
    co_await engine::seconds(2.5f);
    show(fuelPopup, false);
}

void GameManager::DemageBarFn() {
    engine::Image* bar = DemageBar.get();
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() - kHitDamage);
    // Traffic goes on after the finish: a wreck then changes only the bar, never the win.
    if (bar->fillAmount() < kEmpty && runIsOpen(*this)) {
        failer = true;
        lossCause = LossCause::Damage;
        showfailure();
    }
}

void GameManager::dailogFn() {
    m_fareAboard = true;
    startSequence(dailog());
}

engine::TimedSequence GameManager::dailog() {
    // The talk puts the game back to full speed, but never out of a pause or an outcome
    // popup that has stopped or slowed it meanwhile.
    const auto runOn = [this] {
        if (m_state == RunState::Running) setTimeScale(1.0f);
    };
    co_await engine::seconds(2.0f);
    show(pasgTalk, true);
    runOn();
    co_await engine::seconds(2.0f);
    runOn();
    show(DriverTalk, true);
    co_await engine::seconds(3.0f);
    show(pasgTalk, false);
    show(DriverTalk, false);
}

}  // namespace game
