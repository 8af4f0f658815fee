/*
 * Puts the engine's own commands on the automation server, so a script can run frames, press
 * objects, read and set state, and change scenes. The constructor binds the command names to
 * handlers, and the server checks the argument count before calling one, which is why they index
 * args directly. Commands that take an object path look it up through FindObject; click and locate
 * then turn it into a screen point through Locate. Frames run inside the handler, so a reply
 * describes the game after the command has played out. Readers and locators come from outside
 * through AddReader and AddLocator, and must be added before a command can use them.
 */
#include "engine/app/EngineCommands.h"

#include "engine/app/FrameLoop.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/NetworkReachability.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/scene/UnusedAssets.h"
#include "engine/timing/Time.h"

#include <cmath>

namespace rr {
namespace {

// Keeps a single command from freezing a session for hours of game time.
constexpr double kMaxAdvanceSeconds = 24.0 * 3600.0;

} // namespace

EngineCommands::EngineCommands(AutomationServer& server, FrameLoop& loop, Preferences& prefs,
                               ManualClock* clock)
    : mServer(server), mLoop(loop), mPrefs(prefs), mClock(clock) {
    // Turns a member function into a handler that captures this, so the object must stay alive and
    // at the same address for as long as the server may run its commands.
    const auto bind = [this](AutomationReply (EngineCommands::*method)(const Arguments&)) {
        return [this, method](const Arguments& args) {
            return (this->*method)(args);
        };
    };
    server.Register("advance", "advance SECONDS", 1, 1, bind(&EngineCommands::Advance));
    server.Register("frames", "frames N", 1, 1, bind(&EngineCommands::Frames));
    server.Register("click", "click PATH", 1, 1, bind(&EngineCommands::Click));
    server.Register("drag", "drag PATH DX DZ", 3, 3, bind(&EngineCommands::Drag));
    server.Register("locate", "locate PATH (where click would press)", 1, 1,
                    bind(&EngineCommands::LocateCommand));
    server.Register("active", "active PATH", 1, 1, bind(&EngineCommands::Active));
    // The three commands differ only in the property name they pass to Read; each handler captures
    // its own string copy of it.
    for (const char* property : {"text", "value", "interactable"}) {
        server.Register(
            property, std::string(property) + " PATH", 1, 1,
            [this, name = std::string(property)](const Arguments& args) { return Read(name, args); });
    }
    server.Register("prefs-get", "prefs-get KEY", 1, 1, bind(&EngineCommands::PrefsGet));
    server.Register("prefs-set", "prefs-set KEY int|float|string VALUE", 3, 3,
                    bind(&EngineCommands::PrefsSet));
    server.Register("clock-set", "clock-set YYYY-MM-DDTHH:MM:SS (local time)", 1, 1,
                    bind(&EngineCommands::ClockSet));
    server.Register("clock-advance", "clock-advance SECONDS", 1, 1, bind(&EngineCommands::ClockAdvance));
    server.Register("network", "network on|off", 1, 1, bind(&EngineCommands::Network));
    server.Register("log", "log", 0, 0, bind(&EngineCommands::Log));
    server.Register("screenshot", "screenshot FILE (a PNG of the current frame)", 1, 1,
                    bind(&EngineCommands::Screenshot));
    server.Register("scene", "scene", 0, 0, [this](const Arguments&) { return SceneState(); });
    server.Register("scene-load", "scene-load NAME", 1, 1, bind(&EngineCommands::SceneLoad));
    server.Register("scene-reload", "scene-reload", 0, 0, bind(&EngineCommands::SceneReload));
    server.Register("assets-unload", "assets-unload", 0, 0, [](const Arguments&) {
        return AutomationReply::Ok({{"freed", UnusedAssets::Unload()}});
    });
    // Only sets a flag: RunSession still writes this answer, then stops before reading another
    // line.
    server.Register("quit", "quit", 0, 0, [this](const Arguments&) {
        mServer.RequestQuit();
        return AutomationReply::Ok();
    });
}

// A property may have several readers, for instance one per kind of component; Read asks them in
// the order they were added.
void EngineCommands::AddReader(const std::string& property, Reader reader) {
    mReaders.emplace_back(property, std::move(reader));
}

void EngineCommands::AddLocator(Locator locator) {
    mLocators.push_back(std::move(locator));
}

// The first locator that returns a point wins, so the order of adding them is their priority. The
// main camera's projection of the object's position is the fallback when none does. Whether the
// object is active is left to the caller.
std::optional<glm::vec2> EngineCommands::Locate(GameObject& object) const {
    for (const Locator& locator : mLocators) {
        if (auto point = locator(object)) {
            return point;
        }
    }
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(object.GetTransform().Position());
    // Here z is the distance in front of the camera; at zero or below, x and y would not be a
    // place the player can see.
    if (screen.z <= 0.0f) {
        return std::nullopt;
    }
    return glm::vec2(screen);
}

nlohmann::json EngineCommands::Now() const {
    return {{"frame", Time::FrameCount()}, {"time", Time::Now()}};
}

AutomationReply EngineCommands::Advance(const Arguments& args) {
    double seconds = 0.0;
    // ParseDouble already refuses infinities and NaN, so these comparisons see a finite number.
    // Both ends are allowed: 0 runs the loop for no time and 86400 is a full day.
    if (!AutomationArgs::ParseDouble(args[0], seconds) || seconds < 0.0 || seconds > kMaxAdvanceSeconds) {
        return AutomationReply::Error("advance takes seconds from 0 to 86400, not '" + args[0] + "'");
    }
    mLoop.RunSeconds(seconds);
    return AutomationReply::Ok(Now());
}

AutomationReply EngineCommands::Frames(const Arguments& args) {
    long long count = 0;
    // The same limit as advance, counted in frames of 1/60 s: 24 * 3600 * 60 = 5184000.
    if (!AutomationArgs::ParseInt(args[0], count) || count < 0 ||
        count > static_cast<long long>(kMaxAdvanceSeconds * 60.0)) {
        return AutomationReply::Error("frames takes a whole number from 0 to 5184000, not '" + args[0] + "'");
    }
    mLoop.RunFrames(count);
    return AutomationReply::Ok(Now());
}

// Returns nullptr and fills outError when nothing is at the path; on success outError is left
// untouched, so callers must test the pointer and not the reply.
GameObject* EngineCommands::FindObject(const std::string& path, AutomationReply& outError) const {
    GameObject* object = mLoop.GetScene().Find(path);
    if (object == nullptr) {
        outError = AutomationReply::Error("no object at '" + path + "'");
    }
    return object;
}

AutomationReply EngineCommands::Click(const Arguments& args) {
    AutomationReply error;
    GameObject* object = FindObject(args[0], error);
    if (object == nullptr) {
        return error;
    }
    if (!object->ActiveInHierarchy()) {
        return AutomationReply::Error("'" + args[0] + "' is not active");
    }
    const auto point = Locate(*object);
    if (!point) {
        return AutomationReply::Error("'" + args[0] + "' is not on screen");
    }
    // As a player would: the press goes through the router, so whatever lies
    // on top at that point takes it.
    mLoop.GetPointerRouter().PressAt(*point);
    // One frame passes with the pointer down and one after the release, so the game sees them as
    // separate steps and has had a frame to react before the reply. Those frames may destroy the
    // object, so only the saved point is used from here on.
    mLoop.RunFrames(1);
    mLoop.GetPointerRouter().Release(*point);
    mLoop.RunFrames(1);
    return AutomationReply::Ok({{"x", point->x}, {"y", point->y}});
}

// Tools that drive a real pointer (xdotool in a window) read where to press
// here; `top` counts from the top edge as window systems do.
AutomationReply EngineCommands::LocateCommand(const Arguments& args) {
    AutomationReply error;
    GameObject* object = FindObject(args[0], error);
    if (object == nullptr) {
        return error;
    }
    // Unlike click, an inactive object is no error here; the reply carries its active flag and the
    // caller decides.
    const auto point = Locate(*object);
    if (!point) {
        return AutomationReply::Error("'" + args[0] + "' is not on screen");
    }
    // The y of a screen point counts from the bottom edge, so top is its mirror: on a screen 720
    // high, y = 700 gives top = 20.
    return AutomationReply::Ok({{"x", point->x},
                                {"y", point->y},
                                {"top", static_cast<float>(Screen::Height()) - point->y},
                                {"active", object->ActiveInHierarchy()}});
}

AutomationReply EngineCommands::Drag(const Arguments& args) {
    AutomationReply error;
    GameObject* object = FindObject(args[0], error);
    if (object == nullptr) {
        return error;
    }
    double dx = 0.0;
    double dz = 0.0;
    if (!AutomationArgs::ParseDouble(args[1], dx) || !AutomationArgs::ParseDouble(args[2], dz)) {
        return AutomationReply::Error("drag takes numbers DX DZ, not '" + args[1] + "' '" + args[2] + "'");
    }
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return AutomationReply::Error("drag needs a main camera");
    }
    // DX and DZ are world units along the x and z axes; the height stays that of the object, so
    // the drag runs in a horizontal plane.
    const glm::vec3 start = object->GetTransform().Position();
    const glm::vec3 end = start + glm::vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz));
    // Both ends are projected once, before any frame runs, so neither the object following the
    // pointer nor a moving camera bends the path.
    const glm::vec3 from = camera->WorldToScreenPoint(start);
    const glm::vec3 to = camera->WorldToScreenPoint(end);
    // Checked before the press, so a refused drag does not leave the pointer held down.
    if (from.z <= 0.0f || to.z <= 0.0f) {
        return AutomationReply::Error("'" + args[0] + "' is not in front of the main camera");
    }
    PointerRouter& pointer = mLoop.GetPointerRouter();
    pointer.PressAt(glm::vec2(from));
    mLoop.RunFrames(1);
    // Starts at 1 because the press already stands at the start point, and ends at t = 1, exactly
    // on the target. The steps are even on the screen, which under a perspective camera need not
    // be even in the world.
    for (int frame = 1; frame <= kDragFrames; ++frame) {
        const float t = static_cast<float>(frame) / kDragFrames;
        pointer.MoveTo(glm::vec2(glm::mix(from, to, t)));
        mLoop.RunFrames(1);
    }
    // The press, each move and the release get a frame of their own, so a drag takes kDragFrames +
    // 2 frames in total.
    pointer.Release(glm::vec2(to));
    mLoop.RunFrames(1);
    return AutomationReply::Ok(Now());
}

