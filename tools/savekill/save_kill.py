#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments and checks its save.

One data folder lives through every kill. Each round starts `ringroad
--headless`, plays a random stretch of the game through the automation
protocol (levels won and claimed, level changes, shop purchases, chest
rolls, task and daily counts, hearts, challenges, races, and preference
writes of its own) and ends it with SIGKILL: at a random moment, right after
a preference write answered "durable", a moment after a level change was
sent, or a moment after `quit` (while the store checkpoints and writes its
backup). Every few rounds it quits cleanly instead and then damages the
file (a torn tail, a garbage header, a zeroed page).

Before the next start the files as the kill left them must pass SQLite's
PRAGMA integrity_check; after it, the game must start and play, every
acknowledged write must read back, no value that only grows (the saved
level, the coins earned and spent, an owned skin, a bought challenge) may be
below what was seen, the values seen after the last change must read back
exactly, and the coins must balance (coins = earned - spent). A damaged
file must restore from the backup with one log line saying so, and its
values must be those saved at the clean quit.

Exit status 0 when every round passed, 1 on the first fault (the data folder
and the game's log of that round are kept and named).

With --jobs J, J harnesses run side by side on their own folders (seeds
seed .. seed + J - 1), sharing the kills; the figures are summed.

usage: tools/savekill/save_kill.py --game PATH [--kills N] [--seed N] [--jobs J]
                                   [--damage-every N] [--keep]
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

FILES = ("prefs.db", "prefs.db-wal", "prefs.db-shm")
START_COINS = 100000
# Values the game only ever raises.
GROWING = ["LEVEL", "TOTAL_EARNED", "TOTAL_SPENT"] + \
    ["CAR_%d" % i for i in range(1, 15)] + ["MAN_%d" % i for i in range(1, 10)] + \
    ["CHALLENGE_%d" % i for i in range(0, 6)]
WATCHED = GROWING + ["COIN", "TICKET", "HEART", "CAR", "MAN", "CAR_PRICE", "MAN_PRICE"]
# Commands that change nothing saved: a kill while one is in flight leaves
# the values seen since the last change exactly as they were. A feature's
# command is a query only bare: "shop" answers the shop, "shop buy" buys.
READS = {"prefs-get", "state"}
BARE_QUERIES = {"shop", "chest", "hearts", "race", "challenge", "tasks", "daily", "login"}


def changes_nothing(command):
    words = command.split()
    return words[0] in READS or (words[0] in BARE_QUERIES and len(words) == 1)
RESTORE_LINE = re.compile(r"restor", re.IGNORECASE)


class Fault(Exception):
    pass


class Game:
    """One headless game: its pipes, its log file, and a kill that may land at any time."""

    def __init__(self, executable, data_dir, seed, log_path):
        self.log_path = log_path
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(
            [executable, "--headless", "--seed", str(seed), "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True, bufsize=1)
        self.killed = threading.Event()
        self.in_flight = None

    def send(self, command):
        """The answer, or None once the game is gone (the command stays in flight)."""
        self.in_flight = command
        try:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
            line = self.process.stdout.readline()
        except (BrokenPipeError, OSError):
            return None
        if not line:
            return None
        self.in_flight = None
        return json.loads(line)

    def post(self, command):
        """Sends without waiting: the kill is meant to land while it runs."""
        self.in_flight = command
        try:
            self.process.stdin.write(command + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def kill_after(self, seconds):
        timer = threading.Timer(seconds, self.kill)
        timer.daemon = True
        timer.start()

    def kill(self):
        if not self.killed.is_set():
            self.killed.set()
            try:
                self.process.send_signal(signal.SIGKILL)
            except ProcessLookupError:
                pass

    def wait(self):
        self.process.wait()
        self.log.close()
        with open(self.log_path) as log:
            return log.read()

    def alive(self):
        return not self.killed.is_set() and self.process.poll() is None


class Ledger:
    """What the harness knows the save must hold."""

    def __init__(self):
        self.acked = {}       # own keys: value of the last acknowledged write
        self.maybe = {}       # own key written by the command in flight: its new value
        self.highest = {}     # growing keys: the highest value seen
        self.fresh = {}       # values seen since the last command that may change them

    def saw(self, key, value):
        if value is None:
            return
        self.fresh[key] = value
        if key in GROWING:
            self.highest[key] = max(self.highest.get(key, value), value)

    def changing(self):
        self.fresh = {}


def read_values(game, keys):
    values = {}
    for key in keys:
        answer = game.send("prefs-get " + key)
        if answer is None:
            return None
        values[key] = answer.get("value")
    return values


def integrity(data_dir):
    """SQLite's verdict on the files as they are, read from a copy so that nothing is replayed in place."""
    with tempfile.TemporaryDirectory() as copy:
        for name in FILES:
            if os.path.exists(os.path.join(data_dir, name)):
                shutil.copy(os.path.join(data_dir, name), copy)
        db = sqlite3.connect(os.path.join(copy, "prefs.db"))
        try:
            return db.execute("PRAGMA integrity_check").fetchone()[0]
        except sqlite3.DatabaseError as error:
            return str(error)
        finally:
            db.close()


class Round:
    """One life of the game, from its start to its kill or clean quit."""

    def __init__(self, harness, game):
        self.h = harness
        self.game = game
        self.rng = harness.rng

    def send(self, command):
        if not changes_nothing(command):
            self.h.ledger.changing()
        answer = self.game.send(command)
        if answer is not None and "coins" in answer and "savedLevel" in answer:
            self.h.ledger.saw("COIN", answer["coins"])
            self.h.ledger.saw("LEVEL", answer["savedLevel"])
        return answer

    def start(self):
        for command in ("network on", "loading-skip", "login close"):
            if self.send(command) is None:
                return False
        return self.check_books()

    def check_books(self):
        values = read_values(self.game, ["COIN", "TOTAL_EARNED", "TOTAL_SPENT"])
        if values is None:
            return False
        for key, value in values.items():
            self.h.ledger.saw(key, value)
        coins, earned, spent = (values[key] or 0 for key in ("COIN", "TOTAL_EARNED", "TOTAL_SPENT"))
        if coins != earned - spent:
            raise Fault("the coins do not balance: %s" % values)
        return True

    def own_write(self, kill_at_once):
        key = "QA_%d" % self.rng.randrange(8)
        value = self.rng.randrange(1 << 30)
        self.h.ledger.maybe = {key: value}
        answer = self.send("prefs-set %s int %d" % (key, value))
        if answer is None:
            return False
        if not answer.get("durable"):
            raise Fault("prefs-set %s was not durable: %s" % (key, answer))
        self.h.ledger.acked[key] = value
        self.h.ledger.maybe = {}
        if kill_at_once:
            self.game.kill()
            self.h.count("after a durable write")
            return False
        return True

    def win_level(self):
        for command in ("level-start 0", "drag Level/Cars/0 0 2", "advance 6", "advance 5",
                        "click Canvas/dialogWin/Panel/btnAddCoin", "advance 1.6"):
            if self.send(command) is None:
                return False
        return self.check_books()

    def shop(self):
        tab = self.rng.choice(["car", "man"])
        for command in ("shop open " + tab, "shop buy", "advance 3", "shop close"):
            if self.send(command) is None:
                return False
        return self.check_books()

    def chest(self):
        for command in ("prefs-set TICKET int 1", "chest open", "chest roll", "advance 2.6", "chest claim",
                        "advance 1.6", "chest close"):
            if self.send(command) is None:
                return False
        return self.check_books()

    def tasks(self):
        kind = self.rng.choice(["CARS_BUMP", "FREE_CARS", "LEVEL", "COINS"])
        for command in ("tasks count %s %d" % (kind, self.rng.randrange(1, 5)), "daily count LEVEL 1",
                        "daily open", "advance 1", "daily close"):
            if self.send(command) is None:
                return False
        return True

    def mode_dialog(self, button):
        for command in ("prefs-set TUTOR_MINIGAME int 1", "click Canvas/groupBtn/btnMiniGame", "advance 0.2",
                        "click Canvas/dialogMiniGame/Panel/" + button, "advance 0.2"):
            if self.send(command) is None:
                return False
        return True

    def challenge(self):
        n = self.rng.randrange(3)
        if not self.mode_dialog("btnChallenge"):
            return False
        for command in ("prefs-set HEART int 5", "challenge buy %d" % n, "challenge play %d" % n, "advance 1.2",
                        "hearts", "advance 2", "level-next"):
            if self.send(command) is None:
                return False
        return self.check_books()

    def race(self):
        if not self.mode_dialog("btnOpenRaceIntro"):
            return False
        for command in ("prefs-set HEART int 5", "race start", "advance 1.1", "race step 14", "advance 4.1", "level-start 0", "drag Level/Cars/0 0 2", "advance 6", "advance 4",
                        "race claim", "advance 1.5", "level-next"):
            if self.send(command) is None:
                return False
        return self.check_books()

    def snapshot(self):
        values = read_values(self.game, WATCHED)
        if values is None:
            return False
        for key, value in values.items():
            self.h.ledger.saw(key, value)
        return True

    def level_change_kill(self):
        self.h.ledger.changing()
        self.game.post(self.rng.choice(["level-next", "level-start %d" % self.rng.randrange(10),
                                        "challenge-start %d" % self.rng.randrange(5), "level-replay"]))
        time.sleep(self.rng.uniform(0.0, 0.03))
        self.game.kill()
        self.h.count("during a level change")

    def backup_kill(self):
        self.game.post("quit")
        time.sleep(self.rng.uniform(0.0, 0.02))
        self.game.kill()
        self.h.count("during the backup at quit")

    def play(self, ending):
        """Plays until the game is killed (or, for "clean", until a clean quit)."""
        if ending == "random":
            self.game.kill_after(self.rng.uniform(0.05, 2.0))
        actions = [self.win_level, self.shop, self.chest, self.tasks, self.challenge, self.race, self.snapshot,
                   lambda: self.own_write(False)]
        if not self.start():
            return
        steps = self.rng.randrange(1, 8) if ending != "random" else 1000
        for _ in range(steps):
            if not self.rng.choice(actions)():
                return
        if ending == "durable":
            self.own_write(True)
        elif ending == "level":
            self.level_change_kill()
        elif ending == "backup":
            self.backup_kill()
        elif ending == "clean":
            self.snapshot()
            answer = self.game.send("quit")
            if answer is None and not self.game.killed.is_set():
                pass  # quit answers nothing once the process ends
        if ending == "random":
            self.game.kill()  # the round ran out of steps before the timer


class Harness:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.data_dir = tempfile.mkdtemp(prefix="ringroad-savekill-")
        self.ledger = Ledger()
        self.kills = {}
        self.restores = 0
        self.round = 0

    def count(self, how):
        self.kills[how] = self.kills.get(how, 0) + 1

    def log_path(self):
        return os.path.join(self.data_dir, "game-%d.log" % self.round)

    def new_game(self):
        self.round += 1
        previous = os.path.join(self.data_dir, "game-%d.log" % (self.round - 2))
        if os.path.exists(previous):
            os.remove(previous)
        return Game(self.args.game, self.data_dir, self.rng.randrange(1 << 20), self.log_path())

    def seed_save(self):
        game = self.new_game()
        for command in ("prefs-set COIN int %d" % START_COINS, "prefs-set TOTAL_EARNED int %d" % START_COINS,
                        "prefs-set LEVEL int 40", "prefs-set TUTOR_MINIGAME int 1", "quit"):
            game.send(command)
        game.wait()

    def check_restart(self, game, log, damaged):
        """The new game's values against the ledger; log is its start-up log so far."""
        restores = [line for line in log.splitlines() if RESTORE_LINE.search(line)]
        if damaged and len(restores) != 1:
            raise Fault("a damaged save should restore with one line, the log has %d: %s" % (len(restores),
                                                                                             restores))
        if not damaged and restores:
            raise Fault("a killed save was restored from its backup: %s" % restores)
        own = read_values(game, sorted(self.ledger.acked))
        values = read_values(game, WATCHED)
        if own is None or values is None:
            raise Fault("the game did not answer after its restart")
        for key, value in self.ledger.acked.items():
            if own[key] != value and self.ledger.maybe.get(key) != own[key]:
                raise Fault("acknowledged %s = %d reads back as %s" % (key, value, own[key]))
        for key, highest in self.ledger.highest.items():
            if (values[key] or 0) < highest:
                raise Fault("%s went back from %d to %s" % (key, highest, values[key]))
        in_flight = self.ledger.in_flight
        if damaged or in_flight is None or changes_nothing(in_flight):
            for key, seen in self.ledger.fresh.items():
                if values.get(key, seen) != seen:
                    raise Fault("%s was %s and reads back as %s (in flight: %s)" % (key, seen, values[key],
                                                                                   in_flight))
        self.ledger.maybe = {}
        for key, value in values.items():
            self.ledger.saw(key, value)

    def damage(self):
        path = os.path.join(self.data_dir, "prefs.db")
        size = os.path.getsize(path)
        how = self.rng.choice(["torn tail", "garbage header", "zeroed page"])
        with open(path, "r+b") as db:
            if how == "torn tail":
                db.truncate(size - self.rng.randrange(1, 4096 if size > 4096 else size))
            elif how == "garbage header":
                db.write(bytes(self.rng.randrange(256) for _ in range(100)))
            else:
                page = 4096
                db.seek(page)
                db.write(bytes(page))
        return how

    def one_round(self):
        ending = self.rng.choices(["random", "durable", "level", "backup", "clean"],
                                  [5, 2, 2, 1, 1 if self.round % self.args.damage_every else 3])[0]
        game = self.new_game()
        Round(self, game).play(ending)
        self.ledger.in_flight = game.in_flight
        game.wait()
        if ending == "random" and game.killed.is_set():
            self.count("at a random moment")
        verdict = integrity(self.data_dir)
        if verdict != "ok":
            raise Fault("after a kill (%s) the save fails integrity_check: %s" % (ending, verdict))
        damaged = ending == "clean" and self.round % self.args.damage_every == 0
        if damaged:
            self.count("damaged after a clean quit: " + self.damage())
            self.restores += 1
        self.check_after(damaged)

    def check_after(self, damaged):
        game = self.new_game()
        answer = game.send("loading-skip")
        if answer is None or not answer.get("ok"):
            game.kill()
            raise Fault("the game did not start: %s" % game.wait()[-2000:])
        game.send("log")
        with open(self.log_path()) as log:
            text = log.read()
        self.check_restart(game, text, damaged)
        game.send("quit")
        game.wait()
        self.ledger.in_flight = None

    def run(self):
        self.seed_save()
        kills = lambda: sum(n for how, n in self.kills.items() if not how.startswith("damaged"))
        started = time.monotonic()
        while kills() < self.args.kills:
            self.one_round()
        seconds = time.monotonic() - started
        print(json.dumps({"kills": self.kills, "restores": self.restores, "rounds": self.round,
                          "seconds": seconds}))


def run_jobs(args):
    """Splits the kills over args.jobs harnesses; prints the summed figures, answers the exit status."""
    share = -(-args.kills // args.jobs)
    command = [sys.executable, os.path.abspath(__file__), "--game", args.game, "--kills", str(share),
               "--damage-every", str(args.damage_every)] + (["--keep"] if args.keep else [])
    started = time.monotonic()
    jobs = [subprocess.Popen(command + ["--seed", str(args.seed + i)], stdout=subprocess.PIPE, text=True)
            for i in range(args.jobs)]
    kills, restores, rounds, status = {}, 0, 0, 0
    for job in jobs:
        out, _ = job.communicate()
        status = status or job.returncode
        if job.returncode == 0:
            figures = json.loads(out.strip().splitlines()[-1])
            for how, n in figures["kills"].items():
                kills[how] = kills.get(how, 0) + n
            restores += figures["restores"]
            rounds += figures["rounds"]
    for how, n in sorted(kills.items()):
        print("  %5d %s" % (n, how))
    total = sum(n for how, n in kills.items() if not how.startswith("damaged"))
    print("save-kill: %d kills, %d damaged saves restored, %d starts checked in %.0f s, %s" %
          (total, restores, rounds, time.monotonic() - started, "no fault" if status == 0 else "FAULT"))
    return status


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--damage-every", type=int, default=10, help="every Nth round's clean quit damages the file")
    parser.add_argument("--keep", action="store_true", help="keep the data folder after a clean run")
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()
    if args.jobs > 1:
        return run_jobs(args)
    harness = Harness(args)
    try:
        harness.run()
    except Fault as fault:
        print("save-kill: FAULT in round %d: %s" % (harness.round, fault), file=sys.stderr)
        print("save-kill: the data and the game's logs are in %s" % harness.data_dir, file=sys.stderr)
        return 1
    if not args.keep:
        shutil.rmtree(harness.data_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
