/*
 * These tests pin down when a component takes its class's static instance slot and when it lets
 * go. A claim comes at Awake or, for ClaimOn::FirstFrame, with Start; the newest claimant wins,
 * and a departing component clears a slot only if it still holds it. Small component classes cover
 * the plain case, the late claim and inheritance, and two static assertions cover classes whose
 * slots the scene does not fill. The slots are static and so outlive each test, which is why the
 * fixture destroys its scene and then checks that they are empty.
 */
#include "engine/scene/SceneSingleton.h"

#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

// Overrides Awake and OnDestroy without a word about its slot, and notes
// whether the slot pointed at it in each.
class Controller : public SceneSingleton<Controller> {
public:
    inline static Controller* instance = nullptr;
    bool awakeSawItself = false;
    bool onDestroySawItself = false;
    // Points to a flag owned by the test, because the component is already gone when the test
    // looks at the result. The flag must outlive the component.
    bool* reportOnDestroy = nullptr;

    // Does not call a base Awake, so the claim has to work without the help of the derived class.
    void Awake() override { awakeSawItself = instance == this; }
    void OnDestroy() override {
        if (reportOnDestroy != nullptr) {
            *reportOnDestroy = instance == this;
        }
    }
};

// Takes its slot on its first frame, as a level controller does.
class Starter : public SceneSingleton<Starter, Component, ClaimOn::FirstFrame> {
public:
    inline static Starter* instance = nullptr;
    bool startSawItself = false;
    void Start() override { startSawItself = instance == this; }
};

// A controller and its specialisation, which has a slot of its own and may
// take over the base's; and one that has none and so takes the base's.
class Manager : public SceneSingleton<Manager> {
public:
    inline static Manager* instance = nullptr;
};

// Its own instance hides the one inherited from Manager, so the base's slot must be written as
// Manager::instance.
class Special : public SceneSingleton<Special, Manager> {
public:
    inline static Special* instance = nullptr;
};

// Declares no instance, so Heir::instance names Manager's slot, whose type is Manager*.
class Heir : public SceneSingleton<Heir, Manager> {};

// What ComponentOf refuses: a slot set by hand, and a specialisation whose own
// slot nothing fills.
class HandWritten : public ComponentOf<HandWritten> {
public:
    inline static HandWritten* instance = nullptr;
};

// Manager's slot is filled, but this class derives through ComponentOf, so its own instance would
// stay null. The trait must look at the slot the class itself declares.
class Forgetful : public ComponentOf<Forgetful, Manager> {
public:
    inline static Forgetful* instance = nullptr;
};

// Checked at compile time, so a wrong answer from the trait stops the build before a test can run.
static_assert(kSlotFilledByScene<Manager> && kSlotFilledByScene<Special> && kSlotFilledByScene<Heir>);
static_assert(!kSlotFilledByScene<HandWritten> && !kSlotFilledByScene<Forgetful>);

class SceneSingletonTest : public ::testing::Test {
protected:
    // The scene is reset by hand because members are destroyed only after the destructor's body,
    // which would be too late for these checks.
    ~SceneSingletonTest() override {
        scene.reset();
        EXPECT_EQ(Controller::instance, nullptr) << "the scene's teardown releases every slot";
        EXPECT_EQ(Starter::instance, nullptr);
        EXPECT_EQ(Manager::instance, nullptr);
        EXPECT_EQ(Special::instance, nullptr);
    }

