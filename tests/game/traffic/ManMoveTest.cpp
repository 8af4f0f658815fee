/*
 * Checks how pedestrians walk, pause, pose and meet cars, by stepping physics and reading their
 * position, state and limb rotations. A test either lets the walk loop run the routines in the lot
 * plan or builds a pedestrian without legs and starts single legs with MoveX or MoveZ. From there
 * SetStop holds a leg that SetMove resumes, while SetEnd freezes the pedestrian. Contact with a
 * car leads to the same ends: a walker against a parked car's side is held, and one hit by a
 * driven car loses the level and freezes everyone.
 */
#include "TrafficFixture.h"
#include "game/content/SkinCatalogue.h"
#include "game/traffic/ClipAnimator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <utility>

namespace traffic_test {
namespace {

using State = ManMove::MoveState;

class ManMoveTest : public TrafficFixture {
protected:
    // One pedestrian without legs (its walk loop ends at once), so a test
    // can start single legs itself.
    ManMove& Standing(glm::vec3 position = {0.0f, 0.0f, 0.0f}) {
        LotPlan lot;
        lot.ring = false;
        lot.men = {{position, {}}};
        Build(lot);
        // One step lets the empty walk loop finish, so it cannot interfere with a leg the test
        // starts afterwards.
        Steps(1);
        return Man(0);
    }

    // Runs physics-step frames until the pedestrian's leg is over.
    double Walk(ManMove& man, double limit = 10.0) {
        const double start = rr::Time::Now();
        // One step runs before IsStay is asked, so a leg that has only just been requested gets a
        // chance to begin.
        Steps(1);
        // The limit keeps a leg that never finishes from hanging the run. The loop ends the same
        // way in both cases, so a caller that cares has to check IsStay or the final position.
        while (!man.IsStay() && rr::Time::Now() - start < limit) {
            Steps(1);
        }
        return rr::Time::Now() - start;
    }
};

TEST_F(ManMoveTest, ActivationDressesThePedestrianAndWalksAtThree) {
    ManMove& man = Standing({1.0f, 0.0f, 2.0f});
    EXPECT_FLOAT_EQ(man.speed, 3.0f);
    EXPECT_EQ(man.startPos, glm::vec3(1.0f, 0.0f, 2.0f));
    ASSERT_TRUE(man.anim);
    EXPECT_EQ(man.anim->GetGameObject().Name(), "Anim");
    EXPECT_EQ(man.anim->GetTransform().Parent()->GetGameObject().Name(), "Body");
    EXPECT_TRUE(man.anim->Enabled());
    EXPECT_TRUE(man.IsStay());
    man.AnimWalk();
    EXPECT_EQ(man.anim->State(), "AnimMan0");
}

// The real model, its left leg's swing and its head's turn in degrees.
class ManPoseTest : public ManMoveTest {
protected:
    ManMove& Dressed() {
        // The model must be in the pool before Standing builds the lot, since the limbs looked up
        // below belong to the model the pedestrian is dressed in.
        ObjectPooling::instance->mans[0] = SkinCatalogue::ManModel(0);
        ManMove& man = Standing();
        leg = man.GetTransform().Find("Body/Anim/LegL");
        head = man.GetTransform().Find("Body/Anim/Torso/Head");
        // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which
        // a function returning a reference does not allow.
        EXPECT_NE(leg, nullptr);
        EXPECT_NE(head, nullptr);
        return man;
    }
    // The angle of a quaternion has no sign, so a swing forward and one backward both count as
    // positive.
    float Swing() const { return glm::degrees(glm::angle(leg->LocalRotation())); }
    float Look() const { return glm::degrees(glm::angle(head->LocalRotation())); }
    // The widest swing and the widest look over `steps` physics steps.
    std::pair<float, float> Widest(int steps) {
        // The two maxima are kept apart and may come from different steps.
        std::pair<float, float> widest{0.0f, 0.0f};
        for (int step = 0; step < steps; ++step) {
            Steps(1);
            widest = {std::max(widest.first, Swing()), std::max(widest.second, Look())};
        }
        return widest;
    }

