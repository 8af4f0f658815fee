#!/usr/bin/env python3
"""Plays the browser page as a phone player would, in headless Chromium.

Serves build/web/ on 127.0.0.1, opens ringroad.html in Debian's headless
Chromium (software WebGL 2 through SwiftShader) at a portrait phone's size
with touch, and from then on only touches the screen: sits out the loading
screen, closes the login calendar, swipes level 0's car out. Checks a
screenshot of the HUD over the level, waits until the page says the save is
in IndexedDB, reloads, and checks that the saved game read back from
IndexedDB holds the level won. Every step has a deadline; a failure prints
the page's console.

With --measure it also reports the page's transferred size (gzip -9 of each
file), the time from navigation to the first drawn frame, and the frame rate
on the 15x25 lot (template 70) at rest, adapting its scale and pinned at
full scale, as docs/PERFORMANCE.md measures the desktop window.

Exit status: 0 passed, 1 failed, 77 when Chromium or python3-websocket is
missing.

usage: tests/web/play_page.py [--page DIR] [--keep DIR] [--measure]
"""

import argparse
import base64
import gzip
import http.server
import json
import os
import re
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKIP = 77
WIDTH, HEIGHT = 540, 960
SAVE_FOLDER = "/home/web_user/.local/share/ringroad"
PAGE_FILES = ["index.html", "ringroad.html", "ringroad.js", "ringroad.wasm", "ringroad.data", "offline.js"]

# Where level 0 puts things on a 540x960 portrait screen, counted from the
# top-left (the desktop game's `locate` and `state` give the same points): the
# login calendar's close, and the level's one car with the way it drives out.
LOGIN_CLOSE = (489, 176)
LEVEL0_CAR = (325, 543)
LEVEL0_FORWARD = (0.0, -1.0)
SWIPE_PIXELS = 90


class Failure(Exception):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load is a fresh one: the test's reload must reach the server.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server:
    """build/web/ over HTTP on the loopback interface, on a free port."""

    def __init__(self, folder):
        handler = lambda *args, **kwargs: QuietHandler(*args, directory=folder, **kwargs)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def stop(self):
        self.httpd.shutdown()


class Browser:
    """Headless Chromium and one page of it, driven over the DevTools protocol."""

    def __init__(self, chromium, profile):
        import websocket  # python3-websocket

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required",
             "--window-size=%d,%d" % (WIDTH, HEIGHT), "--user-data-dir=" + profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 60
        while port is None and time.time() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            found = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if found:
                port = int(found.group(1))
        if port is None:
            raise Failure("Chromium did not open its DevTools port")
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=120,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []  # (wall-clock ms, text)
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                  mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def send(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.note(message)

    def note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            params = message["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["timestamp"], text))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text", ""))
            self.console.append((message["params"]["timestamp"], "exception: " + text))

    def pump(self, seconds):
        """Listens to the page for a while (console lines arrive as events)."""
        end = time.time() + seconds
        while time.time() < end:
            self.socket.settimeout(max(0.01, end - time.time()))
            try:
                self.note(json.loads(self.socket.recv()))
            except Exception as error:  # the websocket's timeout
                if "timed out" not in str(error):
                    raise
        self.socket.settimeout(120)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure("page script failed: %s (%s)" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, what, expression, seconds):
        end = time.time() + seconds
        while time.time() < end:
            value = self.evaluate(expression)
            if value:
                return value
            self.pump(0.25)
        raise Failure("timed out after %d s waiting for %s" % (seconds, what))

    def wait_for_console(self, pattern, seconds, since=0):
        end = time.time() + seconds
        while True:
            for stamp, text in self.console[since:]:
                found = re.search(pattern, text)
                if found:
                    return stamp, found
            if time.time() >= end:
                raise Failure("timed out after %d s waiting for '%s' on the console" % (seconds, pattern))
            self.pump(0.25)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, point):
        self.touch("touchStart", *point)
        self.pump(0.12)
        self.touch("touchEnd", *point)

    def swipe(self, start, direction, pixels=SWIPE_PIXELS, steps=6):
        self.touch("touchStart", *start)
        self.pump(0.05)
        for step in range(1, steps + 1):
            x = start[0] + direction[0] * pixels * step / steps
            y = start[1] + direction[1] * pixels * step / steps
            self.touch("touchMove", x, y)
            self.pump(0.03)
        self.touch("touchEnd", 0, 0)

    def screenshot(self, path):
        data = base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as out:
            out.write(data)
        return data

    def navigate(self, url):
        self.console_mark = len(self.console)
        started = time.time() * 1000.0
        self.send("Page.navigate", url=url)
        return started

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()


