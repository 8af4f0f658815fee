/*
 * Drives a level to its win by turns of trying to drag the next queued car and letting a few
 * frames pass. After the frames a fresh state is read, which feeds the pedestrian tracks, shows a
 * loss and tells what became of the cars already dragged. A move goes from mPending to mFlying
 * once the game accepts its drag, and back to the front of mPending if the car is bumped.
 * Decisions read mState, so a poll has to come before them. A failure is stored in mFailure, and
 * Play returns it.
 */
#include "tools/bot/LevelPlayer.h"

#include "tools/bot/GameFigures.h"
#include "tools/bot/Sweep.h"
#include "tools/bot/TriggerBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

using nlohmann::json;

namespace {

// What the player keeps clear of a pedestrian on top of touching, in local
// units: its predictions are good to a frame or two of walking.
constexpr double kClearance = 0.12;
// A drag lasts eight frames (press, six moves, release) and the car sets off
// on one of the middle ones.
constexpr std::array<int, 4> kLaunchFrames = {2, 3, 4, 5};
// Sampling: every second frame while pedestrians walk, else every sixth.
constexpr int kDenseStep = static_cast<int>(PedestrianTrack::kDenseStep);
// With nobody walking there is no track to sample, so longer steps lose nothing and need fewer
// commands.
constexpr int kSparseStep = 6;
// A car that meets road traffic backs off this far (local units) and waits;
// the player plans for waits of up to kYieldStand frames in all.
constexpr double kYieldBackOff = 0.3;
// ClearOfPedestrians adds these frames to the drive, as time spent standing at the lot edge.
constexpr long long kYieldStand = 120;

// Bounds, in frames of game time.
constexpr long long kMaxPedestrianWait = 40 * 60; // for a gap in the walk
// The messages for this bound, kMaxWin and kMaxLevel divide by 60 to give seconds, so a value that
// is no multiple of 60 would be reported rounded down.
constexpr long long kMaxDrive = 30 * 60;          // from a drag to leaving the lot
constexpr long long kBumpPause = 30;              // before a bumped car is dragged again
constexpr int kMaxBumps = 5;
constexpr long long kMaxWin = 40 * 60; // from the last car leaving the lot to the win
constexpr long long kMaxLevel = 240 * 60;

std::string Describe(const SolveMove& move) {
    return "car " + std::to_string(move.car) + (move.direction > 0 ? " forward" : " backward");
}

// The lot is flat to the player: elements 0 and 2 become x and z, and the height in element 1 is
// dropped.
Vec2 PositionOf(const json& thing) {
    return {thing["position"][0].get<double>(), thing["position"][2].get<double>()};
}

} // namespace

// Game, layout and tally are kept by reference and must outlive the player; a temporary Layout
// would leave mLot dangling.
LevelPlayer::LevelPlayer(GameSession& game, const Layout& layout, HoldTally& held)
    : mGame(game), mLot(layout), mHeld(held) {}

// Tracks, bump counts and the queue are not cleared here, so a player serves for one level only.
// An empty string means won, so each failing path has to return a text.
std::string LevelPlayer::Play() {
    // The forced zero-frame command gets an answer from the game before mStart is read, and gives
    // the first decision a state to work on.
    if (!Step(0, true)) {
        return mFailure;
    }
    mStart = mGame.Frame();
    // A layout without moves leaves both lists empty, so control goes straight to AwaitWin.
    for (const SolveMove& move : mLot.moves) {
        mPending.push_back({move});
    }
    while (!mPending.empty() || !mFlying.empty()) {
        if (mGame.Frame() - mStart > kMaxLevel) {
            return Fail("timeout: the level took longer than " + std::to_string(kMaxLevel / 60) + " s");
        }
        // This is the reason booked if TryLaunch is not called: no car left to drag, or the pause
        // after a bump. When TryLaunch returns false it has put its own reason here.
        mHold = mPending.empty() ? Hold::LastCars : Hold::Bumped;
        if (!mPending.empty() && mGame.Frame() >= mNotBefore) {
            const std::optional<bool> launched = TryLaunch();
            if (!launched) {
                return mFailure;
            }
            // No frames pass after a drag, so the next car is tried at once and can follow closely
            // if its way is free.
            if (*launched) {
                continue;
            }
        }
        int frames = Cadence();
        // The step is cut short to land exactly on the gap, which may be open for a single frame.
        // At frame 101 with a gap at 102, a step of 2 becomes 1.
        if (mGap > mGame.Frame()) {
            frames = static_cast<int>(std::min<long long>(frames, mGap - mGame.Frame()));
        }
        mHeld.Add(mHold, frames);
        if (!Step(frames)) {
            return mFailure;
        }
    }
    return AwaitWin();
}

