/*
 * Turns each log call into one Call value, which SendOrHold either sends or queues depending on
 * mIsCompleted. InitComplete flips that flag once and Release then empties the queue. Both paths
 * end in Send, which picks the SDK method from the type of the payload.
 */
#include "game/services/FirebaseLogServer.h"

#include "engine/base/Log.h"
#include "engine/timing/MainThreadDispatcher.h"
#include "sdk/AnalyticsSdk.h"

#include <cstdint>
#include <utility>

using Parameters = std::vector<sdk::AnalyticsParameter>;

void FirebaseLogServer::LogEvent(const std::string& name) {
    SendOrHold({name, Parameters{}});
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) {
    Parameters converted;
    converted.reserve(parameters.size());
    for (const LogParameter& parameter : parameters) {
        // A parameter with no SDK form is left out; the others keep their order and the event is
        // still logged.
        if (auto sdkParameter = parameter.GetFirebaseParameter()) {
            converted.push_back(std::move(*sdkParameter));
        }
    }
    SendOrHold({name, std::move(converted)});
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                                 int parameterValue) {
    // Widened to 64 bits, as LogParameter does with an int, so both ways of logging a level give
    // the same kind of value.
    SendOrHold({name, Parameters{{parameterName, static_cast<std::int64_t>(parameterValue)}}});
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
    SendOrHold({name, Parameters{{parameterName, parameterValue}}});
}

void FirebaseLogServer::LogEvent(const std::string& name, const std::string& param1,
                                 const std::string& value1, const std::string& param2,
                                 const std::string& value2) {
    SendOrHold({name, Parameters{{param1, value1}, {param2, value2}}});
}

void FirebaseLogServer::LogScene(const std::string& /*sceneName*/) {}

void FirebaseLogServer::SetUserProperty(const std::string& name, const std::string& val) {
    // The plain string payload is what marks this call as a user property for Send.
    SendOrHold({name, val});
}

void FirebaseLogServer::InitComplete(bool isComplete) {
    // A false result leaves mSignalled unset, so false followed by true still releases the queue,
    // while a second true does nothing.
    if (mSignalled || !isComplete) {
        return;
    }
    // Set before Release, so a call logged while the queue is being emptied is sent directly and
    // not added to it.
    mIsCompleted = true;
    mSignalled = true;
    Release();
}

void FirebaseLogServer::SendOrHold(Call call) {
    if (mIsCompleted) {
        Send(call);
    } else {
        mQueueEvent.push_back(std::move(call));
    }
}

void FirebaseLogServer::Release() {
    rr::MainThreadDispatcher* dispatcher = rr::MainThreadDispatcher::Current();
    if (dispatcher == nullptr && !mQueueEvent.empty()) {
        rr::Log::Warning("Analytics: no frame loop to release " + std::to_string(mQueueEvent.size()) +
                         " held calls on; sent at once");
    }
    while (!mQueueEvent.empty()) {
        Call call = std::move(mQueueEvent.front());
        mQueueEvent.pop_front();
        if (dispatcher == nullptr) {
            Send(call);
        } else {
            // The closure owns its call and Send is static, so the posted work needs neither this
            // object nor the queue when it runs.
            dispatcher->Post([held = std::move(call)] { Send(held); });
        }
    }
}

void FirebaseLogServer::Send(const Call& call) {
    // Looked up for each call at sending time, so a held call goes to the SDK installed then, not
    // to the one present when it was logged.
    sdk::AnalyticsSdk* analytics = sdk::AnalyticsSdk::Current();
    if (analytics == nullptr) {
        return;
    }
    if (const auto* parameters = std::get_if<Parameters>(&call.payload)) {
        analytics->LogEvent(call.name, *parameters);
    } else {
        analytics->SetUserProperty(call.name, std::get<std::string>(call.payload));
    }
}
