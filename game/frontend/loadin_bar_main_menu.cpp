/*
 * Plays a timed loading show that follows no real loading. The first enable starts the load
 * sequence, which switches the shared flag loadprogess on and off, and lateUpdate moves the bar
 * while the flag is set.
 */
#include "game/frontend/loadin_bar_main_menu.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/rating/store_links.h"

namespace game {

void loadinBarMainMenu::onEnable() {
    // Only the first showing runs the bar: the consent step shows the canvas once.
    if (m_begun) return;
    m_begun = true;
    world().time().setTimeScale(1.0f);
    if (auto* bar = loadingBar.get()) bar->setFillAmount(0.0f);
    startSequence(load());
}

void loadinBarMainMenu::lateUpdate() {
    if (!loadprogess) return;
    if (auto* bar = loadingBar.get()) {
        bar->setFillAmount(bar->fillAmount() + world().time().deltaTime() / 5.0f);
    }
}

engine::TimedSequence loadinBarMainMenu::load() {
    engine::Random& random = world().random();
    // The waits add up to between 6.6 and 10.7 seconds, of which the bar moves for 4.3 to 6.0. At
    // a fifth per second that adds 0.86 to 1.2 of its length, so the menu's arrival depends on the
    // waits, not on a full bar.
    co_await engine::seconds(random.range(1.5f, 2.5f));
    loadprogess = true;
    co_await engine::seconds(random.range(1.5f, 2.5f));
    loadprogess = false;
    co_await engine::seconds(random.range(0.5f, 1.2f));
    loadprogess = true;
    co_await engine::seconds(random.range(2.5f, 3.0f));
    loadprogess = false;
    co_await engine::seconds(random.range(0.3f, 1.0f));
    loadprogess = true;
    co_await engine::seconds(random.range(0.3f, 0.5f));
    if (auto* own = gameObject().getComponent<engine::Canvas>()) own->setEnabled(false);
    if (auto* menu = mainMenu.get()) {
        menu->gameObject().setActive(true);
        menu->setEnabled(true);
    }
}

void loadinBarMainMenu::PromoGame() {
    openPromoGame(world(), promoPackageId);
}

}  // namespace game
