// A bot plays every shipped layout to the win through the automation
// protocol, as a player would: it drags the cars in the order the levels
// tool's solver gives and times each drag around the walking pedestrians.
//
// Design note. The bot speaks to one `ringroad --headless` process through
// two pipes and counts frames from the engine's answers. It drags the next
// car as soon as no car still driving in the lot can cross its way, so the
// cars of a round drive out close behind one another and the game's yield
// rules sort them out on the ring.
//
// Pedestrians are predicted, not guessed: a pedestrian walks its beat the
// same way every time round, so the bot samples every second frame, learns
// each pedestrian's period from what it saw, and from then on knows where it
// will be. Until then, or after a car's side held a pedestrian up and its
// walk drifted, it may be anywhere on its beat (read from the layout file)
// that it can reach at full speed. A drag goes ahead only when no pedestrian
// can touch the car before it leaves the lot. A car that yields to the road
// stands at the lot edge for a while; where a beat crosses that stretch the
// bot waits for an empty road or a walk that leaves time to stand, and sends
// no more cars round until that car is out.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kLevelCount = 71;
constexpr int kChallengeCount = 20;

// The game's figures the bot plans with, in local units (the level's scale
// multiplies them): car speed, trigger half-width and lengths, pedestrian
// half-size and walking speed.
constexpr double kCarSpeed = 12.0;
constexpr double kCarHalfWidth = 0.45;
constexpr std::array<double, 3> kCarLengths = {1.7, 2.2, 3.0};
constexpr double kPedestrianHalf = 0.25;
constexpr double kPedestrianSpeed = 3.0;
constexpr double kFramesPerSecond = 60.0;
constexpr double kPi = 3.14159265358979323846;

// What the bot keeps clear of a pedestrian on top of touching, in local
// units: its predictions are good to a frame or two of walking.
constexpr double kClearance = 0.12;
// A drag lasts eight frames (press, six moves, release) and the car sets off
// on one of the middle ones.
constexpr std::array<int, 4> kLaunchFrames = {2, 3, 4, 5};
// Sampling: every second frame while pedestrians walk, else every sixth.
constexpr int kDenseStep = 2;
constexpr int kSparseStep = 6;
// A car that meets road traffic backs off this far (local units) and waits;
// the bot plans for waits of up to kYieldStand frames in all.
constexpr double kYieldBackOff = 0.3;
constexpr long long kYieldStand = 120;

// Bounds, in frames of game time.
constexpr long long kMaxPedestrianWait = 40 * 60; // for a gap in the walk
constexpr long long kMaxDrive = 30 * 60;          // from a drag to leaving the lot
constexpr long long kBumpPause = 30;              // before a bumped car is dragged again
constexpr int kMaxBumps = 5;
constexpr long long kMaxWin = 40 * 60; // from the last car leaving the lot to the win
constexpr long long kMaxLevel = 240 * 60;

std::filesystem::path SourceDir() {
    if (const char* source = std::getenv("RR_SOURCE_DIR")) {
        return source;
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("ringroad-bot-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// ---- the game process ----

// One headless game spoken to through its stdin and stdout; the log goes to
// a file in the data directory.
class GameSession {
public:
    explicit GameSession(const std::filesystem::path& dataDir) {
        std::signal(SIGPIPE, SIG_IGN);
        int toGame[2];
        int fromGame[2];
        if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
            return;
        }
        const std::string dir = dataDir.string();
        mLog = dataDir / "game.log";
        const std::string log = mLog.string();
        mPid = fork();
        if (mPid == 0) {
            dup2(toGame[0], STDIN_FILENO);
            dup2(fromGame[1], STDOUT_FILENO);
            const int logFile = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (logFile >= 0) {
                dup2(logFile, STDERR_FILENO);
            }
            for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1], logFile}) {
                if (fd > STDERR_FILENO) {
                    close(fd);
                }
            }
            execl(RINGROAD_EXECUTABLE, RINGROAD_EXECUTABLE, "--headless", "--seed", "1", "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toGame[0]);
        close(fromGame[1]);
        mToGame = fdopen(toGame[1], "w");
        mFromGame = fdopen(fromGame[0], "r");
    }

    ~GameSession() {
        if (mToGame != nullptr) {
            std::fputs("quit\n", mToGame);
            std::fclose(mToGame);
        }
        if (mFromGame != nullptr) {
            std::fclose(mFromGame);
        }
        std::free(mLine);
        if (mPid > 0) {
            waitpid(mPid, nullptr, 0);
        }
    }

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sends one command and returns its answer; an answer with "ok" false and
    // an "error" when the game refused it or is gone.
    json Send(const std::string& command) {
        ++mCommands;
        if (mToGame == nullptr || std::fprintf(mToGame, "%s\n", command.c_str()) < 0 ||
            std::fflush(mToGame) != 0 || getline(&mLine, &mCapacity, mFromGame) < 0) {
            return {{"ok", false}, {"error", "the game is gone (after '" + command + "')"}};
        }
        json answer = json::parse(mLine, nullptr, false);
        if (answer.is_discarded()) {
            return {{"ok", false}, {"error", std::string("unreadable answer: ") + mLine}};
        }
        if (answer.contains("frame")) {
            mFrame = answer["frame"].get<long long>();
        }
        return answer;
    }

    // The last lines of the game's log, for a failure message.
    std::string LogTail(std::size_t lines) const {
        std::ifstream in(mLog);
        std::vector<std::string> kept;
        for (std::string line; std::getline(in, line);) {
            if (line == "[info] Drag") {
                continue; // every pointer move on a car
            }
            kept.push_back(line);
            if (kept.size() > lines) {
                kept.erase(kept.begin());
            }
        }
        std::string tail;
        for (const std::string& line : kept) {
            tail += "\n    " + line;
        }
        return tail;
    }

    // Frame count as of the last answer that told it.
    long long Frame() const { return mFrame; }
    long long Commands() const { return mCommands; }

private:
    std::filesystem::path mLog;
    pid_t mPid = -1;
    FILE* mToGame = nullptr;
    FILE* mFromGame = nullptr;
    char* mLine = nullptr;
    std::size_t mCapacity = 0;
    long long mFrame = 0;
    long long mCommands = 0;
};

// ---- layouts and the solver's orders ----

struct Move {
    int car = 0;
    int direction = 1;
};

struct Vec2 {
    double x = 0.0;
    double z = 0.0;
};

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.z + b.z};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.z - b.z};
}
Vec2 operator*(Vec2 a, double k) {
    return {a.x * k, a.z * k};
}
double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.z * b.z;
}

