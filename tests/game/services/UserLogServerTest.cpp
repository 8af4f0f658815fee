/*
 * Checks the user log from its entry point down to a single parameter. The first tests cover which
 * sinks a type value selects and when the shared access point reads that value. Fan-out is then
 * tested with noting sinks that write into one common vector, which makes the order across sinks
 * visible. The last tests fix the exact text of the debug sink and the values a LogParameter
 * holds, prints and hands to the SDK.
 */
#include "game/services/UserLogServer.h"

#include "engine/base/Log.h"
#include "game/services/FirebaseLogServer.h"
#include "game/services/MockLogServer.h"
#include "tests/game/services/AnalyticsFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <typeinfo>

namespace {

// ----- Sink selection -----

struct Selection {
    // Read as bits: 1 selects MockLogServer, 2 selects FirebaseLogServer, and 3 selects both.
    std::int32_t type;
    // The expected dynamic types in list order. They are pointers because a type_info cannot be
    // copied.
    std::vector<const std::type_info*> sinks;
};

TEST(UserLogServerTest, TheServerTypeBitsSelectTheSinksDebugFirst) {
    const Selection cases[] = {
        {2, {&typeid(FirebaseLogServer)}},
        {1, {&typeid(MockLogServer)}},
        {3, {&typeid(MockLogServer), &typeid(FirebaseLogServer)}},
        {0, {}},
    };
    for (const Selection& c : cases) {
        UserLogServer::ServerList list;
        // The factory fills the caller's list and returns the server that forwards to it, so the
        // list has to outlive the server.
        const auto server = UserLogServer::ServerFactory(c.type, list);
        // Stops the test on a wrong size, because the loop below indexes c.sinks with positions
        // taken from list.
        ASSERT_EQ(list.size(), c.sinks.size()) << "type " << c.type;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The reference lets typeid report the dynamic type of the sink instead of the type of
            // the pointer that owns it.
            const IUserLog& sink = *list[i];
            EXPECT_EQ(typeid(sink), *c.sinks[i]) << "type " << c.type << ", sink " << i;
        }
        // The wrapper is a MultiLogServer whatever the count, even for type 0, where the list
        // stays empty.
        EXPECT_EQ(typeid(*server), typeid(MultiLogServer));
    }
}

TEST(UserLogServerTest, TheAccessPointIsCreatedOnceFromTheConfiguredType) {
    AnalyticsFixture analytics;
    IUserLog& first = UserLogServer::LogServer();
    // Has to come after the first LogServer call. Type 1 would select a MockLogServer, so finding
    // a single FirebaseLogServer below shows that the change came too late to matter.
    UserLogServer::_serverType = 1;
    EXPECT_EQ(&UserLogServer::LogServer(), &first) << "the type is read by the first read only";
    ASSERT_EQ(UserLogServer::Servers().size(), 1u);
    EXPECT_NE(dynamic_cast<FirebaseLogServer*>(UserLogServer::Servers()[0].get()), nullptr);
}

// ----- Fan-out -----

// Notes each call it hears, with its name, in a log shared by every sink.
class NotingSink : public IUserLog {
public:
    // The vector is held by reference, so it must outlive the sink. With throws set, each noted
    // call ends in an exception.
    NotingSink(std::string name, std::vector<std::string>& heard, bool throws = false)
        : mName(std::move(name)), mHeard(heard), mThrows(throws) {}

    void LogEvent(const std::string& key) override { Note("event " + key); }
    void LogEvent(const std::string& name, const std::vector<LogParameter>& parameters) override {
        // Kept for comparing addresses only. It may dangle once the caller's vector is gone, so it
        // must not be dereferenced later.
        lastParameters = &parameters;
        Note("event " + name + " with " + std::to_string(parameters.size()));
    }
    void LogEvent(const std::string& name, const std::string& p, int v) override {
        Note("event " + name + " " + p + "=" + std::to_string(v));
    }
    void LogEvent(const std::string& name, const std::string& p, const std::string& v) override {
        Note("event " + name + " " + p + "=" + v);
    }
    void LogEvent(const std::string& name, const std::string& p1, const std::string& v1,
                  const std::string& p2, const std::string& v2) override {
        Note("event " + name + " " + p1 + "=" + v1 + " " + p2 + "=" + v2);
    }
    void LogScene(const std::string& sceneName) override { Note("scene " + sceneName); }
    void SetUserProperty(const std::string& name, const std::string& val) override {
        Note("property " + name + "=" + val);
    }
    void InitComplete(bool isComplete) override { Note(isComplete ? "ready" : "failed"); }