    // Both pointers stay null until Dressed has run, so Swing, Look and Widest may be used only
    // after it.
    const rr::Transform* leg = nullptr;
    const rr::Transform* head = nullptr;
};

TEST_F(ManPoseTest, APedestrianWaitingForItsFirstLegStandsAndLooksAboutInsteadOfWalkingInPlace) {
    Dressed();
    // 150 steps are 3 s, long enough for the idle to turn the head past 15 degrees at some point.
    const auto [swing, look] = Widest(150);
    EXPECT_LT(swing, 0.5f) << "its legs stay together";
    EXPECT_GT(look, 15.0f) << "it looks about";
}

TEST_F(ManPoseTest, AWalkingPedestrianSwingsItsLegsAndAStoppedOneEasesIntoItsIdle) {
    ManMove& man = Dressed();
    man.MoveX(3.0f, false);
    EXPECT_GT(Widest(20).first, 30.0f) << "strides from its first burst on";
    // Waits for a stride of at least 20 degrees, so that the pose held at the stop is wide enough
    // for the easing check to mean something.
    while (Swing() < 20.0f) {
        Steps(1);
    }
    man.SetStop();
    const float held = Swing();
    Steps(1);
    // One step after the stop the leg must still have more than half its swing; a snap to the idle
    // pose would leave it near zero.
    EXPECT_GT(Swing(), 0.5f * held) << "eases out of its stride rather than snapping";
    Steps(10);
    EXPECT_NEAR(Swing(), 0.0f, 1e-3f) << "and settles with its legs together";
    const auto [swing, look] = Widest(150);
    EXPECT_LT(swing, 1e-3f) << "a held pedestrian does not walk in place";
    EXPECT_GT(look, 15.0f) << "it idles while it waits";
}

TEST_F(ManPoseTest, AFrozenPedestrianHoldsItsPoseMidStride) {
    ManMove& man = Dressed();
    man.MoveX(3.0f, false);
    while (Swing() < 20.0f) {
        Steps(1);
    }
    man.SetEnd();
    // SetEnd differs from SetStop in that no idle takes over: both rotations are compared exactly
    // after 2 s, the head's included.
    const glm::quat legPose = leg->LocalRotation();
    const glm::quat headPose = head->LocalRotation();
    Steps(100);
    EXPECT_EQ(leg->LocalRotation(), legPose);
    EXPECT_EQ(head->LocalRotation(), headPose);
}

struct LegCase {
    const char* name;
    bool alongX;
    // The sign gives the way along the axis. The test splits it into a length and a backward flag,
    // so -2 along x becomes MoveX(2, true) and ends at x -2.
    float distance;
    glm::vec3 end;
    float yaw;
};

class ManLegTest : public ManMoveTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(ManLegTest, ALegFacesItsWayAndEndsExactlyItsLengthAway) {
    const LegCase& c = GetParam();
    ManMove& man = Standing();
    const float length = std::fabs(c.distance);
    if (c.alongX) {
        man.MoveX(length, c.distance <= 0.0f);
    } else {
        man.MoveZ(length, c.distance <= 0.0f);
    }
    Walk(man);
    EXPECT_TRUE(man.IsStay());
    const glm::vec3 end = man.GetTransform().LocalPosition();
    // The end is compared to float precision although a step covers 3 * 0.02 = 0.06 units, so the
    // leg has to be corrected to its exact end and not stop at the nearest step.
    EXPECT_FLOAT_EQ(end.x, c.end.x);
    EXPECT_FLOAT_EQ(end.z, c.end.z);
    // Wrapping to 0 to 360 gives one form for a turn: facing back along x may be stored as -90 but
    // is compared as 270.
    EXPECT_NEAR(rr::Angles::Wrap360(man.GetTransform().LocalEulerAngles().y), c.yaw, 1e-3f);
    EXPECT_FALSE(man.anim->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Legs, ManLegTest,
                         ::testing::Values(LegCase{"BackAlongX", true, -2.0f, {-2.0f, 0.0f, 0.0f}, 270.0f},
                                           LegCase{"OnAlongX", true, 1.25f, {1.25f, 0.0f, 0.0f}, 90.0f},
                                           LegCase{"OnAlongZ", false, 3.0f, {0.0f, 0.0f, 3.0f}, 0.0f},
                                           LegCase{"BackAlongZ", false, -1.0f, {0.0f, 0.0f, -1.0f}, 180.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManMoveTest, ASixUnitLegWalksInHalfSecondBursts) {
    ManMove& man = Standing();
    man.MoveX(6.0f, false);
    // Timeline of steps with and without motion.
    std::vector<std::pair<bool, int>> runs; // (moving, steps)
    float last = man.GetTransform().LocalPosition().x;
    const double start = rr::Time::Now();
    while (!man.IsStay() && rr::Time::Now() - start < 10.0) {
        Steps(1);
        const float x = man.GetTransform().LocalPosition().x;
        // An exact comparison is enough, because a pedestrian in a pause keeps the very same x
        // while a walking step changes it.
        const bool moving = x != last;
        // A new run opens when motion starts or stops; otherwise the step is added to the current
        // run.
        if (runs.empty() || runs.back().first != moving) {
            runs.push_back({moving, 0});
        }
        ++runs.back().second;
        last = x;
    }
    EXPECT_FLOAT_EQ(man.GetTransform().LocalPosition().x, 6.0f);
    int walking = 0;
    int pauses = 0;
    for (const auto& [moving, steps] : runs) {
        if (moving) {
            walking += steps;
            // A burst of 0.5 s is 25 steps of 0.02 s, and two more are allowed for its edges.
            EXPECT_LE(steps, 27) << "a burst lasts about 0.5 s";
        } else if (steps > 5) {
            ++pauses;
            EXPECT_NEAR(steps, 25, 2) << "a pause lasts 0.5 s";
        }
    }
    EXPECT_NEAR(walking * 0.02, 2.0, 0.15) << "6 units at 3 units a second";
    // Four bursts of 1.5 units; the fourth ends just short of the leg's end,
    // so its pause comes before the last step.
    EXPECT_EQ(pauses, 4);
    // Four bursts and four pauses of 0.5 s each make 4 s.
    EXPECT_NEAR(rr::Time::Now() - start, 4.0, 0.15);
}

TEST_F(ManMoveTest, AHeldPedestrianResumesWhereItStoppedAndStillEndsExactly) {
    ManMove& man = Standing();
    man.MoveX(4.0f, false);
    // After 10 steps, or 0.2 s, the pedestrian is still inside its first burst, so the hold
    // interrupts real motion.
    Steps(10);
    man.SetStop();
    EXPECT_FALSE(man.anim->Enabled());
    const glm::vec3 held = man.GetTransform().LocalPosition();
    // 3 s is far longer than a burst or a pause, so a walk that carried on underneath would have
    // moved the pedestrian.
    Steps(150);
    EXPECT_EQ(man.GetTransform().LocalPosition(), held);
    EXPECT_TRUE(man.IsStop());
    man.SetMove();
    Walk(man);
    EXPECT_FLOAT_EQ(man.GetTransform().LocalPosition().x, 4.0f);
}

TEST_F(ManMoveTest, TheWalkLoopRepeatsItsLegsAndPassesEmptyOnesAtOnce) {
    LotPlan lot;
    lot.ring = false;
    Routine none;
    // A leg with a direction but no length; like the default one before it, it must not stall the
    // loop.
    Routine zero{true, false, 0.0f};
    Routine out{true, false, 1.0f};
    Routine back{true, false, -1.0f};
    lot.men = {{{0.0f, 0.0f, 0.0f}, {none, zero, out, back}}};
    Build(lot);
    ManMove& man = Man(0);
    // May exceed 1 by a single step of 3 * 0.02 = 0.06, which is the tolerance allowed below.
    float maxX = 0.0f;
    int returns = 0;
    bool away = false;
    for (int i = 0; i < 300; ++i) { // 6 s: two rounds of about 2 s each
        Steps(1);
        const float x = man.GetTransform().LocalPosition().x;
        maxX = std::max(maxX, x);
        // A return is counted only after the pedestrian has been beyond 0.9, so the steps spent
        // standing at 0 count once per round.
        if (x > 0.9f) {
            away = true;
        } else if (away && x == 0.0f) {
            away = false;
            ++returns;
        }
    }
    // The step that passes the end shows for one step, then is corrected.
    EXPECT_NEAR(maxX, 1.0f, 3.0f * 0.02f + 1e-4f);
    EXPECT_GE(returns, 2);
}

TEST_F(ManMoveTest, APedestrianWithoutLegsStandsStill) {
    ManMove& man = Standing({0.5f, 0.0f, 0.5f});
    Steps(100);
    EXPECT_EQ(man.GetTransform().LocalPosition(), glm::vec3(0.5f, 0.0f, 0.5f));
    EXPECT_TRUE(man.IsStay());
}

// ---------------------------------------------------------------------------
// Pedestrians and cars.

TEST_F(ManMoveTest, APedestrianAgainstACarsSideWaitsAndCannotBeRunOver) {
    LotPlan lot;
    lot.ring = false;
    // Car 0 stands where the pedestrian's leg would end, at x 0. Car 1 waits at z -3 in a lane at
    // x -1.3 that crosses the pedestrian's way.
    lot.cars = {{{0.0f, 0.0f, 0.0f}, 0.0f, 0}, {{-1.3f, 0.0f, -3.0f}, 0.0f, 0}};
    lot.men = {{{-2.0f, 0.0f, 0.0f}, {}}};
    Build(lot);
    Steps(1);
    ManMove& man = Man(0);
    man.MoveX(2.0f, false);
    Steps(100);
    ASSERT_TRUE(man.IsStop()) << "at x " << man.GetTransform().LocalPosition().x;
    // The leg was to end at x 0, so stopping short of -0.6 shows that the parked car's side held
    // it.
    EXPECT_LT(man.GetTransform().LocalPosition().x, -0.6f);

    // A car driving into the held pedestrian drives on.
    Drag(CarObject(1), {0.0f, 0.0f, 1.0f});
    Steps(40);
    EXPECT_FALSE(gm->GetIsLose());
    EXPECT_EQ(Car(1)._touchStatus, CarControler::TouchStatus::Drag);
    // Starting from z -3, the car has passed z 0, the line on which the pedestrian is held,
    // without losing the level.
    EXPECT_GT(CarObject(1).GetTransform().Position().z, 1.0f);

    // When the parked car goes, the contact ends and the leg goes on.
    loop.GetScene().Destroy(CarObject(0));
    // The step lets the end of the contact reach the pedestrian, which then goes back to walking
    // without a SetMove call from the test.
    Steps(1);
    EXPECT_TRUE(man.IsMove());
    Walk(man);
    // The start of -2 plus the full length of 2: the time spent held costs nothing of the leg.
    EXPECT_FLOAT_EQ(man.GetTransform().LocalPosition().x, 0.0f);
}

TEST_F(ManMoveTest, HittingAWalkingPedestrianLosesTheLevelFreezesEveryoneAndThrowsTheCar) {
    LotPlan lot;
    lot.ring = false;
    // The second car is never dragged. It shows that the loss changes its collider and its Center
    // object but does not move it.
    lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}, {{1.0f, 0.0f, -1.0f}, 0.0f, 0}};
    const Routine there{true, false, 0.3f};
    const Routine back{true, false, -0.3f};
    lot.men = {{{0.0f, 0.0f, 1.2f}, {there, back}}, {{-1.0f, 0.0f, 3.0f}, {back, there}}};
    Build(lot);
    Steps(1);
    CarControler& car = Car(0);
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    int guard = 0;
    // Stops on the step of the loss, so the states below are read before the throw has carried the
    // car away.
    while (!gm->GetIsLose() && guard++ < 100) {
        Steps(1);
    }
    ASSERT_TRUE(gm->GetIsLose());
    EXPECT_FALSE(gm->GetIsPlay());
    EXPECT_EQ(car._touchStatus, CarControler::TouchStatus::Enter);
    // The car leaves kinematic control and gains gravity, so from here on physics moves it.
    EXPECT_FALSE(car.rb->isKinematic);
    EXPECT_TRUE(car.rb->useGravity);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Man(i).IsEnd());
        EXPECT_FALSE(Man(i).anim->Enabled());
        EXPECT_FALSE(CarObject(i).GetComponent<rr::BoxCollider>()->isTrigger);
        EXPECT_FALSE(CarObject(i).GetTransform().Find("Center")->GetGameObject().ActiveSelf());
    }