AutomationReply EngineCommands::Active(const Arguments& args) {
    AutomationReply error;
    GameObject* object = FindObject(args[0], error);
    if (object == nullptr) {
        return error;
    }
    return AutomationReply::Ok(
        {{"active", object->ActiveInHierarchy()}, {"activeSelf", object->ActiveSelf()}});
}

// A reader that returns nothing means the object lacks what it reads, so the search goes on to the
// next reader of that property. The error comes only after all of them have passed.
AutomationReply EngineCommands::Read(const std::string& property, const Arguments& args) {
    AutomationReply error;
    GameObject* object = FindObject(args[0], error);
    if (object == nullptr) {
        return error;
    }
    for (const auto& [name, reader] : mReaders) {
        if (name != property) {
            continue;
        }
        if (auto value = reader(*object)) {
            return AutomationReply::Ok({{property, *value}});
        }
    }
    return AutomationReply::Error("'" + args[0] + "' has no " + property);
}

AutomationReply EngineCommands::PrefsGet(const Arguments& args) {
    const auto value = mPrefs.Store().Get(args[0]);
    // A missing key is a successful answer with type "none" and a null value, so a script can tell
    // it from a stored empty string or zero.
    if (!value) {
        return AutomationReply::Ok({{"key", args[0]}, {"type", "none"}, {"value", nullptr}});
    }
    nlohmann::json fields = {{"key", args[0]}};
    // The stored type decides the branch: get_if gives nullptr for a value of another type, which
    // leaves string for the last one.
    if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        fields["type"] = "int";
        fields["value"] = *number;
    } else if (const auto* real = std::get_if<float>(&*value)) {
        fields["type"] = "float";
        // JSON numbers are held as doubles, so the float shows its real value: a stored 0.1 is
        // answered as 0.10000000149011612.
        fields["value"] = *real;
    } else {
        fields["type"] = "string";
        fields["value"] = std::get<std::string>(*value);
    }
    return AutomationReply::Ok(fields);
}

