#pragma once

#include "game/services/IUserLog.h"
#include "sdk/AnalyticsParameter.h"

#include <cstddef>
#include <deque>
#include <string>
#include <variant>
#include <vector>

// The sink that forwards to the analytics SDK (sdk::AnalyticsSdk::Current()).
//
// Design note. The game logs from its first frame, but the SDK is usable
// only once FirebaseService has seen the network and a passed dependency
// check. Until InitComplete(true) every call is held, oldest first, with its
// arguments already converted (a parameter array is read when the event is
// logged, not when it is sent). InitComplete(true) fires the one-shot ready
// signal: every held call is posted, in order, to the main thread's
// dispatcher, so they reach the SDK at the start of the next frame, all in
// that frame; a call made after the signal and before that frame goes to
// the SDK at once, ahead of them. InitComplete(false) keeps holding. Ready is
// final: the signal fires once, and a later false changes nothing. The
// queue has no bound (a run that never sees the network holds everything;
// docs/SERVICES.md gives the memory it takes). With no SDK installed when a
// call is sent, it is dropped. Main thread only.
class FirebaseLogServer : public IUserLog {
public:
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override;
    void LogEvent(const std::string& name, const std::string& parameterName, int parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const std::string& param1, const std::string& value1,
                  const std::string& param2, const std::string& value2) override;
    // Never reaches the SDK.
    void LogScene(const std::string& sceneName) override;
    void SetUserProperty(const std::string& name, const std::string& val) override;
    void InitComplete(bool isComplete) override;

    bool IsCompleted() const { return mIsCompleted; }
    // Calls held until ready.
    std::size_t HeldCount() const { return mQueueEvent.size(); }

private:
    // One SDK call with its converted arguments: an event's parameters, or a
    // user property's value.
    struct Call {
        std::string name;
        std::variant<std::vector<sdk::AnalyticsParameter>, std::string> payload;
    };

    void SendOrHold(Call call);
    // The release step of the ready signal.
    void Release();
    static void Send(const Call& call);

    std::deque<Call> mQueueEvent;
    bool mIsCompleted = false;
    bool mSignalled = false;
};