    // Frozen in mid-stride for good; the car flies up and away.
    Steps(2);
    // The positions are taken two steps after the hit and compared exactly 50 steps later, so even
    // a tiny drift of a frozen pedestrian fails.
    const glm::vec3 frozen[] = {Man(0).GetTransform().LocalPosition(), Man(1).GetTransform().LocalPosition()};
    float highest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        // The peak is tracked because the car falls again under gravity and its final height would
        // say little about the throw.
        highest = std::max(highest, CarObject(0).GetTransform().Position().y);
    }
    EXPECT_GT(highest, 0.5f);
    EXPECT_EQ(Man(0).GetTransform().LocalPosition(), frozen[0]);
    EXPECT_EQ(Man(1).GetTransform().LocalPosition(), frozen[1]);
    EXPECT_TRUE(Man(0).IsEnd());
    EXPECT_EQ(CarObject(1).GetTransform().Position(), glm::vec3(1.0f, 0.0f, -1.0f)) << "other cars stay put";
}

TEST_F(ManMoveTest, ACarOnTheRoadPassesThroughPedestrians) {
    LotPlan lot;
    lot.ring = false;
    lot.cars = {{{0.0f, 0.0f, -1.0f}, 0.0f, 0}};
    lot.men = {{{0.0f, 0.0f, 1.2f}, {}}};
    Build(lot);
    // Set by hand before the drag, so the car counts as being on the road from the first step,
    // although this lot is built without a ring.
    Car(0).isTurn = true;
    Car(0).priority = true;
    Drag(CarObject(0), {0.0f, 0.0f, 1.0f});
    Steps(30);
    EXPECT_FALSE(gm->GetIsLose());
    EXPECT_TRUE(Man(0).IsStay());
}

} // namespace
} // namespace traffic_test
