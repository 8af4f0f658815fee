/*
 * Answers one automation command by reading or steering the local ad SDK. Register hands Run to
 * the server; Run parses the words, changes the fill or the next outcome or raises a pause and
 * resume, and replies with a fresh State, so the caller sees what the SDK holds after its command.
 * State gathers its JSON from the ad client, the local SDK and the app-open service. Unknown words
 * get an error and change nothing.
 */
#include "game/scene/AdsAutomation.h"

#include "engine/app/ApplicationEvents.h"
#include "engine/app/AutomationServer.h"
#include "game/services/AdmobAppOpenService.h"
#include "game/services/MaxAdsClient.h"
#include "sdk/LocalAdsSdk.h"
#include "sdk/LocalAppOpenSdk.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace {

using Outcome = sdk::LocalAdsSdk::Outcome;

// Read in both directions: Lookup turns a word into its outcome, OutcomeName an outcome into its
// word.
constexpr std::array<std::pair<const char*, Outcome>, 3> kOutcomes{{
    {"finished", Outcome::Finished},
    {"skipped", Outcome::Skipped},
    {"failed", Outcome::Failed},
}};

constexpr std::array<std::pair<const char*, std::optional<bool>>, 3> kFills{{
    {"on", true},
    {"off", false},
    {"rate", std::nullopt},
}};

const char* OutcomeName(Outcome outcome) {
    for (const auto& [name, value] : kOutcomes) {
        if (value == outcome) {
            return name;
        }
    }
    return "";
}

// Returns a pointer into the table, null for an unknown word. The pointer matters because a value
// in kFills can itself be empty: "rate" gives a non-null pointer to nullopt, which stays distinct
// from no match.
template <class Table>
const auto* Lookup(const Table& table, const std::string& word) {
    for (const auto& entry : table) {
        if (word == entry.first) {
            return &entry.second;
        }
    }
    // The cast gives this return the same type as the one above, which the deduced return type
    // requires.
    return static_cast<decltype(&table[0].second)>(nullptr);
}

sdk::LocalAdsSdk* StandIn() {
    return dynamic_cast<sdk::LocalAdsSdk*>(sdk::AdsSdk::Current());
}

// The app-open service's ad and the stand-in's shows of it.
nlohmann::json AppOpenState() {
    const auto* appOpen = dynamic_cast<sdk::LocalAppOpenSdk*>(sdk::AppOpenSdk::Current());
    const AdmobOpenApp* loader =
        AdmobAppOpenService::HasInstance() ? AdmobAppOpenService::Instance().OpenApp() : nullptr;
    return {{"available", loader != nullptr && loader->IsAdAvailable()},
            {"showing", appOpen != nullptr && appOpen->IsShowing()},
            {"shows", appOpen != nullptr ? appOpen->ShowCount() : 0},
            {"loads", appOpen != nullptr ? appOpen->LoadRequests().size() : 0}};
}

rr::AutomationReply Run(const rr::AutomationServer::Arguments& args) {
    sdk::LocalAdsSdk* ads = StandIn();
    if (ads == nullptr) {
        return rr::AutomationReply::Error("ads are off in this run (see the services settings)");
    }
    if (args.empty()) {
        return rr::AutomationReply::Ok(AdsAutomation::State());
    }
    if (args.size() == 1 && args[0] == "away") {
        // The player leaves for another app and comes back; the app-open
        // service hears both at the next frame.
        rr::ApplicationEvents::RaisePause(true);
        rr::ApplicationEvents::RaisePause(false);
        return rr::AutomationReply::Ok(AdsAutomation::State());
    }
    // A lone word other than away, such as fill without its setting, ends here too.
    if (args.size() != 2) {
        return rr::AutomationReply::Error(
            "ads takes no words, away, 'fill on|off|rate' or 'next finished|skipped|failed'");
    }
    if (args[0] == "fill") {
        if (const auto* fill = Lookup(kFills, args[1])) {
            ads->SetFill(*fill);
            return rr::AutomationReply::Ok(AdsAutomation::State());
        }
        return rr::AutomationReply::Error("ads fill takes on, off or rate, not '" + args[1] + "'");
    }
    if (args[0] == "next") {
        if (const auto* outcome = Lookup(kOutcomes, args[1])) {
            ads->SetNextOutcome(*outcome);
            return rr::AutomationReply::Ok(AdsAutomation::State());
        }
        return rr::AutomationReply::Error("ads next takes finished, skipped or failed, not '" + args[1] +
                                          "'");
    }
    return rr::AutomationReply::Error("ads takes fill or next, not '" + args[0] + "'");
}

} // namespace

// The local SDK must be current when this is called; Run replies with its error before reaching
// here otherwise.
nlohmann::json AdsAutomation::State() {
    nlohmann::json state = nlohmann::json::object();
    sdk::LocalAdsSdk* ads = StandIn();
    const bool client = MaxAdsClient::HasInstance();
    // client guards each Instance call by short-circuit, so with no ad client these fields read
    // false.
    state["ready"] = client && MaxAdsClient::Instance().IsReady();
    state["interstitialLoaded"] = client && MaxAdsClient::Instance().IsInterstitialLoaded();
    state["rewardedReady"] = client && MaxAdsClient::Instance().IsRewardedVideoReady();
    state["banner"] =
        client && ads->IsViewVisible(sdk::AdFormat::Banner, MaxAdsClient::Instance().BannerAdUnitId);
    const auto& showing = ads->CurrentShow();
    state["showing"] = showing ? nlohmann::json(sdk::AdFormatName(showing->format)) : nlohmann::json(nullptr);
    const std::optional<bool> fill = ads->Fill();
    // An empty fill means no override, so the rate applies.
    state["fill"] = !fill ? "rate" : (*fill ? "on" : "off");
    const auto next = ads->NextOutcome();
    state["next"] = next ? nlohmann::json(OutcomeName(*next)) : nlohmann::json(nullptr);
    state["appOpen"] = AppOpenState();
    return state;
}

void AdsAutomation::Register(rr::AutomationServer& server) {
    server.Register("ads", "ads [away | fill on|off|rate | next finished|skipped|failed]", 0, 2, Run);
}
