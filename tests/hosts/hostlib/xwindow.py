"""Driving real X11 windows under the test's own Xvfb (xvfb-run -a): found
with xdotool and xwininfo, pointed at and clicked with xdotool, pictured
with ImageMagick's import."""
import re
import subprocess
import time


def run(*cmd, timeout=30):
    return subprocess.run(list(cmd), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=timeout).stdout


def find_window(name_regex, timeout=30):
    """The id of the first visible window whose name matches, or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ids = run("xdotool", "search", "--onlyvisible", "--name", name_regex).split()
        if ids:
            return ids[0]
        time.sleep(0.3)
    return None


def geometry(window):
    """(x, y, width, height) of a window, x and y on the screen."""
    out = run("xwininfo", "-id", str(window))
    field = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
    return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")


def child_of_size(window, width, height):
    """A window inside `window` (at any depth) of exactly this size, or None."""
    for line in run("xwininfo", "-tree", "-id", str(window)).splitlines():
        m = re.match(r"\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", line)
        if m and int(m.group(2)) == width and int(m.group(3)) == height:
            return m.group(1)
    return None


def click(x, y, button=1):
    run("xdotool", "mousemove", str(x), str(y), "sleep", "0.3", "click", str(button))


def drag(x, y, dx, dy, steps=8):
    """Presses at (x, y), moves by (dx, dy) in steps, releases."""
    run("xdotool", "mousemove", str(x), str(y), "sleep", "0.3", "mousedown", "1")
    for i in range(1, steps + 1):
        run("xdotool", "mousemove", str(x + dx * i // steps), str(y + dy * i // steps), "sleep", "0.1")
    run("xdotool", "mouseup", "1")


def keys(*names):
    run("xdotool", "key", *names)


def type_text(text):
    run("xdotool", "type", "--delay", "30", text)


def screenshot(path):
    run("import", "-window", "root", str(path))
