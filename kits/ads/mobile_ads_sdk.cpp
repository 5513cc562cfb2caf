/*
 * Simulates an ad network: each handle shares an AdState with the SDK, which tracks it weakly.
 * Calls on a handle change that state at once and, where the game must hear back, schedule a job
 * on m_thread; the job returns a callback made by deliver, which the main-thread queue runs to
 * update the state and call the handlers. Full-screen ads take turns in the single m_showing slot,
 * from show until finishShow, failShow or destroy empties it, while banners only switch their
 * visible flag.
 */
#include "kits/ads/mobile_ads_sdk.h"

#include <array>
#include <string_view>

namespace kits::ads {

namespace {
// Each value is also the index into kKindNames and m_loadsAsked, so numbers and order must change
// together.
constexpr int kBanner = 0;
constexpr int kInterstitial = 1;
constexpr int kRewarded = 2;
constexpr std::array<std::string_view, 3> kKindNames{"banner", "interstitial", "rewarded"};
}  // namespace

// Held by the handle, the m_showing slot and queued events, so it can outlive both handle and SDK.
struct MobileAdsSdk::AdState {
    MobileAdsSdk* sdk = nullptr;  // null once the SDK has gone
    std::string unit;
    int kind = kBanner;
    BannerSize size = BannerSize::Smart;
    BannerPosition position;
    Events events;
    bool loading = false;
    bool loaded = false;
    bool visible = false;
    bool destroyed = false;
    int pending = 0;  // events on their way to the game
};

namespace {

// A callback for the game thread that calls one event of an ad unless it was destroyed since.
template <class Call>
std::function<void()> deliver(std::shared_ptr<MobileAdsSdk::AdState> state, Call call) {
    return [state = std::move(state), call = std::move(call)] {
        // The count drops before the handler runs, so isFinished asked from inside a handler no
        // longer counts that event.
        --state->pending;  // counted up by scheduleEvent, on this same game thread
        if (!state->destroyed) call(*state);
    };
}

}  // namespace

MobileAdsSdk::MobileAdsSdk(engine::World& world, AdSettings& settings)
    : m_settings(settings), m_thread(world.mainThread()) {}

MobileAdsSdk::~MobileAdsSdk() {
    // A handle kept past the SDK holds an ad that can do nothing more.
    for (const auto& weak : m_ads) {
        if (auto state = weak.lock()) {
            // show, load and isFinished test this flag before they follow sdk, which keeps a
            // surviving handle off the cleared pointer.
            state->destroyed = true;
            state->visible = false;
            state->sdk = nullptr;
        }
    }
}

void MobileAdsSdk::initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    const double due = m_thread.now() + m_settings.latency.load();
    m_thread.schedule(due, [done = std::move(done)]() -> std::function<void()> {
        std::vector<AdapterStatus> statuses{{"HouseAdsAdapter", true},
                                            {"PartnerNetworkAdapter", true}};
        return [done, statuses] {
            if (done) done(statuses);
        };
    });
}

MobileAdsSdk::Ad MobileAdsSdk::create(std::string unit, int kind, BannerSize size,
                                      BannerPosition position) {
    auto state = std::make_shared<AdState>();
    state->sdk = this;
    state->unit = std::move(unit);
    state->kind = kind;
    state->size = size;
    state->position = position;
    // The list holds weak pointers; sweeping out the expired ones at each creation keeps it from
    // growing with every ad ever made.
    std::erase_if(m_ads, [](const auto& weak) { return weak.expired(); });
    m_ads.push_back(state);
    return Ad(std::move(state));
}

MobileAdsSdk::Ad MobileAdsSdk::createBanner(std::string unit, BannerSize size,
                                            BannerPosition position) {
    return create(std::move(unit), kBanner, size, position);
}
MobileAdsSdk::Ad MobileAdsSdk::createInterstitial(std::string unit) {
    return create(std::move(unit), kInterstitial, BannerSize::Smart, {});
}
MobileAdsSdk::Ad MobileAdsSdk::createRewarded(std::string unit) {
    return create(std::move(unit), kRewarded, BannerSize::Smart, {});
}

// The ad held so far is destroyed first, so it leaves the screen and its late events are dropped.
// The moved-from handle is left without a state, fit only to be destroyed or assigned to.
MobileAdsSdk::Ad& MobileAdsSdk::Ad::operator=(Ad&& other) noexcept {
    if (this != &other) {
        destroy();
        m_state = std::move(other.m_state);
    }
    return *this;
}

MobileAdsSdk::Ad::~Ad() {
    destroy();
}

