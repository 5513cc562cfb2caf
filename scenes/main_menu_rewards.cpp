/*
 * Builds a column of rewards down the right edge of a screen: a weekly calendar, a free coins card
 * and a timed reward card, with popups and a coin burst over them. Each builder lays out its
 * pieces, then adds game components to the column or card and gives them the texts, images and
 * buttons they work on. The calendar and the timed reward come back to addRewardsStrip without
 * their popups, which are made and linked afterwards. The preview puts the same column on a bare
 * canvas.
 */
#include "scenes/main_menu_rewards.h"

#include <string>

#include "engine/ui/button.h"
#include "game/ads/coin_burst.h"
#include "game/ads/coin_rewards.h"
#include "game/ads/daily_reward_manage.h"
#include "game/ads/new_watch_video.h"
#include "game/ads/reward_strip_look.h"
#include "game/ads/show_when_drawn.h"
#include "game/ads/time_reward.h"
#include "scenes/ad_managers.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

// The column's width and where each piece sits in it, reference pixels from the column's
// centre (the column spans the whole height: its top edge is at -360).
constexpr float kColumnWidth = 370.0f;
// Y grows downwards, so a piece's centre is this edge plus its distance from the top plus about
// half its height. The calendar's is -360 + 60 + 150 = -150, so it spans -300 to 0; the free coins
// card then starts at 20 and the timed card at 125. A taller piece means moving those below it.
constexpr float kTop = -360.0f;
constexpr glm::vec2 kCalendarSize{360, 300};
constexpr float kCalendarY = kTop + 60 + 150;  // below the top banner's 50 pixels
constexpr float kFreeCoinY = kTop + 380 + 40;
constexpr float kTimedY = kTop + 480 + 55;
constexpr int kTimedRewardMinutes = 30;
constexpr int kBurstCoins = 12;

engine::Text& smallText(engine::GameObject& parent, const std::string& name,
                        const std::string& content, glm::vec2 position, glm::vec2 size,
                        int fontSize) {
    // Kept out of raycasts, so that text lying over a button does not take the press from it.
    auto& text = ui::label(parent, name, content, position, size, fontSize);
    text.raycastTarget = false;
    return text;
}

// A radial indicator that empties clockwise from the top.
engine::Image& radialIndicator(engine::GameObject& parent, glm::vec2 position, float size) {
    // Two discs on one spot: the dark back one is 6 pixels wider, so a rim of 3 shows round the
    // fill and more of it shows as the fill empties. Only the front image is returned, for the
    // caller to hand to the component that works the dial.
    ui::panel(parent, "IndicatorBack", position, {size, size}, {0.05f, 0.06f, 0.09f, 1.0f},
              "circle")
        .getComponent<engine::Image>()
        ->raycastTarget = false;
    auto* fill =
        ui::panel(parent, "myImage", position, {size - 6, size - 6}, ui::colors::kAccent, "circle")
            .getComponent<engine::Image>();
    fill->raycastTarget = false;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;
    return *fill;
}

// A popup over the column only, with a line of text and an OK that closes it.
engine::GameObject& columnPopup(engine::GameObject& column, const std::string& name,
                                const std::string& title, engine::Text*& text) {
    auto& popup = ui::popup(column, name, title, {340, 220});
    auto& card = ui::cardOf(popup);
    // Sets the caller's pointer, which may be null until then. Only the calendar's popup gets the
    // name "claimText" for its line.
    text = &smallText(card, name == "claimcoinimage" ? "claimText" : "Message", "", {0, -5},
                      {300, 50}, 30);
    ui::button(card, name + "Ok_button", "OK", {0, 65}, {160, 56}, ui::colors::kGo)
        .bindSetActive(popup, false);
    return popup;
}

