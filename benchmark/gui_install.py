"""One install through the real installer and its window, timed as a user meets it: from the
click on "安 装" to the finish page on screen.

The installer runs under Wine on the X display of the caller (./bench runs under
scripts/with-display), in a prefix of its own. Nothing listens inside the installer: no hook, no
screen reader, no log. The time is read from the screen instead, by sampling the progress bar's
pixels (the bar's filled width gives its value) and the place where the finish page's button
appears, every SAMPLE_SECONDS; the figure is exact to that interval.

    install_through_window(installer, prefix, env) -> {"seconds": ..., "timeline": [(t, value)], ...}
"""

import os
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE_SECONDS = 0.05
TIMEOUT_SECONDS = 900


def read_layout():
    """The page and control rectangles from pages/layout.h, where the pages take them from."""
    rects = {}
    with open(os.path.join(ROOT, "pages", "layout.h"), encoding="utf-8") as header:
        for line in header:
            rect = re.match(r"\s*constexpr LayoutRect (k\w+) = \{(-?\d+), (-?\d+), (\d+), (\d+)\};", line)
            if rect:
                rects[rect.group(1)] = tuple(int(v) for v in rect.groups()[1:])
    return rects


RECTS = read_layout()


def in_page(page, control):
    px, py = RECTS[page][:2]
    x, y, w, h = RECTS[control]
    return (px + x, py + y, w, h)


BAR = in_page("kProgressPage", "kProgressBar")
INSTALL_BUTTON = in_page("kInputPage", "kInstallButton")
LAUNCH_BOX = in_page("kInputPage", "kLaunchCheck")
FINISH_BUTTON = in_page("kFinishPage", "kFinishButton")
# The pages' panel colour (0xFAFAFA): the progress page shows it where the finish page's button
# will be, between the status line and the bar.
PANEL = (250, 250, 250)


def wine_env(prefix):
    out = subprocess.run(["bash", "-c", '. "$1"; env -0', "bash", os.path.join(ROOT, "scripts", "wine-env")],
                         check=True, stdout=subprocess.PIPE).stdout
    env = dict(item.split("=", 1) for item in out.decode().split("\0") if "=" in item)
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = "-all"
    return env


def xdo(*args):
    return subprocess.run(["xdotool", *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode()


def find_window(installer, timeout=120):
    end = time.time() + timeout
    while time.time() < end and installer.poll() is None:
        found = xdo("search", "--onlyvisible", "--classname", "ZephynSetup.exe").split()
        if found:
            return found[-1]
        time.sleep(0.3)
    return None


def origin(window):
    values = dict(line.split("=", 1) for line in xdo("getwindowgeometry", "--shell", window).split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def click(window, x, y):
    """As a person clicks: a few moves onto the control (the toolkit marks it hovered on a move),
    then the press."""
    ox, oy = origin(window)
    for dx in (3, 1, 0):
        xdo("mousemove", str(ox + x + dx), str(oy + y))
        time.sleep(0.08)
    xdo("click", "1")


class Screen:
    """Reads the bar and the finish page's place from the display."""

    def __init__(self, window):
        from PIL import ImageGrab
        self.grab = ImageGrab.grab
        self.display = os.environ.get("DISPLAY")
        self.ox, self.oy = origin(window)
        # One strip from the finish button's top to the bar's bottom holds both places.
        self.top = FINISH_BUTTON[1]
        self.box = (self.ox + BAR[0], self.oy + self.top, self.ox + BAR[0] + BAR[2], self.oy + BAR[1] + BAR[3])

    def read(self):
        image = self.grab(bbox=self.box, xdisplay=self.display).convert("RGB")
        # The fill runs inside a 1-pixel inset; its row 2 is clear of the percentage text.
        row = BAR[1] - self.top + 2
        filled = 0
        for x in range(1, BAR[2] - 1):
            r, g, b = image.getpixel((x, row))
            if b > r + 40:
                filled = x
        value = round(100.0 * filled / (BAR[2] - 2))
        # Between the status line and the bar on the progress page; inside the button on the finish page.
        probe = image.getpixel((FINISH_BUTTON[0] + FINISH_BUTTON[2] // 2 - BAR[0], FINISH_BUTTON[3] // 4))
        finished = max(abs(c - p) for c, p in zip(probe, PANEL)) > 24
        return value, finished


def install_through_window(installer_path, prefix, log_path):
    """Runs one install; the seconds from the click to the finish page and the bar's course."""
    env = wine_env(prefix)
    with open(log_path, "wb") as log:
        installer = subprocess.Popen(["wine", installer_path], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        window = find_window(installer)
        if not window:
            raise SystemExit("bench: the installer's window did not appear (log: %s)" % log_path)
        time.sleep(1.5)
        # The synthetic client's programs are no programs: the finish page must not start one.
        click(window, LAUNCH_BOX[0] + 6, LAUNCH_BOX[1] + 6)
        time.sleep(0.5)
        screen = Screen(window)
        value, finished = screen.read()
        if finished:
            raise SystemExit("bench: the finish page's place is not the panel colour before the install")
        click(window, INSTALL_BUTTON[0] + INSTALL_BUTTON[2] // 2, INSTALL_BUTTON[1] + INSTALL_BUTTON[3] // 2)
        start = time.perf_counter()
        timeline, last, seen_bar, seconds = [], -1, False, None
        while time.perf_counter() - start < TIMEOUT_SECONDS:
            if installer.poll() is not None:
                raise SystemExit("bench: the installer ended during the install (log: %s)" % log_path)
            value, finished = screen.read()
            now = time.perf_counter() - start
            if finished and seen_bar:
                seconds = now
                break
            if value > 0:
                seen_bar = True
            if value != last and not finished:
                timeline.append((now, value))
                last = value
            time.sleep(SAMPLE_SECONDS)
        if seconds is None:
            raise SystemExit("bench: no finish page within %d s (log: %s)" % (TIMEOUT_SECONDS, log_path))
        timeline.append((seconds, 100))
        time.sleep(0.5)
        click(window, FINISH_BUTTON[0] + FINISH_BUTTON[2] // 2, FINISH_BUTTON[1] + FINISH_BUTTON[3] // 2)
        try:
            code = installer.wait(timeout=60)
        except subprocess.TimeoutExpired:
            code = None
        if code != 0:
            raise SystemExit("bench: the installer ended with %s after the finish page (log: %s)" % (code, log_path))
        return {"seconds": seconds, "timeline": timeline}
    finally:
        if installer.poll() is None:
            installer.kill()
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    # gui_install.py INSTALLER PREFIX: one timed install in an existing prefix, for trying.
    result = install_through_window(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), "/dev/null")
    print("gui_install_seconds: %.3f" % result["seconds"])
    print("progress_timeline: " + " ".join("%d@%.3f" % (v, t) for t, v in result["timeline"]))
