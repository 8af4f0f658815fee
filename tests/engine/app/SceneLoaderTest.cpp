/*
 * Checks when a SceneLoader runs a requested load and what survives it. The scenes here write each
 * step to a shared timeline: builders, listeners and component callbacks all go through Note, and
 * a test calls Take to compare and empty what has gathered. A request is only recorded at first;
 * it is carried out by RunPending or at the end of a frame of the FrameLoop. Service plays the
 * object that outlives a load, while Board and Doomed belong to the scene and are built anew.
 */
#include "engine/app/SceneLoader.h"

#include "engine/app/FrameLoop.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/timing/Behaviour.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr {
namespace {

// Points at the fixture's timeline from its constructor until its destructor has cleared the
// scene; Note relies on it being set.
std::vector<std::string>* gTimeline = nullptr;

void Note(const std::string& line) {
    gTimeline->push_back(line);
}

// A long-lived service, as the start-up hook makes them: it counts its
// frames in Update, in a routine and through a tween.
class Service : public SceneSingleton<Service, Behaviour> {
public:
    // The singleton's slot, filled by SceneSingleton and not by this class; the reload test
    // compares it before and after the load.
    inline static Service* instance = nullptr;
    int updates = 0;
    int routineFrames = 0;
    float tweened = 0.0f;

    // Both the routine and the tween are started once, here. If a load ran Start again or dropped
    // them, the counts and the tweened value checked after 60 frames would be off.
    void Start() override {
        StartCoroutine(CountFrames());
        Tweens::Float(
            GetGameObject(), [this] { return tweened; }, [this](float value) { tweened = value; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear);
    }
    void Update() override { ++updates; }

private:
    Routine CountFrames() {
        while (true) {
            // The wait comes before the count, so the frame that starts the routine is not
            // counted: 60 updates go with 59 routine frames.
            co_await NextFrame();
            ++routineFrames;
        }
    }
};

// The scene's own controller; notes its life cycle and, when told, asks for
// a reload from its Update and destroys an object in the same frame.
class Board : public SceneSingleton<Board, Behaviour> {
public:
    inline static Board* instance = nullptr;
    // Counts boards over the whole test process and is never reset. Tests therefore work out the
    // expected names from it instead of writing "board 1", which would depend on the tests that
    // ran before.
    inline static int built = 0;
    int serial = ++built;
    bool asksForReload = false;

    void Awake() override { Note("board " + std::to_string(serial) + ":Awake"); }
    void Start() override {
        Note("board " + std::to_string(serial) + ":Start");
        StartCoroutine(NoteEndsOfFrames());
    }
    void Update() override {
        Note("board " + std::to_string(serial) + ":Update");
        // Reads and clears the flag in one go, so the board asks for a reload once.
        if (std::exchange(asksForReload, false)) {
            EXPECT_TRUE(SceneLoader::Current()->RequestReload());
            // Find must succeed here, since its result is dereferenced; BuildLot creates the
            // object together with the board.
            GetGameObject().GetScene().Destroy(*GetGameObject().GetScene().Find("Doomed"));
        }
    }
    void OnDestroy() override { Note("board " + std::to_string(serial) + ":OnDestroy"); }

private:
    Routine NoteEndsOfFrames() {
        while (true) {
            co_await WaitForEndOfFrame();
            Note("end of frame");
        }
    }
};

class Doomed : public ComponentOf<Doomed> {
public:
    void OnDestroy() override { Note("doomed:OnDestroy"); }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // The timeline pointer is set first, because the builders and the listener registered here
    // write through it.
    SceneLoaderTest() {
        gTimeline = &timeline;
        scenes.AddScene("lot", [this] { BuildLot(); });
        scenes.AddScene("menu", [] { Note("build menu"); });
        scenes.AddLoadedListener([](const std::string& name) { Note("loaded " + name); });
    }
    ~SceneLoaderTest() override {
        loop.GetScene().Clear(); // teardown callbacks still write to the timeline
        gTimeline = nullptr;
    }

    void BuildLot() {
        Note("build lot");
        Scene& scene = loop.GetScene();
        // Creation order matters to the expectations: a load tears the board down before this
        // older object, whereas an explicit Destroy in the same frame makes this one go first.
        scene.CreateGameObject("Doomed").AddComponent<Doomed>();
        scene.CreateGameObject("Board").AddComponent<Board>();
    }
    // Returns the lines so far and leaves the timeline empty, so each comparison covers only what
    // happened since the previous call.
    std::vector<std::string> Take() { return std::exchange(timeline, {}); }

