#!/usr/bin/env bash
# Start-up of the real program: from process start to the first frame of the field on
# the X server, and its peak resident memory. Runs the program under its own Xvfb with
# a fresh Preferences folder, once cold and then RUNS times warm, and prints the figures.
#
#   bash bench/measure-startup.sh [build folder]   (default: build-release, made here)
#
# PREFS names a folder whose files (a records file, say) are copied, extended attributes
# and all, into the fresh Preferences folder before every run, since a run may save over
# them. A club's records file of 10,000 players, written into a new folder of its own
# (records_file refuses a folder that already holds a records file):
#
#   mkdir club && build-rel/bench/records_file --write-club=10000 --into=club
#   PREFS=club bash bench/measure-startup.sh build-rel
#
# Goal, warm: first frame within 250 ms, peak resident memory under 50 MB.
# Build without sanitizers: they slow start-up and multiply memory.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-release}"
runs="${RUNS:-10}"
prefs="${PREFS:-}"
if [[ -n "$prefs" && ! -d "$prefs" ]]; then
  echo "PREFS is not a folder: $prefs" >&2
  exit 1
fi
display="${MEASURE_DISPLAY:-:63}"

if [[ ! -x "$build/app/bin/mokusena" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMOKUSENA_TESTS=OFF -DMOKUSENA_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j3 --target mokusena >/dev/null
fi

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
config="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$config"' EXIT
sleep 1

DISPLAY="$display" XDG_CONFIG_HOME="$config" python3 - "$build/app/bin/mokusena" "$runs" "$prefs" <<'PY'
import ctypes, os, shutil, signal, statistics, subprocess, sys, time

program, runs, prefs = sys.argv[1], int(sys.argv[2]), sys.argv[3]
config = os.environ["XDG_CONFIG_HOME"]

def fresh_preferences():
    """The Preferences folder holding PREFS's files alone."""
    for name in os.listdir(config):
        path = os.path.join(config, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.unlink(path)
    subprocess.run(["cp", "-a", "--", prefs + "/.", config], check=True)

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

# A window that is not viewable yet answers XGetImage with an error: ignore it.
handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore = handler_type(lambda d, e: 0)
x.XSetErrorHandler(ignore)

d = x.XOpenDisplay(None)
if not d:
    sys.exit("no X display")
root = x.XDefaultRootWindow(d)
ZPixmap, AllPlanes = 2, 0xFFFFFFFF

def field_shown():
    """True once a reddish column of the field's left territory is on screen."""
    r, p = ctypes.c_ulong(), ctypes.c_ulong()
    kids, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return False
    wins = [kids[i] for i in range(n.value)]
    if kids:
        x.XFree(kids)
    for w in wins:
        img = x.XGetImage(d, w, 20, 40, 1, 150, AllPlanes, ZPixmap)
        x.XSync(d, 0)
        if not img:
            continue
        for y in range(0, 150, 5):
            px = x.XGetPixel(img, 0, y)
            red, green, blue = (px >> 16) & 255, (px >> 8) & 255, px & 255
            if red > 150 and green < 120 and blue < 120:
                return True
    return False

def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0

frames, peaks, peaks_running = [], [], []
for run in range(runs + 1):
    if prefs:
        fresh_preferences()
    start = time.monotonic()
    proc = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while time.monotonic() - start < 10:
        if field_shown():
            shown = time.monotonic()
            break
        time.sleep(0.001)
    peak_at_frame = peak_kb(proc.pid)
    time.sleep(2)  # twenty ticks of the running program
    peak_running = peak_kb(proc.pid)
    proc.send_signal(signal.SIGTERM)
    proc.wait()
    if shown is None:
        sys.exit("the field never showed")
    if run == 0:
        print(f"cold: first frame {1000 * (shown - start):.0f} ms")
        continue
    frames.append(1000 * (shown - start))
    peaks.append(peak_at_frame / 1024)
    peaks_running.append(peak_running / 1024)

print(f"warm ({runs} runs): first frame median {statistics.median(frames):.0f} ms, "
      f"min {min(frames):.0f} ms, max {max(frames):.0f} ms")
print(f"peak resident memory: at first frame max {max(peaks):.1f} MB, "
      f"after 2 s of ticks max {max(peaks_running):.1f} MB")
PY