// One pedestrian not yet at "End" is enough for dense sampling; one without a state counts as
// walking.
int LevelPlayer::Cadence() const {
    for (const json& man : mState.value("pedestrians", json::array())) {
        if (man.value("state", "") != "End") {
            return kDenseStep;
        }
    }
    return kSparseStep;
}

std::string LevelPlayer::Fail(const std::string& what) {
    mFailure = mLot.name + " (" + mLot.file.filename().string() + "): " + what +
               "\n  last state: " + mState.dump() + "\n  game log:" + mGame.LogTail(10);
    return mFailure;
}

// With zero frames and no `always`, nothing is sent but the state request.
bool LevelPlayer::Step(int frames, bool always) {
    if (frames > 0 || always) {
        const json answer = mGame.Send("frames " + std::to_string(frames));
        if (!answer.value("ok", false)) {
            Fail("the game refused 'frames': " + answer.dump());
            return false;
        }
    }
    return Poll();
}

bool LevelPlayer::Poll() {
    json state = mGame.Send("state");
    if (!state.value("ok", false)) {
        Fail("the game refused 'state': " + state.dump());
        return false;
    }
    // The old state is replaced only by an accepted one, so a failure text after a refusal still
    // shows the last good state.
    mState = std::move(state);
    // Every pedestrian in the state gets a track here, ended ones too. ClearOfPedestrians and
    // AllLearnt look tracks up with at(), which throws for a path that was not added. Polling
    // twice at one frame is harmless, as Add drops the repeat.
    for (const json& man : mState.value("pedestrians", json::array())) {
        mTracks[man["path"].get<std::string>()].Add(mGame.Frame(), PositionOf(man), mLot.scale);
    }
    // The loss is handled before Watch, while mFlying still holds the cars to be named.
    if (mState.value("isLose", false)) {
        std::string cars;
        for (const InFlight& flying : mFlying) {
            cars += (cars.empty() ? "" : ", ") + Describe(flying.move);
        }
        Fail("lost to a pedestrian while driving " + (cars.empty() ? std::string("no car") : cars));
        return false;
    }
    return Watch();
}

bool LevelPlayer::Watch() {
    for (auto it = mFlying.begin(); it != mFlying.end();) {
        const std::optional<CarView> car = CarView::Find(mState, it->move.car);
        // This test must come before the one on touch: a car on the ring can read "Exit" or "None"
        // as well, and would otherwise be queued for a second drag out of the lot.
        if (!car || car->isTurn || car->isOut) {
            it = mFlying.erase(it);
            continue;
        }
        if (car->touch == "Exit" || car->touch == "None") {
            // The count is per car and lasts the whole level; five returns are allowed and the
            // sixth ends the run.
            if (++mBumps[it->move.car] > kMaxBumps) {
                Fail("stuck car: " + Describe(it->move) + " bumped back " + std::to_string(kMaxBumps) +
                     " times");
                return false;
            }
            // The bumped car goes to the front because the moves behind it may rely on its being
            // gone. Its fresh entry starts with no waiting time and no gap. Only the front is
            // tried, so mNotBefore holds back the whole queue.
            mPending.insert(mPending.begin(), {it->move});
            mNotBefore = mGame.Frame() + kBumpPause;
            it = mFlying.erase(it);
            continue;
        }
        if (mGame.Frame() - it->launched > kMaxDrive) {
            Fail("stuck car: " + Describe(it->move) + " still in the lot " + std::to_string(kMaxDrive / 60) +
                 " s after its drag (touchStatus " + car->touch + ")");
            return false;
        }
        ++it;
    }
    return true;
}