    const std::vector<LogParameter>* lastParameters = nullptr;

private:
    // Notes the call before throwing, so a failing sink's own call still shows up in the log.
    void Note(const std::string& what) {
        mHeard.push_back(mName + ": " + what);
        if (mThrows) {
            throw std::runtime_error("sink failed");
        }
    }

    std::string mName;
    std::vector<std::string>& mHeard;
    bool mThrows;
};

// Makes one call through each overload. Eight calls to two sinks give the 16 expected lines, with
// A ahead of B for each call.
TEST(MultiLogServerTest, EveryCallReachesEverySinkInListOrderUnchanged) {
    std::vector<std::string> heard;
    UserLogServer::ServerList list;
    list.push_back(std::make_unique<NotingSink>("A", heard));
    list.push_back(std::make_unique<NotingSink>("B", heard));
    MultiLogServer multi(list);

    const std::vector<LogParameter> parameters{LogParameter("level", 1), LogParameter("time", 2.0)};
    multi.LogEvent("key");
    multi.LogEvent("level_win", parameters);
    multi.LogEvent("n", "count", 4);
    multi.LogEvent("s", "location", "Shop");
    multi.LogEvent("t", "a", "1", "b", "2");
    multi.LogScene("Game");
    multi.SetUserProperty("total_earn", "5");
    multi.InitComplete(true);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "A: event key", "B: event key", "A: event level_win with 2",
                         "B: event level_win with 2", "A: event n count=4", "B: event n count=4",
                         "A: event s location=Shop", "B: event s location=Shop", "A: event t a=1 b=2",
                         "B: event t a=1 b=2", "A: scene Game", "B: scene Game", "A: property total_earn=5",
                         "B: property total_earn=5", "A: ready", "B: ready"}));
    for (const auto& sink : list) {
        // The cast is valid because the test put nothing but NotingSink objects in the list. Equal
        // addresses prove the parameters were passed on by reference and not rebuilt for each
        // sink.
        EXPECT_EQ(static_cast<NotingSink&>(*sink).lastParameters, &parameters) << "the very same array";
    }

    // Added after multi was built. Growing the list writes nothing, so the count is still 16, and
    // the next call reaches C last.
    list.push_back(std::make_unique<NotingSink>("C", heard));
    EXPECT_EQ(heard.size(), 16u);
    multi.LogEvent("late");
    EXPECT_EQ(heard.back(), "C: event late") << "the list is shared, not copied";
}

// The throwing sink comes first in the list. Its exception leaves multi and reaches the caller, so
// B, which is next, hears nothing.
TEST(MultiLogServerTest, ASinkThatThrowsStopsTheCallThere) {
    std::vector<std::string> heard;
    UserLogServer::ServerList list;
    list.push_back(std::make_unique<NotingSink>("A", heard, true));
    list.push_back(std::make_unique<NotingSink>("B", heard));
    MultiLogServer multi(list);
    EXPECT_THROW(multi.LogEvent("key"), std::runtime_error);
    EXPECT_EQ(heard, std::vector<std::string>{"A: event key"});
}

// ----- The debug sink -----