AutomationReply EngineCommands::PrefsSet(const Arguments& args) {
    const std::string& key = args[0];
    const std::string& type = args[1];
    const std::string& text = args[2];
    if (type == "int") {
        long long value = 0;
        // Parsed as a wider type first, so 3000000000 is read whole and then refused by the range
        // test; the cast below cannot change the value.
        if (!AutomationArgs::ParseInt(text, value) || value < INT32_MIN || value > INT32_MAX) {
            return AutomationReply::Error("prefs-set int needs a 32-bit whole number, not '" + text + "'");
        }
        mPrefs.SetInt(key, static_cast<std::int32_t>(value));
    } else if (type == "float") {
        double value = 0.0;
        if (!AutomationArgs::ParseDouble(text, value)) {
            return AutomationReply::Error("prefs-set float needs a number, not '" + text + "'");
        }
        mPrefs.SetFloat(key, static_cast<float>(value));
    } else if (type == "string") {
        mPrefs.SetString(key, text);
    } else {
        return AutomationReply::Error("prefs-set type must be int, float or string, not '" + type + "'");
    }
    // ok: the game holds the value either way; durable says whether a
    // restart would still read it (false while it lives in memory only).
    AutomationReply reply = PrefsGet({key});
    reply.fields["durable"] = mPrefs.Store().IsDurable();
    return reply;
}