// The unit vector of a yaw in degrees (0 = +z, 90 = +x).
Vec2 Heading(double yawDegrees) {
    const double radians = yawDegrees * kPi / 180.0;
    return {std::sin(radians), std::cos(radians)};
}

struct Layout {
    std::string name; // "level 12", "challenge 3"
    std::filesystem::path file;
    std::vector<Move> moves;
    int cars = 0;
    // The lot in the world: centre, axes and half extents.
    Vec2 center;
    Vec2 axisX{1.0, 0.0};
    Vec2 axisZ{0.0, 1.0};
    double halfX = 0.0;
    double halfZ = 0.0;
    double scale = 1.0;
    // Each pedestrian's beat as world points, from its start round to it again.
    std::vector<std::vector<Vec2>> beats;
};

// Distance from p along unit d to where it leaves the lot (0 when outside).
double DistanceToEdge(const Layout& lot, Vec2 p, Vec2 d) {
    const Vec2 local{Dot(p - lot.center, lot.axisX), Dot(p - lot.center, lot.axisZ)};
    const Vec2 dir{Dot(d, lot.axisX), Dot(d, lot.axisZ)};
    double best = 1e9;
    for (const auto& [position, velocity, half] :
         {std::tuple{local.x, dir.x, lot.halfX}, std::tuple{local.z, dir.z, lot.halfZ}}) {
        if (std::fabs(velocity) > 1e-6) {
            best = std::min(best, ((velocity > 0 ? half : -half) - position) / velocity);
        }
    }
    return std::max(0.0, best);
}

Layout ReadLayout(const std::string& name, const std::filesystem::path& file) {
    Layout layout;
    layout.name = name;
    layout.file = file;
    std::ifstream in(file);
    const json level = json::parse(in, nullptr, false);
    if (level.is_discarded()) {
        return layout;
    }
    layout.cars = static_cast<int>(level.value("cars", json::array()).size());
    const std::string size = level.value("size", "0x0");
    const std::size_t cross = size.find('x');
    const double columns = std::stod(size.substr(0, cross));
    const double rows = std::stod(size.substr(cross + 1));
    const json transform = level.value("transform", json::object());
    layout.scale = transform.value("scale", 1.0);
    const json position = transform.value("position", json::array({0.0, 0.0, 0.0}));
    layout.center = {position[0].get<double>(), position[2].get<double>()};
    const double yaw = transform.value("yaw", 0.0);
    layout.axisZ = Heading(yaw);
    layout.axisX = Heading(yaw + 90.0);
    layout.halfX = columns * 0.5 * layout.scale;
    layout.halfZ = rows * 0.5 * layout.scale;
    for (const json& man : level.value("pedestrians", json::array())) {
        const double column = man["cell"][0].get<double>() - (columns - 1.0) * 0.5;
        const double row = man["cell"][1].get<double>() - (rows - 1.0) * 0.5;
        std::vector<Vec2> beat{layout.center + (layout.axisX * column + layout.axisZ * row) * layout.scale};
        for (const json& leg : man["legs"]) {
            const Vec2 axis = leg["axis"] == "x" ? layout.axisX : layout.axisZ;
            beat.push_back(beat.back() + axis * (leg["distance"].get<double>() * layout.scale));
        }
        layout.beats.push_back(std::move(beat));
    }
    return layout;
}

