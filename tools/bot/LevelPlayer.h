#pragma once

#include "tools/bot/CarView.h"
#include "tools/bot/GameSession.h"
#include "tools/bot/HoldTally.h"
#include "tools/bot/Layout.h"
#include "tools/bot/PedestrianTrack.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Plays the level in play to its win, as a player would: drags the cars in
// the solver's order and times each drag around the walking pedestrians.
//
// Design note. The player counts frames from the engine's answers. It drags
// the next car as soon as no car still driving in the lot can cross its way,
// so the cars of a round drive out close behind one another and the game's
// yield rules sort them out on the ring. A car bumped back into its place is
// dragged again after a pause.
//
// Pedestrians are predicted, not guessed: the player samples every second
// frame while they walk and learns each one's period (PedestrianTrack), and
// from then on knows where it will be. Until then, or after a car's side held
// a pedestrian up and its walk drifted, it may be anywhere on its beat (read
// from the layout) that it can reach at full speed. A drag goes ahead only
// when no pedestrian can touch the car before it leaves the lot. A car that
// yields to the road stands at the lot edge for a while; where a beat crosses
// that stretch the player waits for an empty road or a walk that leaves time
// to stand, and sends no more cars round until that car is out.
class LevelPlayer {
public:
    // The game's level in play must be built from the layout. Game time the
    // player lets pass is added to `held`.
    LevelPlayer(GameSession& game, const Layout& layout, HoldTally& held);

    // Plays to the win; the failure (with the last state and the game's log),
    // or "" when won.
    std::string Play();

    // The game's last "state" answer.
    const nlohmann::json& LastState() const { return mState; }

private:
    struct Pending {
        SolveMove move;
        long long waitingSince = -1; // first frame a pedestrian held the drag back
        bool gapFound = false;
    };
    struct InFlight {
        SolveMove move;
        long long launched = 0;
        bool onBeat = false; // would stand on a pedestrian's beat if it had to yield
    };

    int Cadence() const;
    std::string Fail(const std::string& what);
    // Runs frames, then reads the state; false (with the failure) on a loss,
    // a stuck car or a game that stopped answering.
    bool Step(int frames, bool always = false);
    bool Poll();
    // Follows the cars on their way out: done once on the ring, back in the
    // queue when bumped back.
    bool Watch();
    // Whether the car may set off `delay` frames from now without a
    // pedestrian touching it before it leaves the lot, also if it has to stand
    // `stand` frames yielding at the road. A pedestrian whose walk is not
    // known may be anywhere on its beat that it can reach walking flat out.
    bool ClearOfPedestrians(const CarView& car, int direction, long long delay, long long stand = 0) const;
    // Whether a pedestrian's beat crosses the stretch where the car would
    // stand if it had to yield to the road: the last car length before the
    // lot edge. Planning its drag around the walk assumes it does not stop.
    bool WaitsOnABeat(const CarView& car, int direction) const;
    // No car on the road or on its way there: every car is parked or out.
    bool RoadEmpty() const;
    // The beat of "Level/Human/<index>", if the layout has it.
    const std::vector<Vec2>* BeatOf(const std::string& path) const;
    bool AllLearnt() const;
    // Frames from now to the first gap in the walks to drag the car in, once
    // every walk is known; nullopt when they leave none.
    std::optional<long long> GapDelay(const CarView& car, int direction) const;
    // Drags the next car when its way is free; true when it did, nullopt on
    // a failure.
    std::optional<bool> TryLaunch();
    // After the last car left the lot: every car counted out, the win.
    bool RacePrizeShown() const;
    // Drags a car by drag (world units); false, with the failure, when the
    // game refuses it.
    bool Drag(const std::string& path, Vec2 drag);
    // A car that backs off a bump into a road piece is turned onto the ring,
    // and stops there when its bump ends (both write the car's state): a
    // player drags it on along the ring, and so does this. False on a failure.
    bool DriveOnStoppedOnRoad();
    std::string AwaitWin();

    GameSession& mGame;
    const Layout& mLot;
    nlohmann::json mState;
    std::vector<Pending> mPending;
    std::vector<InFlight> mFlying;
    std::map<std::string, PedestrianTrack> mTracks;
    std::map<int, int> mBumps;
    long long mStart = 0;
    long long mNotBefore = 0;
    long long mGap = 0; // the frame a gap in the pedestrians' walk opens
    std::string mFailure;
    HoldTally& mHeld;
    Hold mHold = Hold::LastCars;
};