MobileAdsSdk::Events& MobileAdsSdk::Ad::events() {
    return m_state->events;
}
const std::string& MobileAdsSdk::Ad::unit() const {
    return m_state->unit;
}
bool MobileAdsSdk::Ad::isLoaded() const {
    return m_state->loaded && !m_state->destroyed;
}
// True when no load, queued event or full-screen show is left; a visible banner does not hold it
// back.
bool MobileAdsSdk::Ad::isFinished() const {
    const AdState& s = *m_state;
    return s.destroyed || (!s.loading && s.pending == 0 && s.sdk->m_showing != m_state);
}
bool MobileAdsSdk::Ad::isVisible() const {
    return m_state->visible && !m_state->destroyed;
}
void MobileAdsSdk::Ad::hide() {
    m_state->visible = false;
}
void MobileAdsSdk::Ad::show() {
    AdState& s = *m_state;
    if (s.destroyed) return;
    MobileAdsSdk& sdk = *s.sdk;
    if (s.kind == kBanner) {
        s.visible = true;
        return;
    }
    // A refusal leaves loaded as it was, so the ad can be tried again. Only a rewarded ad reports
    // it; an interstitial returns silently.
    if (!s.loaded || sdk.m_showing) {
        if (s.kind == kRewarded) {
            sdk.scheduleEvent(m_state, sdk.m_thread.now(), [state = m_state]() {
                return deliver(state, [](AdState& a) {
                    if (a.events.failedToShow)
                        a.events.failedToShow("the ad is not ready to be shown");
                });
            });
        }
        return;
    }
    s.loaded = false;  // an ad is seen once
    sdk.m_showing = m_state;
    sdk.scheduleEvent(m_state, sdk.m_thread.now(), [state = m_state]() {
        return deliver(state, [](AdState& a) {
            if (a.events.opening) a.events.opening();
        });
    });
}

void MobileAdsSdk::Ad::destroy() {
    if (!m_state) return;
    m_state->destroyed = true;
    m_state->visible = false;
    MobileAdsSdk* sdk = m_state->sdk;
    // Frees the slot only if this ad holds it; no closed event follows, as deliver skips destroyed
    // ads.
    if (sdk && sdk->m_showing == m_state) sdk->m_showing.reset();
}

void MobileAdsSdk::Ad::load(const AdRequest& /*request*/) {
    AdState& s = *m_state;
    if (s.destroyed || s.loading) return;
    s.loading = true;
    MobileAdsSdk& sdk = *s.sdk;
    ++sdk.m_loadsAsked[static_cast<size_t>(s.kind)];
    AdSettings& settings = sdk.m_settings;
    // With the clock at 3.0 and a latency of 0.5 the load completes at 3.5; a later latency change
    // does not move it.
    const double due = sdk.m_thread.now() + settings.latency.load();
    sdk.scheduleEvent(m_state, due, [state = m_state, &settings]() {
        // The fill is decided on the network's thread when the load completes.
        const bool filled = settings.sdkFill.load();
        return deliver(state, [filled](AdState& a) {
            // Both flags are set before the handlers run, so failedToLoad can call load again and
            // loaded can call show.
            a.loading = false;
            a.loaded = filled;
            if (filled && a.events.loaded) a.events.loaded();
            if (!filled && a.events.failedToLoad)
                a.events.failedToLoad("Code: 3, Message: No fill.");
        });
    });
}

// Counts the event when it is requested, so isFinished sees it while it waits. Each job must
// return a deliver callback, which takes the count down again.
void MobileAdsSdk::scheduleEvent(const std::shared_ptr<AdState>& state, double due,
                                 AdNetworkThread::Job job) {
    ++state->pending;
    m_thread.schedule(due, std::move(job));
}

int MobileAdsSdk::loadsAsked(const std::string& kind) const {
    for (const int k : {kBanner, kInterstitial, kRewarded}) {
        if (kind == kKindNames[static_cast<size_t>(k)]) return m_loadsAsked[static_cast<size_t>(k)];
    }
    return 0;
}

std::optional<ShowingAd> MobileAdsSdk::showing() const {
    if (!m_showing) return std::nullopt;
    return ShowingAd{"sdk", m_showing->kind == kRewarded ? "rewarded" : "interstitial",
                     m_showing->unit};
}

void MobileAdsSdk::finishShow(bool earned) {
    // Emptied before the event goes out, so the closed handler can already show another ad.
    // Callers check first that the slot is taken.
    auto state = std::exchange(m_showing, nullptr);
    scheduleEvent(state, m_thread.now(), [state, earned]() {
        return deliver(state, [earned](AdState& a) {
            if (earned && a.events.earned) a.events.earned("coins", 10.0);
            if (a.events.closed) a.events.closed();
        });
    });
}

bool MobileAdsSdk::earn() {
    if (!m_showing || m_showing->kind != kRewarded) return false;
    finishShow(true);
    return true;
}

bool MobileAdsSdk::close() {
    if (!m_showing) return false;
    finishShow(false);
    return true;
}

bool MobileAdsSdk::failShow() {
    if (!m_showing || m_showing->kind != kRewarded) return false;
    // This path skips finishShow, so neither earned nor closed follows the failure.
    auto state = std::exchange(m_showing, nullptr);
    scheduleEvent(state, m_thread.now(), [state]() {
        return deliver(state, [](AdState& a) {
            if (a.events.failedToShow) a.events.failedToShow("the ad could not be presented");
        });
    });
    return true;
}

std::vector<std::string> MobileAdsSdk::banners() const {
    std::vector<std::string> onScreen;
    for (const auto& weak : m_ads) {
        auto banner = weak.lock();
        if (!banner || banner->kind != kBanner || banner->destroyed || !banner->visible) continue;
        // AdOverlay tells its two banner placeholders apart by this prefix and cuts it off to get
        // the unit.
        onScreen.push_back((banner->size == BannerSize::MediumRectangle ? "mrec:" : "top:") +
                           banner->unit);
    }
    return onScreen;
}

}  // namespace kits::ads
