/*
 * These tests cover a scene's life cycle: callback order, deferred destruction, lookups, teardown,
 * the hierarchy, and building objects from templates and clones. Recorder components append a line
 * per callback to the fixture's timeline, reached through a global pointer. A test drives the
 * scene with Frame and compares what Take returns, and since Take also empties the timeline, each
 * comparison covers only what happened since the last one. The pointer must stay set as long as a
 * recorder can still receive callbacks, so the scene is cleared before it is reset.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Log.h"
#include "engine/scene/Angles.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

// Borrowed from the running fixture, not owned. Note uses it without a null check, so it must be
// set before the first recorder is added.
std::vector<std::string>* gTimeline = nullptr;

// Records its life cycle as "name:Callback" lines.
class Recorder : public ComponentOf<Recorder> {
public:
    // The label comes through the constructor because Awake and OnEnable run within AddComponent
    // on an active object; a label assigned afterwards would be missing from those lines.
    explicit Recorder(std::string label = "") : label(std::move(label)) {}
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* callback) { gTimeline->push_back(label + ":" + callback); }
};

// Leaves a new root object behind when it is destroyed.
class MakesOnDestroy : public ComponentOf<MakesOnDestroy> {
public:
    // The new object awakes in the middle of a teardown, which lets the tests see whether such
    // latecomers are destroyed as well.
    void OnDestroy() override {
        GetGameObject().GetScene().CreateGameObject("Late").AddComponent<Recorder>("late");
    }
};

class Plain : public ComponentOf<Plain> {
public:
    // Plain data with no callbacks, to show whether a component's state reaches an instance or a
    // clone.
    int value = 0;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { gTimeline = &timeline; }
    void TearDown() override {
        scene.Clear(); // teardown callbacks still write to the timeline
        gTimeline = nullptr;
    }
    // Updates run before the flush, so an object marked before the frame still gets one last
    // Update.
    void Frame() {
        scene.RunUpdate();
        scene.FlushDestroyed();
    }
    // Returns the recorded lines and leaves the timeline empty, so calling it without using the
    // result discards the lines so far.
    std::vector<std::string> Take() { return std::exchange(timeline, {}); }

    std::vector<std::string> timeline;
    Scene scene;
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, LifeCycleRunsInOrder) {
    GameObject& object = scene.CreateGameObject("A");
    object.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "a:Update"}));
    // OnDisable runs at once, and the inactive frame adds no Update. Reactivating brings OnEnable
    // but no second Awake or Start.
    object.SetActive(false);
    Frame();
    object.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnEnable"}));
    scene.Destroy(object);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_EQ(Take(), (Lines{"a:Update", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectsWaitForActivationToAwake) {
    GameObject& parent = scene.CreateGameObject("P");
    // Only the parent is switched off. The child's own flag stays on, yet it counts as inactive
    // while an ancestor is.
    parent.SetActive(false);
    GameObject& child = scene.CreateGameObject("C", &parent.GetTransform());
    child.AddComponent<Recorder>("c");
    Frame();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));
}

TEST_F(SceneTest, ActivationRunsParentsFirstAndDeactivationChildrenFirst) {
    GameObject& parent = scene.CreateGameObject("P");
    parent.AddComponent<Recorder>("p");
    scene.CreateGameObject("C", &parent.GetTransform()).AddComponent<Recorder>("c");
    // Drops the Awake and OnEnable lines from the set-up, so that only the toggling is compared.
    Take();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:OnDisable", "p:OnDisable", "p:OnEnable", "c:OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentAwakesButDoesNotEnableOrUpdate) {
    GameObject& object = scene.CreateGameObject("A");
    // The object is inactive while the component is added, which leaves time to disable the
    // recorder before it awakes. On an active object OnEnable would already have run.
    object.SetActive(false);
    Recorder& recorder = object.AddComponent<Recorder>("a");
    recorder.SetEnabled(false);
    object.SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"a:Awake"}));
    recorder.SetEnabled(true);
    Frame();
    // Start was held back together with OnEnable, and comes in the first frame in which the
    // component is enabled.
    EXPECT_EQ(Take(), (Lines{"a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(SceneTest, RefsEmptyOnlyAfterTheFrameEnds) {
    GameObject& object = scene.CreateGameObject("A");
    Ref<GameObject> objectRef(object);
    Ref<Plain> componentRef(object.AddComponent<Plain>());
    scene.Destroy(object);
    // A marked object is still alive until the flush, so handles to it stay usable for the rest of
    // the frame.
    EXPECT_TRUE(objectRef);
    Frame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // A new object reusing the slot does not revive the old handle.
    scene.CreateGameObject("B");
    EXPECT_FALSE(objectRef);
}

TEST_F(SceneTest, DestroyFromOnDestroyIsHandledInTheSameFlush) {
    class Chain : public ComponentOf<Chain> {
    public:
        Ref<GameObject> next;
        void OnDestroy() override {
            if (next) {
                // Runs while the flush is already at work, so the flush has to pick up objects
                // marked after it began.
                next->GetScene().Destroy(*next);
            }
        }
    };
    GameObject& first = scene.CreateGameObject("First");
    GameObject& second = scene.CreateGameObject("Second");
    Ref<GameObject> secondRef(second);
    first.AddComponent<Chain>().next = Ref<GameObject>(second);
    scene.Destroy(first);
    // A single frame must remove both objects, although only the first was marked beforehand.
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(scene.RootObjects().empty());
    EXPECT_EQ(scene.ComponentCount(), 0u);
}

TEST_F(SceneTest, FindsByNameAndPathIncludingInactive) {
    GameObject& canvas = scene.CreateGameObject("Canvas");
    GameObject& dialog = scene.CreateGameObject("dialogWin", &canvas.GetTransform());
    GameObject& button = scene.CreateGameObject("btnAddCoin", &dialog.GetTransform());
    // Also makes the button inactive through its parent, so the lookups below pass through an
    // inactive object and end at one.
    dialog.SetActive(false);
    EXPECT_EQ(scene.Find("Canvas/dialogWin/btnAddCoin"), &button);
    EXPECT_EQ(canvas.GetTransform().Find("dialogWin"), &dialog.GetTransform());
    EXPECT_EQ(scene.Find("Canvas/missing"), nullptr);
    // An empty path finds nothing; it does not stand for the scene or its first root.
    EXPECT_EQ(scene.Find(""), nullptr);
    EXPECT_EQ(button.Path(), "Canvas/dialogWin/btnAddCoin");
}

// Replacing a child in place (destroy the old, build the new under the same
// name) within one frame: every lookup by name sees only the replacement.
TEST_F(SceneTest, FindNeverReturnsAnObjectMarkedForDestruction) {
    GameObject& car = scene.CreateGameObject("Car");
    GameObject& oldBody = scene.CreateGameObject("Body", &car.GetTransform());
    GameObject& oldWheels = scene.CreateGameObject("Wheels", &oldBody.GetTransform());
    scene.Destroy(oldBody);
    // Until the frame ends the car has two children called Body, and the doomed one comes first.
    GameObject& newBody = scene.CreateGameObject("Body", &car.GetTransform());
    GameObject& oldLevel = scene.CreateGameObject("Level");
    scene.CreateGameObject("Cars", &oldLevel.GetTransform());
    scene.Destroy(oldLevel);

    EXPECT_EQ(car.GetTransform().Find("Body"), &newBody.GetTransform());
    EXPECT_EQ(scene.Find("Car/Body/Wheels"), nullptr) << "only the doomed body has wheels";
    EXPECT_EQ(scene.Find("Level/Cars"), nullptr) << "the path runs through a doomed object";
    EXPECT_EQ(oldBody.GetTransform().Find("Wheels"), nullptr) << "a lookup from inside a doomed object";
    // Only oldBody was passed to Destroy; the request is seen on its descendants too.
    EXPECT_TRUE(oldWheels.IsDestroyRequested()) << "below a doomed object is doomed";
    EXPECT_FALSE(newBody.IsDestroyRequested());

    GameObject& level = scene.CreateGameObject("Level");
    GameObject& cars = scene.CreateGameObject("Cars", &level.GetTransform());
    EXPECT_EQ(scene.Find("Level/Cars"), &cars);
    // The flush frees the old body, wheels and level, so their references must not be used from
    // here on.
    Frame();
    EXPECT_EQ(scene.Find("Level/Cars"), &cars);
    EXPECT_EQ(scene.Find("Car/Body"), &newBody);
}

TEST_F(SceneTest, AChildTakenOutOfADoomedParentBeforeTheFrameEndsSurvives) {
    GameObject& parent = scene.CreateGameObject("Parent");
    GameObject& child = scene.CreateGameObject("Child", &parent.GetTransform());
    Ref<GameObject> childRef(child);
    scene.Destroy(parent);
    // The child was doomed only through its parent and carries no mark of its own, so moving it
    // out before the flush is enough to save it.
    child.GetTransform().SetParent(nullptr);
    EXPECT_FALSE(child.IsDestroyRequested());
    EXPECT_EQ(scene.Find("Child"), &child);
    Frame();
    EXPECT_TRUE(childRef);
}

// Tearing down is a destruction like any other: last root first, children
// before parents, and what a teardown callback creates goes too.
TEST_F(SceneTest, TeardownRunsTheDestructionCallbacks) {
    // Held by pointer so that the scene can be destroyed while the timeline is still recording.
    auto doomed = std::make_unique<Scene>();
    GameObject& a = doomed->CreateGameObject("A");
    a.AddComponent<Recorder>("a");
    doomed->CreateGameObject("A1", &a.GetTransform()).AddComponent<Recorder>("a1");
    GameObject& b = doomed->CreateGameObject("B");
    // Added before the recorder, yet the expected lines show the late object appearing after
    // b:OnDestroy: the components of one object go in reverse order of adding.
    b.AddComponent<MakesOnDestroy>();
    b.AddComponent<Recorder>("b");
    GameObject& asleep = doomed->CreateGameObject("Asleep");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>("asleep");
    Take();

    // Asleep is the last root but stays silent, then B goes, then A with its child first. The late
    // object is made while B goes, but is destroyed only after the roots that were there at the
    // start.
    doomed.reset();
    EXPECT_EQ(Take(),
              (Lines{"b:OnDisable", "b:OnDestroy", "late:Awake", "late:OnEnable", "a1:OnDisable",
                     "a1:OnDestroy", "a:OnDisable", "a:OnDestroy", "late:OnDisable", "late:OnDestroy"}))
        << "a component that never awoke gets no callbacks";
}

// A scene load's teardown: every root but the persistent ones goes with its
// callbacks, what those callbacks create goes too, and persistence belongs to
// the root (a persistent object parented under a loaded one goes with it).
TEST_F(SceneTest, ClearLoadedKeepsOnlyThePersistentRoots) {
    GameObject& kept = scene.CreateGameObject("Kept");
    kept.AddComponent<Recorder>("kept");
    GameObject& keptChild = scene.CreateGameObject("Child", &kept.GetTransform());
    keptChild.AddComponent<Recorder>("child");
    scene.DontDestroyOnLoad(kept);
    // Marking the same root a second time must change nothing.
    scene.DontDestroyOnLoad(kept);
    GameObject& loaded = scene.CreateGameObject("Loaded");
    loaded.AddComponent<MakesOnDestroy>();
    loaded.AddComponent<Recorder>("loaded");
    GameObject& adopted = scene.CreateGameObject("Adopted");
    adopted.AddComponent<Recorder>("adopted");
    scene.DontDestroyOnLoad(adopted);
    // The object was marked persistent while it was a root. Under loaded its root is no longer
    // persistent, so its own mark does not protect it.
    adopted.GetTransform().SetParent(&loaded.GetTransform());
    Frame();
    Take();
    EXPECT_TRUE(scene.IsPersistent(keptChild));
    EXPECT_FALSE(scene.IsPersistent(adopted));

    // Takes effect at once, without a frame: the lines compared next were all written within this
    // call.
    scene.ClearLoaded();
    EXPECT_EQ(Take(), (Lines{"adopted:OnDisable", "adopted:OnDestroy", "loaded:OnDisable", "loaded:OnDestroy",
                             "late:Awake", "late:OnEnable", "late:OnDisable", "late:OnDestroy"}));
    EXPECT_EQ(scene.RootObjects(), (std::vector<GameObject*>{&kept}));
    EXPECT_EQ(scene.Find("Kept/Child"), &keptChild);
    Frame();
    EXPECT_EQ(Take(), (Lines{"kept:Update", "child:Update"})) << "the survivors go on without a new Start";

    scene.Clear();
    EXPECT_EQ(Take(), (Lines{"child:OnDisable", "child:OnDestroy", "kept:OnDisable", "kept:OnDestroy"}))
        << "a full teardown takes the persistent part too";
}

TEST_F(SceneTest, SiblingIndexReordersChildren) {
    GameObject& parent = scene.CreateGameObject("P");
    for (const char* name : {"a", "b", "c"}) {
        scene.CreateGameObject(name, &parent.GetTransform());
    }
    Transform& c = parent.GetTransform().GetChild(2);
    // The order goes from a, b, c to c, a, b, which puts a at index 1. The reference keeps
    // following the same transform, not the position it was fetched from.
    c.SetSiblingIndex(0);
    EXPECT_EQ(c.SiblingIndex(), 0u);
    EXPECT_EQ(parent.GetTransform().GetChild(1).GetGameObject().Name(), "a");
    c.SetAsLastSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(2).GetGameObject().Name(), "c");
}

TEST_F(SceneTest, ReparentingKeepsWorldPoseAndRefusesCycles) {
    GameObject& a = scene.CreateGameObject("A");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& b = scene.CreateGameObject("B");
    b.GetTransform().SetPosition({10, 0, 5});
    // The world position is kept and the local one recomputed: b lies (0, 0, 5) from a in world
    // space, which is (-5, 0, 0) in the frame of a, turned by 90 degrees.
    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_NEAR(b.GetTransform().Position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -5.0f, 1e-5f)
        << "a faces +x, so world +z is its local -x";
    LogCapture capture;
    // a is already the parent of b, so this would close a loop. The call is refused and a stays a
    // root.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_TRUE(capture.Contains("SetParent refused"));
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST_F(SceneTest, InstantiateBuildsTheWholeTreeBeforeAwake) {
    class FindsChild : public ComponentOf<FindsChild> {
    public:
        bool sawChild = false;
        // Finds the child only if the whole tree is in place before the first Awake runs.
        void Awake() override { sawChild = GetTransform().Find("Center") != nullptr; }
    };
    TemplateNode root("Car");
    root.tag = "Car";
    root.AddComponent<FindsChild>();
    root.AddComponent<Plain>().value = 7;
    // A reference into the root node, so it has to be filled in before the root is moved into the
    // template.
    TemplateNode& center = root.AddChild("Center");
    center.tag = "Car Center";
    center.localPosition = {0, 0, 1};
    const Template car(std::move(root));

    GameObject& level = scene.CreateGameObject("Level");
    level.GetTransform().SetLocalScale(glm::vec3(2.0f));
    // The position is in world space and is not scaled by the level. The centre is 1 along the
    // car's forward, which points to +x, and the scale doubles that: 3 + 2 · 1 = 5.
    GameObject& built =
        scene.Instantiate(car, &level.GetTransform(), {3, 0, 0}, Angles::EulerToQuat({0, 90, 0}));
    EXPECT_TRUE(built.GetComponent<FindsChild>()->sawChild);
    EXPECT_EQ(built.GetComponent<Plain>()->value, 7);
    EXPECT_EQ(built.Tag(), "Car");
    Transform* builtCenter = built.GetTransform().Find("Center");
    ASSERT_NE(builtCenter, nullptr);
    EXPECT_EQ(builtCenter->GetGameObject().Tag(), "Car Center");
    EXPECT_NEAR(builtCenter->Position().x, 5.0f, 1e-5f)
        << "local +z of a car facing +x, doubled by the level scale";

    // A child of a template can be taken as a template of its own and instantiated without its
    // parent. A name that is not there gives an invalid template, which IsValid reports.
    const Template body = car.Child("Center");
    ASSERT_TRUE(body.IsValid());
    EXPECT_EQ(scene.Instantiate(body).Tag(), "Car Center");
    EXPECT_FALSE(car.Child("Missing").IsValid());
}

TEST_F(SceneTest, CloneCopiesSetUpNotIdentity) {
    GameObject& original = scene.CreateGameObject("Original");
    original.AddComponent<Plain>().value = 3;
    // The child is inactive so that the clone can be checked for the object's own active flag as
    // well as for its component data.
    scene.CreateGameObject("Child", &original.GetTransform()).SetActive(false);
    GameObject& copy = scene.Clone(original);
    ASSERT_NE(copy.GetComponent<Plain>(), original.GetComponent<Plain>());
    EXPECT_EQ(copy.GetComponent<Plain>()->value, 3);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_FALSE(copy.GetTransform().GetChild(0).GetGameObject().ActiveSelf());
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
    class Spawner : public ComponentOf<Spawner> {
    public:
        void Update() override {
            // Without this guard a new recorder would be added in every frame, and the second
            // frame's lines would hold another Awake.
            if (!spawned) {
                spawned = true;
                GetGameObject().AddComponent<Recorder>("late");
            }
        }
        bool spawned = false;
    };
    scene.CreateGameObject("S").AddComponent<Spawner>();
    Frame();
    // Awake and OnEnable ran within AddComponent, but the newcomer is left out of the update pass
    // that created it, so Start and Update wait for the next frame.
    EXPECT_EQ(Take(), (Lines{"late:Awake", "late:OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"late:Start", "late:Update"}));
}

} // namespace
} // namespace rr
