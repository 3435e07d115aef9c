#!/usr/bin/python3
"""End-to-end runs of the built program under Xvfb, driven with xdotool like a person.

Run 1 (walkthrough): splash, terms window, tick the agree box, Next, the main window with its
decoder message, a style, the sound source read into the grid, the generation's progress bar
moving, then the title-bar close button: exit code 0. On the way, what the X server holds: the
main window's title and icon, and a drop-down list's fade reaching full opacity with no input.
Run 2 (close): the terms window's close button ends the program with exit code 0 before the main
window ever shows.

usage: walkthrough.py PROGRAM SOURCE_DIR [walkthrough|close ...]
The splash and the terms window before and after agreeing are checked against
SOURCE_DIR/docs/screenshots/ by the rule of tests/support/screenshot_check.cpp (mismatches leave
the picture as drawn and a difference picture in TAMBLIX_TEST_OUTPUT_DIR); with
TAMBLIX_WRITE_SCREENSHOTS=1 they are written there instead.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab

# Window sizes by which the program's windows are told apart.
SPLASH = (460, 160)
TERMS = (388, 409)
TERMS_AGREED = (388, 509)
MAIN = (720, 480)
MESSAGE_BOX = (350, 150)

# Places inside the windows (window coordinates), as a person finds them on screen.
AGREE_BOX = (26 + 8, 319 + 8)
NEXT = (287 + 40, 409 + 60 + 13)
TERMS_CLOSE = (345 + 13, 16 + 13)
MESSAGE_BOX_BUTTON = (305, 128)     # the right-hand (or only) button
MAIN_CLOSE = (704, 12)              # the title bar's close button
PAGE = (10, 117)                    # a page's origin in the main window


def nav_button(x):
    return (x + 35, 30 + 35)


def on_page(x, y):
    return (PAGE[0] + x, PAGE[1] + y)


STYLE_NAV = nav_button(84)
SETTINGS_NAV = nav_button(232)
KEY_LIST = on_page(115 + 40, 50 + 12)  # a drop-down list on the settings page
KEY_LIST_POPUP = (88, 168)  # its open list, with the shadow margin a compositing manager gets
SOURCE_NAV = nav_button(158)
GENERATION_NAV = nav_button(380)
FIRST_STYLE = on_page(50 + 50, 70 + 15)
READ_SOURCE = on_page(300 + 45, 320 + 15)
START_GENERATION = on_page(150 + 75, 80 + 75)
GRID_RECT = (20, 30, 600, 290)       # on the sound-source page, left of its scroll bar
PROGRESS_RECT = (190, 270, 300, 30)  # on the generation page

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    else:
        print("ok:", message, flush=True)
    return condition


class Display:
    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.name = ":" + pipe.readline().strip()

    def close(self):
        self.server.terminate()
        self.server.wait(10)

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env(),
                                capture_output=True, text=True)
        return result.stdout

    def shot(self):
        return ImageGrab.grab(xdisplay=self.name)


class Program:
    def __init__(self, display, program):
        self.display = display
        self.home = tempfile.mkdtemp(prefix="tamblix-e2e-")
        env = display.env()
        env.update(HOME=self.home, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"))
        self.process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.sizes_seen = set()
        self.ids = {}  # (width, height): X window id, of the last windows() call

    def windows(self):
        """Visible windows of the program: {(width, height): (x, y)}."""
        found = {}
        self.ids = {}
        ids = self.display.xdotool("search", "--onlyvisible", "--pid", self.process.pid).split()
        for window in ids:
            values = dict(line.split("=", 1) for line in
                          self.display.xdotool("getwindowgeometry", "--shell", window).split())
            if "WIDTH" in values:
                size = (int(values["WIDTH"]), int(values["HEIGHT"]))
                found[size] = (int(values["X"]), int(values["Y"]))
                self.ids[size] = window
        self.sizes_seen.update(found)
        return found

    def wait_for(self, size, timeout=30, gone=False):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if (size in self.windows()) != gone or self.process.poll() is not None:
                return (size in self.windows()) != gone
            time.sleep(0.1)
        return False

    def click(self, size, point):
        x, y = self.windows()[size]
        self.display.xdotool("mousemove", x + point[0], y + point[1], "click", "1")

    def hover(self, size, point):
        x, y = self.windows()[size]
        self.display.xdotool("mousemove", x + point[0], y + point[1])

    def x_property(self, window, name):
        """The X property NAME of a window as xprop prints it (long values cut)."""
        return subprocess.run(["xprop", "-len", "64", "-id", window, name],
                              env=self.display.env(), capture_output=True, text=True).stdout

    def popup(self, size):
        """The X window id of a shown popup of that size (popups are not found by process)."""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.display.env(),
                              capture_output=True, text=True).stdout
        for line in tree.splitlines():
            if " %dx%d+" % size in line:
                return line.split()[0]
        return None

    def answer_message_box(self, timeout=30):
        if not check(self.wait_for(MESSAGE_BOX, timeout), "a message box shows"):
            return
        time.sleep(0.5)  # its show animation
        self.click(MESSAGE_BOX, MESSAGE_BOX_BUTTON)
        check(self.wait_for(MESSAGE_BOX, 10, gone=True), "the message box closes")

    def grab(self, size, rect=None):
        x, y = self.windows()[size]
        if rect is None:
            rect = (0, 0, *size)
        left, top = x + rect[0], y + rect[1]
        return self.display.shot().crop((left, top, left + rect[2], top + rect[3]))

    def steady_grab(self, size, masks=(), timeout=5):
        """The whole window once two grabs a quarter second apart agree outside the masks, so
        that a slow machine's late animation step is not taken for a drawing fault."""
        last = self.grab(size)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            time.sleep(0.25)
            if size not in self.windows():
                break
            now = self.grab(size)
            if not differs(last, now, masks):
                return now
            last = now
        return last

    def settles(self, rect, timeout):
        """Whether that part of the main window stops changing for half a second."""
        end = time.monotonic() + timeout
        last = self.grab(MAIN, rect)
        while time.monotonic() < end:
            time.sleep(0.5)
            now = self.grab(MAIN, rect)
            if not differs(last, now):
                return True
            last = now
        return False

    def marker(self):
        for folder, _, files in os.walk(self.home):
            if "pvlomrd.zip" in files:
                return os.path.join(folder, "pvlomrd.zip")
        return None

    def exit_code(self, timeout=15):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None

    def finish(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def differs(a, b, masks=()):
    difference = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    for (x, y, width, height), _ in masks:
        difference.paste((0, 0, 0), (x, y, x + width, y + height))
    return difference.getbbox() is not None


# Per channel, as in tests/support/screenshot_check.cpp, where the choice is explained.
CHANNEL_TOLERANCE = 2

# Parts of the windows that change with the moment the picture is taken: (x, y, width, height).
SPINNER = ((65, 85, 37, 32), "the spinner turns every 30 ms")
INIT_DOTS = ((328, 109, 19, 24), "the initialising caption's dots change every half second")


def hex_argb(rgba):
    return "#%02x%02x%02x%02x" % (rgba[3], *rgba[:3])


def compare(expected, drawn, masks):
    """Pixel by pixel outside the masks: (pixels beyond the tolerance, largest difference, first
    such pixel, difference picture: the committed one dimmed, masked blue, off within the
    tolerance yellow, beyond it red)."""
    want, got = expected.load(), drawn.load()
    difference = Image.new("RGB", expected.size)
    out = difference.load()
    beyond, largest, first = 0, 0, None
    width, height = expected.size
    for y in range(height):
        for x in range(width):
            grey = sum(want[x, y][:3]) // 12
            if any(mx <= x < mx + mw and my <= y < my + mh for (mx, my, mw, mh), _ in masks):
                out[x, y] = (grey, grey, 96 + grey)
                continue
            off = max(abs(a - b) for a, b in zip(want[x, y], got[x, y]))
            largest = max(largest, off)
            if off > CHANNEL_TOLERANCE:
                beyond += 1
                first = first or (x, y)
                out[x, y] = (255, 0, 0)
            else:
                out[x, y] = (255, 255, 0) if off else (grey, grey, grey)
    return beyond, largest, first, difference


def matches_committed(image, source_dir, name, masks=()):
    """Checks the picture against docs/screenshots/NAME. With TAMBLIX_WRITE_SCREENSHOTS=1 one that
    no longer matches is written there instead (one that matches is left as it is)."""
    committed = os.path.join(source_dir, "docs", "screenshots", name)
    drawn = image.convert("RGBA")
    expected = Image.open(committed).convert("RGBA") if os.path.exists(committed) else None
    same_size = expected is not None and expected.size == drawn.size
    beyond, largest, first, difference = (compare(expected, drawn, masks) if same_size
                                          else (0, 0, None, None))
    if os.environ.get("TAMBLIX_WRITE_SCREENSHOTS") == "1":
        if same_size and beyond == 0:
            return check(True, name + " matches the committed picture")
        os.makedirs(os.path.dirname(committed), exist_ok=True)
        image.save(committed)
        return check(True, "rewrote " + committed)

    out_dir = os.path.join(os.environ.get("TAMBLIX_TEST_OUTPUT_DIR") or tempfile.gettempdir(),
                           "screenshots")
    os.makedirs(out_dir, exist_ok=True)
    stem = os.path.splitext(name)[0]
    actual_path = os.path.join(out_dir, stem + ".actual.png")
    if expected is None:
        image.save(actual_path)
        return check(False, "%s: no committed picture; drawn: %s" % (name, actual_path))
    if not same_size:
        image.save(actual_path)
        return check(False, "%s: drawn %d x %d, committed %d x %d; drawn: %s"
                     % (name, *drawn.size, *expected.size, actual_path))
    if beyond == 0:
        return check(True, name + " matches the committed picture")
    difference_path = os.path.join(out_dir, stem + ".diff.png")
    image.save(actual_path)
    difference.save(difference_path)
    masked = "".join("\n  masked %d,%d %d x %d: %s" % (*rect, reason) for rect, reason in masks)
    return check(False, "%s: %d pixels differ by more than %d per channel, largest difference %d;"
                 " first at (%d, %d): committed %s, drawn %s\n  drawn:      %s\n"
                 "  difference: %s (red beyond the tolerance, yellow within it, blue masked)%s\n"
                 "  If the change is intended, rewrite the pictures with "
                 "TAMBLIX_WRITE_SCREENSHOTS=1."
                 % (name, beyond, CHANNEL_TOLERANCE, largest, *first,
                    hex_argb(expected.getpixel(first)), hex_argb(drawn.getpixel(first)),
                    actual_path, difference_path, masked))


def open_terms(program, source_dir):
    if not check(program.wait_for(SPLASH, 10), "the splash window shows"):
        return False
    time.sleep(1.0)
    splash_masks = [SPINNER, INIT_DOTS]
    matches_committed(program.steady_grab(SPLASH, splash_masks), source_dir, "splash.png",
                      splash_masks)
    check(program.marker() is not None, "the marker file is written at start")
    if not check(program.wait_for(TERMS, 15), "the terms window follows the splash"):
        return False
    check(program.wait_for(SPLASH, 5, gone=True), "the splash window is hidden")
    time.sleep(1.0)  # its slide-in
    matches_committed(program.steady_grab(TERMS), source_dir, "terms.png")
    return True


def walkthrough(display, program_path, source_dir):
    program = Program(display, program_path)
    try:
        if not open_terms(program, source_dir):
            return
        program.click(TERMS, AGREE_BOX)
        if not check(program.wait_for(TERMS_AGREED, 5), "ticking the box opens the Next panel"):
            return
        program.hover(TERMS_AGREED, NEXT)
        time.sleep(1.0)
        matches_committed(program.steady_grab(TERMS_AGREED), source_dir, "terms_agreed.png")
        program.click(TERMS_AGREED, NEXT)
        if not check(program.wait_for(MAIN, 15), "Next opens the main window"):
            return
        program.answer_message_box()  # the decoder message
        check(program.wait_for(TERMS_AGREED, 5, gone=True), "the terms window closes")
        check(program.marker() is None, "the marker file is deleted with the terms window")

        check_on_the_desktop(program)

        program.click(MAIN, STYLE_NAV)
        time.sleep(1.0)
        program.click(MAIN, FIRST_STYLE)
        program.answer_message_box()  # the style's message; the sound-source page follows

        program.click(MAIN, SOURCE_NAV)
        time.sleep(1.0)
        grid_rect = (*on_page(*GRID_RECT[:2]), *GRID_RECT[2:])
        before = program.grab(MAIN, grid_rect)
        program.click(MAIN, READ_SOURCE)
        program.answer_message_box()  # reading starts
        program.answer_message_box(timeout=20)  # read, after the loading wait
        # The loading animation has gone once what shows there stands still.
        check(program.settles(grid_rect, 10) and differs(before, program.grab(MAIN, grid_rect)),
              "the sound-source grid appears")

        program.click(MAIN, GENERATION_NAV)
        time.sleep(1.0)
        progress_rect = (*on_page(*PROGRESS_RECT[:2]), *PROGRESS_RECT[2:])
        before = program.grab(MAIN, progress_rect)
        program.click(MAIN, START_GENERATION)
        time.sleep(1.0)
        shown = program.grab(MAIN, progress_rect)
        check(differs(before, shown), "the progress bar appears")
        program.answer_message_box(timeout=20)  # after the generation's wait
        time.sleep(1.5)
        first = program.grab(MAIN, progress_rect)
        time.sleep(3.0)
        check(differs(first, program.grab(MAIN, progress_rect)), "the progress bar moves")

        program.click(MAIN, MAIN_CLOSE)
        check(program.exit_code() == 0, "the title-bar close button ends the program with code 0")
    finally:
        program.finish()


def check_on_the_desktop(program):
    """What task bars and a compositing manager read from the X server: the main window's title
    and icon, and a drop-down list's opacity, which must reach the server with each fade step
    and not wait for the next input event."""
    program.windows()
    main = program.ids[MAIN]
    check('"Tamblix高音质智能编曲客户端V5.1（Halvenor尊享版）"' in
          program.x_property(main, "_NET_WM_NAME"), "the main window's X title is its title")
    check("_NET_WM_ICON(CARDINAL)" in program.x_property(main, "_NET_WM_ICON"),
          "the main window has the program's icon")
    program.click(MAIN, SETTINGS_NAV)
    time.sleep(1.0)
    # Under a compositing manager, where a list left at its first fade step stays invisible.
    compositor = subprocess.Popen(["xcompmgr"], env=program.display.env(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        # Opened, closed and opened again: the second opening makes the list's window anew,
        # and only the fade's own steps change its opacity.
        for _ in range(3):
            program.click(MAIN, KEY_LIST)
            time.sleep(1.0)  # six fade steps of 16 ms, with the pointer still
        popup = program.popup(KEY_LIST_POPUP)
        if check(popup is not None, "the drop-down list opens again"):
            opacity = program.x_property(popup, "_NET_WM_WINDOW_OPACITY")
            check("not found" in opacity or "= 4294967295" in opacity,
                  "the drop-down list is fully opaque on the X server: " + opacity.strip())
        program.click(MAIN, KEY_LIST)  # closes it
        time.sleep(0.5)
    finally:
        compositor.terminate()
        compositor.wait(10)


def close_from_terms(display, program_path, source_dir):
    program = Program(display, program_path)
    try:
        if not open_terms(program, source_dir):
            return
        program.click(TERMS, TERMS_CLOSE)
        check(program.exit_code() == 0, "the terms window's close button ends the program with code 0")
        check(MAIN not in program.sizes_seen, "the main window never showed")
        check(program.marker() is None, "the marker file is deleted on the way out")
    finally:
        program.finish()


RUNS = {"walkthrough": walkthrough, "close": close_from_terms}


def main():
    program_path, source_dir = sys.argv[1], sys.argv[2]
    runs = sys.argv[3:] or list(RUNS)
    display = Display()
    try:
        for run in runs:
            print("== run:", run, flush=True)
            RUNS[run](display, program_path, source_dir)
    finally:
        display.close()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
