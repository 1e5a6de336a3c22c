#!/usr/bin/env python3
"""A person works through installers built around the shipped plug-in.

Each scenario is a small installer script (NAME.nsi), what the person does
at each of its waits, and the journal the installer must leave (NAME.expected,
in the format of run_installer.py). The person acts as a real one does:
mouse and keys through the X server of a virtual display of its own, with
xdotool, finding the controls by the window's place and the pages' layout.
The display keeps other programs' windows away; the Windows side is shared
with the other tests of the prefix, so this one runs alone.

The person acts only once the installer has reached the wait the action is
for: the journal announces it, the installer's main thread has gone to sleep
in it, and the window's pixels have settled.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from run_installer import build_installer, check_results  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024  # the person's virtual display


def read_places():
    """Where the pages' controls are: page, then control, to a point of the client area."""
    places = {}
    with open(os.path.join(HERE, "places.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                places.setdefault(fields[0], {})[fields[1]] = (int(fields[2]), int(fields[3]))
    return places


PLACES = read_places()
CLIENT_WIDTH, CLIENT_HEIGHT = PLACES["client"]["size"]  # what the pages are laid out for, at 96 dpi
QUESTION = "Setup: Cancel"  # in the caption of the cancel question
ACTIVE_CAPTION = bytes((0x32, 0x96, 0xFA))  # the system's caption colour of the active window
PATIENCE = 20.0  # seconds for any one thing to happen


class Failure(Exception):
    pass


def deadline_loop(what, seconds=PATIENCE, pause=0.01):
    """Yields until the caller breaks out; fails when the time is up."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        yield
        time.sleep(pause)
    raise Failure(f"timed out waiting for {what}")


class Display:
    """A virtual display of the person's own, so that no other test's window
    takes the person's input."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
             "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise Failure("the virtual display did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}")

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def grab(self, x, y, width, height):
        return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                               "-depth", "8", "rgb:-"], env=self.env, capture_output=True).stdout

    def stop(self):
        self.server.terminate()
        self.server.wait()