    // Held by pointer so that a test can replace the scene and the destructor can end it early.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

TEST_F(SceneSingletonTest, ClaimsWhenAwokenNotWhenMadeAndNeverAsAPrototype) {
    TemplateNode node("Controller");
    node.AddComponent<Controller>();
    const Template prototype(std::move(node));
    EXPECT_EQ(Controller::instance, nullptr) << "a prototype held in a template";

    GameObject& object = scene->Instantiate(prototype);
    Controller* live = object.GetComponent<Controller>();
    EXPECT_EQ(Controller::instance, live);
    EXPECT_TRUE(live->awakeSawItself) << "the slot is set before Awake runs";

    const Template snapshot = Template::Capture(object);
    EXPECT_EQ(Controller::instance, live) << "capturing a live object makes a prototype";

    GameObject& asleep = scene->CreateGameObject("Asleep");
    // Deactivated before the component is added, since on an active object Awake would run within
    // AddComponent.
    asleep.SetActive(false);
    Controller& later = asleep.AddComponent<Controller>();
    EXPECT_EQ(Controller::instance, live) << "attached but not yet awoken";
    asleep.SetActive(true);
    EXPECT_EQ(Controller::instance, &later) << "the newest awoken instance holds the slot";
}

TEST_F(SceneSingletonTest, EveryWayOfGoingReleasesTheSlotAfterOnDestroy) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject&)> destroy;
    };
    const std::vector<Case> cases = {
        {"object destroyed",
         [](Scene& s, GameObject& o) {
             s.Destroy(o);
         }},
        {"component destroyed",
         [](Scene& s, GameObject& o) {
             s.Destroy(*o.GetComponent<Controller>());
         }},
        {"parent destroyed",
         [](Scene& s, GameObject& o) {
             // The controller's object is not marked itself; it goes because its parent does.
             s.Destroy(*o.Parent());
         }},
        {"scene cleared",
         [](Scene& s, GameObject&) {
             s.Clear();
         }},
    };
    for (const Case& c : cases) {
        GameObject& parent = scene->CreateGameObject("Parent");
        GameObject& object = scene->CreateGameObject("Controller", &parent.GetTransform());
        bool onDestroySawItself = false;
        // The flag is new for each case, so a true value cannot be left over from the one before.
        object.AddComponent<Controller>().reportOnDestroy = &onDestroySawItself;
        c.destroy(*scene, object);
        scene->FlushDestroyed();
        EXPECT_EQ(Controller::instance, nullptr) << c.name;
        EXPECT_TRUE(onDestroySawItself) << c.name << ": OnDestroy still finds itself in the slot";
        // The first two cases leave the parent behind, so this empties the scene for the next one.
        scene->Clear();
    }
}

TEST_F(SceneSingletonTest, AnOlderInstanceGoingLeavesTheNewerInItsSlot) {
    GameObject& older = scene->CreateGameObject("Older");
    older.AddComponent<Controller>();
    Controller& newer = scene->CreateGameObject("Newer").AddComponent<Controller>();
    // The older controller lost the slot when the newer awoke, so its release must compare the
    // slot with itself before clearing it.
    scene->Destroy(older);
    scene->FlushDestroyed();
    EXPECT_EQ(Controller::instance, &newer);

    // A scene replaced by a new one: the new scene's instance awakes before
    // the old scene is torn down, and keeps the slot.
    auto next = std::make_unique<Scene>();
    Controller& fresh = next->CreateGameObject("Fresh").AddComponent<Controller>();
    // The assignment destroys the old scene, and the newer controller in it goes while the slot
    // already points at fresh.
    scene = std::move(next);
    EXPECT_EQ(Controller::instance, &fresh);
}

TEST_F(SceneSingletonTest, AFirstFrameClaimWaitsForStart) {
    Starter& starter = scene->CreateGameObject("Starter").AddComponent<Starter>();
    // Made second on purpose: if it claimed the slot at any point, it would replace starter as the
    // newest.
    Starter& disabled = scene->CreateGameObject("Disabled").AddComponent<Starter>();
    disabled.SetEnabled(false);
    EXPECT_EQ(Starter::instance, nullptr) << "awoken, but its first frame has not come";
    scene->RunUpdate();
    EXPECT_EQ(Starter::instance, &starter);
    EXPECT_TRUE(starter.startSawItself);
    scene->RunUpdate();
    EXPECT_EQ(Starter::instance, &starter) << "a disabled one never has a first frame";
}

TEST_F(SceneSingletonTest, ASpecialisationTakesItsOwnSlotAndTheBasesOnlyWhenItTakesOver) {
    Manager& manager = scene->CreateGameObject("Manager").AddComponent<Manager>();
    GameObject& specialObject = scene->CreateGameObject("Special");
    Special& special = specialObject.AddComponent<Special>();
    EXPECT_EQ(Special::instance, &special);
    EXPECT_EQ(Manager::instance, &manager) << "creation takes the specialisation's own slot only";

    // The takeover is an explicit assignment, so special now holds two slots and must release both
    // when it goes.
    Manager::instance = &special;
    scene->Destroy(manager.GetGameObject());
    scene->FlushDestroyed();
    EXPECT_EQ(Manager::instance, &special) << "the plain manager no longer holds the slot";

    scene->Destroy(specialObject);
    scene->FlushDestroyed();
    EXPECT_EQ(Special::instance, nullptr);
    EXPECT_EQ(Manager::instance, nullptr) << "it gave up the base's slot too";

    Heir& heir = scene->CreateGameObject("Heir").AddComponent<Heir>();
    EXPECT_EQ(Manager::instance, &heir) << "without a slot of its own it takes the base's";
}

} // namespace
} // namespace rr
