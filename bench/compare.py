#!/usr/bin/python3
"""Times wavedemo against the tools a user would pick instead, on this machine, in one run.

Run it through bench/compare, which installs the Python packages and builds the release
binaries. Each tool runs once a round, in turn with the others, for a number of rounds,
so that other work on the machine weighs on each alike; it prints the median of the
rounds and their range:

- the engine's round trip (decompose, copy, reconstruct, error) against PyWavelets'
  wavedec + waverec on the same input with the same six-tap filters, after checking that
  both compute the same coefficients;
- a full redraw of the level bands against matplotlib drawing the same screen (Agg,
  rendered to a pixel buffer);
- with --baseline, the same engine and redraw figures of another build, such as the
  parent commit's, timed in the same rounds;
- the program's start-up to its first frame and its peak memory.

Other work on the machine moves every figure; the load average is printed with them.

How the two transforms line up
------------------------------
A level of wavedemo takes its input x with L = n + 5 entries (the tail included) and
keeps the even-indexed samples of the full convolution with its analysis filter h:

    ours[j] = sum_k h[k] * x[2j - k],            j = 0 .. (L + 5) / 2 - 1

PyWavelets in mode 'zero' keeps the odd-indexed samples of the full convolution with
its decomposition filter g:

    pywt[o] = sum_k g[k] * x[2o + 1 - k]

The full convolution has L + 5 samples, positions 0 .. L + 4. Reversing both the input
and the filter maps position m to L + 4 - m, and when L is odd that swaps even and odd
positions. So with g = h reversed, the PyWavelets coefficients of the reversed input are
ours in reverse order, with the same count. On the synthesis side the same reversal
holds: PyWavelets writes 2 * len(c) - 4 values where wavedemo writes 2 * len(c) - 5, and
ours[r] = pywt[len(pywt) - 2 - r]; the one extra value is the one waverec itself trims
between levels.

Scale: wavedemo's analysis lowpass sums to 1 and its synthesis lowpass to 2; PyWavelets'
orthonormal convention has both sum to sqrt(2). The filter bank given to PyWavelets is
therefore sqrt(2) times the analysis filters and 1/sqrt(2) times the synthesis filters,
each reversed, and at level i (0 the finest) its coefficients are ours times
sqrt(2) ** (i + 1). The output signals are equal.

The reversal holds while every level's input has an odd number of entries, that is while
n is even: for every level when N is a multiple of 2 ** levels (N = 312 with 3 levels).
With 6 levels the counts 39, 19 and 9 are odd; there wavedemo leaves out the last even
sample of the convolution and rebuilds only from N >> levels coefficients, so from
level 3 on the two give different numbers. At 6 levels only levels 0 to 2 are checked,
and the timings compare work of the same size, not identical results.
"""

import argparse
import json
import math
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time
import timeit
import warnings

import matplotlib

matplotlib.use("Agg")
import numpy as np  # noqa: E402
import pywt  # noqa: E402
from matplotlib.backends.backend_agg import FigureCanvasAgg  # noqa: E402
from matplotlib.figure import Figure  # noqa: E402
from matplotlib.lines import Line2D  # noqa: E402

SIX_TAP_ANGLES = (0.3, 0.7)
ROOT2 = math.sqrt(2.0)


def fail(message):
    print(f"compare: {message}", file=sys.stderr)
    sys.exit(1)