// Every layout with the solver's order for it, from one run of the tool.
std::vector<Layout> ReadLayouts(std::string& outError) {
    const std::filesystem::path assets = SourceDir() / "assets";
    std::vector<Layout> layouts;
    char name[64];
    for (int i = 0; i < kLevelCount; ++i) {
        std::snprintf(name, sizeof(name), "level_%03d.json", i);
        layouts.push_back(ReadLayout("level " + std::to_string(i), assets / "levels" / name));
    }
    for (int i = 0; i < kChallengeCount; ++i) {
        std::snprintf(name, sizeof(name), "challenge_%03d.json", i);
        layouts.push_back(ReadLayout("challenge " + std::to_string(i), assets / "challenges" / name));
    }
    std::string command = std::string(RINGROAD_LEVELS_EXECUTABLE) + " solve --json";
    for (const Layout& layout : layouts) {
        command += " " + layout.file.string();
    }
    FILE* pipe = popen(command.c_str(), "r");
    std::map<std::string, std::vector<Move>> orders;
    char* line = nullptr;
    std::size_t capacity = 0;
    while (pipe != nullptr && getline(&line, &capacity, pipe) >= 0) {
        const json result = json::parse(line, nullptr, false);
        if (result.is_discarded() || !result.value("solved", false)) {
            outError += std::string("unsolved or unreadable: ") + line;
            continue;
        }
        std::vector<Move>& moves = orders[result["file"].get<std::string>()];
        for (const json& move : result["moves"]) {
            moves.push_back({move["car"].get<int>(), move["direction"].get<int>()});
        }
    }
    std::free(line);
    if (pipe != nullptr) {
        pclose(pipe);
    }
    for (Layout& layout : layouts) {
        const auto found = orders.find(layout.file.string());
        if (found == orders.end() || layout.cars == 0) {
            outError += layout.file.string() + ": no solver order or no cars\n";
        } else {
            layout.moves = found->second;
        }
    }
    return layouts;
}

// ---- pedestrians ----

struct Sample {
    long long frame = 0;
    Vec2 position;
};

// What the bot knows of one pedestrian's walk: the samples since it last
// lost track, and once learnt, the period after which the walk repeats.
class PedestrianTrack {
public:
    // A new sighting. A pedestrian that strayed from its prediction (a car
    // held it up) is learnt afresh.
    void Add(long long frame, Vec2 position, double scale) {
        if (!mSamples.empty() && frame <= mSamples.back().frame) {
            return;
        }
        if (mPeriod > 0) {
            const std::optional<Vec2> expected = Predict(frame);
            if (!expected || Distance(*expected, position) > 0.2 * scale) {
                mPeriod = 0;
                mSamples.clear();
            }
        } else if (!mSamples.empty() && frame - mSamples.back().frame > kMaxGap) {
            mSamples.clear();
        }
        mSamples.push_back({frame, position});
        if (mPeriod == 0 && mSamples.back().frame - mSamples.front().frame >= kMinPeriod + kWindow &&
            mSamples.back().frame >= mNextLearn) {
            Learn(scale);
            mNextLearn = mSamples.back().frame + 10;
        }
    }

    bool Learnt() const { return mPeriod > 0; }
    long long Period() const { return mPeriod; }

    // Where the walk will be (or was) at a frame; nullopt when unknown.
    std::optional<Vec2> Predict(long long frame) const {
        if (mSamples.empty()) {
            return std::nullopt;
        }
        if (mPeriod == 0) {
            return Observed(frame);
        }
        const long long last = mSamples.back().frame;
        long long t = frame;
        if (t > last) {
            t -= ((t - last + mPeriod - 1) / mPeriod) * mPeriod;
        }
        // The latest matching time that was seen closely.
        for (; t >= mSamples.front().frame; t -= mPeriod) {
            if (const std::optional<Vec2> seen = Observed(t, kDenseStep)) {
                return seen;
            }
        }
        return Observed(frame);
    }

private:
    static constexpr long long kMaxGap = 10;      // a drag is eight frames
    static constexpr long long kMinPeriod = 40;   // shorter "periods" are a pause matching itself
    static constexpr long long kWindow = 90;      // frames that must repeat
    static constexpr long long kMaxPeriod = 1800; // longest beat looked for

    static double Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // Position at a seen frame, interpolated between samples at most maxGap apart.
    std::optional<Vec2> Observed(long long frame, long long maxGap = kMaxGap) const {
        if (mSamples.empty() || frame < mSamples.front().frame || frame > mSamples.back().frame) {
            return std::nullopt;
        }
        const auto after = std::lower_bound(mSamples.begin(), mSamples.end(), frame,
                                            [](const Sample& s, long long f) { return s.frame < f; });
        if (after->frame == frame) {
            return after->position;
        }
        const Sample& before = *(after - 1);
        if (after->frame - before.frame > maxGap) {
            return std::nullopt;
        }
        const double w =
            static_cast<double>(frame - before.frame) / static_cast<double>(after->frame - before.frame);
        return before.position + (after->position - before.position) * w;
    }

