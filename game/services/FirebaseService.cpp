/*
 * Runs the analytics start-up as a coroutine begun in Awake. Init polls for the network, then
 * awaits the dependency check, which leaves its verdict in _fixResult. That verdict goes to the
 * log sinks and decides whether push tokens are listened for.
 */
#include "game/services/FirebaseService.h"

#include "engine/base/Log.h"
#include "engine/base/NetworkReachability.h"
#include "game/services/UserLogServer.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/AttributionSdk.h"

#include <memory>

void FirebaseService::Awake() {
    StartCoroutine(Init());
}

bool FirebaseService::InternetAvailable() {
    return rr::NetworkReachability::IsReachable();
}

void FirebaseService::OnTokenReceived(const std::string& token) {
    if (sdk::AttributionSdk* attribution = sdk::AttributionSdk::Current()) {
        attribution->UpdateServerUninstallToken(token);
    }
}

rr::Routine FirebaseService::Init() {
    co_await rr::WaitForSecondsRealtime(1.0f);
    while (!InternetAvailable()) {
        co_await rr::WaitForSecondsRealtime(1.0f);
    }
    co_await CheckAndFixDependenciesAsync();
    // Called for a failure too; the service sink then goes on holding its events.
    UserLogServer::LogServer().InitComplete(_fixResult);
    rr::Log::Info(std::string("Analytics service ready: ") + (_fixResult ? "True" : "False"));
    if (_fixResult) {
        sdk::AnalyticsSdk::Current()->SubscribeTokenReceived(OnTokenReceived);
    }
    mFinished = true;
}

rr::Routine FirebaseService::CheckAndFixDependenciesAsync() {
    sdk::AnalyticsSdk* analytics = sdk::AnalyticsSdk::Current();
    if (analytics == nullptr) {
        rr::Log::Warning("Analytics service: no analytics SDK in this run");
        // Leaves _fixResult at its default of false, which Init reports as a failure.
        co_return;
    }
    // The shared pointer keeps the check alive across the frames spent waiting.
    const std::shared_ptr<const sdk::DependencyCheck> check = analytics->CheckAndFixDependenciesAsync();
    while (!check->IsCompleted()) {
        co_await rr::NextFrame();
    }
    // IsFaulted comes first so that Result is not read from a failed check.
    _fixResult = !check->IsFaulted() && check->Result() == sdk::DependencyStatus::Available;
}
