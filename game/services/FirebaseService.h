#pragma once

// Starts the analytics service once per run: waits for the network, runs the
// analytics SDK's dependency check, tells the log sinks the outcome
// (UserLogServer::LogServer().InitComplete) and, when it passed, passes the
// messaging push token on to the attribution SDK for uninstall measurement.
//
// The sequence, started on creation, in real seconds (the game's time scale
// does not slow it): wait 1 s; while the device reports no network, wait
// another second and ask again; start the check and look once per frame
// whether it has finished; passed only when it did not fail and found every
// dependency available. A run with no SDK installed counts as failed.

#include "engine/timing/Behaviour.h"

#include <string>

class FirebaseService : public rr::BehaviourOf<FirebaseService> {
public:
    // The outcome of the dependency check (false until it passed).
    bool _fixResult = false;

    void Awake() override;

    static bool InternetAvailable();
    // The messaging SDK's push-token notification.
    static void OnTokenReceived(const std::string& token);

    // Where the start-up stands: for tests and automation.
    bool IsFinished() const { return mFinished; }

private:
    rr::Routine Init();
    rr::Routine CheckAndFixDependenciesAsync();

    bool mFinished = false;
};
