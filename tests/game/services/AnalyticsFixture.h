#pragma once

// Fresh sinks for one test: the configured selection (the analytics-service
// sink alone) over the recording SDK, dropped again at the end.

#include "game/services/FirebaseLogServer.h"
#include "game/services/UserLogServer.h"
#include "tests/game/services/RecordingAnalyticsSdk.h"

class AnalyticsFixture {
public:
    AnalyticsFixture() {
        UserLogServer::Reset();
        UserLogServer::_serverType = static_cast<std::int32_t>(UserLogServer::ServerType::Firebase);
    }
    ~AnalyticsFixture() { UserLogServer::Reset(); }

    FirebaseLogServer& ServiceSink() {
        UserLogServer::LogServer();
        return static_cast<FirebaseLogServer&>(*UserLogServer::Servers().front());
    }

    RecordingAnalyticsSdk sdk;
};
