#pragma once

#include "engine/app/AutomationServer.h"

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class FrameLoop;
class GameObject;
class ManualClock;
class Preferences;

// The engine's automation commands: advance, frames, click, drag, locate, active,
// text, value, interactable, prefs-get, prefs-set, clock-set, clock-advance,
// network, log, screenshot, scene, scene-load, scene-reload, assets-unload,
// quit. A scene load runs between commands, at once. Modules that own widgets teach `text`, `value` and
// `interactable` to read them (AddReader), and tell `click` where an object
// sits on screen (AddLocator); scene objects are located through the main
// camera. Objects are named by scene path ("Level/Cars/2").
class EngineCommands {
public:
    // Reads one property of an object; nullopt when the object has none.
    using Reader = std::function<std::optional<nlohmann::json>(GameObject&)>;
    // Screen point (pixels, bottom-left origin) of an object; nullopt when it
    // is not this locator's kind of object.
    using Locator = std::function<std::optional<glm::vec2>(GameObject&)>;

    EngineCommands(AutomationServer& server, FrameLoop& loop, Preferences& prefs, ManualClock* clock);

    // Writes the current frame to a PNG file; false with a one-line reason.
    using Screenshooter = std::function<bool(const std::filesystem::path& file, std::string& outError)>;

    void AddReader(const std::string& property, Reader reader);
    // Set by runs that render (the window, --screenshot); without one,
    // `screenshot` answers that rendering is unavailable.
    void SetScreenshooter(Screenshooter screenshooter) { mScreenshooter = std::move(screenshooter); }
    void AddLocator(Locator locator);
    std::optional<glm::vec2> Locate(GameObject& object) const;

    // Frames a drag command spreads the pointer's motion over.
    static constexpr int kDragFrames = 6;

private:
    using Arguments = AutomationServer::Arguments;

    AutomationReply Advance(const Arguments& args);
    AutomationReply Frames(const Arguments& args);
    AutomationReply Click(const Arguments& args);
    AutomationReply Drag(const Arguments& args);
    AutomationReply LocateCommand(const Arguments& args);
    AutomationReply Active(const Arguments& args);
    AutomationReply Read(const std::string& property, const Arguments& args);
    AutomationReply PrefsGet(const Arguments& args);
    AutomationReply PrefsSet(const Arguments& args);
    AutomationReply ClockSet(const Arguments& args);
    AutomationReply ClockAdvance(const Arguments& args);
    AutomationReply Network(const Arguments& args);
    AutomationReply Log(const Arguments& args);
    AutomationReply Screenshot(const Arguments& args);
    AutomationReply SceneLoad(const Arguments& args);
    AutomationReply SceneReload(const Arguments& args);
    AutomationReply SceneState() const;
    GameObject* FindObject(const std::string& path, AutomationReply& outError) const;
    nlohmann::json Now() const;

    AutomationServer& mServer;
    FrameLoop& mLoop;
    Preferences& mPrefs;
    ManualClock* mClock;
    std::vector<std::pair<std::string, Reader>> mReaders;
    std::vector<Locator> mLocators;
    Screenshooter mScreenshooter;
};

} // namespace rr