// Leaves claimcoinimage and claimText unset; addRewardsStrip has to link them once the popup
// exists.
game::DailyRewardManage& buildCalendar(engine::GameObject& column, engine::GameObject& screen) {
    auto& opener = ui::button(column, "dailybtn", "Daily reward", {0, kTop + 60 + 35}, {350, 70},
                              ui::colors::kAccent);
    opener.gameObject().findChild("Label")->getComponent<engine::Text>()->color = ui::colors::kInk;

    // Opaque: the calendar opens over its own button, which stays up when it opens by itself.
    glm::vec4 opaque = ui::colors::kCard;
    opaque.a = 1.0f;
    auto& panel = ui::panel(column, "panell", {0, kCalendarY}, kCalendarSize, opaque);
    auto& title = smallText(panel, "Title", "Daily reward", {-40, -120}, {260, 40}, 30);
    title.bold = true;
    title.color = ui::colors::kAccent;
    auto& close =
        ui::button(panel, "panellClose_button", "X", {150, -122}, {44, 44}, ui::colors::kNeutral);

    auto& calendar = column.addComponent<game::DailyRewardManage>();
    calendar.panell = panel;
    calendar.dailybtn = opener.gameObject();
    calendar.myImage = radialIndicator(panel, {-140, -78}, 36);
    auto& heading = smallText(panel, "NextDay", "Next day in", {-50, -78}, {150, 30}, 18);
    heading.color = {0.7f, 0.75f, 0.85f, 1.0f};
    auto& timer = smallText(panel, "timer", "", {80, -78}, {190, 34}, 22);
    timer.bold = true;
    calendar.timer = timer;

    auto& dayCoin = ui::box(panel, "DayCoin", {0, 40}, {340, 190});
    calendar.DayCoin = dayCoin;
    auto& look = column.addComponent<game::DayStripLook>();
    look.calendar = calendar;
    look.heading = heading;
    look.colors = {.claimed = ui::colors::kDone,
                   .due = ui::colors::kAccent,
                   .coming = ui::colors::kLater,
                   .lightInk = ui::colors::kPaper,
                   .darkInk = ui::colors::kInk};
    for (int i = 0; i < game::DailyRewardManage::kDaysInWeek; ++i) {
        // Four days on the first row, three on the second, the week's big seventh day wide.
        const bool firstRow = i < 4;
        // Cells are 80 wide at steps of 85. Days 0 to 3 sit at -127.5, -42.5, 42.5 and 127.5, and
        // days 4 and 5 under the first two. Day 6, centred at 85 and 165 wide, spans 2.5 to 167.5,
        // exactly the last two columns.
        const float x = firstRow ? -127.5f + 85.0f * static_cast<float>(i)
                                 : (i < 6 ? -127.5f + 85.0f * static_cast<float>(i - 4) : 85.0f);
        const glm::vec2 size = i == 6 ? glm::vec2{165, 84} : glm::vec2{80, 84};
        // The result is dereferenced unchecked, so coinsFor must have an amount for each index
        // below kDaysInWeek.
        const std::string coins = std::to_string(*game::DailyRewardManage::coinsFor(i));
        auto& day = ui::button(dayCoin, "b[" + std::to_string(i) + "]", coins,
                               {x, firstRow ? -48.0f : 46.0f}, size, ui::colors::kNeutral);
        auto* caption = day.gameObject().findChild("Label");
        caption->getComponent<engine::RectTransform>()->place({0, -12}, {size.x - 6, 40});
        caption->getComponent<engine::Text>()->fontSize = 28;
        look.states[static_cast<size_t>(i)] =
            smallText(day.gameObject(), "State", "", {0, 24}, {size.x - 6, 28}, 17);
        // Every day button is bound to the same method with no index, so the press itself does not
        // say which day was hit.
        day.bind(calendar, ENGINE_OP(game::DailyRewardManage, AvailDailyReward));
        calendar.b[static_cast<size_t>(i)] = *day.gameObject().getComponent<engine::Image>();
    }
    opener.bind(calendar, ENGINE_OP(game::DailyRewardManage, dailyrewardbtn));
    // One press does both: the panel goes and the opener is shown again.
    close.bindSetActive(panel, false);
    close.bindSetActive(opener.gameObject(), true);

    panel.setActive(false);

    auto& firstOpening = column.addComponent<game::OffDailyReward>();
    firstOpening.DailyReward = panel;
    firstOpening.mainScreen = screen;
    return calendar;
}

void buildFreeCoins(engine::GameObject& column) {
    auto& holder = ui::panel(column, "FreeCoins", {0, kFreeCoinY}, {360, 80}, ui::colors::kCard);
    auto& indicator = radialIndicator(holder, {-140, 0}, 60);
    // Fixed text, as are "Claim 10" and "You Got 10 Coins" below: unlike the calendar's amounts,
    // which come from coinsFor, these must be edited by hand if the reward changes.
    smallText(holder, "Coin", "+10", {-140, 0}, {56, 30}, 20).bold = true;
    auto& button =
        ui::button(holder, "freeCoin", "Free coins", {40, 0}, {260, 66}, ui::colors::kGo);
    auto* caption = button.gameObject().findChild("Label");
    caption->getComponent<engine::RectTransform>()->place({0, -12}, {250, 34});
    auto& status = smallText(button.gameObject(), "Status", "", {0, 18}, {250, 24}, 18);

    // Three components share the one button: NewWatchVideo takes its presses, CoinRewards also
    // holds the dial, and FreeCoinLook also holds the status line.
    auto& videos = holder.addComponent<game::NewWatchVideo>();
    videos.freeCoin = button.gameObject();
    auto& cooldown = holder.addComponent<game::CoinRewards>();
    cooldown.myButton = button;
    cooldown.myImage = indicator;
    button.bind(videos, ENGINE_OP(game::NewWatchVideo, freecoins));
    auto& look = holder.addComponent<game::FreeCoinLook>();
    look.button = button;
    look.caption = status;
}