// Moves a box along the car's way frame by frame, once for each possible launch frame, and tests
// it against each walking pedestrian. One touch at one launch frame is enough to refuse, since the
// player can't tell on which frame the car will set off.
bool LevelPlayer::ClearOfPedestrians(const CarView& car, int direction, long long delay,
                                     long long stand) const {
    const double s = mLot.scale;
    TriggerBox box;
    box.along = car.forward * static_cast<double>(direction);
    box.across = Across(box.along);
    // The pedestrian is tested as a point, so its half size is added to the box instead.
    box.halfWidth = (kCarHalfWidth + kPedestrianHalf + kClearance) * s;
    const double driving = (car.halfLength + kPedestrianHalf + kClearance) * s;
    // A yield first backs the car off a little.
    const double standing = driving + kYieldBackOff * s;
    const double speed = kCarSpeed * s / kFramesPerSecond;
    const double edge = mLot.DistanceToEdge(car.position, box.along);
    // Distances run from the car's centre, so its front is at the edge half a length earlier. With
    // 300 to the edge, a half length of 40 and a speed of 5 per frame, toRoad is 52. If `driving`
    // is 50, the drive below takes 350 / 5 + 1 = 71 frames, plus the stand.
    const long long toRoad = static_cast<long long>(std::max(0.0, edge - car.halfLength * s) / speed);
    const long long drive = static_cast<long long>(std::ceil((edge + driving) / speed)) + 1 + stand;
    const long long now = mGame.Frame();
    const long long first = now + delay + kLaunchFrames.front();
    // The launches share one table, since they look at overlapping frames. Its index is launch - 2
    // + t, which for a drive of 71 runs from 0 to 74, hence 75 entries.
    std::vector<std::optional<Vec2>> predicted(
        static_cast<std::size_t>(kLaunchFrames.back() - kLaunchFrames.front() + drive + 1));
    for (const json& man : mState.value("pedestrians", json::array())) {
        if (man.value("state", "") == "End") {
            continue;
        }
        const std::string path = man["path"].get<std::string>();
        const PedestrianTrack& track = mTracks.at(path);
        const Vec2 seen = PositionOf(man);
        const std::vector<Vec2>* beat = BeatOf(path);
        for (std::size_t k = 0; k < predicted.size(); ++k) {
            // An unlearnt walk leaves the entry empty, which sends the test below to the places
            // the pedestrian could reach.
            predicted[k] = track.Learnt() ? track.Predict(first + static_cast<long long>(k)) : std::nullopt;
        }
        for (const int launch : kLaunchFrames) {
            for (long long t = 0; t <= drive; ++t) {
                const bool stands = t >= toRoad && t < toRoad + stand;
                // The car moves until toRoad, stays there for `stand` frames, then goes on from
                // the same spot. With toRoad 52 and a stand of 120, it has moved 52 frames' worth
                // from t = 52 to 172, and 53 at t = 173.
                const long long moved = t < toRoad ? t : (stands ? toRoad : t - stand);
                box.center = car.position + box.along * (speed * static_cast<double>(moved));
                box.halfLength = stands ? standing : driving;
                const long long frame = now + delay + launch + t;
                if (const std::optional<Vec2>& at = predicted[static_cast<std::size_t>(frame - first)]) {
                    if (box.Touches(*at, *at, *at, 0.0)) {
                        return false;
                    }
                    continue;
                }
                // Reach grows with the time since the last sighting, with a tenth added as margin:
                // half a second ahead gives 0.55 of a second's walk.
                const double reach =
                    kPedestrianSpeed * s * 1.1 * static_cast<double>(frame - now) / kFramesPerSecond;
                // Without a beat the pedestrian may have gone any way, so everything within reach
                // of where it was seen counts.
                if (beat == nullptr) {
                    if (box.Touches(seen, seen, seen, reach)) {
                        return false;
                    }
                    continue;
                }
                for (std::size_t k = 0; k + 1 < beat->size(); ++k) {
                    if (box.Touches((*beat)[k], (*beat)[k + 1], seen, reach)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

// Works from the layout's beats alone, whether or not anyone is on them now. The box ends at the
// lot edge: with an edge at 10 and a stand of 4.5 it is centred on 7.75 and covers 5.5 to 10,
// before the margins.
bool LevelPlayer::WaitsOnABeat(const CarView& car, int direction) const {
    const double s = mLot.scale;
    TriggerBox box;
    box.along = car.forward * static_cast<double>(direction);
    box.across = Across(box.along);
    const double stand = (2.0 * car.halfLength + 0.5) * s;
    const double edge = mLot.DistanceToEdge(car.position, box.along);
    box.center = car.position + box.along * (edge - 0.5 * stand);
    box.halfLength = 0.5 * stand + (kPedestrianHalf + kClearance) * s;
    box.halfWidth = (kCarHalfWidth + kPedestrianHalf + kClearance) * s;
    for (const std::vector<Vec2>& beat : mLot.beats) {
        for (std::size_t k = 0; k + 1 < beat.size(); ++k) {
            // The huge reach makes the whole segment count, not just the part near one point.
            if (box.Touches(beat[k], beat[k + 1], beat[k], 1e9)) {
                return true;
            }
        }
    }
    return false;
}

// Reads the state and not mFlying, because Watch drops a car from that list as soon as it is on
// the ring. A car with no touchStatus counts as driving.
bool LevelPlayer::RoadEmpty() const {
    for (const json& car : mState.value("cars", json::array())) {
        const std::string touch = car.value("touchStatus", "");
        if (!car.value("isOut", false) &&
            (car.value("isTurn", false) || (touch != "None" && touch != "Exit"))) {
            return false;
        }
    }
    return true;
}

// The number after the last slash is the index into the beats, so "Level/Human/3" gives beats[3];
// an index past the end gives null.
const std::vector<Vec2>* LevelPlayer::BeatOf(const std::string& path) const {
    const std::size_t slash = path.rfind('/');
    const std::size_t index = static_cast<std::size_t>(std::atoi(path.c_str() + slash + 1));
    return index < mLot.beats.size() ? &mLot.beats[index] : nullptr;
}

bool LevelPlayer::AllLearnt() const {
    for (const json& man : mState.value("pedestrians", json::array())) {
        if (man.value("state", "") != "End" && !mTracks.at(man["path"].get<std::string>()).Learnt()) {
            return false;
        }
    }
    return true;
}

std::optional<long long> LevelPlayer::GapDelay(const CarView& car, int direction) const {
    // Every walk is known and repeats: the gap, if any, comes within two of
    // the longest periods.
    long long longest = 0;
    for (const auto& [path, track] : mTracks) {
        longest = std::max(longest, track.Period());
    }
    // With a longest period of 300 frames, 660 delays are tried. Delay 0 is left out, since
    // TryLaunch has just found it blocked.
    const long long horizon = std::min(kMaxPedestrianWait, 2 * longest + 60);
    for (long long delay = 1; delay <= horizon; ++delay) {
        if (ClearOfPedestrians(car, direction, delay)) {
            return delay;
        }
    }
    return std::nullopt;
}

// The checks run from other cars to road to pedestrians, and the first that fails sets mHold.
// False means try again later.
std::optional<bool> LevelPlayer::TryLaunch() {
    Pending& next = mPending.front();
    const std::optional<CarView> car = CarView::Find(mState, next.move.car);
    if (!car) {
        Fail(Describe(next.move) + " is not in the level before its drag");
        return std::nullopt;
    }
    const Sweep way = Sweep::Of(mLot, *car, next.move.direction);
    for (const InFlight& flying : mFlying) {
        const std::optional<CarView> other = CarView::Find(mState, flying.move.car);
        if (!other) {
            continue;
        }
        // A car that would stand on a beat while it yields must meet no
        // traffic at all.
        if (flying.onBeat) {
            mHold = Hold::OnBeat;
            return false;
        }
        if (way.Overlaps(Sweep::Of(mLot, *other, flying.move.direction))) {
            mHold = Hold::Crossing;
            return false;
        }
    }
    // A car that would stand on a beat if it met road traffic goes when the
    // road is empty or the walk leaves it time to stand there.
    const bool onBeat = WaitsOnABeat(*car, next.move.direction);
    // On an empty road there is nothing to yield to, so no stand is planned even on a beat.
    const long long stand = onBeat && !RoadEmpty() ? kYieldStand : 0;
    // Passing without the stand but not with it means the road is the cause, so the pedestrian
    // wait is not started and no gap is searched.
    if (stand > 0 && !ClearOfPedestrians(*car, next.move.direction, 0, stand) &&
        ClearOfPedestrians(*car, next.move.direction, 0)) {
        mHold = Hold::RoadBusy;
        return false;
    }
    if (!ClearOfPedestrians(*car, next.move.direction, 0, stand)) {
        mHold = Hold::Pedestrian;
        // Set at the first hold and not reset, so time later spent waiting for other cars counts
        // towards the limit too.
        if (next.waitingSince < 0) {
            next.waitingSince = mGame.Frame();
        }
        // Still blocked at the promised frame, so the old gap is void. This also covers a car that
        // other traffic held past its gap.
        if (next.gapFound && mGame.Frame() >= mGap) {
            next.gapFound = false; // the walk drifted off its prediction: look again
        }
        if (!next.gapFound && AllLearnt()) {
            const std::optional<long long> delay = GapDelay(*car, next.move.direction);
            if (!delay) {
                Fail("no gap to drag " + Describe(next.move) +
                     " in: a pedestrian is on its way out at every moment of its walk");
                return std::nullopt;
            }
            next.gapFound = true;
            mGap = mGame.Frame() + *delay;
        }
        if (mGame.Frame() - next.waitingSince > kMaxPedestrianWait) {
            Fail("timeout waiting for the pedestrians to clear the way of " + Describe(next.move));
            return std::nullopt;
        }
        return false;
    }
    const Vec2 drag = car->forward * (2.0 * mLot.scale * static_cast<double>(next.move.direction));
    if (!Drag(car->path, drag)) {
        return std::nullopt;
    }
    // The car is listed before the poll, so that a loss in that poll names it and Watch follows
    // it. `next` refers to the front of mPending and must not be used after the erase.
    mFlying.push_back({next.move, mGame.Frame(), onBeat});
    mPending.erase(mPending.begin());
    // Zero lies in the past, so a car that found a gap before a bumped one was put ahead of it
    // will search again.
    mGap = 0;
    if (!Poll()) {
        return std::nullopt;
    }
    return true;
}

// The win that ends a race holds at "waiting" under the race's prize.
bool LevelPlayer::RacePrizeShown() const {
    const nlohmann::json dialogs = mState.value("dialogs", nlohmann::json::array());
    return std::find(dialogs.begin(), dialogs.end(), "dialogRacePrize") != dialogs.end();
}

// True says only that the command was accepted; how the car fares shows in later states.
bool LevelPlayer::Drag(const std::string& path, Vec2 drag) {
    std::ostringstream command;
    command << "drag " << path << ' ' << drag.x << ' ' << drag.z;
    const json answer = mGame.Send(command.str());
    if (!answer.value("ok", false)) {
        Fail("the game refused '" + command.str() + "': " + answer.dump());
        return false;
    }
    return true;
}

// Runs before each step of AwaitWin, when mFlying is empty and Watch no longer follows any car. A
// `dir` of -1 turns the drag against the car's heading.
bool LevelPlayer::DriveOnStoppedOnRoad() {
    for (const json& car : mState.value("cars", json::array())) {
        const std::string touch = car.value("touchStatus", "");
        if (!car.value("isTurn", false) || car.value("isOut", false) ||
            (touch != "Exit" && touch != "None")) {
            continue;
        }
        const double along = car.value("dir", 1) == -1 ? -1.0 : 1.0;
        const Vec2 drag = Heading(car["yaw"].get<double>()) * (2.0 * mLot.scale * along);
        if (!Drag(car["path"].get<std::string>(), drag)) {
            return false;
        }
    }
    return true;
}

std::string LevelPlayer::AwaitWin() {
    const long long start = mGame.Frame();
    const bool normal = mState.value("mode", "") == "DEFAULT";
    while (mGame.Frame() - start <= kMaxWin) {
        const std::string win = mState.value("win", "none");
        // Default mode needs the win "done" or the race prize on show; in other modes a win still
        // "waiting" is enough.
        if (normal ? win == "done" || RacePrizeShown() : win != "none") {
            return "";
        }
        if (!DriveOnStoppedOnRoad()) {
            return mFailure;
        }
        // The win's 3 s pause runs once the last car is counted.
        const int frames = win == "waiting" ? 30 : 15;
        mHeld.Add(Hold::Win, frames);
        if (!Step(frames)) {
            return mFailure;
        }
    }
    return Fail("timeout: no win " + std::to_string(kMaxWin / 60) + " s after the last car left the lot (" +
                std::to_string(mState.value("countCars", 0)) + " of " +
                std::to_string(mState.value("totalCars", 0)) + " cars counted out)");
}
