/*
 * Maps scene names to builder functions and switches between them. Start runs the start-up hooks
 * and loads the first scene directly, while later loads wait in a single pending slot until
 * RunPending passes the name to Load. Load clears the old scene, frees unused assets, runs the
 * builder and tells the listeners, in that order.
 */
#include "engine/app/SceneLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/UnusedAssets.h"

#include <cassert>
#include <stdexcept>
#include <utility>

namespace rr {

void SceneLoader::AddScene(std::string name, Builder builder) {
    mScenes.insert_or_assign(std::move(name), std::move(builder));
}

std::string SceneLoader::SceneNames() const {
    std::string names;
    for (const auto& [name, builder] : mScenes) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

void SceneLoader::AddStartupHook(StartupHook hook) {
    assert(!mStarted && "Start-up hooks run before the first scene; add them before SceneLoader::Start");
    mStartupHooks.push_back(std::move(hook));
}

void SceneLoader::AddLoadedListener(LoadedListener listener) {
    mLoadedListeners.push_back(std::move(listener));
}

void SceneLoader::Start(const std::string& name) {
    assert(!mStarted && "SceneLoader::Start runs once; load later scenes with RequestLoad");
    if (!HasScene(name)) {
        throw std::runtime_error("unknown scene '" + name + "' (" + SceneNames() + ")");
    }
    mStarted = true;
    for (const StartupHook& hook : mStartupHooks) {
        hook();
    }
    Load(name);
}

bool SceneLoader::RequestLoad(const std::string& name) {
    if (!HasScene(name)) {
        return false;
    }
    mPending = name;
    return true;
}

bool SceneLoader::RequestReload() {
    return !mCurrent.empty() && RequestLoad(mCurrent);
}

bool SceneLoader::RunPending() {
    if (!mPending) {
        return false;
    }
    // The slot is emptied before loading, so a request made by a builder or listener during this
    // load stays recorded for the next RunPending.
    const std::string name = *std::exchange(mPending, std::nullopt);
    Load(name);
    return true;
}

void SceneLoader::Load(const std::string& name) {
    // Clearing comes first because assets still held by the old scene would not count as unused.
    mScene.ClearLoaded();
    const std::size_t freed = UnusedAssets::Unload();
    if (mLoads > 0) {
        Log::Info("Loading scene " + name + " (" + std::to_string(freed) + " unused assets freed)");
    }
    // Set before the builder runs, so a builder that asks for a reload gets this scene and not the
    // previous one.
    mCurrent = name;
    ++mLoads;
    // A copy: a builder may register a scene that replaces its own.
    const Builder builder = mScenes.at(name);
    builder();
    // By index: a listener may add another, which hears this load too.
    for (std::size_t i = 0; i < mLoadedListeners.size(); ++i) {
        mLoadedListeners[i](name);
    }
}

} // namespace rr
