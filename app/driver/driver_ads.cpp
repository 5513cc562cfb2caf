// Commands on the simulated ad networks: what they fill, how long loads take, what is on
// screen, and what the viewer does with it.
#include "app/driver/driver.h"
#include "kits/ads/ad_networks.h"
#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace curbside {

// One command with several verbs. Each branch tests the verb together with its argument count, so
// a known verb with the wrong number of arguments falls through to the usage reply at the end.
void Driver::addAdCommands() {
    add("ads", 1, 3,
        "ads fill sdk|fallback on|off | ads latency S | ads showing [FIELD] | ads banners | "
        "ads earn|close|failshow|complete|skip",
        [this](const Args& args) {
            auto* settings = m_engine.world().system<kits::ads::AdSettings>();
            auto* sdk = m_engine.world().system<kits::ads::MobileAdsSdk>();
            auto* fallback = m_engine.world().system<kits::ads::FallbackAdNetwork>();
            if (!settings || !sdk || !fallback)
                return Reply::failure("this build has no ad networks");
            const std::string& verb = args[0];
            // The last word must be exactly on or off, as any other word falls through to the
            // usage reply. The network name is judged inside, where the error can say which word
            // was wrong.
            if (verb == "fill" && args.size() == 3 && (args[2] == "on" || args[2] == "off")) {
                if (args[1] == "sdk") {
                    settings->sdkFill = args[2] == "on";
                } else if (args[1] == "fallback") {
                    settings->fallbackFill = args[2] == "on";
                } else {
                    return Reply::failure("ads fill takes sdk or fallback, got " + args[1]);
                }
                return Reply::success();
            }
            // Both ends of the range are allowed: 0 and 3600 are accepted.
            if (verb == "latency" && args.size() == 2) {
                const auto seconds = parseNumber(args[1]);
                if (!seconds || *seconds < 0.0 || *seconds > 3600.0) {
                    return Reply::failure("ads latency takes seconds from 0 to 3600, got " +
                                          args[1]);
                }
                settings->latency = *seconds;
                return Reply::success();
            }
            if (verb == "showing" && args.size() <= 2) {
                // The field name is checked before looking for an ad, so a misspelt field fails
                // even when nothing is showing.
                if (args.size() == 2 && args[1] != "network" && args[1] != "kind" &&
                    args[1] != "unit") {
                    return Reply::failure("ads showing takes network, kind or unit, got " +
                                          args[1]);
                }
                const auto ad = kits::ads::fullScreenAd(*sdk, *fallback);
                // No ad on screen is an answer, null, so a script can wait for an ad to go away.
                if (!ad) return Reply::of(nullptr);
                const Json value{{"network", ad->network}, {"kind", ad->kind}, {"unit", ad->unit}};
                // The check above let only these three keys through, so the lookup finds its key.
                return Reply::of(args.size() == 1 ? value : value[args[1]]);
            }
            if (verb == "banners" && args.size() == 1) {
                // Lists the SDK's banners as it reports them, then at most one from the fallback
                // network, prefixed with its place: a placement `menu` at the top centre reads
                // `top:menu`, and one at another position reads `bottom:menu`.
                auto onScreen = sdk->banners();
                if (auto placement = fallback->banner()) {
                    using Position = kits::ads::FallbackAdNetwork::BannerPosition;
                    const bool top = fallback->bannerPosition() == Position::TopCenter;
                    onScreen.push_back((top ? "top:" : "bottom:") + *placement);
                }
                return Reply::of(Json(onScreen));
            }
            if (args.size() == 1 && (verb == "earn" || verb == "close" || verb == "failshow" ||
                                     verb == "complete" || verb == "skip")) {
                using State = kits::ads::FallbackAdNetwork::CompletionState;
                bool acted = false;
                if (verb == "earn") acted = sdk->earn();
                // The SDK is asked first, and the fallback network only when the SDK had nothing
                // to close. For the fallback, closing counts as skipping. The other verbs each
                // belong to one network: earn and failshow to the SDK, complete and skip to the
                // fallback.
                if (verb == "close") acted = sdk->close() || fallback->finish(State::Skipped);
                if (verb == "failshow") acted = sdk->failShow();
                if (verb == "complete") acted = fallback->finish(State::Completed);
                if (verb == "skip") acted = fallback->finish(State::Skipped);
                // Tells two failures apart: nothing is showing, or the ad that is showing does not
                // take this verb, such as `complete` while an SDK ad is up.
                if (!acted) {
                    if (!kits::ads::fullScreenAd(*sdk, *fallback))
                        return Reply::failure("no ad on screen");
                    return Reply::failure("the ad on screen cannot " + verb);
                }
                runFrame();  // the game receives the resulting callbacks
                return Reply::success();
            }
            return Reply::failure("usage: " + m_commands.at("ads").usage);
        });
}

}  // namespace curbside
