#!/usr/bin/python3
"""The browser build played in headless Chromium, driven through the DevTools protocol.

Serves build/web on 127.0.0.1, opens the game on the first course with touch emulation, throws by
touch as a phone player does (a tap ends the course's fly-over, a pull down on the shot pad throws),
reads the run summary the game prints to the console, reloads the page to see the saves come
back from the browser's storage, and takes a screenshot. A second, headless run of the bot in the
page checks that the browser build plays the same game as the desktop one for the same seed.

    tests/web/browser_test.py [--web DIR] [--desktop EXE] [--screenshot FILE]

Exits 0 when every check passes, 1 with the failed check's line otherwise, 77 when Chromium or the
DevTools client is not installed (tools/install-deps --web).
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

SKIP = 77
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

try:
    import websocket  # Debian's python3-websocket
except ImportError:
    print("browser test skipped: no DevTools client (python3-websocket; tools/install-deps --web)")
    sys.exit(SKIP)


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)
    print("ok:", what)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    """One tab, spoken to over its DevTools web socket."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=5, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = self.read(30)
            if msg is None:
                raise Failure(f"no answer to {method}")
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise Failure(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def read(self, timeout):
        self.ws.settimeout(timeout)
        try:
            msg = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if msg.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.append(text)
        elif msg.get("method") == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("text", "") + " " + d.get("exception", {}).get("description", ""))
        return msg

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            self.read(max(0.01, end - time.time()))

    def wait_console(self, predicate, seconds):
        end = time.time() + seconds
        seen = 0
        while time.time() < end:
            for line in self.console[seen:]:
                if predicate(line):
                    return line
            seen = len(self.console)
            self.read(max(0.01, min(0.5, end - time.time())))
        return None

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return r.get("result", {}).get("value")

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def pull(self, x, y, dy, seconds=0.25, steps=8):
        """A finger pressed at (x, y), drawn dy page pixels down, held a moment, then lifted."""
        self.touch("touchStart", x, y)
        for i in range(1, steps + 1):
            self.pump(seconds / steps)
            self.touch("touchMove", x, y + dy * i / steps)
        self.pump(0.2)
        self.touch("touchEnd", x, y + dy)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.1)
        self.touch("touchEnd", x, y)


SAVE_FILES_JS = """(() => {
  const dir = '/libsdl/strike-isles', out = {};
  for (const name of FS.readdir(dir)) {
    if (!FS.isFile(FS.stat(dir + '/' + name).mode)) continue;
    const bytes = FS.readFile(dir + '/' + name);
    let sum = 0;
    for (const b of bytes) sum = (sum * 31 + b) >>> 0;
    out[name] = bytes.length + ':' + sum;
  }
  return JSON.stringify(out);
})()"""


def save_files(page):
    """The files in the game's save folder, each as its size and a checksum."""
    return json.loads(page.evaluate(SAVE_FILES_JS) or "{}")


def summary_from(line):
    try:
        j = json.loads(line)
    except ValueError:
        return None
    return j if isinstance(j, dict) and "game" in j else None


def open_page(chromium_port, url, width, height):
    with urllib.request.urlopen(f"http://127.0.0.1:{chromium_port}/json/list") as r:
        tabs = [t for t in json.load(r) if t.get("type") == "page"]
    page = Page(tabs[0]["webSocketDebuggerUrl"])
    page.call("Runtime.enable")
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Page.enable")
    page.call("Page.navigate", url=url)
    return page


def start_chromium(profile):
    exe = shutil.which("chromium") or shutil.which("chromium-browser")
    if not exe:
        print("browser test skipped: no chromium (tools/install-deps --web)")
        sys.exit(SKIP)
    args = [exe, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
            f"--user-data-dir={profile}", "--remote-debugging-port=0", "--remote-allow-origins=*",
            # No GPU here: WebGL2 on SwiftShader, the software GL Chromium ships.
            "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--autoplay-policy=no-user-gesture-required", "--window-size=540,960", "about:blank"]
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    for _ in range(200):
        if os.path.exists(port_file):
            with open(port_file) as f:
                lines = f.read().split()
            if lines:
                return proc, int(lines[0])
        time.sleep(0.1)
    proc.kill()
    raise Failure("chromium did not open its DevTools port")