    // The shortest shift under which the last kWindow frames repeat.
    void Learn(double scale) {
        const long long last = mSamples.back().frame;
        const long long longest = std::min(kMaxPeriod, last - kWindow - mSamples.front().frame);
        for (long long period = kMinPeriod; period <= longest; ++period) {
            int compared = 0;
            bool repeats = true;
            for (auto it = mSamples.rbegin(); it != mSamples.rend() && it->frame >= last - kWindow; ++it) {
                const std::optional<Vec2> earlier = Observed(it->frame - period, kDenseStep);
                if (!earlier) {
                    continue;
                }
                ++compared;
                if (Distance(*earlier, it->position) > 0.08 * scale) {
                    repeats = false;
                    break;
                }
            }
            if (repeats && compared >= kWindow / (2 * kDenseStep)) {
                mPeriod = period;
                return;
            }
        }
    }

    std::vector<Sample> mSamples;
    long long mPeriod = 0;
    long long mNextLearn = 0;
};

// ---- the bot ----

struct CarView {
    std::string path;
    Vec2 position;
    Vec2 forward;
    double halfLength = 0.0;
    std::string touch;
    bool isOut = false;
    bool isTurn = false;
};

std::optional<CarView> FindCar(const json& state, int index) {
    const std::string name = std::to_string(index);
    for (const json& car : state.value("cars", json::array())) {
        if (car.value("name", "") != name) {
            continue;
        }
        CarView view;
        view.path = car["path"].get<std::string>();
        view.position = {car["position"][0].get<double>(), car["position"][2].get<double>()};
        view.forward = Heading(car["yaw"].get<double>());
        const int size = car.value("size", 0);
        view.halfLength = 0.5 * kCarLengths[static_cast<std::size_t>(std::clamp(size, 0, 2))];
        view.touch = car.value("touchStatus", "");
        view.isOut = car.value("isOut", false);
        view.isTurn = car.value("isTurn", false);
        return view;
    }
    return std::nullopt;
}

// A car on its way out: the strip of the lot it sweeps from where it is now.
struct Sweep {
    Vec2 from; // the car's rear
    Vec2 direction;
    double length = 0.0;
    double halfWidth = 0.0;
};

Sweep SweepOf(const Layout& lot, const CarView& car, int direction) {
    const Vec2 d = car.forward * static_cast<double>(direction);
    const double half = car.halfLength * lot.scale;
    Sweep sweep;
    sweep.direction = d;
    sweep.from = car.position - d * half;
    sweep.length = 2.0 * half + DistanceToEdge(lot, car.position, d) + 0.5 * lot.scale;
    sweep.halfWidth = 0.5 * lot.scale;
    return sweep;
}

// Separating-axis test of two strips.
bool Overlap(const Sweep& a, const Sweep& b) {
    const auto corners = [](const Sweep& s) {
        const Vec2 side{s.direction.z, -s.direction.x};
        const Vec2 end = s.from + s.direction * s.length;
        return std::array<Vec2, 4>{s.from + side * s.halfWidth, s.from - side * s.halfWidth,
                                   end + side * s.halfWidth, end - side * s.halfWidth};
    };
    const std::array<Vec2, 4> ca = corners(a);
    const std::array<Vec2, 4> cb = corners(b);
    for (const Vec2 axis : {a.direction, Vec2{a.direction.z, -a.direction.x}, b.direction,
                            Vec2{b.direction.z, -b.direction.x}}) {
        double minA = 1e9, maxA = -1e9, minB = 1e9, maxB = -1e9;
        for (const Vec2 p : ca) {
            minA = std::min(minA, Dot(p, axis));
            maxA = std::max(maxA, Dot(p, axis));
        }
        for (const Vec2 p : cb) {
            minB = std::min(minB, Dot(p, axis));
            maxB = std::max(maxB, Dot(p, axis));
        }
        if (maxA <= minB + 1e-6 || maxB <= minA + 1e-6) {
            return false;
        }
    }
    return true;
}

// Where a car's trigger reaches a pedestrian's centre: the car's box grown by
// the pedestrian's half-size and the clearance.
struct Box {
    Vec2 center;
    Vec2 along;
    Vec2 across;
    double halfLength = 0.0;
    double halfWidth = 0.0;

    // Whether a point of segment ab within `reach` of q lies inside.
    bool Touches(Vec2 a, Vec2 b, Vec2 q, double reach) const {
        double t0 = 0.0;
        double t1 = 1.0;
        const Vec2 ab = b - a;
        // Clip p(t) = a + ab t to the slab lo < x(t) < hi, x linear in t.
        const auto clip = [&](double x0, double dx, double lo, double hi) {
            if (std::fabs(dx) < 1e-12) {
                return x0 > lo && x0 < hi;
            }
            double ta = (lo - x0) / dx;
            double tb = (hi - x0) / dx;
            if (ta > tb) {
                std::swap(ta, tb);
            }
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            return t0 < t1;
        };
        if (!clip(Dot(a - center, along), Dot(ab, along), -halfLength, halfLength) ||
            !clip(Dot(a - center, across), Dot(ab, across), -halfWidth, halfWidth)) {
            return false;
        }
        // And to the disc |p(t) - q| <= reach.
        const Vec2 f = a - q;
        const double A = Dot(ab, ab);
        const double B = 2.0 * Dot(ab, f);
        const double C = Dot(f, f) - reach * reach;
        if (A < 1e-12) {
            return C <= 1e-12;
        }
        const double disc = B * B - 4.0 * A * C;
        if (disc < 0.0) {
            return false;
        }
        const double root = std::sqrt(disc);
        return std::max(t0, (-B - root) / (2.0 * A)) <= std::min(t1, (-B + root) / (2.0 * A));
    }
};

