/*
 * Turns the words of the ads command into changes to, or questions about, the simulated networks.
 * The handler finds the settings and both networks in the world on each call, then walks a chain
 * of verb tests, and a command that fits none of them ends at the usage message. Fill and latency
 * only write AdSettings, which the networks consult when they load. The verbs that act for the
 * viewer end the ad on screen and then run a frame, so a script sees the result at once.
 */
#include "kits/ads/ad_commands.h"

#include "kits/ads/ad_networks.h"
#include "kits/ads/fallback_ad_network.h"
#include "kits/ads/mobile_ads_sdk.h"

namespace kits::ads {
namespace {

using engine::CommandReply;
using Json = nlohmann::json;

constexpr const char* kUsage =
    "ads fill sdk|fallback on|off | ads latency S | ads showing [FIELD] | ads banners | "
    "ads earn|close|failshow|complete|skip";

CommandReply ads(engine::CommandContext& context, const engine::Automation::Args& args) {
    engine::World& world = context.world();
    auto* settings = world.system<AdSettings>();
    auto* sdk = world.system<MobileAdsSdk>();
    auto* fallback = world.system<FallbackAdNetwork>();
    if (!settings || !sdk || !fallback)
        return CommandReply::failure("this build has no ad networks");
    const std::string& verb = args[0];
    // The word count is part of each test, so "ads fill sdk" without on or off drops through to
    // the usage message. A fill change also reaches loads already under way, because the networks
    // read the flag when a load completes.
    if (verb == "fill" && args.size() == 3 && (args[2] == "on" || args[2] == "off")) {
        if (args[1] == "sdk") {
            settings->sdkFill = args[2] == "on";
        } else if (args[1] == "fallback") {
            settings->fallbackFill = args[2] == "on";
        } else {
            return CommandReply::failure("ads fill takes sdk or fallback, got " + args[1]);
        }
        return CommandReply::success();
    }
    if (verb == "latency" && args.size() == 2) {
        const auto seconds = engine::parseNumber(args[1]);
        if (!seconds || *seconds < 0.0 || *seconds > 3600.0) {
            return CommandReply::failure("ads latency takes seconds from 0 to 3600, got " +
                                         args[1]);
        }
        // Read when a load is asked for, so loads already scheduled keep their old due time.
        settings->latency = *seconds;
        return CommandReply::success();
    }
    if (verb == "showing" && args.size() <= 2) {
        if (args.size() == 2 && args[1] != "network" && args[1] != "kind" && args[1] != "unit") {
            return CommandReply::failure("ads showing takes network, kind or unit, got " + args[1]);
        }
        const auto ad = fullScreenAd(*sdk, *fallback);
        if (!ad) return CommandReply::of(nullptr);
        const Json value{{"network", ad->network}, {"kind", ad->kind}, {"unit", ad->unit}};
        return CommandReply::of(args.size() == 1 ? value : value[args[1]]);
    }
    if (verb == "banners" && args.size() == 1) {
        auto onScreen = sdk->banners();
        // The fallback's banner carries no position of its own, so it is prefixed here to match
        // the SDK's entries: placement "banner" at the bottom becomes "bottom:banner".
        if (auto placement = fallback->banner()) {
            using Position = FallbackAdNetwork::BannerPosition;
            const bool top = fallback->bannerPosition() == Position::TopCenter;
            onScreen.push_back((top ? "top:" : "bottom:") + *placement);
        }
        return CommandReply::of(Json(onScreen));
    }
    if (args.size() == 1 && (verb == "earn" || verb == "close" || verb == "failshow" ||
                             verb == "complete" || verb == "skip")) {
        using State = FallbackAdNetwork::CompletionState;
        bool acted = false;
        if (verb == "earn") acted = sdk->earn();
        // The fallback is tried only if the SDK had nothing to close, so one command ends at most
        // one ad.
        if (verb == "close") acted = sdk->close() || fallback->finish(State::Skipped);
        if (verb == "failshow") acted = sdk->failShow();
        if (verb == "complete") acted = fallback->finish(State::Completed);
        if (verb == "skip") acted = fallback->finish(State::Skipped);
        if (!acted) {
            // Nothing acted for one of two reasons: the screen is empty, or the verb does not suit
            // the ad, as with "earn" on an interstitial.
            if (!fullScreenAd(*sdk, *fallback)) return CommandReply::failure("no ad on screen");
            return CommandReply::failure("the ad on screen cannot " + verb);
        }
        context.runFrame();  // the game receives the resulting callbacks
        return CommandReply::success();
    }
    return CommandReply::failure(std::string("usage: ") + kUsage);
}

}  // namespace

void addAdCommands(engine::Automation& automation) {
    // The handler reads args[0] unchecked and so relies on the minimum of one word; the longest
    // form, "fill sdk on", has three.
    automation.addCommand("ads", 1, 3, kUsage, ads);
}

}  // namespace kits::ads