def desktop_bot_summary(exe, seed, seconds, data_dir):
    out = subprocess.run([exe, "--headless", "--scene", "Stage100", "--bot", "--seed", str(seed), "--seconds",
                          str(seconds), "--data-dir", data_dir, "--summary", "-"],
                         capture_output=True, text=True, timeout=600, env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
    for line in out.stdout.splitlines():
        s = summary_from(line)
        if s:
            return s
    raise Failure("the desktop build printed no summary: " + out.stderr[-500:])


# The shot pad's knob, in page pixels of the 540x960 screen from the top-left: bottom centre.
KNOB = (270, 818)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--desktop", default=os.path.join(ROOT, "build", "release", "app", "strike-isles"))
    ap.add_argument("--screenshot", default=os.path.join(ROOT, "build", "web-test", "stage100.png"))
    a = ap.parse_args()
    if not os.path.exists(os.path.join(a.web, "strike-isles.wasm")):
        raise Failure(f"no browser build in {a.web} (tools/build-web)")
    os.makedirs(os.path.dirname(a.screenshot), exist_ok=True)
    server = serve(a.web)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="strike-web-")
    proc, port = start_chromium(profile)
    page = None
    try:
        # ---- a throw by touch, windowed, on the first course ----
        page = open_page(port, base + "?scene=Stage100&seed=7&summary=-&seconds=40&log-level=info", 540, 960)
        ready = page.wait_console(lambda l: "window:" in l, 120)
        check(ready is not None, "the game opened its WebGL2 window: " + str(ready))
        check("OpenGL ES 3.0" in ready or "WebGL 2" in ready, "the context is WebGL2 (OpenGL ES 3.0)")
        audio = page.wait_console(lambda l: l.startswith("audio:"), 10)
        check(audio is not None and "mixer open" in audio, f"the sound plays through Web Audio: {audio}")
        page.pump(3)
        page.tap(270, 480)  # ends the fly-over
        page.pump(6)  # ready, go
        page.pull(KNOB[0], KNOB[1], 60)  # the knob pulled straight down: a middle throw
        page.pump(4)
        shot = page.call("Page.captureScreenshot", format="png")
        with open(a.screenshot, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print("screenshot:", a.screenshot)
        line = page.wait_console(lambda l: summary_from(l) is not None, 90)
        check(line is not None, "the game printed its summary when the run ended")
        s = summary_from(line)["game"]
        check(s.get("stage") == "Stage100", "the summary is the first course's")
        check(s.get("shots", 0) >= 1, f"the touch threw the ball (shots {s.get('shots')})")
        check(s.get("pinsDown", 0) >= 1, f"the throw knocked pins down (score {s.get('score')}, pins {s.get('pinsDown')})")
        check(sum(s.get("soundsPlayed", {}).values()) > 0, f"sounds were played: {s.get('soundsPlayed')}")
        decode = [l for l in page.console if "cannot decode" in l or "cannot play clip" in l]
        check(not decode, f"every sound decoded: {decode[:3]}")
        check(summary_from(line).get("errors") == 0, "the run logged no errors: " +
              str([l for l in page.console if "error" in l.lower() and not l.startswith("{")][:5]))

        # ---- saves survive a reload ----
        check(page.wait_console(lambda l: "game exit 0" in l, 30) is not None, "the run ended with status 0")
        page.pump(2)  # the last write-back to IndexedDB
        before = save_files(page)
        check(any(n.endswith(".dat") for n in before), f"the game saved: {sorted(before)}")
        page.console.clear()
        page.call("Page.navigate", url=base + "?scene=Title&log-level=info")
        # The store is read in before main starts: once the window is open the files are there.
        check(page.wait_console(lambda l: "window:" in l, 120) is not None, "the reloaded page runs")
        after = save_files(page)
        check(all(after.get(n) == before[n] for n in before),
              f"every save came back from the browser's storage unchanged ({len(before)} files)")

        # ---- the same seed plays the same game as the desktop build ----
        if os.path.exists(a.desktop):
            seed, seconds = 11, 30  # two throws; see docs/web.md on longer runs
            page.console.clear()
            page.call("Page.navigate", url=base + f"?headless&scene=Stage100&bot&seed={seed}&seconds={seconds}"
                      f"&data-dir=/tmp/fresh&summary=-")
            line = page.wait_console(lambda l: summary_from(l) is not None, 300)
            check(line is not None, "the bot's headless run in the page printed its summary")
            web = summary_from(line)["game"]
            with tempfile.TemporaryDirectory() as d:
                desk = desktop_bot_summary(a.desktop, seed, seconds, d)["game"]
            keys = ["score", "frameTotals", "pinsDown", "shots", "strikes", "spares", "coins"]
            # Shown, not compared: the physics may part by a few steps (docs/web.md).
            shown = keys + ["longestThrowSeconds"]
            print("browser:", {k: web.get(k) for k in shown})
            print("desktop:", {k: desk.get(k) for k in shown})
            check(all(web.get(k) == desk.get(k) for k in keys), "the browser and the desktop build score alike")
        else:
            print("note: no desktop build at", a.desktop, "- the comparison with it is left out")
    except Failure:
        if page:
            print("the page's console, last lines:\n  " + "\n  ".join(page.console[-25:]))
        raise
    finally:
        proc.kill()
        proc.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("browser test passed")


if __name__ == "__main__":
    try:
        main()
    except Failure as f:
        print("FAILED:", f)
        sys.exit(1)