// Why the bot let frames pass, for the summary of where game time went.
enum class Hold { Crossing, OnBeat, RoadBusy, Pedestrian, Bumped, LastCars, Win, Count };
constexpr std::array<const char*, static_cast<std::size_t>(Hold::Count)> kHoldNames = {
    "a car crossing the way", "a car leaving by a beat", "an empty road", "pedestrians",
    "a bumped car",           "the last cars leaving",   "the win"};
using HoldFrames = std::array<long long, static_cast<std::size_t>(Hold::Count)>;

struct Pending {
    Move move;
    long long waitingSince = -1; // first frame a pedestrian held the drag back
    bool gapFound = false;
};

struct InFlight {
    Move move;
    long long launched = 0;
    bool onBeat = false; // would stand on a pedestrian's beat if it had to yield
};

class Bot {
public:
    Bot(GameSession& game, const Layout& layout, HoldFrames& held) : mGame(game), mLot(layout), mHeld(held) {}

    // Plays the level in play to its win; the failure, or "" when won.
    std::string Play() {
        if (!Step(0, true)) {
            return mFailure;
        }
        mStart = mGame.Frame();
        for (const Move& move : mLot.moves) {
            mPending.push_back({move});
        }
        while (!mPending.empty() || !mFlying.empty()) {
            if (mGame.Frame() - mStart > kMaxLevel) {
                return Fail("timeout: the level took longer than " + std::to_string(kMaxLevel / 60) + " s");
            }
            mHold = mPending.empty() ? Hold::LastCars : Hold::Bumped;
            if (!mPending.empty() && mGame.Frame() >= mNotBefore) {
                const std::optional<bool> launched = TryLaunch();
                if (!launched) {
                    return mFailure;
                }
                if (*launched) {
                    continue;
                }
            }
            int frames = Cadence();
            if (mGap > mGame.Frame()) {
                frames = static_cast<int>(std::min<long long>(frames, mGap - mGame.Frame()));
            }
            mHeld[static_cast<std::size_t>(mHold)] += frames;
            if (!Step(frames)) {
                return mFailure;
            }
        }
        return AwaitWin();
    }

    const json& LastState() const { return mState; }

private:
    int Cadence() const {
        for (const json& man : mState.value("pedestrians", json::array())) {
            if (man.value("state", "") != "End") {
                return kDenseStep;
            }
        }
        return kSparseStep;
    }

    std::string Fail(const std::string& what) {
        mFailure = mLot.name + " (" + mLot.file.filename().string() + "): " + what +
                   "\n  last state: " + mState.dump() + "\n  game log:" + mGame.LogTail(10);
        return mFailure;
    }

    static std::string Describe(const Move& move) {
        return "car " + std::to_string(move.car) + (move.direction > 0 ? " forward" : " backward");
    }

    // Runs frames, then reads the state; false (with the failure) on a loss,
    // a stuck car or a game that stopped answering.
    bool Step(int frames, bool always = false) {
        if (frames > 0 || always) {
            const json answer = mGame.Send("frames " + std::to_string(frames));
            if (!answer.value("ok", false)) {
                Fail("the game refused 'frames': " + answer.dump());
                return false;
            }
        }
        return Poll();
    }