game::timescripit& buildTimedReward(engine::GameObject& column) {
    auto& card = ui::panel(column, "timescripit", {0, kTimedY}, {360, 100}, ui::colors::kCard);
    auto& title = smallText(card, "Title", "Timed reward", {-82, -24}, {180, 32}, 20);
    title.bold = true;
    title.color = ui::colors::kAccent;
    auto& countdown = smallText(card, "displayText", "", {-85, 16}, {170, 34}, 26);
    countdown.bold = true;
    auto& claim = ui::button(card, "claimButtom", "Claim 10", {90, 0}, {160, 70}, ui::colors::kGo);
    // Shut until the timed reward finds no lock: a screen loaded during one must not open it.
    claim.interactable = false;

    auto& screen = card.addComponent<game::timescripit>();
    screen.timeInMinutes = kTimedRewardMinutes;
    screen.claimButtom = claim;
    screen.displayText = countdown;
    claim.bind(screen, ENGINE_OP(game::timescripit, tim));
    auto& look = card.addComponent<game::TimedRewardLook>();
    look.button = claim;
    look.countdown = countdown;

    // The timed reward outlives the screen; a copy built by a later load removes itself.
    card.scene().createObject("TimeReward").addComponent<game::TimeReward>();
    return screen;
}

void buildCoinBurst(engine::GameObject& column) {
    // The small box is just an anchor point: the coins all start stacked on its centre, at -190
    // within the calendar's area. The amount is made after them so that it draws on top.
    auto& centre = ui::box(column, "CoinBurst", {0, -190}, {10, 10});
    auto& burst = centre.addComponent<game::CoinBurst>();
    for (int i = 0; i < kBurstCoins; ++i) {
        auto& coin = ui::panel(centre, "Coin[" + std::to_string(i) + "]", {0, 0}, {26, 26},
                               ui::colors::kAccent, "coin_circle");
        coin.getComponent<engine::Image>()->raycastTarget = false;
        burst.coins.push_back(*coin.getComponent<engine::Image>());
    }
    auto& amount = smallText(centre, "Amount", "", {0, 0}, {220, 60}, 48);
    amount.bold = true;
    amount.color = ui::colors::kAccent;
    burst.amount = amount;
}

}  // namespace

void addRewardsStrip(engine::GameObject& screen) {
    auto& column = screen.createChild("RewardsStrip");
    auto& rect = column.addComponent<engine::RectTransform>();
    // The anchors differ only in y, so the column stretches over the parent's full height, a
    // sizeDelta height of 0 adds nothing, and 370 is the true width. The pivot on the right edge
    // makes the -5 a gap to the screen's side: on a screen 1280 wide the column runs from x = 265
    // to 635.
    rect.anchorMin = {1.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {1.0f, 0.5f};
    rect.anchoredPosition = {-5.0f, 0.0f};
    rect.sizeDelta = {kColumnWidth, 0.0f};

    // Built in this order so that the calendar's target is the one stored first on a fresh
    // save, and so that the popups and then the burst draw over the rest.
    auto& calendar = buildCalendar(column, screen);
    buildFreeCoins(column);
    auto& timed = buildTimedReward(column);
    // Filled in by the columnPopup call that follows; it must not be dereferenced before that.
    engine::Text* claimText = nullptr;
    calendar.claimcoinimage = columnPopup(column, "claimcoinimage", "Daily reward", claimText);
    calendar.claimText = *claimText;
    engine::Text* message = nullptr;
    timed.claimPanel = columnPopup(column, "claimPanel", "Timed reward", message);
    message->text = "You Got 10 Coins";
    buildCoinBurst(column);

    column.setActive(false);
    // Sits on the screen and not on the column, so that switching the column off does not switch
    // off the component that has it as target.
    screen.addComponent<game::ShowWhenDrawn>().target = column;
}

void buildRewardsPreview(engine::Scene& scene) {
    buildAdManagers(scene);

    auto& canvas = ui::canvas(scene, "PreviewCanvas", 0);
    ui::panel(canvas, "Backdrop", {0, 0}, {1280, 720}, {0.16f, 0.22f, 0.30f, 1.0f}, "");
    // A height of 720 matches the top edge at -360 that the column's positions count on.
    auto& screen = ui::box(canvas, "mainScreen", {0, 0}, {1280, 720});
    ui::label(screen, "Heading", "Curbside", {-200, -250}, {600, 80}, 64).bold = true;
    addRewardsStrip(screen);
}

}  // namespace scenes