class Installer:
    def __init__(self, display, wine, setup, work):
        self.work = work
        self.log = open(os.path.join(work, "wine.log"), "w")
        self.process = subprocess.Popen([wine, setup], cwd=work, env=display.env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def journal(self):
        try:
            with open(os.path.join(self.work, "seen.txt"), encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def reach(self, line):
        """Returns once the journal holds the line and the installer sleeps in the wait after it."""
        for _ in deadline_loop(f"the installer to reach '{line}'"):
            if self.process.poll() is not None:
                raise Failure(f"the installer ended ({self.process.returncode}) before '{line}'")
            if line in self.journal():
                break
        # The main thread's state and processor time, read three times: asleep
        # and unchanged, it waits for the page's answer.
        stat = f"/proc/{self.process.pid}/task/{self.process.pid}/stat"
        samples = []
        for _ in deadline_loop("the installer to wait"):
            with open(stat) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            samples = (samples + [(fields[0], fields[11], fields[12])])[-3:]
            if len(samples) == 3 and all(s == samples[0] for s in samples) and samples[0][0] == "S":
                return

    def end(self):
        try:
            self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the installer did not end")
        finally:
            self.log.close()


class Person:
    def __init__(self, display, installer):
        self.display = display
        self.installer = installer

    def windows(self, *search):
        return self.display.run("xdotool", "search", "--onlyvisible", *search).split()

    def shown_client(self):
        """The top left corner of the main window's client area on the screen, or None while it is not shown."""
        for window in self.windows("--class", "setup.exe"):
            x, y, width, height = self.geometry(window)
            if width >= CLIENT_WIDTH and height >= CLIENT_HEIGHT:
                border = (width - CLIENT_WIDTH) // 2
                return x + border, y + height - CLIENT_HEIGHT - border
        return None

    def client(self):
        """The client area's corner, once the main window is shown."""
        for _ in deadline_loop("the installer's window"):
            corner = self.shown_client()
            if corner:
                return corner

    def settle(self, may_end=False):
        """Returns once two pictures of the client area in a row are the same;
        with may_end, also once the window has gone, as it does when the
        person's last action lets the installer end."""
        before = None
        for _ in deadline_loop("the window to settle", pause=0.05):
            corner = self.shown_client()
            if not corner:
                if may_end:
                    return
                continue
            now = self.display.grab(*corner, CLIENT_WIDTH, CLIENT_HEIGHT)
            if now and now == before:
                return
            before = now

    def describe(self):
        """What the screen holds, for a failure's report."""
        focus = self.display.run("xdotool", "getwindowfocus").strip()
        return f"keyboard focus on {focus}, windows shown: {self.windows('--class', 'setup.exe')}"

    def geometry(self, window):
        shape = dict(re.findall(r"(\w+)=(-?\d+)", self.display.run("xdotool", "getwindowgeometry", "--shell", window)))
        return tuple(int(shape.get(key, 0)) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def keyboard_on(self, windows):
        """Returns once the keyboard goes to one of the windows: the X server
        sends it the keys, and the system has made it the active window, as
        its caption shows. Keys typed before either go nowhere."""
        for _ in deadline_loop("the keyboard focus"):
            focus = self.display.run("xdotool", "getwindowfocus").strip()
            if focus in windows():
                x, y, width, _ = self.geometry(focus)
                if self.display.grab(x + width - 80, y + 8, 1, 1) == ACTIVE_CAPTION:
                    return

    def type(self, keys):
        self.display.run("xdotool", "key", "--delay", "40", *keys.split())

    def question(self, shown):
        """Returns once the cancel question is shown (giving its window) or gone."""
        for _ in deadline_loop("the cancel question to " + ("show" if shown else "go")):
            boxes = self.windows("--name", QUESTION)
            if bool(boxes) == shown:
                return boxes[0] if boxes else None

    def do(self, action):
        kind, *args = action
        if kind == "click":
            x, y = self.client()
            self.display.run("xdotool", "mousemove", str(x + args[0]), str(y + args[1]), "click", "1")
        elif kind == "wheel":
            x, y = self.client()
            button = "4" if args[2] < 0 else "5"  # notches up or down
            self.display.run("xdotool", "mousemove", str(x + args[0]), str(y + args[1]),
                             "click", "--repeat", str(abs(args[2])), "--delay", "40", button)
        elif kind == "keys":
            self.keyboard_on(lambda: self.windows("--class", "setup.exe"))
            self.type(args[0])
        elif kind == "answer":
            # Yes and No stand side by side below the text, about the middle.
            box = self.question(True)
            x, y, width, height = self.geometry(box)
            self.display.run("xdotool", "mousemove", str(x + width // 2 + ANSWERS[args[0]]), str(y + height - 25),
                             "click", "1", *(["key", args[1]] if len(args) > 1 else []))
            self.question(False)
        elif kind == "done":
            open(os.path.join(self.installer.work, args[0] + ".done"), "w").close()
            return
        elif kind == "shown":
            if not self.windows("--class", "setup.exe"):
                raise Failure("the window went")
        elif kind == "centred":
            self.client()
            for window in self.windows("--class", "setup.exe"):
                x, y, width, height = self.geometry(window)
                off = (2 * x + width - SCREEN_WIDTH, 2 * y + height - SCREEN_HEIGHT)
                if max(map(abs, off)) > 1:
                    raise Failure(f"the window at {x},{y} ({width} x {height}) is not in the middle of the screen")
        else:
            raise Failure(f"unknown action {kind}")
        if not self.windows("--name", QUESTION):
            self.settle(may_end=True)


WELCOME, OPTIONS, LISTS, REMOVAL, FINISH = (
    PLACES[page] for page in ("welcome", "options", "lists", "removal", "finish"))

ANSWERS = {"yes": -33, "no": 36}  # from the middle of the question
YES = ("answer", "yes")
NO = ("answer", "no")
CLOSE = ("keys", "alt+F4")


def click(page, name):
    return ("click",) + page[name]


# The scenarios: for each line of its journal that the installer writes before
# it waits, what the person does.
SCENARIOS = {
    "welcome": {
        # The first page, loaded behind the empty front, gives the window its
        # size before the window is centred.
        "wait install": [("centred",), click(WELCOME, "install")],
        "wait uncheck, options": [click(WELCOME, "checkbox"), click(WELCOME, "options")],
        "wait close, no, install": [CLOSE, NO, click(WELCOME, "install")],
        "wait close, yes": [CLOSE, YES],
    },
    "back_and_forth": {
        "wait uncheck, options": [click(WELCOME, "checkbox"), click(WELCOME, "options")],
        "wait uncheck launch, back": [click(OPTIONS, "launch"), click(OPTIONS, "back")],
        "wait options": [click(WELCOME, "options")],
        "wait install": [click(OPTIONS, "install")],
        "wait install again": [click(WELCOME, "install")],
    },
    "keyboard": {
        # The notice's two links come first, then the box, then the button.
        "wait tab to the box, space, tab, enter": [("keys", "Tab Tab Tab space Tab Return")],
        "wait press on nothing, shift tab, enter": [click(WELCOME, "nothing"), ("keys", "shift+Tab Return")],
        # The second language of the shipped list is Albanian; Left and Right
        # move like Up and Down. From the import list five Tabs reach the
        # button: the hidden box takes no part.
        "wait arrows on both dropdowns, tab to install, enter": [
            ("keys", "Tab Right Right Left Right Tab Right Right Left Right Tab Tab Tab Tab Tab Return")],
    },
    "dropdowns": {
        # A press on nothing takes the focus away, so that the first Tab
        # reaches the language list. An open list with no choice yet takes
        # its first option on Down, as the closed field does. The second
        # Escape, on the closed field, must not cancel the installer.
        "wait open both lists with keys, arrows, enter and escape, tab to install, enter": [
            click(OPTIONS, "nothing"),
            ("keys", "Tab space Down Down Return Tab Return Down Escape Escape Tab Tab Tab Tab Tab Return")],
        "wait click the lists open, wheel, pick, click beside, install": [
            click(OPTIONS, "language"), ("wheel",) + LISTS["language"] + (3,), click(LISTS, "english"),
            click(OPTIONS, "import"), click(LISTS, "second-import"),
            click(OPTIONS, "language"), click(OPTIONS, "nothing"), click(OPTIONS, "install")],
    },
    "uninstall": {
        "wait uncheck, uninstall": [click(REMOVAL, "checkbox"), click(REMOVAL, "uninstall")],
        "wait cancel": [click(REMOVAL, "cancel")],
        # From the cancel button, Shift+Tab reaches the repair button now shown.
        "wait shift tab, enter": [("keys", "shift+Tab Return")],
        "wait close twice": [("keys", "alt+F4 alt+F4")],
        "pause close refused": [CLOSE, ("shown",), ("done", "close refused")],
        "wait close, now allowed": [CLOSE],
        "wait ok": [click(FINISH, "ok")],
        "wait close the last page": [CLOSE],
    },
    "close_twice": {
        "wait close, yes and close again": [CLOSE, ("answer", "yes", "alt+F4")],
    },
}


def run_scenario(name, display, plugindir, wine):
    work = tempfile.mkdtemp(prefix=f"lumora-person-{name}-")
    try:
        setup = build_installer(os.path.join(HERE, name + ".nsi"), plugindir, work)
        if setup is None:
            return False
        installer = Installer(display, wine, setup, work)
        person = Person(display, installer)
        acts = SCENARIOS[name]
        try:
            done = set()
            for _ in deadline_loop("the installer to go through its waits and end", seconds=3 * PATIENCE):
                pending = [line for line in installer.journal() if line in acts and line not in done]
                if not pending and installer.process.poll() is not None:
                    break
                if pending:
                    installer.reach(pending[0])
                    person.settle()
                    for action in acts[pending[0]]:
                        person.do(action)
                    done.add(pending[0])
            installer.end()
        except Failure as failure:
            print(f"{name}: {failure}; {person.describe()}")
            installer.process.kill()
            installer.end()
            check_results(work, os.path.join(HERE, name + ".expected"))
            return False
        if done != set(acts):
            print(f"{name}: never reached {sorted(set(acts) - done)}")
        failures = check_results(work, os.path.join(HERE, name + ".expected"))
        if installer.process.returncode != 0:
            print(f"{name}: the installer exited with {installer.process.returncode}")
        return done == set(acts) and failures == 0 and installer.process.returncode == 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugindir", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("scenario", nargs="*", help="the scenarios to run (all by default)")
    args = parser.parse_args()
    display = Display()
    try:
        results = {}
        for name in args.scenario or SCENARIOS:
            started = time.monotonic()
            results[name] = run_scenario(name, display, args.plugindir, args.wine)
            print(f"{name}: {'passed' if results[name] else 'FAILED'} in {time.monotonic() - started:.1f} s")
        return 0 if all(results.values()) else 1
    finally:
        display.stop()


if __name__ == "__main__":
    sys.exit(main())