    bool Poll() {
        json state = mGame.Send("state");
        if (!state.value("ok", false)) {
            Fail("the game refused 'state': " + state.dump());
            return false;
        }
        mState = std::move(state);
        for (const json& man : mState.value("pedestrians", json::array())) {
            const Vec2 position{man["position"][0].get<double>(), man["position"][2].get<double>()};
            mTracks[man["path"].get<std::string>()].Add(mGame.Frame(), position, mLot.scale);
        }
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

    // Follows the cars on their way out: done once on the ring, back in the
    // queue when bumped back.
    bool Watch() {
        for (auto it = mFlying.begin(); it != mFlying.end();) {
            const std::optional<CarView> car = FindCar(mState, it->move.car);
            if (!car || car->isTurn || car->isOut) {
                it = mFlying.erase(it);
                continue;
            }
            if (car->touch == "Exit" || car->touch == "None") {
                if (++mBumps[it->move.car] > kMaxBumps) {
                    Fail("stuck car: " + Describe(it->move) + " bumped back " + std::to_string(kMaxBumps) +
                         " times");
                    return false;
                }
                mPending.insert(mPending.begin(), {it->move});
                mNotBefore = mGame.Frame() + kBumpPause;
                it = mFlying.erase(it);
                continue;
            }
            if (mGame.Frame() - it->launched > kMaxDrive) {
                Fail("stuck car: " + Describe(it->move) + " still in the lot " +
                     std::to_string(kMaxDrive / 60) + " s after its drag (touchStatus " + car->touch + ")");
                return false;
            }
            ++it;
        }
        return true;
    }

    // Whether car may set off `delay` frames from now without a pedestrian
    // touching it before it leaves the lot, also if it has to stand `stand`
    // frames yielding at the road. A pedestrian whose walk is not known may
    // be anywhere on its beat that it can reach walking flat out.
    bool ClearOfPedestrians(const CarView& car, int direction, long long delay, long long stand = 0) const {
        const double s = mLot.scale;
        Box box;
        box.along = car.forward * static_cast<double>(direction);
        box.across = {box.along.z, -box.along.x};
        box.halfWidth = (kCarHalfWidth + kPedestrianHalf + kClearance) * s;
        const double driving = (car.halfLength + kPedestrianHalf + kClearance) * s;
        // A yield first backs the car off a little.
        const double standing = driving + kYieldBackOff * s;
        const double speed = kCarSpeed * s / kFramesPerSecond;
        const double edge = DistanceToEdge(mLot, car.position, box.along);
        const long long toRoad = static_cast<long long>(std::max(0.0, edge - car.halfLength * s) / speed);
        const long long drive = static_cast<long long>(std::ceil((edge + driving) / speed)) + 1 + stand;
        const long long now = mGame.Frame();
        const long long first = now + delay + kLaunchFrames.front();
        std::vector<std::optional<Vec2>> predicted(
            static_cast<std::size_t>(kLaunchFrames.back() - kLaunchFrames.front() + drive + 1));
        for (const json& man : mState.value("pedestrians", json::array())) {
            if (man.value("state", "") == "End") {
                continue;
            }
            const std::string path = man["path"].get<std::string>();
            const PedestrianTrack& track = mTracks.at(path);
            const Vec2 seen{man["position"][0].get<double>(), man["position"][2].get<double>()};
            const std::vector<Vec2>* beat = BeatOf(path);
            for (std::size_t k = 0; k < predicted.size(); ++k) {
                predicted[k] =
                    track.Learnt() ? track.Predict(first + static_cast<long long>(k)) : std::nullopt;
            }
            for (const int launch : kLaunchFrames) {
                for (long long t = 0; t <= drive; ++t) {
                    const bool stands = t >= toRoad && t < toRoad + stand;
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
                    const double reach =
                        kPedestrianSpeed * s * 1.1 * static_cast<double>(frame - now) / kFramesPerSecond;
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

    // Whether a pedestrian's beat crosses the stretch where the car would
    // stand if it had to yield to the road: the last car length before the
    // lot edge. Planning its drag around the walk assumes it does not stop.
    bool WaitsOnABeat(const CarView& car, int direction) const {
        const double s = mLot.scale;
        Box box;
        box.along = car.forward * static_cast<double>(direction);
        box.across = {box.along.z, -box.along.x};
        const double stand = (2.0 * car.halfLength + 0.5) * s;
        const double edge = DistanceToEdge(mLot, car.position, box.along);
        box.center = car.position + box.along * (edge - 0.5 * stand);
        box.halfLength = 0.5 * stand + (kPedestrianHalf + kClearance) * s;
        box.halfWidth = (kCarHalfWidth + kPedestrianHalf + kClearance) * s;
        for (const std::vector<Vec2>& beat : mLot.beats) {
            for (std::size_t k = 0; k + 1 < beat.size(); ++k) {
                if (box.Touches(beat[k], beat[k + 1], beat[k], 1e9)) {
                    return true;
                }
            }
        }
        return false;
    }

    // No car on the road or on its way there: every car is parked or out.
    bool RoadEmpty() const {
        for (const json& car : mState.value("cars", json::array())) {
            const std::string touch = car.value("touchStatus", "");
            if (!car.value("isOut", false) &&
                (car.value("isTurn", false) || (touch != "None" && touch != "Exit"))) {
                return false;
            }
        }
        return true;
    }

    // The beat of "Level/Human/<index>", if the layout file has it.
    const std::vector<Vec2>* BeatOf(const std::string& path) const {
        const std::size_t slash = path.rfind('/');
        const std::size_t index = static_cast<std::size_t>(std::atoi(path.c_str() + slash + 1));
        return index < mLot.beats.size() ? &mLot.beats[index] : nullptr;
    }

    bool AllLearnt() const {
        for (const json& man : mState.value("pedestrians", json::array())) {
            if (man.value("state", "") != "End" && !mTracks.at(man["path"].get<std::string>()).Learnt()) {
                return false;
            }
        }
        return true;
    }

    // Drags the next car when its way is free; true when it did, nullopt on
    // a failure.
    std::optional<bool> TryLaunch() {
        Pending& next = mPending.front();
        const std::optional<CarView> car = FindCar(mState, next.move.car);
        if (!car) {
            Fail(Describe(next.move) + " is not in the level before its drag");
            return std::nullopt;
        }
        const Sweep way = SweepOf(mLot, *car, next.move.direction);
        for (const InFlight& flying : mFlying) {
            const std::optional<CarView> other = FindCar(mState, flying.move.car);
            if (!other) {
                continue;
            }
            // A car that would stand on a beat while it yields must meet no
            // traffic at all.
            if (flying.onBeat) {
                mHold = Hold::OnBeat;
                return false;
            }
            if (Overlap(way, SweepOf(mLot, *other, flying.move.direction))) {
                mHold = Hold::Crossing;
                return false;
            }
        }
        // A car that would stand on a beat if it met road traffic goes when
        // the road is empty or the walk leaves it time to stand there.
        const bool onBeat = WaitsOnABeat(*car, next.move.direction);
        const long long stand = onBeat && !RoadEmpty() ? kYieldStand : 0;
        if (stand > 0 && !ClearOfPedestrians(*car, next.move.direction, 0, stand) &&
            ClearOfPedestrians(*car, next.move.direction, 0)) {
            mHold = Hold::RoadBusy;
            return false;
        }
        if (!ClearOfPedestrians(*car, next.move.direction, 0, stand)) {
            mHold = Hold::Pedestrian;
            if (next.waitingSince < 0) {
                next.waitingSince = mGame.Frame();
            }
            if (next.gapFound && mGame.Frame() >= mGap) {
                next.gapFound = false; // the walk drifted off its prediction: look again
            }
            if (!next.gapFound && AllLearnt()) {
                // Every walk is known and repeats: the gap, if any, comes
                // within two of the longest periods.
                long long longest = 0;
                for (const auto& [path, track] : mTracks) {
                    longest = std::max(longest, track.Period());
                }
                const long long horizon = std::min(kMaxPedestrianWait, 2 * longest + 60);
                long long delay = 1;
                while (delay <= horizon && !ClearOfPedestrians(*car, next.move.direction, delay)) {
                    ++delay;
                }
                if (delay > horizon) {
                    Fail("no gap to drag " + Describe(next.move) +
                         " in: a pedestrian is on its way out at every moment of its walk");
                    return std::nullopt;
                }
                next.gapFound = true;
                mGap = mGame.Frame() + delay;
            }
            if (mGame.Frame() - next.waitingSince > kMaxPedestrianWait) {
                Fail("timeout waiting for the pedestrians to clear the way of " + Describe(next.move));
                return std::nullopt;
            }
            return false;
        }
        const Vec2 drag = car->forward * (2.0 * mLot.scale * static_cast<double>(next.move.direction));
        std::ostringstream command;
        command << "drag " << car->path << ' ' << drag.x << ' ' << drag.z;
        const json answer = mGame.Send(command.str());
        if (!answer.value("ok", false)) {
            Fail("the game refused '" + command.str() + "': " + answer.dump());
            return std::nullopt;
        }
        mFlying.push_back({next.move, mGame.Frame(), onBeat});
        mPending.erase(mPending.begin());
        mGap = 0;
        if (!Poll()) {
            return std::nullopt;
        }
        return true;
    }

    // After the last car left the lot: every car counted out, the win.
    std::string AwaitWin() {
        const long long start = mGame.Frame();
        const bool normal = mState.value("mode", "") == "DEFAULT";
        while (mGame.Frame() - start <= kMaxWin) {
            const std::string win = mState.value("win", "none");
            if (normal ? win == "done" : win != "none") {
                return "";
            }
            // The win's 3 s pause runs once the last car is counted.
            const int frames = win == "waiting" ? 30 : 15;
            mHeld[static_cast<std::size_t>(Hold::Win)] += frames;
            if (!Step(frames)) {
                return mFailure;
            }
        }
        return Fail("timeout: no win " + std::to_string(kMaxWin / 60) +
                    " s after the last car left the lot (" + std::to_string(mState.value("countCars", 0)) +
                    " of " + std::to_string(mState.value("totalCars", 0)) + " cars counted out)");
    }

    GameSession& mGame;
    const Layout& mLot;
    json mState;
    std::vector<Pending> mPending;
    std::vector<InFlight> mFlying;
    std::map<std::string, PedestrianTrack> mTracks;
    std::map<int, int> mBumps;
    long long mStart = 0;
    long long mNotBefore = 0;
    long long mGap = 0; // the frame a gap in the pedestrians' walk opens
    std::string mFailure;
    HoldFrames& mHeld;
    Hold mHold = Hold::LastCars;
};

class SolvingBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        mCpuAtStart = OwnCpuSeconds();
        std::string error;
        mLayouts = ReadLayouts(error);
        ASSERT_EQ(error, "") << "the bot needs every layout and its order";
    }

    // Plays the layout in play; a failure is reported and the run goes on.
    bool Play(GameSession& game, const Layout& layout, json& outLast) {
        Bot bot(game, layout, mHeld);
        const std::string failure = bot.Play();
        outLast = bot.LastState();
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            return false;
        }
        return true;
    }

    // One line on where the machine and the game time went.
    void Report(const std::string& what, const std::chrono::steady_clock::time_point start,
                const GameSession& game) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double bot = OwnCpuSeconds() - mCpuAtStart;
        std::printf("[ bot      ] %s: %.1f s (the bot's own CPU %.1f s), %.0f s of game time, %lld commands; "
                    "waited for",
                    what.c_str(), seconds, bot, static_cast<double>(game.Frame()) / kFramesPerSecond,
                    game.Commands());
        for (std::size_t i = 0; i < mHeld.size(); ++i) {
            std::printf("%s %s %.0f s", i == 0 ? "" : ",", kHoldNames[i],
                        static_cast<double>(mHeld[i]) / kFramesPerSecond);
        }
        std::printf("\n");
    }

    static double OwnCpuSeconds() {
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        return static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
               1e-6 * static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec);
    }