def dump(build, levels, alpha, beta):
    tool = os.path.join(build, "bench", "dump-coefficients")
    result = subprocess.run([tool, str(levels), repr(alpha), repr(beta)], capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{tool} failed: {result.stderr.strip()}")
    return json.loads(result.stdout)


def pywt_wavelet(d):
    """PyWavelets' orthonormal bank from wavedemo's filters, reversed (see above)."""
    a, s = d["analysis"], d["synthesis"]
    bank = [
        [ROOT2 * v for v in reversed(a["lowpass"])],
        [ROOT2 * v for v in reversed(a["highpass"])],
        [v / ROOT2 for v in reversed(s["lowpass"])],
        [v / ROOT2 for v in reversed(s["highpass"])],
    ]
    return pywt.Wavelet("wavedemo", filter_bank=bank)


def close(name, ours, theirs, problems):
    ours, theirs = np.asarray(ours), np.asarray(theirs)
    if ours.shape != theirs.shape:
        problems.append(f"{name}: {ours.size} values against {theirs.size}")
        return
    tolerance = 1e-12 * max(1.0, float(np.max(np.abs(ours))))
    worst = float(np.max(np.abs(ours - theirs)))
    if worst > tolerance:
        problems.append(f"{name}: differs by {worst:.3g}")


def check_same_transform(d):
    """Compares wavedemo's coefficients and output with PyWavelets'; returns the levels checked."""
    levels, n = d["levels"], d["n"]
    wavelet = pywt_wavelet(d)
    x = np.array(d["input"])[::-1]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # 6 levels of 317 samples: boundary effects, as intended
        coefficients = pywt.wavedec(x, wavelet, mode="zero", level=levels)
        rebuilt = pywt.waverec(coefficients, wavelet, mode="zero")
    problems = []
    checked = 0
    for i in range(levels):
        if (n >> i) % 2 != 0:
            break
        scale = ROOT2 ** (i + 1)
        close(f"detail of level {i}", d["detail"][i], coefficients[levels - i][::-1] / scale, problems)
        checked = i + 1
    if checked == levels:
        close("coarsest approximation", d["approximation"][levels - 1], coefficients[0][::-1] / scale, problems)
        output = d["output"]
        close("output signal", output, rebuilt[len(rebuilt) - 2 - np.arange(len(output))], problems)
    if problems:
        fail(f"PyWavelets and wavedemo disagree at N = {n}, {levels} levels: " + "; ".join(problems))
    return checked


def seconds_per_call(function):
    """One measurement: the best of three timings of as many calls as fill 0.2 s."""
    timer = timeit.Timer(function)
    number, _ = timer.autorange()
    return min(t / number for t in timer.repeat(3, number))


def pywt_times(d):
    levels = d["levels"]
    wavelet = pywt_wavelet(d)
    x = np.array(d["input"])[::-1].copy()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        coefficients = pywt.wavedec(x, wavelet, mode="zero", level=levels)
        return {
            "round_trip": seconds_per_call(
                lambda: pywt.waverec(pywt.wavedec(x, wavelet, mode="zero", level=levels), wavelet, mode="zero")),
            "decompose": seconds_per_call(lambda: pywt.wavedec(x, wavelet, mode="zero", level=levels)),
            "reconstruct": seconds_per_call(lambda: pywt.waverec(coefficients, wavelet, mode="zero")),
        }


# The screen of the display benchmark: VGA 640 x 480, three bands of 160 rows, the signal
# with the panel beside it, then the approximation and detail of levels 1 and 2.
SCREEN_W, SCREEN_H, BAND_H, CELL = 640, 480, 160, 19
ARROW, BARB_C, BARB_D = 18, 9, 13
LEFT_BOX, RIGHT_BOX = (0, 313), (326, 639)


def peak_label(value):
    return f"{value: 10.4e}"


def add_graph(fig, box, top, values, bar_width, caption, full_height=SCREEN_H):
    """One bar graph as wavedemo draws it: a frame, a midline, one bar per value and labels."""
    x1, x2 = box
    y1, y2 = top + CELL, top + BAND_H - 1 - CELL
    ax = fig.add_axes([x1 / SCREEN_W, 1 - y2 / full_height, (x2 - x1) / SCREEN_W, (y2 - y1) / full_height])
    ax.set_facecolor("black")
    for spine in ax.spines.values():
        spine.set_color("white")
    ax.set_xticks([])
    ax.set_yticks([])
    count = min(len(values), (x2 - x1 - 1) // bar_width)
    shown = np.asarray(values[:count])
    peak = float(np.max(np.abs(shown))) or 1.0
    ax.bar(np.arange(count) * bar_width, shown, width=bar_width, align="edge", color="white", linewidth=0)
    ax.axhline(0.0, color="white", linewidth=1)
    ax.set_xlim(0, x2 - x1)
    ax.set_ylim(-peak / 0.95, peak / 0.95)
    style = {"color": "white", "fontsize": 9, "family": "monospace"}
    fig.text(x1 / SCREEN_W, 1 - top / full_height, peak_label(peak), va="top", **style)
    fig.text(x1 / SCREEN_W, 1 - (top + BAND_H - 1) / full_height, peak_label(-peak), va="bottom", **style)
    fig.text((x2 - 23) / SCREEN_W, 1 - (top + BAND_H - 1) / full_height, caption, ha="right", va="bottom",
             **style)


def add_arrows(fig, top, full_height):
    """The two arrows between the boxes of a level, pointing down while decomposing."""
    bottom = top + ARROW
    strokes = [((300, top), (300, bottom)), ((300, bottom), (305, top + BARB_C)), ((300, bottom), (295, top + BARB_C)),
               ((315, top), (322, bottom)), ((322, bottom), (324, top + BARB_C)), ((322, bottom), (315, top + BARB_D))]
    for (x1, y1), (x2, y2) in strokes:
        fig.add_artist(Line2D([x1 / SCREEN_W, x2 / SCREEN_W], [1 - y1 / full_height, 1 - y2 / full_height],
                              color="white", linewidth=1))


def add_panel(fig, d):
    texts = [(128, 0, "WAVELET TRANSFORM DEMO"), (328, 0, "DECOMPOSITION"), (328, 18, "SIG. IN:"),
             (328, 37, "LENGTH:"), (384, 37, str(d["n"])), (328, 56, "COF. OUT:"),
             (328, 76, "ALPHA:"), (376, 76, f"{d['alpha']:g}"), (328, 95, "BETA:"), (368, 95, f"{d['beta']:g}"),
             (328, 115, "LEVELS:"), (384, 115, str(d["levels"])), (424, 115, "SIGNAL MSE:"),
             (504, 115, "1")]  # E with the reconstruction side still empty, as in the display benchmark
    for k, (letter, value) in enumerate(zip("abcdef", d["wavelet"])):
        y = [0, 18, 37, 56, 76, 95][k]
        texts += [(512, y, f"{letter}:"), (528, y, f"{value:g}")]
    for x, y, text in texts:
        fig.text(x / SCREEN_W, 1 - y / SCREEN_H, text, va="top", color="white", fontsize=9, family="monospace")


def screen_figure(d, all_levels=False):
    """The screen of draw_levels at the top; with all_levels, the signal and every level below it."""
    rows = 1 + (d["levels"] if all_levels else 2)
    height = rows * BAND_H
    fig = Figure(figsize=(SCREEN_W / 100, height / 100), dpi=100, facecolor="black")
    FigureCanvasAgg(fig)
    add_graph(fig, LEFT_BOX, 0, d["input"][: d["n"]], 1, "INPUT", height)
    add_panel(fig, d)
    for j in range(1, rows):
        count = d["n"] >> j
        top = j * BAND_H
        caption = "APPROXIMATION LEVEL 0" if j == d["levels"] else "INTERMEDIATE APPROXIMATION"
        add_graph(fig, LEFT_BOX, top, d["approximation"][j - 1][:count], 1 << j, caption, height)
        add_graph(fig, RIGHT_BOX, top, d["detail"][j - 1][:count], 1 << j,
                  f"DETAIL LEVEL {d['levels'] - j}", height)
        add_arrows(fig, top, height)
    return fig


def render(fig):
    fig.canvas.draw()
    return fig.canvas.buffer_rgba()


class Plots:
    """matplotlib's figures of the screen, built once; each call of times() measures them once."""

    def __init__(self, d):
        self.d = d
        self.screen = screen_figure(d)
        self.everything = screen_figure(d, all_levels=True)
        pixels = np.asarray(render(self.screen))
        if pixels.shape[:2] != (SCREEN_H, SCREEN_W):
            fail(f"matplotlib drew {pixels.shape[1]} x {pixels.shape[0]} pixels, not {SCREEN_W} x {SCREEN_H}")

    def times(self):
        return {
            "redraw": seconds_per_call(lambda: render(self.screen)),
            "build_and_draw": seconds_per_call(lambda: render(screen_figure(self.d))),
            "all_levels": seconds_per_call(lambda: render(self.everything)),
        }


def benchmark_once(binary, pattern):
    """One run of a Google Benchmark binary: the time of each benchmark, in seconds."""
    result = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", "--benchmark_format=json", "--benchmark_min_time=0.1"],
        capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{binary} failed: {result.stderr.strip()}")
    times = {}
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            fail(f"{entry['name']}: {entry.get('error_message')}")
        times[entry["name"]] = entry["real_time"] * scale[entry["time_unit"]]
    return times


class Rounds:
    """Figures gathered round by round, reported as their median and range."""

    def __init__(self):
        self.values = {}

    def add(self, prefix, figures):
        for name, value in figures.items():
            self.values.setdefault(f"{prefix}:{name}", []).append(value)

    def median(self, key):
        return statistics.median(self.values[key])

    def ratio(self, slow, fast):
        """Median over the rounds of one round's slow time over its fast time."""
        return statistics.median(s / f for s, f in zip(self.values[slow], self.values[fast]))

    def text(self, key):
        v = sorted(self.values[key])
        return f"{seconds(statistics.median(v))} ({seconds(v[0])}–{seconds(v[-1])})"


def startup(build, runs):
    """Median wall time of the whole process over many runs, and its peak memory."""
    play = os.path.join(build, "frontends", "wavedemo-play")
    with tempfile.TemporaryDirectory() as directory:
        script = os.path.join(directory, "esc.keys")
        with open(script, "w") as f:
            f.write("{Esc}")

        def run(argv):
            start = time.perf_counter()
            status = subprocess.run(argv, cwd=directory, stdout=subprocess.DEVNULL).returncode
            elapsed = time.perf_counter() - start
            if status != 0:
                fail(f"{' '.join(argv)} ended with status {status}")
            return elapsed

        elapsed = [run([play, script]) for _ in range(runs)]
        baseline = [run(["/bin/true"]) for _ in range(runs)]
        # The resident peak of a child of this process would count the interpreter's
        # own pages from before the exec, so GNU time measures it on its own.
        peak = 0
        for _ in range(5):
            report = os.path.join(directory, "time.txt")
            run(["/usr/bin/time", "-f", "%M", "-o", report, play, script])
            with open(report) as f:
                peak = max(peak, int(f.read().split()[-1]))
    return {"time": statistics.median(elapsed), "true": statistics.median(baseline), "memory": peak}


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return f"{line.split(':', 1)[1].strip()}, {os.cpu_count()} cores"
    except OSError:
        pass
    return f"{os.cpu_count()} cores"


def seconds(value):
    for unit, factor in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if value >= factor:
            return f"{value / factor:.3g} {unit}"
    return f"{value / 1e-9:.3g} ns"


ENGINE = "(round_trip|decompose|reconstruct)_312/levels:(3|6)/taps:6$"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/release", help="release build directory")
    parser.add_argument("--baseline", help="another release build (an older commit's) timed in the same rounds")
    parser.add_argument("--rounds", type=int, default=10, help="rounds of every timing")
    parser.add_argument("--startup-runs", type=int, default=200, help="runs of the program for its start-up")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    load_before = os.getloadavg()

    six_taps = {levels: dump(args.build, levels, *SIX_TAP_ANGLES) for levels in (3, 6)}
    checked = {levels: check_same_transform(d) for levels, d in six_taps.items()}
    screen = dump(args.build, 6, 0.0, 0.0)  # the display benchmark's state: start-up wavelet, 6 levels
    plots = Plots(screen)

    # Every tool in every round, one after the other, so that other work on the
    # machine weighs on each alike.
    rounds = Rounds()
    engine_bench = os.path.join(args.build, "bench", "engine_bench")
    display_bench = os.path.join(args.build, "bench", "display_bench")
    for _ in range(args.rounds):
        rounds.add("engine", benchmark_once(engine_bench, ENGINE))
        for levels, d in six_taps.items():
            rounds.add(f"pywt{levels}", pywt_times(d))
        if args.baseline:
            rounds.add("baseline", benchmark_once(os.path.join(args.baseline, "bench", "engine_bench"), ENGINE))
            rounds.add("baseline", benchmark_once(os.path.join(args.baseline, "bench", "display_bench"),
                                                  "draw_levels_6/log:0"))
        rounds.add("display", benchmark_once(display_bench, "."))
        rounds.add("matplotlib", plots.times())
    start = startup(args.build, args.startup_runs)

    rows = []

    def pair(what, ours, other, theirs):
        rows.append((what, rounds.text(ours), other, rounds.text(theirs), f"{rounds.ratio(theirs, ours):.1f}×"))

    for levels in (3, 6):
        note = "" if checked[levels] == levels else f"; same values to level {checked[levels] - 1} only"
        pair(f"Round trip, 312 samples, {levels} levels, 6 taps{note}",
             f"engine:round_trip_312/levels:{levels}/taps:6", "PyWavelets wavedec + waverec",
             f"pywt{levels}:round_trip")
    pair("Decomposition, 312 samples, 3 levels, 6 taps", "engine:decompose_312/levels:3/taps:6",
         "PyWavelets wavedec", "pywt3:decompose")
    pair("Reconstruction, 312 samples, 3 levels, 6 taps", "engine:reconstruct_312/levels:3/taps:6",
         "PyWavelets waverec", "pywt3:reconstruct")
    redraw = "display:draw_levels_6/log:0"
    pair("Full redraw, draw_levels (VGA, 6 levels, 3 bands)", redraw,
         "matplotlib, canvas.draw of the same screen", "matplotlib:redraw")
    pair("Full redraw, draw_levels", redraw, "matplotlib, the same figure built and drawn",
         "matplotlib:build_and_draw")
    pair("Full redraw, draw_levels", redraw, "matplotlib, canvas.draw of the signal and all 6 levels",
         "matplotlib:all_levels")
    if args.baseline:
        for name, label in (("round_trip_312/levels:3/taps:6", "Round trip, 312 samples, 3 levels, 6 taps"),
                            ("decompose_312/levels:3/taps:6", "Decomposition, 312 samples, 3 levels, 6 taps"),
                            ("reconstruct_312/levels:3/taps:6", "Reconstruction, 312 samples, 3 levels, 6 taps"),
                            ("draw_levels_6/log:0", "Full redraw, draw_levels")):
            source = "display" if name.startswith("draw") else "engine"
            pair(label, f"{source}:{name}", f"wavedemo built from {args.baseline}", f"baseline:{name}")

    print(f"{platform.processor() or platform.machine()}, {cpu_name()}; PyWavelets {pywt.__version__}, "
          f"NumPy {np.__version__}, matplotlib {matplotlib.__version__}, Python {platform.python_version()}.")
    print("Load average before and after: " + ", ".join(f"{a:.2f}" for a in load_before) + " and " +
          ", ".join(f"{a:.2f}" for a in os.getloadavg()) + ".")
    print(f"Medians of {args.rounds} rounds, each tool once a round in turn, the range over the rounds in "
          "brackets;\nthe ratio is the median of each round's ratio. The round trip is decompose, copy, "
          "reconstruct and error;\nwavedemo's display figures are on the headless machine without its "
          "event log.\n")
    print("| Measure | wavedemo | Other | Other's time | Ratio |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")

    print("\n| wavedemo alone | Median (range) | With the headless event log |")
    print("|---|---|---|")
    labels = {"draw_levels_6": "Full redraw, draw_levels", "scroll_step": "One ScrollGraph step (PgDn or PgUp)",
              "panel": "draw_panel", "table_page": "One table page, table_show(0)",
              "e_command": "E command: decompose, error, redraw"}
    for name, label in labels.items():
        print(f"| {label} | {rounds.text(f'display:{name}/log:0')} | {rounds.text(f'display:{name}/log:1')} |")
    print(f"| Start-up to first frame and exit, whole process (wavedemo-play, {{Esc}}, "
          f"{args.startup_runs} runs; /bin/true the same way: {seconds(start['true'])}) | "
          f"{seconds(start['time'])} | |")
    print(f"| Peak memory of that run (maximum resident set) | {start['memory'] / 1024:.1f} MiB | |")


if __name__ == "__main__":
    main()
