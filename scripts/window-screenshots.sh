#!/usr/bin/env bash
# Takes the README's screenshots from the game's real window at scale 2,
# under a virtual X server: scripts/window-screenshots.sh [BUILD_DIR]
# Walks the menus with xdotool, plays the second song (ANOTHER) by its chart
# and writes docs/screens/{mix-select,song-select,game}.png. The loading
# screen passes too quickly to be caught from outside, and the results
# should show a histogram and life graph of presses spread early and late:
# their pictures are steplane-screens' (build/screens/loading.png and
# results.png), doubled.
# Needs xvfb, xdotool, x11-apps (xwd), imagemagick and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shots=$PWD/docs/screens
for tool in Xvfb xdotool xwd convert python3; do
  command -v $tool >/dev/null || { echo "window-screenshots: $tool is missing" >&2; exit 1; }
done

# Xvfb picks a free display and writes its number once it is ready.
number=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$number" 2>/dev/null &
xvfb=$!
game=
trap 'if [ -n "$game" ]; then kill $game 2>/dev/null || true; fi; kill $xvfb 2>/dev/null || true; rm -f "$number"' EXIT
for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$number")

cd "$build/game"
nice -n -10 ./steplane --scale 2 >"$build/window-screenshots.log" 2>&1 &
game=$!
window=$(xdotool search --sync --name '^steplane$' | head -1)
xdotool mousemove --sync 100 100  # keys go to the window under the pointer

shot() { xwd -id "$window" -silent | convert xwd:- "png:$shots/$1.png"; }
# A key held for longer than a frame.
tap() { xdotool keydown "$1" sleep 0.08 keyup "$1"; sleep "${2:-0.3}"; }
size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }

# Plays the chart: each panel pressed just after its step is due and held
# past it (to the end of a hold), timed from the game's first frame (when
# the window turns), sent through XTEST. LEAD_MS moves every press earlier
# (keys take a frame or so to reach the game; a busy machine adds to it).
song="$build/game/songs/Demo Mix/2 Tempo Twist/Tempo Twist.dwi"
"$build/tools/steplane-chart" "$song" >"$build/window-screenshots.json"
cat >"$build/window-screenshots.py" <<'PLAYER'
import ctypes, json, os, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
window = int(sys.argv[2])
keys = {d: x11.XKeysymToKeycode(display, x11.XStringToKeysym(k)) for d, k in {1: b"d", 2: b"f", 3: b"j", 4: b"k"}.items()}
chart = next(c for c in json.load(open(sys.argv[1]))["charts"] if c["difficulty"] == "ANOTHER")
until = {}
for item in chart["items"]:
    start = (item["direction"], item["time"])
    until[start] = max(until.get(start, 0), item["time"] + 50, item.get("endTime", 0) + 20)
lead = float(os.environ.get("LEAD_MS", "20"))
events = sorted([(t + 8 - lead, 1, d) for (d, t), end in until.items()] +
                [(end - lead, 0, d) for (d, t), end in until.items()])

def height():
    root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x11.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                     ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
    return h.value

while height() != 640:
    time.sleep(0.001)
start = time.monotonic()
for at, down, direction in events:
    delay = start + at / 1000 - time.monotonic()
    if delay > 0:
        time.sleep(delay)
    xtest.XTestFakeKeyEvent(display, keys[direction], down, 0)
    x11.XFlush(display)
PLAYER

sleep 1
shot mix-select
tap Return 1
tap Down 0.4
tap Right 1.2
shot song-select
nice -n -10 python3 "$build/window-screenshots.py" "$build/window-screenshots.json" "$window" &
tap Return 0.05
until [ "$(size)" = "480x640" ]; do sleep 0.05; done
sleep 13.7  # a hold held, arrows coming and a judgement shown
shot game
until [ "$(size)" = "640x480" ]; do sleep 0.2; done
sleep 1
tap Escape 1
tap Escape 1
tap Escape 0.5
wait $game
status=$?
game=
echo "window-screenshots: 3 pictures in $shots; the game exited with status $status"