TEST(MockLogServerTest, EachCallWritesOneColouredLine) {
    struct Case {
        std::function<void(MockLogServer&)> call;
        // The text expected between the fixed prefix and the closing colour tag.
        std::string message;
    };
    // The vector form ends the name and each parameter with a newline, so a call without
    // parameters still prints one after the name. The other forms add none, and SetUserProperty
    // joins name and value directly: level_reach and 7 give level_reach7.
    const Case cases[] = {
        {[](MockLogServer& s) { s.LogEvent("level_start"); }, "level_start"},
        {[](MockLogServer& s) { s.LogEvent("empty", std::vector<LogParameter>{}); }, "empty\n"},
        {[](MockLogServer& s) {
             s.LogEvent("win", {LogParameter("level", 12), LogParameter("time", 0.25)});
         },
         "win\nlevel Long 12\ntime Double 0.25\n"},
        {[](MockLogServer& s) { s.LogEvent("n", "count", -3); }, "n param: count -3"},
        {[](MockLogServer& s) { s.LogEvent("s", "location", std::string("Shop")); },
         "s param: location Shop"},
        {[](MockLogServer& s) { s.LogEvent("t", "a", "1", "b", "2"); }, "t param: (a-1) , (b-2)"},
        {[](MockLogServer& s) { s.LogScene("Game"); }, "Scene Game"},
        {[](MockLogServer& s) { s.SetUserProperty("level_reach", "7"); }, "SetProperty level_reach7"},
    };
    for (const Case& c : cases) {
        rr::LogCapture capture;
        MockLogServer sink;
        c.call(sink);
        ASSERT_EQ(capture.Lines().size(), 1u) << c.message;
        EXPECT_EQ(capture.Lines()[0].text, "<color=#00FFA3>Mock log: " + c.message + "</color>");
    }
    // InitComplete is the one call here that writes no line.
    rr::LogCapture capture;
    MockLogServer().InitComplete(true);
    EXPECT_TRUE(capture.Lines().empty());
}

// ----- Parameters -----

TEST(LogParameterTest, EachKindKeepsOnlyItsValueAndPrintsAsNameTypeValue) {
    struct Case {
        LogParameter parameter;
        LogParameter::LogType type;
        // The getters that do not match the kind must read as defaults: a Long of -5 has
        // DoubleValue 0.0, and a Double of 41 has LongValue 0.
        std::int64_t whole;
        double number;
        std::string text;
        std::string printed;
    };
    // The smallest 64-bit value shows that a whole number is not narrowed to 32 bits. The doubles
    // 41 and 0.25 are exact in binary, so they can be compared for equality, and they print
    // without padding zeros.
    const Case cases[] = {
        {LogParameter("n", -5), LogParameter::LogType::Long, -5, 0.0, "", "n Long -5"},
        {LogParameter("big", std::numeric_limits<std::int64_t>::min()), LogParameter::LogType::Long,
         std::numeric_limits<std::int64_t>::min(), 0.0, "", "big Long -9223372036854775808"},
        {LogParameter("s", "Gameplay"), LogParameter::LogType::String, 0, 0.0, "Gameplay",
         "s String Gameplay"},
        {LogParameter("t", static_cast<double>(41.0f)), LogParameter::LogType::Double, 0, 41.0, "",
         "t Double 41"},
        {LogParameter("r", 0.25), LogParameter::LogType::Double, 0, 0.25, "", "r Double 0.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.parameter.Type(), c.type) << c.printed;
        EXPECT_EQ(c.parameter.LongValue(), c.whole) << c.printed;
        EXPECT_EQ(c.parameter.DoubleValue(), c.number) << c.printed;
        EXPECT_EQ(c.parameter.StringValue(), c.text) << c.printed;
        EXPECT_EQ(c.parameter.ToString(), c.printed);
        const auto sdkParameter = c.parameter.GetFirebaseParameter();
        // Ends the test if there is no SDK parameter, since the next line dereferences the
        // optional.
        ASSERT_TRUE(sdkParameter.has_value());
        EXPECT_EQ(sdkParameter->name, c.parameter.ParameterName());
    }
    // Comparing variants checks the held type as well as the value, so a whole 3 converted to the
    // double 3.0 would fail the second check.
    EXPECT_EQ(LogParameter("t", 2.5).GetFirebaseParameter()->value, sdk::AnalyticsParameter::Value(2.5));
    EXPECT_EQ(LogParameter("n", 3).GetFirebaseParameter()->value,
              sdk::AnalyticsParameter::Value(std::int64_t{3}));
}

} // namespace
