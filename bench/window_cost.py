#!/usr/bin/python3
"""CPU per key and key-to-pixels latency of the window on the X display in $DISPLAY.

Run it through bench/window_cost, which starts a virtual X server of the size asked
for. For each wavedemo binary given, it starts the window, optionally makes it cover
the screen (Alt+Enter), then types PgDn and PgUp in turn, each of which scrolls the
bands and redraws the whole screen:

- CPU per key: the user and system time of the process and of the X server over
  a run of keys typed 40 ms apart, divided by the number of keys, together and
  each on its own: a copy moved into the server is still paid for (an idle
  window uses none);
- latency: from sending one key through the X test extension (libxdo) to the
  window's pixels having changed, a band of rows near its top read back with
  XGetImage again and again;
- start to first frame: from starting the program to the first white pixel on
  the black screen, the whole screen read back every millisecond.

The binaries alternate in rounds, so that other work on the machine weighs on each
alike; medians and the spread over the rounds are printed.
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

TITLE = b"WAVELET TRANSFORM DEMO"
TICK = os.sysconf("SC_CLK_TCK")


class X:
    def __init__(self):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XGetImage.restype = ctypes.c_void_p
        self.lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        for size in (self.lib.XDisplayWidth, self.lib.XDisplayHeight):
            size.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.lib.XOpenDisplay(None)
        if not self.display:
            sys.exit("window_cost: no X display")
        self.xdo = ctypes.CDLL("libxdo.so.3")
        self.xdo.xdo_new.restype = ctypes.c_void_p
        self.xdo.xdo_new.argtypes = [ctypes.c_char_p]
        self.xdo.xdo_send_keysequence_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p,
                                                         ctypes.c_uint]
        self.keyboard = self.xdo.xdo_new(None)

    def anything_lit(self):
        """Whether a white pixel shows anywhere on the screen, which is black until
        the program draws its first frame."""
        root = self.lib.XDefaultRootWindow(self.display)
        w, h = self.lib.XDisplayWidth(self.display, 0), self.lib.XDisplayHeight(self.display, 0)
        return b"\xff\xff\xff" in self.image(root, 0, w, h)

    def key(self, name):
        self.xdo.xdo_send_keysequence_window(self.keyboard, 0, name.encode(), 0)

    def pixels(self, window, width, height):
        """A band of the window's rows near its top, where the bands and the panel change
        with every scroll, as bytes (XImage: 4 ints, then the data pointer); the band
        keeps each read short."""
        top = height // 10
        return self.image(window, top, width, min(height - top, 64))

    def image(self, window, top, width, height):
        image = self.lib.XGetImage(self.display, window, 0, top, width, height, 0xFFFFFFFF, 2)
        if not image:
            return b""
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        content = ctypes.string_at(data, width * height * 4)
        self.lib.XFree(data)
        self.lib.XFree(image)
        return content


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def x_server_pid():
    """The X server of $DISPLAY, found by its display argument among the processes."""
    display = ":" + os.environ.get("DISPLAY", "").split(":")[-1].split(".")[0]
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if os.path.basename(args[0]).decode(errors="replace") in ("Xvfb", "Xorg", "X") and display.encode() in args:
            return int(entry)
    sys.exit(f"window_cost: no X server found for display {display}")


def window_of(pid):
    for _ in range(100):
        found = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", TITLE.decode()],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.05)
    sys.exit("window_cost: no window appeared")


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], capture_output=True, text=True).stdout
    size = out.split("Geometry:")[1].split()[0]
    w, h = size.split("x")
    return int(w), int(h)


class Program:
    def __init__(self, x, binary, cover, server, view=False):
        self.server = server
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        started = time.perf_counter()
        self.process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        cwd="/tmp")
        while not x.anything_lit():
            if time.perf_counter() - started > 10:
                sys.exit("window_cost: nothing was drawn")
            time.sleep(0.001)
        self.start_up = time.perf_counter() - started
        self.window = window_of(self.process.pid)
        subprocess.run(["xdotool", "windowmove", str(self.window), "0", "0"])
        time.sleep(0.5)
        if cover:
            subprocess.run(["xdotool", "key", "--window", str(self.window), "alt+Return"])
            time.sleep(0.5)
        if view:
            subprocess.run(["xdotool", "key", "--window", str(self.window), "F12"])
            time.sleep(0.5)
        self.size = geometry(self.window)
        self.x = x
        self.down = True

    def next_key(self):
        key = "Next" if self.down else "Prior"
        self.down = not self.down
        return key

    def cpu_per_key(self, keys):
        """Seconds of CPU per key: the program's and the X server's."""
        time.sleep(0.2)
        before = cpu_seconds(self.process.pid), cpu_seconds(self.server)
        for _ in range(keys):
            self.x.key(self.next_key())
            time.sleep(0.04)
        time.sleep(0.3)
        after = cpu_seconds(self.process.pid), cpu_seconds(self.server)
        return tuple((a - b) / keys for a, b in zip(after, before))

    def latency(self):
        w, h = self.size
        time.sleep(0.1)
        old = self.x.pixels(self.window, w, h)
        start = time.perf_counter()
        self.x.key(self.next_key())
        while time.perf_counter() - start < 1.0:
            if self.x.pixels(self.window, w, h) != old:
                return time.perf_counter() - start
            time.sleep(0.0002)
        return float("nan")

    def idle_cpu(self, seconds):
        before = cpu_seconds(self.process.pid)
        time.sleep(seconds)
        return cpu_seconds(self.process.pid) - before

    def stop(self):
        self.process.kill()
        self.process.wait()
        # The next start is timed against a black screen again.
        for _ in range(1000):
            if not self.x.anything_lit():
                break
            time.sleep(0.001)


def spread(values):
    values = sorted(values)
    return f"{statistics.median(values) * 1e3:.2f} ms ({values[0] * 1e3:.2f} to {values[-1] * 1e3:.2f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binaries", nargs="+", help="wavedemo binaries to compare")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keys", type=int, default=100, help="keys per CPU measurement")
    parser.add_argument("--latencies", type=int, default=20, help="latency samples per round")
    parser.add_argument("--x-server", type=int, help="the X server's process id (found by $DISPLAY without it)")
    parser.add_argument("--cover", action="store_true", help="make the window cover the screen first")
    parser.add_argument("--view", action="store_true",
                        help="show the wavelet view (F12) on its first page first, redrawn after every key")
    args = parser.parse_args()
    x = X()
    server = args.x_server or x_server_pid()
    load_before = os.getloadavg()
    cpu = {b: [] for b in args.binaries}
    cpu_program = {b: [] for b in args.binaries}
    cpu_server = {b: [] for b in args.binaries}
    latency = {b: [] for b in args.binaries}
    idle = {b: 0.0 for b in args.binaries}
    start_up = {b: [] for b in args.binaries}
    sizes = {}
    for _ in range(args.rounds):
        for binary in args.binaries:
            program = Program(x, binary, args.cover, server, args.view)
            sizes[binary] = program.size
            start_up[binary].append(program.start_up)
            try:
                own, servers = program.cpu_per_key(args.keys)
                cpu[binary].append(own + servers)
                cpu_program[binary].append(own)
                cpu_server[binary].append(servers)
                latency[binary] += [program.latency() for _ in range(args.latencies)]
                idle[binary] = max(idle[binary], program.idle_cpu(1.0))
            finally:
                program.stop()
    print("Load average before and after: " + ", ".join(f"{a:.2f}" for a in load_before) + " and " +
          ", ".join(f"{a:.2f}" for a in os.getloadavg()) + ".")
    print(f"{args.rounds} rounds, {args.keys} keys each for the CPU, {args.latencies} latencies each; "
          "medians, range in brackets.\n")
    print("| Binary | Window | CPU per scroll key, program and X server | Program | X server | Key to pixels | "
          "CPU in 1 s idle | Start to first frame |")
    print("|---|---|---|---|---|---|---|---|")
    for binary in args.binaries:
        w, h = sizes[binary]
        print(f"| {binary} | {w} x {h} | {spread(cpu[binary])} | {spread(cpu_program[binary])} | "
              f"{spread(cpu_server[binary])} | {spread(latency[binary])} | "
              f"{idle[binary] * 1e3:.0f} ms | {spread(start_up[binary])} |")


if __name__ == "__main__":
    main()
