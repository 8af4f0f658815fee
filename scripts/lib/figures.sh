# How the game's figures are taken, shared by scripts/measure and
# scripts/budgets so that both read the same figure the same way. Sourced, not
# run. A function's trailing arguments, where it takes them, are a command
# prefix for the game (`taskset -c 12,13`), empty for every core.

# Configures and builds the release preset of the tree in $1, targets $2...
figures_build() {
  local tree="$1"
  shift
  (cd "$tree" && cmake --preset release >/dev/null && cmake --build --preset release --target "$@" >/dev/null)
}

# Copies standard input to standard output; writes to $3 the milliseconds
# from $2 (microseconds since the epoch, as "${EPOCHREALTIME//[!0-9]/}" gives them
# without a fork) to the first line holding $1.
figures_stamp_line() {
  local pattern="$1" start="$2" out="$3" line
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if [[ "$line" == *"$pattern"* && ! -s "$out" ]]; then
      echo $(((${EPOCHREALTIME//[!0-9]/} - start) / 1000)) >"$out"
    fi
  done
}

# The window's --fps-report line on the 15x25 lot at rest (pedestrians
# walking) at size $2 for $4 seconds, adapting its render scale ($3 adaptive)
# or pinned at a scale ($3 a number); nothing when the build has no report.
# FIGURES_FPS_SETTLE seconds (default none) go before the counted ones
# (--fps-settle: builds older than that option print nothing with it).
#   figures_fps_report GAME SIZE PIN SECONDS WORK [PREFIX...]
figures_fps_report() {
  local game="$1" size="$2" pin="$3" seconds="$4" work="$5"
  shift 5
  printf 'loading-skip\nlevel-start 70\nlogin close\n' >"$work/lot.script"
  local data
  data=$(mktemp -d "$work/data-fps.XXXXXX")
  local run=("$game" --size "$size" --data-dir "$data" --script "$work/lot.script" --fps-report "$seconds")
  [ "$pin" = adaptive ] || run+=(--render-scale "$pin")
  [ -z "${FIGURES_FPS_SETTLE:-}" ] || run+=(--fps-settle "$FIGURES_FPS_SETTLE")
  DISPLAY="${DISPLAY:-:measure}" SDL_VIDEODRIVER=offscreen "$@" "${run[@]}" 2>/dev/null | grep '^fps-report:' || true
}

# The window (SDL's offscreen driver, software rasteriser) at 540x960 with
# the shader cache $2 and the data folder $3, closed after $4 seconds. Leaves
# in the data folder: log (its stderr), exec-ms (exec to its first presented
# frame, wall clock) and memory (its VmRSS and VmHWM lines before the close).
#   figures_window GAME CACHE DATA SECONDS [PREFIX...]
figures_window() {
  local game="$1" cache="$2" data="$3" seconds="$4"
  shift 4
  mkdir -p "$data" "$cache"
  local start="${EPOCHREALTIME//[!0-9]/}"
  DISPLAY="${DISPLAY:-:measure}" SDL_VIDEODRIVER=offscreen MESA_SHADER_CACHE_DIR="$cache" \
    "$@" "$game" --size 540x960 --data-dir "$data" >/dev/null \
    2> >(figures_stamp_line "First frame presented" "$start" "$data/exec-ms" >"$data/log") &
  local pid=$!
  sleep "$seconds"
  grep -E 'VmRSS|VmHWM' "/proc/$pid/status" | tr -s ' ' >"$data/memory" || true
  kill "$pid"
  wait "$pid" || true
}

# Kilobytes of the window's memory line $2 (VmRSS or VmHWM) in data folder $1.
figures_window_kb() {
  grep -o "$2:[[:space:]]*[0-9]*" "$1/memory" | grep -o '[0-9]*$' || true
}

# The maximum resident set size in kB of a headless run on the 15x25 lot:
# `level-start 70`, every car dragged forward along its heading, `advance 10`.
#   figures_headless_peak_kb GAME WORK [PREFIX...]
figures_headless_peak_kb() {
  local game="$1" work="$2"
  shift 2
  local data="$work/data-headless"
  mkdir -p "$data"
  echo "level-start 70" >"$work/level.txt"
  "$game" --headless --data-dir "$data" --script "$work/level.txt" 2>/dev/null | python3 -c '
import json, math, sys
print("level-start 70")
for car in json.loads(sys.stdin.readline())["cars"]:
    yaw = math.radians(car["yaw"])
    print("drag %s %.3f %.3f" % (car["path"], 2 * math.sin(yaw), 2 * math.cos(yaw)))
print("advance 10")' >"$work/drive.txt"
  "$@" /usr/bin/time -v "$game" --headless --data-dir "$data" --script "$work/drive.txt" >/dev/null 2>"$work/time.txt"
  grep -o 'Maximum resident set size (kbytes): [0-9]*' "$work/time.txt" | grep -o '[0-9]*$'
}

# Medians over the repetitions of Google Benchmark JSON $1: one line per
# NAME:COUNTER[:FACTOR] argument, the median of that counter (real_time and
# cpu_time among them) over the runs whose name starts with NAME, times FACTOR.
figures_bench_medians() {
  python3 - "$@" <<'PY'
import json, statistics, sys
runs = [r for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("run_type") == "iteration"]
for wanted in sys.argv[2:]:
    name, counter, factor = (wanted + ":1").split(":")[:3]
    print(float(factor) * statistics.median(r[counter] for r in runs if r["run_name"].startswith(name)))
PY
}
