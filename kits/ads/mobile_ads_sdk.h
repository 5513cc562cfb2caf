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
    /// A banner view, an interstitial or a rewarded ad, owned by its handle: when the handle
    /// is dropped or replaced (or destroy() is called) the ad is destroyed and sends no
    /// further event. Handles move; an empty one (made empty, or moved from) holds no ad and
    /// may only be tested, assigned or dropped.
    class Ad {
      public:
        Ad() = default;
        Ad(Ad&& other) noexcept = default;
        Ad& operator=(Ad&& other) noexcept;
        Ad(const Ad&) = delete;
        Ad& operator=(const Ad&) = delete;
        ~Ad();

        explicit operator bool() const { return m_state != nullptr; }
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
        friend class MobileAdsSdk;
        explicit Ad(std::shared_ptr<AdState> state) : m_state(std::move(state)) {}

        std::shared_ptr<AdState> m_state;
    };

    MobileAdsSdk(engine::World& world, AdSettings& settings);
    ~MobileAdsSdk() override;

    /// Starts the SDK; `done` receives every adapter's status once it has started.
    void initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
    Ad createBanner(std::string unit, BannerSize size, BannerPosition position);
    Ad createInterstitial(std::string unit);
    Ad createRewarded(std::string unit);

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
    Ad create(std::string unit, int kind, BannerSize size, BannerPosition position);
    void finishShow(bool earned);
    /// Schedules an event of `state`'s ad, counting it as on its way until delivered.
    void scheduleEvent(const std::shared_ptr<AdState>& state, double due, AdNetworkThread::Job job);

    AdSettings& m_settings;
    AdNetworkThread m_thread;
    /// Every ad still held, in the order they were created; the SDK detaches them when it goes.
    std::vector<std::weak_ptr<AdState>> m_ads;
    std::shared_ptr<AdState> m_showing;
    std::array<int, 3> m_loadsAsked{};  // by kind of ad
};

}  // namespace kits::ads