def png_pixels(data):
    """The RGB rows of an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium writes)."""
    position = 8
    width = height = channels = 0
    compressed = b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Failure("unexpected PNG format (depth %d, colour type %d)" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def near(colour, expected, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


# Points of the HUD over level 0 on the 540x960 screen and the colour each
# shows (the desktop window's picture): a wrong one means the HUD or the
# level is not drawn, or not where a phone would show it.
HUD_PROBES = [
    ("the coin counter's coin", (75, 62), (255, 194, 31)),
    ("the settings button", (490, 45), (56, 140, 242)),
    ("the shop button", (68, 210), (247, 140, 51)),
    ("the lot's asphalt", (200, 650), (92, 100, 121)),
    ("a red block of the kerb", (140, 450), (229, 92, 85)),
    ("the white rim of the parking bays", (240, 520), (240, 236, 235)),
    ("a bench beyond the fence", (320, 318), (236, 183, 81)),
    ("the replay button", (160, 780), (56, 140, 242)),
    ("the skip button", (330, 790), (247, 140, 51)),
    ("the hint button", (480, 785), (168, 136, 226)),
]
HUD_TOLERANCE = 24


def check_hud(rows):
    wrong = []
    for name, (x, y), expected in HUD_PROBES:
        seen = rows[y][x]
        if not near(seen, expected, HUD_TOLERANCE):
            wrong.append("%s at %d,%d is %s, not near %s" % (name, x, y, seen, expected))
    if wrong:
        raise Failure("the screenshot does not show the HUD over level 0: " + "; ".join(wrong))


def saved_values(browser, folder):
    """The saved game's keys as the page's file system holds them."""
    files = browser.evaluate(
        "(function(){var out={};FS.readdir(%r).forEach(function(n){var p=%r+'/'+n;"
        "if(FS.isFile(FS.stat(p).mode)){var d=FS.readFile(p);var s='';for(var i=0;i<d.length;i++){s+=String.fromCharCode(d[i]);}"
        "out[n]=btoa(s);}});return out;})()" % (SAVE_FOLDER, SAVE_FOLDER))
    copy = tempfile.mkdtemp(dir=folder)
    for name, data in files.items():
        with open(os.path.join(copy, name), "wb") as out:
            out.write(base64.b64decode(data))
    if "prefs.db" not in files:
        return {}
    with sqlite3.connect(os.path.join(copy, "prefs.db")) as db:
        return dict(db.execute("SELECT key, value FROM prefs"))


def wait_for_game(browser, since):
    stamp, found = browser.wait_for_console(r"First frame presented (\d+) ms", 120, since)
    return stamp


def play(browser, server, work, log):
    started = browser.navigate(server.url("ringroad.html?seed=1"))
    first_frame = wait_for_game(browser, 0)
    log("first frame drawn %.0f ms after navigation" % (first_frame - started))
    # The loading screen: a 4-second splash and a 7-second bar, in real time.
    browser.pump(13.0)
    browser.tap(LOGIN_CLOSE)
    browser.pump(1.5)
    shot = browser.screenshot(os.path.join(work, "hud-level0.png"))
    check_hud(png_pixels(shot))
    log("the HUD is over level 0 (hud-level0.png)")
    if saved_values(browser, work).get("LEVEL", 0) != 0:
        raise Failure("a fresh page already has a saved level")
    browser.swipe(LEVEL0_CAR, LEVEL0_FORWARD)
    browser.wait_for("the win saved as LEVEL 1", "(function(){try{return !Module.ringroadSavePending()"
                     "&&FS.analyzePath(%r).exists}catch(e){return false}})()" % (SAVE_FOLDER + "/prefs.db"),
                     30)
    end = time.time() + 30
    while saved_values(browser, work).get("LEVEL") != 1:
        if time.time() > end:
            raise Failure("the car was swiped but the saved level is %s, not 1" %
                          saved_values(browser, work).get("LEVEL"))
        browser.pump(0.5)
    browser.wait_for("the save in IndexedDB", "!Module.ringroadSavePending()", 10)
    browser.screenshot(os.path.join(work, "won-level0.png"))
    log("level 0 won by touch; LEVEL 1 is saved")
    return first_frame - started


def reload_keeps_level(browser, work, log):
    since = len(browser.console)
    browser.send("Page.reload", ignoreCache=True)
    wait_for_game(browser, since)
    values = saved_values(browser, work)
    if values.get("LEVEL") != 1:
        raise Failure("after the reload the saved level is %s, not 1" % values.get("LEVEL"))
    log("after the reload the saved game still holds LEVEL 1 (%d keys)" % len(values))


def transferred_sizes(folder):
    """Each page file's size gzipped at level 9, as a server would send it."""
    sizes = {}
    for name in PAGE_FILES:
        with open(os.path.join(folder, name), "rb") as data:
            sizes[name] = len(gzip.compress(data.read(), compresslevel=9))
    return sizes


# Frames the page draws per second, counted by the browser's own frame
# callbacks: the game's frame is one of them, so a slow game frame holds them all.
FRAME_RATE = """new Promise(function (done) {
  var frames = 0, start = null;
  function frame(now) {
    if (start === null) { start = now; } else { frames += 1; }
    if (start === null || now - start < %d) { requestAnimationFrame(frame); }
    else { done(frames * 1000 / (now - start)); }
  }
  requestAnimationFrame(frame);
})"""


def lot_frame_rate(browser, server, query, shot, seconds=8, warm_up=4):
    """The 15x25 lot (template 70) at rest, as the desktop figures measure it."""
    since = len(browser.console)
    commands = urllib.parse.quote("level-start 70\nlogin close")
    browser.navigate(server.url("ringroad.html?seed=1&commands=%s%s" % (commands, query)))
    wait_for_game(browser, since)
    browser.pump(warm_up)
    rate = browser.evaluate(FRAME_RATE % (seconds * 1000))
    browser.screenshot(shot)
    return rate


def measure(browser, server, folder, work, first_frame, log):
    sizes = transferred_sizes(folder)
    total = sum(sizes.values())
    log("transferred (gzip -9): %s; total %.2f MiB" % (
        ", ".join("%s %.0f KiB" % (name, size / 1024.0) for name, size in sizes.items()), total / 1048576.0))
    log("first drawn frame %.0f ms after navigation" % first_frame)
    runs = (("adaptive scale", "", "lot70.png"), ("full picture (--render-scale 1)", "&render-scale=1",
                                                    "lot70-full.png"))
    for label, query, shot in runs:
        rate = lot_frame_rate(browser, server, query, os.path.join(work, shot))
        log("template 70 at rest, 540x960, %s: %.1f fps (%s)" % (label, rate, shot))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--keep", help="folder for the screenshots and the console log")
    parser.add_argument("--measure", action="store_true")
    args = parser.parse_args()

    chromium = find_chromium()
    try:
        import websocket  # noqa: F401
    except ImportError:
        chromium = None
    if chromium is None:
        print("play_page: needs chromium and python3-websocket (scripts/setup web)")
        return SKIP
    missing = [f for f in PAGE_FILES if not os.path.exists(os.path.join(args.page, f))]
    if missing:
        print("play_page: %s lacks %s; run scripts/build web" % (args.page, ", ".join(missing)))
        return 1

    work = args.keep or tempfile.mkdtemp(prefix="ringroad-web-")
    os.makedirs(work, exist_ok=True)
    log = lambda text: print("play_page: " + text, flush=True)
    server = Server(args.page)
    browser = None
    status = 0
    try:
        browser = Browser(chromium, os.path.join(work, "profile"))
        first_frame = play(browser, server, work, log)
        reload_keeps_level(browser, work, log)
        log("passed")
        if args.measure:
            measure(browser, server, args.page, work, first_frame, log)
    except Failure as failure:
        log("FAILED: %s" % failure)
        status = 1
    finally:
        if browser is not None:
            with open(os.path.join(work, "console.txt"), "w") as out:
                for stamp, text in browser.console:
                    out.write("%.0f %s\n" % (stamp, text))
            if status != 0:
                for _, text in browser.console[-40:]:
                    print("  console: " + text)
            browser.close()
        server.stop()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