AutomationReply EngineCommands::ClockSet(const Arguments& args) {
    // A null clock means this run has no time to steer. It is tested before the argument, so even
    // a malformed time gets this answer.
    if (mClock == nullptr) {
        return AutomationReply::Error("clock-set needs the manual clock of a headless run");
    }
    const auto local = DateTime::ParseIso(args[0], DateTimeKind::Local);
    if (!local) {
        return AutomationReply::Error("clock-set takes a local time YYYY-MM-DDTHH:MM:SS, not '" + args[0] +
                                      "'");
    }
    mClock->SetLocal(*local);
    return AutomationReply::Ok({{"now", mClock->Now().ToIsoString()}});
}

AutomationReply EngineCommands::ClockAdvance(const Arguments& args) {
    if (mClock == nullptr) {
        return AutomationReply::Error("clock-advance needs the manual clock of a headless run");
    }
    double seconds = 0.0;
    // The limit is on the size, not the sign, so a negative amount such as -3600 is passed on to
    // the clock too.
    if (!AutomationArgs::ParseDouble(args[0], seconds) || std::abs(seconds) > 1e10) {
        return AutomationReply::Error("clock-advance takes seconds, not '" + args[0] + "'");
    }
    mClock->AdvanceSeconds(seconds);
    return AutomationReply::Ok({{"now", mClock->Now().ToIsoString()}});
}

AutomationReply EngineCommands::Network(const Arguments& args) {
    if (args[0] != "on" && args[0] != "off") {
        return AutomationReply::Error("network takes on or off, not '" + args[0] + "'");
    }
    // Only "on" and "off" get this far, so anything but "on" means off. The reply asks for the
    // state again instead of echoing the argument.
    NetworkReachability::SetOverride(args[0] == "on");
    return AutomationReply::Ok({{"reachable", NetworkReachability::IsReachable()}});
}

AutomationReply EngineCommands::SceneState() const {
    const SceneLoader& scenes = mLoop.GetScenes();
    return AutomationReply::Ok({{"scene", scenes.CurrentScene()}, {"loads", scenes.LoadCount()}});
}

AutomationReply EngineCommands::SceneLoad(const Arguments& args) {
    SceneLoader& scenes = mLoop.GetScenes();
    if (!scenes.RequestLoad(args[0])) {
        return AutomationReply::Error("no scene '" + args[0] + "' (" + scenes.SceneNames() + ")");
    }
    // Runs the requested load now instead of leaving it pending, so SceneState reports the result
    // and the next command already meets the new scene.
    scenes.RunPending();
    return SceneState();
}

AutomationReply EngineCommands::SceneReload(const Arguments&) {
    SceneLoader& scenes = mLoop.GetScenes();
    if (!scenes.RequestReload()) {
        return AutomationReply::Error("no scene has been loaded yet");
    }
    scenes.RunPending();
    return SceneState();
}

AutomationReply EngineCommands::Log(const Arguments&) {
    nlohmann::json lines = nlohmann::json::array();
    // Qualified with rr:: because inside this class plain Log names the command method.
    for (const LogLine& line : rr::Log::TakeRecent()) {
        lines.push_back(
            {{"level", rr::Log::LevelName(line.level)}, {"text", rr::Log::StripMarkup(line.text)}});
    }
    return AutomationReply::Ok({{"lines", lines}});
}

AutomationReply EngineCommands::Screenshot(const Arguments& args) {
    // Stays unset in a run that cannot render, so it must be tested before the call.
    if (!mScreenshooter) {
        return AutomationReply::Error("screenshot: rendering is unavailable in a headless run "
                                      "(use the window or --screenshot)");
    }
    std::string error;
    if (!mScreenshooter(args[0], error)) {
        return AutomationReply::Error("screenshot: " + error);
    }
    return AutomationReply::Ok({{"file", args[0]}});
}

} // namespace rr