    // Declared before the loop so that it is destroyed after it; scenes, in turn, refers into loop
    // and has to follow it.
    std::vector<std::string> timeline;
    FrameLoop loop;
    SceneLoader& scenes = loop.GetScenes();
};

using Lines = std::vector<std::string>;

TEST_F(SceneLoaderTest, StartUpHooksRunOnceBeforeTheFirstSceneAndEveryLoadIsAnnounced) {
    scenes.AddStartupHook([this] {
        Note("start-up hook");
        scenes.AddLoadedListener([](const std::string& name) { Note("hook heard " + name); });
    });
    EXPECT_FALSE(scenes.RequestReload()) << "nothing to reload before the first load";
    scenes.Start("lot");
    // Read after Start, which has built the lot and so raised the counter. No frame has run yet,
    // so the board has had its Awake but not its Start.
    const std::string board = "board " + std::to_string(Board::built);
    EXPECT_EQ(Take(),
              (Lines{"start-up hook", "build lot", board + ":Awake", "loaded lot", "hook heard lot"}));

    ASSERT_TRUE(scenes.RequestLoad("menu"));
    EXPECT_TRUE(Take().empty()) << "a request waits for the end of a frame or RunPending";
    // The first call carries out the load and uses up the request, so the second has nothing to
    // do.
    EXPECT_TRUE(scenes.RunPending());
    EXPECT_FALSE(scenes.RunPending());
    EXPECT_EQ(Take(), (Lines{board + ":OnDestroy", "doomed:OnDestroy", "build menu", "loaded menu",
                             "hook heard menu"}));
    EXPECT_EQ(scenes.CurrentScene(), "menu");
    EXPECT_EQ(scenes.LoadCount(), 2);
    EXPECT_FALSE(scenes.RequestLoad("nowhere"));
    EXPECT_FALSE(scenes.RunPending()) << "a refused request records nothing";
}

TEST_F(SceneLoaderTest, AnUnknownFirstSceneNamesTheKnownOnes) {
    // A separate loader keeps the fixture's own scenes out of the message. The names are listed
    // alphabetically, although "game" was added first.
    SceneLoader other(loop.GetScene());
    other.AddScene("game", [] {});
    other.AddScene("demo", [] {});
    try {
        other.Start("gmae");
        FAIL() << "an unknown scene must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unknown scene 'gmae' (demo, game)");
    }
}

TEST_F(SceneLoaderTest, ASurvivorKeepsTickingAcrossAReloadWhileTheSceneIsRebuilt) {
    scenes.AddStartupHook([this] {
        GameObject& services = loop.GetScene().CreateGameObject("Services");
        services.AddComponent<Service>();
        // Without this call the services would be torn down with the lot at the reload.
        loop.GetScene().DontDestroyOnLoad(services);
    });
    scenes.Start("lot");
    loop.RunFrames(30);
    Service* service = Service::instance;
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(Board::instance->serial, Board::built);
    const int firstBoard = Board::built;
    Take();

    // The load runs at the end of the first of the next 30 frames; the remaining 29 tick the
    // service beside the rebuilt board.
    ASSERT_TRUE(scenes.RequestReload());
    loop.RunFrames(30);
    EXPECT_EQ(Service::instance, service) << "the survivor keeps its slot";
    EXPECT_EQ(loop.GetScene().Find("Services"), &service->GetGameObject());
    EXPECT_EQ(service->updates, 60);
    EXPECT_EQ(service->routineFrames, 59) << "its routine went on through the load";
    EXPECT_NEAR(service->tweened, 1.0f, 1e-4f) << "its tween played on to the end, never restarted";
    ASSERT_NE(Board::instance, nullptr);
    EXPECT_EQ(Board::instance->serial, firstBoard + 1) << "the scene's slot went to the rebuilt board";
    // Services, Doomed and Board: leftovers of the old lot would raise the count.
    EXPECT_EQ(loop.GetScene().RootObjects().size(), 3u);
}

TEST_F(SceneLoaderTest, AReloadAskedForInUpdateRunsAtTheEndOfThatFrame) {
    scenes.Start("lot");
    // Gets the board's Start out of the way, so the frame under test begins with its Update.
    loop.RunFrames(1);
    const std::string old = "board " + std::to_string(Board::built);
    // The name is known in advance, because the reload will construct exactly one more board.
    const std::string rebuilt = "board " + std::to_string(Board::built + 1);
    Board::instance->asksForReload = true;
    Take();

    loop.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{old + ":Update", "end of frame", "doomed:OnDestroy", old + ":OnDestroy",
                             "build lot", rebuilt + ":Awake", "loaded lot"}))
        << "the walk and the routines finish, the frame's destroyed objects go, then the load";
    loop.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{rebuilt + ":Start", rebuilt + ":Update", "end of frame"}));
}

} // namespace
} // namespace rr
