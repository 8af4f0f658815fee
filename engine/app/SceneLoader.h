#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class Scene;

// The game's scenes by name, and loading them.
//
// Design note. The game registers each scene as a builder, start-up hooks that
// run once before the first scene is built (the services that live for the
// whole run, on persistent objects), and listeners told the scene's name after
// every load, the first included. A load tears down everything but the
// persistent roots (Scene::ClearLoaded, with every teardown callback), frees
// the assets nothing uses any more, builds the new scene and then tells the
// listeners. A load asked for during a frame (from an Update, a routine, a
// click) only records the request; the frame loop performs it at the end of
// that frame, after the destroyed objects are freed, so no walk ever sees the
// scene change under it, and the new scene's Start and first Update run in the
// next frame. Between frames (automation commands) LoadNow does it at once.
// The latest request wins. Main thread only.
class SceneLoader {
public:
    using Builder = std::function<void()>;
    using StartupHook = std::function<void()>;
    using LoadedListener = std::function<void(const std::string& name)>;

    explicit SceneLoader(Scene& scene) : mScene(scene) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The loader of the running frame loop; nullptr outside one.
    static SceneLoader* Current() { return sCurrent; }
    static void SetCurrent(SceneLoader* loader) { sCurrent = loader; }

    // A later registration of the same name replaces the builder.
    void AddScene(std::string name, Builder builder);
    bool HasScene(const std::string& name) const { return mScenes.contains(name); }
    // "demo, game": the registered names, for messages.
    std::string SceneNames() const;
    // Runs before the first scene is built, once; a hook added later is
    // a programmer error.
    void AddStartupHook(StartupHook hook);
    void AddLoadedListener(LoadedListener listener);

    // Runs the start-up hooks, then loads the first scene. An unknown name
    // throws std::runtime_error naming the known ones.
    void Start(const std::string& name);

    // Deferred to the end of the frame (see above). An unknown name is refused
    // with false and nothing is recorded.
    bool RequestLoad(const std::string& name);
    // Loads the current scene again; false before the first load.
    bool RequestReload();
    // Performs a recorded request; the frame loop calls it at the end of a
    // frame, the automation between frames. False when none was pending.
    bool RunPending();

    // The scene last loaded; empty before the first load.
    const std::string& CurrentScene() const { return mCurrent; }
    // How many loads have run, the first included.
    int LoadCount() const { return mLoads; }

private:
    void Load(const std::string& name);

    inline static SceneLoader* sCurrent = nullptr;

    Scene& mScene;
    std::map<std::string, Builder, std::less<>> mScenes;
    std::vector<StartupHook> mStartupHooks;
    std::vector<LoadedListener> mLoadedListeners;
    std::optional<std::string> mPending;
    std::string mCurrent;
    int mLoads = 0;
    bool mStarted = false;
};

} // namespace rr