    std::vector<Layout> mLayouts;
    HoldFrames mHeld{};
    double mCpuAtStart = 0.0;
};

// Normal levels are played in runs, each from a fresh data directory whose
// saved "LEVEL" is the run's first level, so that ctest can play the runs
// side by side; together they cover all 71.
struct LevelRun {
    int first = 0;
    int last = 0;
};

void PrintTo(const LevelRun& run, std::ostream* out) {
    *out << "levels " << run.first << " to " << run.last;
}

class SolvingBotLevelsTest : public SolvingBotTest, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(SolvingBotLevelsTest, WinsEachLevelInOrderAndEachWinRaisesTheSavedLevelByOne) {
    const LevelRun run = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const auto dir = TempDir("levels-" + std::to_string(run.first));
    {
        GameSession game(dir);
        if (run.first > 0) {
            ASSERT_EQ(game.Send("prefs-set LEVEL int " + std::to_string(run.first))["ok"], true);
        }
        json state = game.Send("state"); // the first frame builds the saved level
        for (int n = run.first; n <= run.last; ++n) {
            const Layout& layout = mLayouts[static_cast<std::size_t>(n)];
            ASSERT_EQ(state.value("ok", false), true) << layout.name << ": " << state.dump();
            ASSERT_EQ(state["level"], n) << layout.name << " is not the level built from the saved one";
            ASSERT_EQ(state["savedLevel"], n);
            ASSERT_EQ(state["mode"], "DEFAULT");
            ASSERT_EQ(state["totalCars"], layout.cars) << layout.name;

            json last;
            if (Play(game, layout, last)) {
                EXPECT_EQ(game.Send("prefs-get LEVEL")["value"], n + 1)
                    << layout.name << ": the win must raise LEVEL by exactly one";
                EXPECT_EQ(last["level"], n + 1) << layout.name;
            } else {
                game.Send("prefs-set LEVEL int " + std::to_string(n + 1)); // on with the next level
            }
            state = game.Send("level-next");
        }
        if (run.last + 1 == kLevelCount) {
            // Past the last template the next level is drawn from all of them.
            ASSERT_EQ(state.value("ok", false), true) << state.dump();
            EXPECT_EQ(state["savedLevel"], kLevelCount);
            EXPECT_GE(state["level"].get<int>(), 0);
            EXPECT_LT(state["level"].get<int>(), kLevelCount);
        }
        Report("levels " + std::to_string(run.first) + " to " + std::to_string(run.last), start, game);
    }
    std::filesystem::remove_all(dir);
}

