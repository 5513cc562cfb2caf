#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/world.h"
#include "kits/ads/ad_network_thread.h"
#include "kits/ads/ad_settings.h"

namespace kits::ads {

/// The second ad network, simulated in-process: a game id to initialise with, placements that
/// load and show by name ("banner", "video", "rewardedVideo"), and listeners called back from the
/// network's own thread through the game's main-thread queue. A listener is held weakly: once
/// its owner drops it, its callbacks are dropped too.
class FallbackAdNetwork : public engine::WorldSystem {
  public:
    enum class CompletionState { Completed, Skipped };
    enum class BannerPosition { TopCenter, BottomCenter };

    struct InitListener {
        std::function<void()> complete;
        std::function<void(const std::string& error, const std::string& message)> failed;
    };
    struct LoadListener {
        std::function<void(const std::string& placement)> loaded;
        std::function<void(const std::string& placement, const std::string& error,
                           const std::string& message)>
            failed;
    };
    struct ShowListener {
        std::function<void(const std::string& placement, const std::string& error,
                           const std::string& message)>
            failed;
        std::function<void(const std::string& placement)> started;
        std::function<void(const std::string& placement)> clicked;
        std::function<void(const std::string& placement, CompletionState state)> completed;
    };

    FallbackAdNetwork(engine::World& world, AdSettings& settings);

    /// Whether the network runs on this platform (it does everywhere the game runs).
    bool isSupported() const { return true; }
    bool isInitialized() const { return m_initialized; }
    void initialize(std::string gameId, bool testMode, std::weak_ptr<InitListener> listener);
    /// Loads a placement; the listener hears loaded or failed after the network's latency.
    void load(const std::string& placement, std::weak_ptr<LoadListener> listener);
    /// Loads asked for `placement` so far, filled or not: the requests the network counts.
    int loadsAsked(const std::string& placement) const;
    /// Shows a loaded placement full screen (failed when it is not loaded).
    void show(const std::string& placement, std::weak_ptr<ShowListener> listener);
    void setBannerPosition(BannerPosition position) { m_bannerPosition = position; }
    BannerPosition bannerPosition() const { return m_bannerPosition; }
    /// Shows a placement as a banner once it has loaded (it loads it when needed).
    void showBanner(const std::string& placement);
    void hideBanner();
    /// The banner placement on screen, if any.
    std::optional<std::string> banner() const;

    /// The placement on screen full screen, if any.
    std::optional<std::string> showing() const;
    /// The viewer taps the ad on screen.
    bool click();
    /// The ad on screen ends, watched to its end or skipped.
    bool finish(CompletionState state);

    void advanceTo(double seconds) { m_thread.advanceTo(seconds); }

  private:
    template <class Listener, class Call>
    void callBack(double due, std::weak_ptr<Listener> listener, Call call);

    AdSettings& m_settings;
    AdNetworkThread m_thread;
    std::string m_gameId;
    bool m_initialized = false;
    std::map<std::string, bool> m_loaded;  // by placement: whether a show may start
    std::map<std::string, int> m_loadsAsked;
    std::optional<std::string> m_showing;
    std::weak_ptr<ShowListener> m_showListener;
    std::optional<std::string> m_banner;
    bool m_bannerWanted = false;
    BannerPosition m_bannerPosition = BannerPosition::BottomCenter;
};

}  // namespace kits::ads
