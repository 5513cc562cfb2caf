/*
 * Simulates a network whose requests finish later, on another thread, yet whose state changes on
 * the game's side. Each request schedules a job; the job returns a callback, and that callback,
 * run from the main-thread queue, updates the members and tells the listener. Jobs themselves
 * touch only captured values and atomic settings, so the members need no lock. A placement goes
 * from loaded to showing and, once finished, must be loaded again.
 */
#include "kits/ads/fallback_ad_network.h"

namespace kits::ads {

FallbackAdNetwork::FallbackAdNetwork(engine::World& world, AdSettings& settings)
    : m_settings(settings), m_thread(world.mainThread()) {}

// Runs `call(listener)` on the game thread at `due`, unless the listener is gone by then.
template <class Listener, class Call>
void FallbackAdNetwork::callBack(double due, std::weak_ptr<Listener> listener, Call call) {
    // The weak pointer is locked inside the callback, not in the job, so a listener dropped while
    // the callback is queued is still skipped, and one that is alive stays so for the whole call.
    m_thread.schedule(due, [listener = std::move(listener), call = std::move(call)]() {
        return std::function<void()>([listener, call] {
            if (auto alive = listener.lock()) call(*alive);
        });
    });
}

void FallbackAdNetwork::initialize(std::string gameId, bool /*testMode*/,
                                   std::weak_ptr<InitListener> listener) {
    // An empty id is refused through the listener after the usual latency, not at once, and leaves
    // an earlier initialisation in force.
    const bool valid = !gameId.empty();
    if (valid) m_gameId = std::move(gameId);
    const double due = m_thread.now() + m_settings.latency.load();
    m_thread.schedule(due, [this, valid, listener = std::move(listener)]() {
        return std::function<void()>([this, valid, listener] {
            if (valid) m_initialized = true;
            auto alive = listener.lock();
            if (!alive) return;
            if (valid && alive->complete) alive->complete();
            if (!valid && alive->failed) alive->failed("INVALID_ARGUMENT", "the game id is empty");
        });
    });
}

int FallbackAdNetwork::loadsAsked(const std::string& placement) const {
    const auto found = m_loadsAsked.find(placement);
    return found == m_loadsAsked.end() ? 0 : found->second;
}

void FallbackAdNetwork::load(const std::string& placement, std::weak_ptr<LoadListener> listener) {
    ++m_loadsAsked[placement];
    const double due = m_thread.now() + m_settings.latency.load();
    AdSettings& settings = m_settings;
    m_thread.schedule(due, [this, placement, &settings, listener = std::move(listener)]() {
        const bool filled = settings.fallbackFill.load();  // decided when the load completes
        return std::function<void()>([this, placement, filled, listener] {
            // Initialisation is checked on delivery, not when the load is asked. With the clock at
            // 0 and latency 0.5, initialize() followed by load() makes both due at 0.5; they run
            // in the order scheduled, so the load succeeds.
            const bool ready = filled && m_initialized;
            if (ready) m_loaded[placement] = true;
            // Any load that fills the wanted placement brings the banner up, whoever asked for it.
            if (ready && m_bannerWanted && placement == m_banner) m_bannerWanted = false;
            auto alive = listener.lock();
            if (!alive) return;
            if (ready && alive->loaded) alive->loaded(placement);
            if (!ready && alive->failed) {
                if (!m_initialized) {
                    alive->failed(placement, "NOT_INITIALIZED", "the network is not initialised");
                } else {
                    alive->failed(placement, "NO_FILL", "no ad is available for " + placement);
                }
            }
        });
    });
}

void FallbackAdNetwork::show(const std::string& placement, std::weak_ptr<ShowListener> listener) {
    const double now = m_thread.now();
    // A refused show changes nothing on screen, and its listener hears of it through the queue,
    // not from inside this call.
    if (m_showing || !m_loaded[placement]) {
        const std::string message =
            m_showing ? "another ad is on screen" : placement + " is not ready";
        callBack(now, std::move(listener), [placement, message](ShowListener& l) {
            if (l.failed) l.failed(placement, "NOT_READY", message);
        });
        return;
    }
    m_loaded[placement] = false;  // an ad is seen once
    m_showing = placement;
    // Kept for click() and finish(), which report to the same listener; copied before the move
    // below empties the parameter.
    m_showListener = listener;
    callBack(now, std::move(listener), [placement](ShowListener& l) {
        if (l.started) l.started(placement);
    });
}

void FallbackAdNetwork::showBanner(const std::string& placement) {
    m_banner = placement;
    m_bannerWanted = !m_loaded[placement];
    // The empty listener means nobody hears of a failure: the banner then stays wanted until a
    // later load of the placement fills.
    if (m_bannerWanted) load(placement, {});
}

void FallbackAdNetwork::hideBanner() {
    // A load under way is not cancelled and can still mark the placement loaded, so a later
    // showBanner() may show it at once.
    m_banner.reset();
    m_bannerWanted = false;
}

std::optional<std::string> FallbackAdNetwork::banner() const {
    if (!m_banner || m_bannerWanted) return std::nullopt;
    return m_banner;
}

std::optional<std::string> FallbackAdNetwork::showing() const {
    return m_showing;
}

bool FallbackAdNetwork::click() {
    if (!m_showing) return false;
    callBack(m_thread.now(), m_showListener, [placement = *m_showing](ShowListener& l) {
        if (l.clicked) l.clicked(placement);
    });
    return true;
}

bool FallbackAdNetwork::finish(CompletionState state) {
    if (!m_showing) return false;
    // The screen is freed before the listener is told, so its completed handler can already show
    // another loaded placement.
    const std::string placement = *std::exchange(m_showing, std::nullopt);
    callBack(m_thread.now(), std::exchange(m_showListener, {}),
             [placement, state](ShowListener& l) {
                 if (l.completed) l.completed(placement, state);
             });
    return true;
}

}  // namespace kits::ads