// The runs take about the same time: the two 15x25 lots with 45 cars each
// weigh as much as dozens of small levels.
INSTANTIATE_TEST_SUITE_P(AllLevels, SolvingBotLevelsTest,
                         ::testing::Values(LevelRun{0, 49}, LevelRun{50, 69}, LevelRun{70, 70}),
                         [](const ::testing::TestParamInfo<LevelRun>& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

TEST_F(SolvingBotTest, WinsEveryChallengeAndLeavesTheSavedLevelAlone) {
    const auto start = std::chrono::steady_clock::now();
    const auto dir = TempDir("challenges");
    {
        GameSession game(dir);
        constexpr int kSaved = 12;
        ASSERT_EQ(game.Send("prefs-set LEVEL int " + std::to_string(kSaved))["ok"], true);
        for (int n = 0; n < kChallengeCount; ++n) {
            const Layout& layout = mLayouts[static_cast<std::size_t>(kLevelCount + n)];
            const json state = game.Send("challenge-start " + std::to_string(n));
            ASSERT_EQ(state.value("ok", false), true) << layout.name << ": " << state.dump();
            ASSERT_EQ(state["mode"], "CHALLENGE");
            ASSERT_EQ(state["challenge"], n);
            ASSERT_EQ(state["totalCars"], layout.cars) << layout.name;

            json last;
            if (Play(game, layout, last)) {
                EXPECT_FALSE(last["isLose"].get<bool>()) << layout.name;
            }
            EXPECT_EQ(game.Send("prefs-get LEVEL")["value"], kSaved)
                << layout.name << ": a challenge must leave LEVEL alone";
        }
        Report("20 challenges", start, game);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
