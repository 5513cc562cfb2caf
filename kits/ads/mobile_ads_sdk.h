#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "kits/ads/ad_network_thread.h"
#include "kits/ads/ad_settings.h"

namespace kits::ads {

/// The full-screen ad on screen, if any.
struct ShowingAd {
    std::string network;  ///< "sdk" or "fallback"
    std::string kind;     ///< "interstitial" or "rewarded"
    std::string unit;     ///< ad-unit identifier or placement
    bool operator==(const ShowingAd&) const = default;
};

/// The mobile advertising SDK, simulated in-process but behaving like a real one: loads take
/// time and may go unfilled, callbacks arrive from the network's own thread (through the game's
/// main-thread queue), banners sit on screen, full-screen ads cover the game until the viewer
/// closes them, and rewarded ads can be earned, closed early or fail to show.
class MobileAdsSdk : public engine::WorldSystem {
  public:
    struct AdapterStatus {
        std::string name;
        bool ready = false;
    };
    enum class BannerSize { Smart, MediumRectangle };
    struct BannerPosition {
        bool top = true;          ///< at the top, full width
        glm::ivec2 custom{0, 0};  ///< else here, in the SDK's units from the top left
    };
    struct Events {
        std::function<void()> loaded;
        std::function<void(const std::string&)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
        std::function<void(const std::string&)> failedToShow;
        std::function<void(const std::string& type, double amount)> earned;
    };

    /// What an ad is asked for with: targeting keywords and network extras, which the
    /// simulated networks accept and ignore.
    struct AdRequest {
        std::vector<std::string> keywords;
        std::vector<std::pair<std::string, std::string>> extras;
    };

    struct AdState;
    /// A banner view, an interstitial or a rewarded ad. Dropping the handle does not stop its
    /// events; destroy() does.
    class Ad {
      public:
        explicit Ad(std::shared_ptr<AdState> state) : m_state(std::move(state)) {}
        Events& events();
        const std::string& unit() const;
        void load(const AdRequest& request);
        bool isLoaded() const;
        void show();
        void hide();
        bool isVisible() const;
        /// Whether it can send no further event (destroyed, or idle and not on screen).
        bool isFinished() const;
        void destroy();

      private:
        std::shared_ptr<AdState> m_state;
    };

    MobileAdsSdk(engine::World& world, AdSettings& settings);
    ~MobileAdsSdk() override;

    /// Starts the SDK; `done` receives every adapter's status once it has started.
    void initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
    std::unique_ptr<Ad> createBanner(std::string unit, BannerSize size, BannerPosition position);
    std::unique_ptr<Ad> createInterstitial(std::string unit);
    std::unique_ptr<Ad> createRewarded(std::string unit);

    std::optional<ShowingAd> showing() const;
    /// Loads asked of the SDK so far for ads of `kind` ("banner", "interstitial" or
    /// "rewarded"), filled or not: the requests the network counts.
    int loadsAsked(const std::string& kind) const;
    /// The viewer watches the rewarded ad on screen to its end: earned, then closed.
    bool earn();
    /// The viewer closes the ad on screen.
    bool close();
    /// The rewarded ad on screen fails to show.
    bool failShow();
    /// Banners on screen, "top:UNIT" or "mrec:UNIT", in the order they were created.
    std::vector<std::string> banners() const;

    /// The frame boundary: delivers every callback due by `seconds` of unscaled time.
    void advanceTo(double seconds) { m_thread.advanceTo(seconds); }
    AdNetworkThread& thread() { return m_thread; }

  private:
    std::unique_ptr<Ad> create(std::string unit, int kind, BannerSize size,
                               BannerPosition position);
    void finishShow(bool earned);
    /// Schedules an event of `state`'s ad, counting it as on its way until delivered.
    void scheduleEvent(const std::shared_ptr<AdState>& state, double due, AdNetworkThread::Job job);

    AdSettings& m_settings;
    AdNetworkThread m_thread;
    std::vector<std::weak_ptr<AdState>> m_banners;
    std::shared_ptr<AdState> m_showing;
    std::array<int, 3> m_loadsAsked{};  // by kind of ad
};

}  // namespace kits::ads
