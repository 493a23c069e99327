"""Every figure and cause the shipped lessons and the README's Experiments and
Lessons sections state, computed again: by NumPy in this program's conventions
(lesson_reference.py, itself held against PyWavelets here), by PyWavelets, and
where a figure is one the screen shows, from the screen of wavedemo-play.

Each claim names the words it checks: they must still stand in the text, so a
claim that is rewritten has to be checked again here.

usage: lesson_claims_test.py BUILD_DIR
"""
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
import pywt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lesson_reference as R  # noqa: E402

build = os.path.abspath(sys.argv[1])
source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
play = os.path.join(build, "frontends", "wavedemo-play")
lessons_dir = os.path.join(source, "lessons")
failures = []
checked = 0


def lesson_path(name):
    return os.path.join(lessons_dir, name + ".lesson")


def flat(text):
    return " ".join(text.split())


def readme_section(title):
    text = open(os.path.join(source, "README.md")).read()
    start = text.index("\n## " + title + "\n")
    end = text.index("\n## ", start + 1)
    return text[start:end]


# A lesson's words: the text of its steps, one after the other.
TEXTS = {name: flat(" ".join(text for _, text, _ in R.lesson_steps(lesson_path(name)))) for name in
         ("first-run", "three-wavelets", "angles", "denoise", "mismatch", "heartbeat", "thresholds")}
TEXTS["README Experiments"] = flat(readme_section("Experiments"))
TEXTS["README Lessons"] = flat(readme_section("Lessons"))


def holds(value, written):
    """The value rounds to the figure as written: 0.0091 takes 0.00905 to 0.00915."""
    text = written.replace("−", "-").lower()
    digits = text.split("e")[0]
    exponent = int(text.split("e")[1]) if "e" in text else 0
    decimals = len(digits.split(".")[1]) if "." in digits else 0
    return abs(value - float(text)) <= 0.5 * 10.0 ** (exponent - decimals) * (1 + 1e-9)


def claim(where, words, *checks):
    """The words stand in the text of `where`, and each (what, ok) holds; a figure
    checked must be one the words state."""
    global checked
    checked += 1
    if flat(words) not in TEXTS[where]:
        failures.append(f"{where}: the text no longer says '{words}'")
        return
    for what, ok, *written in checks:
        if written and written[0] not in words.replace("−", "-"):
            failures.append(f"{where}: '{words}' states no {written[0]}")
        elif not ok:
            failures.append(f"{where}: '{words}': {what}")


def figure(value, written, shown=None):
    """The value holds to the digits written; `shown` is how the text writes it
    when not so (9.79e-05 for 0.0000979)."""
    return (f"the reference gives {value:.6g}, not {written}", holds(value, written), shown or written)


# --- The reference itself, against PyWavelets -------------------------------
x = R.start_sine()
SIX, FOUR, TWO = R.design(*R.SIX), R.design(*R.FOUR), R.design(*R.TWO)
for w, known in ((TWO, "db1"), (FOUR, "db2"), (SIX, "db3")):
    first, last = R.span(w)
    taps = np.sqrt(2) * np.array(pywt.Wavelet(known).rec_lo)
    if np.max(np.abs(w[first:last + 1] - taps)) > 1e-13:
        failures.append(f"the angles of {known} give other coefficients than PyWavelets' {known}")
    for signal in (x, R.lesson_files(lesson_path("heartbeat"))["HEART.TXT"]):
        ours, theirs = R.decompose(signal, 3, w), R.pywt_levels(signal, 3, w)
        for i in range(3):
            for mine, other in zip(ours[i], theirs[i]):
                n = min(len(mine), len(other))
                if np.max(np.abs(mine[:n] - other[:n])) > 1e-12 or np.any(mine[n:] != 0) or np.any(other[n:] != 0):
                    failures.append(f"the reference's level {i} with {known} differs from PyWavelets'")


# --- The screen --------------------------------------------------------------
def screen(keys, lesson=None):
    """What wavedemo-play shows after KEYS: the last text at each place, and the
    lab's lines. The lesson's files are in the folder."""
    with tempfile.TemporaryDirectory() as work:
        if lesson:
            for name, text in R.lesson_file_texts(lesson_path(lesson)).items():
                open(os.path.join(work, name), "w").write(text)
        open(os.path.join(work, "keys"), "w").write(keys)
        run = subprocess.run([play, "--log", "log", "keys"], cwd=work, capture_output=True, text=True, timeout=120)
        if run.returncode != 3:
            failures.append(f"the keys {keys} ended with status {run.returncode}: {run.stderr}")
        shown, lab = {}, []
        for line in open(os.path.join(work, "log")):
            if line.startswith("clear"):
                shown = {}
            m = re.match(r'text (-?\d+) (-?\d+) \w+ "(.*)"$', line.rstrip("\n"))
            if m:
                shown[(int(m[1]), int(m[2]))] = m[3]
            m = re.match(r'lab "(.*)"$', line.rstrip("\n"))
            if m:
                lab.append(m[1])
        return shown, lab


def steps_keys(lesson, count):
    return "".join(keys for _, _, keys in R.lesson_steps(lesson_path(lesson))[:count])


MSE_AT, TOP_PEAK_AT, FINEST_PEAK_AT = (504, 115), (0, -1), (326, 159)


def tail_entries(signal, levels, w):
    return [len(d) - (len(signal) >> (i + 1)) for i, (_, d) in enumerate(R.decompose(signal, levels, w))]


def nonzero(values):
    return [int(k) for k in np.flatnonzero(np.abs(values) > 1e-12)]


def best_delay(signal, output, longest=40):
    """The delay that brings the output nearest the input, and the error left."""
    errors = [(R.mse(signal[:len(signal) - s], output[s:]), s) for s in range(longest)]
    error, delay = min(errors)
    return delay, error


def weight_to_last_tap(w):
    """How far before its last tap a wavelet's weight lies (its mean place)."""
    first, last = R.span(w)
    places = np.arange(6)
    return last - float(np.sum(places * w) / np.sum(w))


rng = np.random.default_rng(31)
random_angles = rng.uniform(-np.pi, np.pi, (500, 2))
random_wavelets = [R.design(a, b) for a, b in random_angles]

# --- first-run ---------------------------------------------------------------
claim("first-run", "its six coefficients a to f are 0, 0, 1, 1, 0, 0, so each step of the transform looks at two "
      "neighbouring samples at a time",
      ("the two-tap wavelet", list(TWO) == [0, 0, 1, 1, 0, 0] and R.taps(TWO) == 2))
claim("first-run", "the graphs of the three levels show 156, 78 and 39 numbers each",
      ("the level counts", [312 >> (i + 1) for i in range(3)] == [156, 78, 39]))
claim("first-run", "lists five more at the end of every level, the tail entries",
      ("five tail entries a level", tail_entries(x, 3, TWO) == [5, 5, 5]))
claim("first-run", "The output is still all zero, so the error is the whole signal: 1.",
      ("an output of zeros", R.mse(x, np.zeros(312)) == 1.0))
two_back = R.roundtrip(x, 3, TWO, TWO)
claim("first-run", "SIGNAL MSE is now about 1e-32",
      ("rounding alone", R.mse(x, two_back) < 1e-31),
      ("the last of sixteen digits", math.sqrt(R.mse(x, two_back)) < 1e-15))
claim("first-run", "level 0: 39 approximation numbers (and five tail entries the graph leaves out)",
      ("39 and five", len(R.decompose(x, 3, TWO)[2][0]) == 39 + 5))

# --- three-wavelets ----------------------------------------------------------
three = R.lesson_files(lesson_path("three-wavelets"))
step_signal, chirp = three["STEP.TXT"], three["CHIRP.TXT"]
claim("three-wavelets", "STEP.TXT holds 128 samples: 0 up to sample 76, then 1.",
      ("the step", len(step_signal) == 128 and np.all(step_signal[:77] == 0) and np.all(step_signal[77:] == 1)))
two_levels = R.decompose(step_signal, 3, TWO)
proper = [nonzero(d[:128 >> (i + 1)]) for i, (_, d) in enumerate(two_levels)]
claim("three-wavelets", "every detail the graphs show is 0 but one coefficient of the coarsest level",
      (f"nonzero details {proper}", proper[0] == [] and proper[1] == [] and len(proper[2]) == 1))
claim("three-wavelets", "hold the step down from the last 1 to the zeros after the signal",
      ("each level's tail holds the end", all(nonzero(d[128 >> (i + 1):]) for i, (_, d) in enumerate(two_levels))))
coarsest_detail = two_levels[2][1][proper[2][0]] if proper[2] else 0.0
theirs = R.pywt_levels(step_signal, 3, TWO)[2][1]
claim("three-wavelets", "a single detail coefficient, of size 0.5, marks the jump",
      ("0.5", abs(abs(coarsest_detail) - 0.5) < 1e-15),
      ("PyWavelets' Haar agrees", abs(abs(theirs[proper[2][0]]) - 0.5) < 1e-15 if proper[2] else False))
r3 = math.sqrt(3)
claim("three-wavelets", "(b to e are (1 + sqrt 3)/4, (3 + sqrt 3)/4, (3 - sqrt 3)/4 and (1 - sqrt 3)/4)",
      ("the four-tap coefficients", np.max(np.abs(FOUR[1:5] - np.array([1 + r3, 3 + r3, 3 - r3, 1 - r3]) / 4)) < 1e-14))
four_widths = [len(nonzero(d[:128 >> (i + 1)])) for i, (_, d) in enumerate(R.decompose(step_signal, 3, FOUR))]
six_widths = [len(nonzero(d[:128 >> (i + 1)])) for i, (_, d) in enumerate(R.decompose(step_signal, 3, SIX))]
claim("three-wavelets", "the jump now shows on every level, over one to three coefficients",
      (f"four taps mark the jump with {four_widths}", sorted(four_widths) == [1, 2, 3]))
claim("three-wavelets", "A longer wavelet smears an edge over more coefficients (two to four here)",
      (f"six taps mark it with {six_widths}", sorted(six_widths) == [2, 3, 4]
       and all(s > f for s, f in zip(six_widths, four_widths))))


def interior_largest(w):
    """The largest finest detail of the start sine whose taps all lie in the signal."""
    d = R.decompose(x, 1, w)[0][1]
    taps = R.taps(w)
    return float(np.max(np.abs([d[k] for k in range(156) if 2 * k - (taps - 1) >= 0 and 2 * k <= 311])))


claim("three-wavelets", "it is smoother: on a slow signal its details stay smaller",
      ("the start sine's details", interior_largest(SIX) < interior_largest(FOUR) < interior_largest(TWO)))
crossings = np.flatnonzero(np.diff(np.sign(chirp)) != 0)
gaps = np.diff(crossings)
claim("three-wavelets", "CHIRP.TXT is a sine whose frequency rises along its 256 samples",
      ("256 samples", len(chirp) == 256),
      ("its zero crossings close up", np.all(np.diff(gaps) <= 1) and gaps[0] > 3 * gaps[-1]))
six_finest = R.decompose(chirp, 3, SIX)[0][1][:128]
two_finest = R.decompose(chirp, 3, TWO)[0][1][:128]
claim("three-wavelets", "The slow start goes to the approximations",
      ("the finest details of the first 64 samples hold under 1 % of their energy",
       np.sum(six_finest[:32] ** 2) < 0.01 * np.sum(chirp[:64] ** 2)))
claim("three-wavelets", "the fast end shows in the finest details, on the right half of the DETAIL LEVEL 2 graph",
      ("nine tenths of the finest energy on the right", np.sum(six_finest[64:] ** 2) > 0.9 * np.sum(six_finest ** 2)))
blocks_two = [float(np.max(np.abs(two_finest[k:k + 16]))) for k in range(0, 128, 16)]
blocks_six = [float(np.max(np.abs(six_finest[k:k + 16]))) for k in range(0, 128, 16)]
claim("three-wavelets", "Over the left half of the DETAIL LEVEL 2 graph the details are larger than with six taps "
      "(the largest of the first 16 is 0.18, against 0.017), while at the fast end the two are alike "
      "(0.98 against 0.999 in the last 16).",
      ("larger over the left half", all(t > s for t, s in zip(blocks_two[:4], blocks_six[:4]))),
      figure(blocks_two[0], "0.18"), figure(blocks_six[0], "0.017"),
      figure(blocks_two[-1], "0.98"), figure(blocks_six[-1], "0.999"))
claim("three-wavelets", "a short wavelet tells slow from fast less sharply",
      ("the finest details' share of the slow half", np.sum(two_finest[:64] ** 2) / np.sum(two_finest ** 2)
       > 1.5 * np.sum(six_finest[:64] ** 2) / np.sum(six_finest ** 2)))

# --- angles ------------------------------------------------------------------
sums_ok = all(abs(w[0::2].sum() - 1) < 1e-14 and abs(w[1::2].sum() - 1) < 1e-14 for w in random_wavelets)
constant = np.ones(64)
constant_ok = all(np.max(np.abs(a[3:29] - 1)) < 1e-13 and np.max(np.abs(d[3:29])) < 1e-13
                  for w in random_wavelets[:50] for a, d in R.decompose(constant, 1, w))
claim("angles", "Whatever the angles, a + c + e and b + d + f are both 1, so a constant signal passes into the "
      "approximation unchanged and leaves no detail.",
      ("the sums", sums_ok), ("a constant", constant_ok))
orthogonal = all(abs(np.dot(w, w) - 2) < 1e-13 and abs(np.dot(w[:4], w[2:])) < 1e-13 and abs(np.dot(w[:2], w[4:])) < 1e-13
                 for w in random_wavelets)
noise = rng.standard_normal(312)
lossless = max(R.mse(noise, R.roundtrip(noise, 3, w, w)) for w in random_wavelets[:50])
# Sums of 1 alone do not rebuild: four taps of 0.5 have them and are not orthogonal.
halves = np.array([0, 0.5, 0.5, 0.5, 0.5, 0])
claim("angles", "What makes the transform lose nothing is another property the formula keeps: the squares of a to f "
      "add up to 2, and the numbers are orthogonal to themselves moved by two places "
      "(a c + b d + c e + d f = 0 and a e + b f = 0).",
      ("orthogonal for every angle", orthogonal),
      (f"a random signal comes back ({lossless:.2g})", lossless < 1e-28),
      ("the sums alone do not do it", R.mse(noise, R.roundtrip(noise, 3, halves, halves)) > 0.3))
claim("angles", "pi/3 gives four nonzero coefficients, the four-tap wavelet",
      ("four nonzero", np.count_nonzero(FOUR) == 4 and R.taps(FOUR) == 4))
k = np.arange(6)
fourth_moment = abs(np.sum((-1.0) ** k * k ** 3 * SIX))
polynomials = max(float(np.max(np.abs(R.decompose((np.arange(312) / 312.0) ** p, 1, SIX)[0][1][3:155])))
                  for p in range(3))
claim("angles", "all six coefficients are in use. These two angles give the wavelet three vanishing moments, the most "
      "six taps can have: its details are zero for every signal that is a polynomial of degree 0, 1 or 2 over its "
      "six samples.",
      ("six nonzero", np.count_nonzero(SIX) == 6),
      ("three moments and no fourth", R.vanishing_moments(SIX) == 3 and fourth_moment > 1e-3),
      # Daubechies' wavelets have the most moments for their length.
      ("they are Daubechies' six taps", np.max(np.abs(SIX - np.sqrt(2) * np.array(pywt.Wavelet("db3").rec_lo))) < 1e-13),
      (f"polynomial details reach {polynomials:.2g}", polynomials < 1e-13))
impulse = R.lesson_files(lesson_path("angles"))["IMPULSE.TXT"]
widths = [len(nonzero(d[:64 >> (i + 1)])) for i, (_, d) in enumerate(R.decompose(impulse, 3, SIX))]
claim("angles", "IMPULSE.TXT is a single 1 among 63 zeros, 64 samples.",
      ("the impulse", len(impulse) == 64 and np.count_nonzero(impulse) == 1 and impulse.sum() == 1))
claim("angles", "three or four coefficients wide",
      (f"the widths {widths}", set(widths) <= {3, 4}))
claim("angles", "on the top line the number of vanishing moments, 3.", ("3", R.vanishing_moments(SIX) == 3))
rounded = R.design(1.36, -0.78)


def shapes(w):
    first, last = R.span(w)
    wavelet = pywt.Wavelet("w", filter_bank=pywt.orthogonal_filter_bank(w[first:last + 1] / np.sqrt(2)))
    phi, psi = wavelet.wavefun(level=8)[:2]
    return phi, psi


moved = max(np.max(np.abs(p - q)) / np.max(np.abs(p)) for p, q in zip(shapes(SIX), shapes(rounded)))
claim("angles", "The angles rounded to 1.36 and -0.78 give coefficients that differ by 0.0014 at most: a is now "
      "0.4690250418 against 0.4704672078.",
      figure(float(np.max(np.abs(rounded - SIX))), "0.0014"),
      figure(rounded[0], "0.4690250418"), figure(SIX[0], "0.4704672078"))
claim("angles", "The shapes in the wavelet view hardly move, yet its top line drops to 1 vanishing moment",
      (f"PyWavelets' shapes move by {moved:.2%} of their height", moved < 0.01),
      ("1 moment", R.vanishing_moments(rounded) == 1))

# --- denoise -----------------------------------------------------------------
denoise = R.lesson_files(lesson_path("denoise"))
noisy, clean = denoise["NOISY.TXT"], denoise["CLEAN.TXT"]
claim("denoise", "NOISY.TXT is the start sine with noise added to every sample; CLEAN.TXT is the same sine without it.",
      ("CLEAN.TXT is the start sine", np.max(np.abs(clean - x)) < 1e-14),
      ("noise on every sample", np.all(noisy != clean)))


def level_shares(signal, w, levels=3):
    """Each level's share of a signal's energy, finest first, then the approximation,
    in orthonormal units."""
    bands = R.decompose(signal, levels, w)
    energy = [np.sum((d * np.sqrt(2) ** (i + 1)) ** 2) for i, (_, d) in enumerate(bands)]
    energy.append(np.sum((bands[-1][0] * np.sqrt(2) ** levels) ** 2))
    return np.array(energy) / np.sum(signal ** 2)


shares = level_shares(noisy - clean, SIX)
claim("denoise", "the finest details take the largest share of it, almost half, and each coarser level less",
      (f"the noise's shares {np.round(shares, 3)}", 0.4 < shares[0] < 0.5 and shares[0] > shares[1] > shares[2]))
pruned = {p: R.mse(clean, R.roundtrip(noisy, 3, SIX, SIX, pruned=p)) for p in range(4)}
sine_lost = {p: R.mse(clean, R.roundtrip(clean, 3, SIX, SIX, pruned=p)) for p in range(4)}
noise_share = R.mse(clean, noisy)
claim("denoise", "so the error against the clean one is the noise: 0.0163 of the signal's energy",
      figure(noise_share, "0.0163"), figure(pruned[0], "0.0163"))
claim("denoise", "falls from 0.0163 to 0.0091: what was dropped was nearly all noise, since a slow sine has almost "
      "nothing in the finest details",
      figure(pruned[1], "0.0091"),
      (f"the sine's part of what was dropped: {sine_lost[1]:.2g} of {shares[0] * noise_share:.2g}",
       sine_lost[1] < 0.05 * shares[0] * noise_share))
claim("denoise", "the error falls again, to 0.0054: that level too held mostly noise",
      figure(pruned[2], "0.0054"),
      ("the sine's part of the second level", sine_lost[2] - sine_lost[1] < 0.25 * shares[1] * noise_share))
two_p3 = R.roundtrip(noisy, 3, TWO, TWO, pruned=3)
# Two taps rebuild each coarsest number as a run of eight equal samples, however aligned.
stairs = any(all(np.ptp(run) < 1e-12 for run in np.split(two_p3, range(o, 312, 8)) if len(run)) for o in range(8))
claim("denoise", "P 3 leaves only the 39 numbers of the coarsest approximation (and its five tail entries, 44 in the "
      "table) to rebuild 312 samples from, and the output is closer to the clean sine than ever: 0.0025, about a "
      "sixth of the noise.",
      ("39 and five", len(R.decompose(noisy, 3, SIX)[2][0]) == 44 and 312 >> 3 == 39),
      figure(pruned[3], "0.0025"), ("closer than ever", pruned[3] == min(pruned.values())),
      ("a sixth", round(noise_share / pruned[3]) == 6))
claim("denoise", "Try the same with two taps (both angles 0 on both sides): the output becomes a staircase, and the "
      "error is 0.0234, more than the noise itself.",
      ("steps of eight samples", stairs), figure(R.mse(clean, two_p3), "0.0234"),
      ("more than the noise", R.mse(clean, two_p3) > noise_share))

# --- heartbeat ---------------------------------------------------------------
heart = R.lesson_files(lesson_path("heartbeat"))["HEART.TXT"]
rows = [line.split(";") for line in open(os.path.join(source, "import-examples", "heartbeat.csv")).read().split("\n")[1:] if line]
times = np.array([float(t.replace(",", ".")) for t, _ in rows])
trace = np.array([float(v.replace(",", ".")) for _, v in rows])
beats = [65, 265]
# The stretches away from the beats and the slow waves around them.
baseline = np.concatenate([heart[0:28], heart[73:95], heart[141:229], heart[273:288]])
claim("heartbeat", "HEART.TXT is 288 samples of a heartbeat trace shaped like an electrocardiogram, 250 samples a "
      "second, in millivolts: a little over a second with two sharp beats, and between them a baseline that "
      "wavers by 0.005 at most.",
      ("the trace of import-examples/heartbeat.csv", len(heart) == 288 and np.array_equal(heart, trace[:288])),
      ("250 a second", np.allclose(np.diff(times), 0.004)), ("over a second", 1 < 288 / 250 < 1.2),
      ("two beats, the tallest samples", sorted(np.argsort(heart)[-1:]) == [265] and heart[65] == max(heart[:150])),
      (f"the baseline reaches {np.max(np.abs(baseline))}", np.max(np.abs(baseline)) <= 0.005))


def near_beats(count, reach, scale=1.0):
    return np.array([min(abs(k - b * scale) for b in beats) <= reach for k in range(count)])


two_bands, six_bands = R.decompose(heart, 3, TWO), R.decompose(heart, 3, SIX)
largest_at_beats = all(near_beats(288 >> (i + 1), 3, 0.5 ** (i + 1))[np.argmax(np.abs(d[:288 >> (i + 1)]))]
                       for i, (_, d) in enumerate(two_bands))
claim("heartbeat", "it shows in the details of every level, where the largest detail stands at a beat",
      ("each level's largest detail", largest_at_beats))


def away(bands, i):
    n = 288 >> (i + 1)
    return float(np.max(np.abs(bands[i][1][:n][~near_beats(n, 6, 0.5 ** (i + 1))])))


claim("heartbeat", "so on every level its details are smaller away from the beats: what is left in them is the beat "
      "itself",
      ("six taps against two, level by level", all(away(six_bands, i) < away(two_bands, i) for i in range(3))))
claim("heartbeat", "rebuild the trace from its levels; the error is rounding alone",
      ("rounding", R.mse(heart, R.roundtrip(heart, 3, SIX, SIX)) < 1e-30))
finest = six_bands[0][1]
at_beats = np.sum(finest[near_beats(len(finest), 6, 0.5)] ** 2) / np.sum(finest ** 2)
p1 = R.roundtrip(heart, 3, SIX, SIX, pruned=1)
p2 = R.roundtrip(heart, 3, SIX, SIX, pruned=2)
shown, _ = screen(steps_keys("heartbeat", 5), "heartbeat")
claim("heartbeat", "P 1 drops the finest details: the output is rebuilt without 144 coefficients (and that level's "
      "five tail entries). The error stays small, 0.0073 of the energy, but what went was the beats' sharp tips, "
      "not the wavering baseline: 98 % of that level's energy lies within six coefficients of the two beats. The "
      "OUTPUT graph's peak label reads 9.9666e-01, the tallest beat 8 % lower than the input's 1.0864.",
      ("144 and five", len(finest) == 144 + 5), figure(R.mse(heart, p1), "0.0073"),
      figure(100 * at_beats, "98"), figure(p1.max(), "9.9666e-01"), figure(heart.max(), "1.0864"),
      figure(100 * (1 - p1.max() / heart.max()), "8"),
      (f"the screen shows {shown.get(TOP_PEAK_AT)}", shown.get(TOP_PEAK_AT) == " 9.9666e-01"))
near12 = np.zeros(288, bool)
for b in beats:
    near12[b - 12:b + 13] = True
dips = all(p2[b - 8:b].min() < heart[b - 8:b].min() - 0.05 for b in beats)
claim("heartbeat", "the error grows tenfold, to 0.078, nearly all of it within 12 samples of the two beats: each peak "
      "of the output comes out lopsided, with a dip before it.",
      figure(R.mse(heart, p2), "0.078"), ("tenfold", 9.5 < R.mse(heart, p2) / R.mse(heart, p1) < 11.5),
      ("at the beats", np.sum(((heart - p2) ** 2)[near12]) > 0.95 * np.sum((heart - p2) ** 2)), ("dips", dips))

# --- mismatch ----------------------------------------------------------------
BETA0, REVERSED = R.design(1.3598037324418, 0.0), R.design(-1.359803732442, 0.7821063847444)


def distance(decomposition, reconstruction):
    """One level there and back with an impulse at either phase: the largest difference."""
    worst = 0.0
    for at in (20, 21):
        impulse_in = np.zeros(64)
        impulse_in[at] = 1.0
        a, d = R.decompose(impulse_in, 1, decomposition)[0]
        worst = max(worst, float(np.max(np.abs(R.synthesis_level(a, d, reconstruction)[:64] - impulse_in))))
    return worst


def mismatch(w):
    return R.roundtrip(x, 3, SIX, w)


shown, _ = screen(steps_keys("mismatch", 2))
claim("mismatch", "the output is the input again, and SIGNAL MSE is about 5e-32, rounding alone",
      ("rounding", R.mse(x, mismatch(SIX)) < 1e-31),
      (f"the screen shows {shown.get(MSE_AT)}", holds(float(shown.get(MSE_AT, "nan")), "5e-32")))
claim("mismatch", "its DISTANCE FROM PERFECT RECONSTRUCTION is 0", ("0", distance(SIX, SIX) < 1e-15))
claim("mismatch", "the error is small but no longer rounding: 6.7e-07. The view's distance shows 1.03E-03.",
      figure(R.mse(x, mismatch(rounded)), "6.7e-07"), figure(distance(SIX, rounded), "1.03E-03"))
claim("mismatch", "the reconstruction wavelet is a different one, of four taps (the panel shows a and f at 0): the "
      "error is about half the signal's energy.",
      ("four taps", R.taps(BETA0) == 4 and BETA0[0] == 0 and BETA0[5] == 0),
      ("about half", 0.45 < R.mse(x, mismatch(BETA0)) < 0.55))
four_out, two_out = mismatch(FOUR), mismatch(TWO)
four_delay, four_left = best_delay(x, four_out)
two_delay, two_left = best_delay(x, two_out)
four_step = weight_to_last_tap(SIX) - weight_to_last_tap(FOUR)
two_step = weight_to_last_tap(SIX) - weight_to_last_tap(TWO)
claim("mismatch", "The four-tap wavelet (alpha pi/3, beta 0) rebuilds a sine of about the same size, but later: the "
      "OUTPUT graph starts with a flat stretch and runs about 13 samples behind the input.",
      ("the same size", 0.95 < np.sum(four_out ** 2) / np.sum(x ** 2) < 1.05),
      ("a flat start", np.max(np.abs(four_out[:11])) < 0.1 < 0.5 < np.max(x[:11])),
      (f"the delay is {four_delay}", four_delay == 13))
claim("mismatch", "the weight of these four taps lies 1.8 places nearer the last one than the six taps' weight does, "
      "so every level comes out 1.8 of its own samples late: 1.8 + 3.6 + 7.3, about 13 samples of the output.",
      figure(four_step, "1.8"), figure(2 * four_step, "3.6"), figure(4 * four_step, "7.3"),
      (f"7 times the step, {7 * four_step:.3g}, is the delay", round(7 * four_step) == four_delay))
claim("mismatch", "Most of the error, 0.612, is that delay: the output moved back 13 samples would be within 0.0021 "
      "of the input.",
      figure(R.mse(x, four_out), "0.612"), figure(four_left, "0.0021"))
two_energy = np.sum(two_out ** 2) / np.sum(x ** 2)
claim("mismatch", "With both angles 0 the output is a staircase sine about as large as the input, now 26 samples "
      "late: two taps put their weight 3.7 places nearer the last one. 26 samples are a quarter of the sine's period "
      "of 100, so the output crosses zero where the input peaks, and the error is almost 2: the input's energy and "
      "the output's, 0.97 of it, added.",
      ("a staircase", np.mean(np.abs(np.diff(two_out)) < 0.01) > 0.5 and np.max(np.abs(np.diff(x))) > 0.06),
      (f"the delay is {two_delay}, leaving {two_left:.2g}", two_delay == 26 and two_left < 0.05),
      figure(two_step, "3.7"), ("a quarter of 100", round(100 / two_delay) == 4),
      ("zero where the input peaks", all(np.ptp(np.sign(two_out[p - 4:p + 5])) == 2 for p in (125, 225))),
      figure(two_energy, "0.97"), ("the sum of both", abs(R.mse(x, two_out) - (1 + two_energy)) < 0.05),
      ("almost 2", 1.9 < R.mse(x, two_out) < 2))
claim("mismatch", "the view's distance, 7.40E-01 here", figure(distance(SIX, TWO), "7.40E-01"))

# --- thresholds --------------------------------------------------------------
thresholds = R.lesson_files(lesson_path("thresholds"))
noisy_heart, clean_heart = thresholds["NOISYHRT.TXT"], thresholds["HEART.TXT"]
added = noisy_heart - clean_heart
kurtosis = np.mean((added - added.mean()) ** 4) / np.var(added) ** 2
claim("thresholds", "NOISYHRT.TXT is the same trace with noise added to every sample (Gaussian, a twentieth of "
      "the tallest beat).",
      ("the same HEART.TXT as the heartbeat lesson", np.array_equal(clean_heart, heart)),
      ("every sample", np.all(added != 0)),
      (f"sigma {np.std(added):.4f}", abs(np.std(added) / (heart.max() / 20) - 1) < 0.1),
      (f"kurtosis {kurtosis:.2f}", abs(kurtosis - 3) < 1))
claim("thresholds", "the lab command wavelet d6 both gives both sides the six-tap wavelet",
      ("d6 is the six-tap wavelet", np.max(np.abs(SIX - np.sqrt(2) * np.array(pywt.Wavelet("db3").rec_lo))) < 1e-13))
claim("thresholds", "the error against the clean one is the noise itself: 0.0969 of the signal's energy.",
      figure(R.mse(clean_heart, noisy_heart), "0.0969"))


def thresholded(mode):
    """The lab's universal threshold with PyWavelets: sigma from the finest proper
    details, every entry of every level (tails too) in orthonormal units."""
    bands = R.decompose(noisy_heart, 3, SIX)
    finest_details = bands[0][1][:144] * np.sqrt(2)
    value = np.median(np.abs(finest_details)) / 0.6745 * np.sqrt(2 * np.log(288))
    details, kept, entries, kept_at = [], 0, 0, []
    for i, (_, d) in enumerate(bands):
        scale = np.sqrt(2) ** (i + 1)
        t = pywt.threshold(d * scale, value, mode)
        kept, entries = kept + np.count_nonzero(t), entries + len(t)
        kept_at += [(i, k) for k in np.flatnonzero(t)]
        details.append(t / scale)
    return R.reconstruct(bands[-1][0], details, 288, SIX), kept, entries, kept_at


soft, kept, entries, kept_at = thresholded("soft")
hard = thresholded("hard")[0]
claim("thresholds", "The noise is small and everywhere, so it spreads into many small detail coefficients; a beat is "
      "large and brief, so it gathers into a few large ones.",
      (f"the kept details {kept_at}", all(min(abs(k - b / 2 ** (i + 1)) for b in beats) <= 6 for i, k in kept_at)))
_, lab = screen(steps_keys("thresholds", 4), "thresholds")
strip = next((line for line in lab if "KEPT" in line), "")
claim("thresholds", "the strip says it kept 12 of the 267 detail coefficients: the 252 of the three levels and their "
      "five tail entries each. E rebuilds from them: the error against the clean trace falls from 0.0969 to 0.0549.",
      (f"kept {kept} of {entries}", kept == 12 and entries == 267 == 144 + 72 + 36 + 3 * 5),
      (f"the strip says '{strip}'", "KEPT 12 OF 267 DETAIL COEFFICIENTS" in strip),
      figure(R.mse(clean_heart, soft), "0.0549"))
claim("thresholds", "The tips of the beats keep their height (the tallest output sample is 1.07, against 1.086 in the "
      "clean trace and 0.946 after the soft threshold), and the error falls further, to 0.0334: about a third "
      "of the noise.",
      figure(hard.max(), "1.07"), figure(clean_heart.max(), "1.086"), figure(soft.max(), "0.946"),
      figure(R.mse(clean_heart, hard), "0.0334"),
      ("a third", round(R.mse(clean_heart, noisy_heart) / R.mse(clean_heart, hard)) == 3))
dropped = {p: R.roundtrip(noisy_heart, 3, SIX, SIX, pruned=p) for p in (1, 2, 3)}
heart_noise = level_shares(added, SIX)
claim("thresholds", "The error is 0.0624: better than keeping everything, but worse than either threshold. The finest "
      "level held the largest share of the noise, 43 %, and also the sharp edges of the beats.",
      figure(R.mse(clean_heart, dropped[1]), "0.0624"),
      ("between", R.mse(clean_heart, hard) < R.mse(clean_heart, soft) < R.mse(clean_heart, dropped[1])
       < R.mse(clean_heart, noisy_heart)),
      (f"the noise's shares {np.round(heart_noise, 3)}", heart_noise[0] == max(heart_noise)),
      figure(100 * heart_noise[0], "43"), ("the beats' edges", at_beats > 0.95))
error2 = (clean_heart - dropped[2]) ** 2
claim("thresholds", "the error grows to 0.107, more than the noise itself: the beats lose their shape, and four fifths "
      "of the error lies within 12 samples of them.",
      figure(R.mse(clean_heart, dropped[2]), "0.107"),
      ("more than the noise", R.mse(clean_heart, dropped[2]) > R.mse(clean_heart, noisy_heart)),
      figure(np.sum(error2[near12]) / np.sum(error2), "0.8", "four fifths"))
claim("thresholds", "the error, 0.592, is more than half the signal's energy, and the beats are gone (the tallest "
      "output sample is 0.355).",
      figure(R.mse(clean_heart, dropped[3]), "0.592"), figure(dropped[3].max(), "0.355"))
claim("thresholds", "0.0334 (hard) and 0.0549 (soft) against 0.0624 at best by dropping levels",
      ("the best of the levels", min(R.mse(clean_heart, y) for y in dropped.values()) == R.mse(clean_heart, dropped[1])))

# --- README: Experiments -------------------------------------------------------
taps_seen = {R.taps(w) for w in random_wavelets} | {R.taps(w) for w in (TWO, FOUR, SIX, BETA0)}
claim("README Experiments", "whose even coefficients (a, c, e) sum to 1 and whose odd ones (b, d, f) sum to 1",
      ("the sums", sums_ok))
claim("README Experiments", "so a wavelet has 2, 4 or 6 taps", (f"taps {taps_seen}", taps_seen == {2, 4, 6}))
claim("README Experiments", "The most one of these wavelets can have with 2, 4 or 6 taps is 1, 2 or 3.",
      ("Daubechies' wavelets reach them", [R.vanishing_moments(w) for w in (TWO, FOUR, SIX)] == [1, 2, 3]),
      ("no other angles reach more", all(R.vanishing_moments(w) <= R.taps(w) // 2 for w in random_wavelets)))
typed = ("1.0471975511966", "1.3598037324418", "-.7821063847444", "-1.359803732442", ".7821063847444")
claim("README Experiments", "the value to type fits the 15-character field",
      ("15 characters at most", all(len(t) <= 15 for t in typed) and all(t in TEXTS["README Experiments"] for t in typed)))


def six_tap_angles():
    """The angles that zero the first and second moments, by Newton's method from
    the typed ones."""
    places = np.arange(6)

    def moments(v):
        w = R.design(*v)
        return np.array([np.sum((-1.0) ** places * places ** m * w) for m in (1, 2)])

    v = np.array(R.SIX)
    for _ in range(6):
        slope = np.array([(moments(v + e * 1e-7) - moments(v - e * 1e-7)) / 2e-7 for e in np.eye(2)]).T
        v = v - np.linalg.solve(slope, moments(v))
    return v


exact_angles = six_tap_angles()
exact_six = R.design(*exact_angles)
claim("README Experiments", "| 1.04719755119660 = π/3 (`1.0471975511966`) | 0 (`0`) |",
      figure(math.pi / 3, "1.04719755119660"))
claim("README Experiments", "| 1.35980373244182 (`1.3598037324418`) | −0.782106384744400 (`-.7821063847444`) |",
      figure(exact_angles[0], "1.35980373244182"), figure(exact_angles[1], "-0.782106384744400"),
      ("they give Daubechies' six taps", np.max(np.abs(exact_six - np.sqrt(2) * np.array(pywt.Wavelet("db3").rec_lo))) < 1e-15))
claim("README Experiments", "| two taps, 1 moment | any value equal to beta | any value equal to alpha | 0, 0, 1, 1, 0, 0 |",
      ("equal angles", all(list(R.design(t, t)) == [0, 0, 1, 1, 0, 0] for t in (0.0, 0.7, -2.5, 3.0))))
table_rows = {"four": FOUR, "six": SIX}
for row in re.findall(r"\| (four|six) taps, \d moments \|[^|]*\|[^|]*\| ([^|]*) \|", TEXTS["README Experiments"]):
    values = [float(v.replace("−", "-")) for v in row[1].split(",")]
    exact = {"four": np.array([0, 1 + r3, 3 + r3, 3 - r3, 1 - r3, 0]) / 4,
             "six": np.sqrt(2) * np.array(pywt.Wavelet("db3").rec_lo)}[row[0]]
    claim("README Experiments", row[1],
          (f"{row[0]} taps to 15 digits", all(holds(e, f"{v:.14e}") for v, e in zip(values, exact))))
claim("README Experiments", "give the same wavelets in reverse order",
      ("reversed", np.max(np.abs(R.design(-1.0471975511966, 0)[::-1] - FOUR)) < 1e-12
       and np.max(np.abs(REVERSED[::-1] - SIX)) < 1e-12))
typed_digits = max(np.max(np.abs(SIX - np.sqrt(2) * np.array(pywt.Wavelet("db3").rec_lo)) / np.abs(SIX)),
                   np.max(np.abs(FOUR[1:5] - np.array([1 + r3, 3 + r3, 3 - r3, 1 - r3]) / 4) / np.abs(FOUR[1:5])))
claim("README Experiments", "The typed angles give these coefficients to 13 digits or better, and their moments "
      "vanish to within 1e-12.",
      (f"relative error {typed_digits:.2g}", typed_digits < 1e-13),
      ("moments", all(abs(np.sum((-1.0) ** k * k ** m * w)) < 1e-12 for w, n in ((FOUR, 2), (SIX, 3)) for m in range(n))))
panel = "0.4704672078, 1.141116916, 0.6503650005, −0.1909344156, −0.1208322083, 0.04981749974"
shown, _ = screen("{F1}A1.3598037324418{Enter}B-.7821063847444{Enter}")
on_panel = [v for (px, py), v in sorted(shown.items(), key=lambda item: item[0][1]) if px == 528]
claim("README Experiments", "The panel shows a to f to 10 digits: " + panel,
      ("ten digits", [f"{v:.10g}" for v in SIX] == [v.strip().replace("−", "-") for v in panel.split(",")]),
      (f"the panel shows {on_panel}", on_panel == [f"{v:.10g}" for v in SIX]))
claim("README Experiments", "is 0.0314 with two taps, 0.00171 with four and 0.0000979 with six",
      figure(interior_largest(TWO), "0.0314"), figure(interior_largest(FOUR), "0.00171"),
      figure(interior_largest(SIX), "9.79e-05", "0.0000979"))
six_finest_sine = R.decompose(x, 1, SIX)[0][1][:156]
shown, _ = screen("{F1}A1.3598037324418{Enter}B-.7821063847444{Enter}E")
claim("README Experiments", "is flat but for two bars at the start, where the sine rises out of the zeros before it: "
      "0.00634 (the graph's peak label, `6.3431e-03`) and 0.00166.",
      figure(six_finest_sine[1], "0.00634"), figure(six_finest_sine[2], "0.00166"),
      ("flat elsewhere", np.max(np.abs(six_finest_sine[3:])) < 0.05 * six_finest_sine[1]),
      (f"the label shows {shown.get(FINEST_PEAK_AT)}", shown.get(FINEST_PEAK_AT) == " 6.3431e-03"))
shown, _ = screen(steps_keys("mismatch", 2))
screen_mse = float(shown.get(MSE_AT, "nan"))
claim("README Experiments", "| the same six-tap wavelet | about 5e-32 |",
      (f"the screen shows {screen_mse}", holds(screen_mse, "5e-32")))
for row, w, written in (("six taps with the angles rounded: 1.36 and -.78", rounded, "6.7e-07"),
                        ("four taps, alpha of six taps and beta left at 0", BETA0, "0.547"),
                        ("four taps", FOUR, "0.612"),
                        ("six taps reversed (-1.359803732442 and .7821063847444)", REVERSED, "1.74"),
                        ("two taps", TWO, "1.99")):
    claim("README Experiments", f"| {row} | {written} |", figure(R.mse(x, mismatch(w)), written))
claim("README Experiments", "four taps, alpha of six taps", ("four taps", R.taps(BETA0) == 4))
steps = {name: weight_to_last_tap(SIX) - weight_to_last_tap(w) for name, w in
         (("beta 0", BETA0), ("four", FOUR), ("reversed", REVERSED), ("two", TWO))}
delays = {name: best_delay(x, mismatch(w))[0] for name, w in
          (("beta 0", BETA0), ("four", FOUR), ("reversed", REVERSED), ("two", TWO))}
claim("README Experiments", "every level rebuilds late: by 1.7 of its own samples with beta at 0, 1.8 for four taps, "
      "3.4 reversed and 3.7 for two. Over three levels that is 7 times as many samples of the output: the four-tap "
      "output is the input about 13 samples late (moved back 13 samples, it is within 0.0021 of the input), and the "
      "two-tap one 26 samples, a quarter of the sine's period, so that it crosses zero where the input peaks and the "
      "error comes near 2.",
      figure(steps["beta 0"], "1.7"), figure(steps["four"], "1.8"), figure(steps["reversed"], "3.4"),
      figure(steps["two"], "3.7"),
      (f"7 times the steps {steps} against the delays {delays}", all(abs(7 * steps[n] - delays[n]) < 1 for n in steps)),
      ("13 and 26", delays["four"] == 13 and delays["two"] == 26), figure(four_left, "0.0021"),
      ("most of each error", all(best_delay(x, mismatch(w))[1] < 0.05 * R.mse(x, mismatch(w))
                                 for w in (BETA0, FOUR, REVERSED, TWO))))
claim("README Experiments", "0 for the same wavelet, 1.03E-03 for the rounded angles, 1.35E+00 with beta at 0, "
      "1.49E+00 for four taps, 1.24E+00 reversed and 7.40E-01 for two taps.",
      ("0", distance(SIX, SIX) < 1e-15), figure(distance(SIX, rounded), "1.03E-03"),
      figure(distance(SIX, BETA0), "1.35E+00"), figure(distance(SIX, FOUR), "1.49E+00"),
      figure(distance(SIX, REVERSED), "1.24E+00"), figure(distance(SIX, TWO), "7.40E-01"))
claim("README Experiments", "39 numbers and their five tail entries (44 in the table) for 312 samples",
      ("39 and five", len(R.decompose(x, 3, SIX)[2][0]) == 44 and 312 >> 3 == 39))
claim("README Experiments", "where the noise holds 0.0163 of the input's energy",
      figure(np.sum((noisy - clean) ** 2) / np.sum(noisy ** 2), "0.0163"))
for p, two_written, six_written in ((1, "0.00989", "0.00782"), (2, "0.0175", "0.0127"), (3, "0.0352", "0.0150")):
    claim("README Experiments", f"| {p} (P {p}) | {two_written} | {six_written} |",
          figure(R.mse(noisy, R.roundtrip(noisy, 3, TWO, TWO, pruned=p)), two_written),
          figure(R.mse(noisy, R.roundtrip(noisy, 3, SIX, SIX, pruned=p)), six_written))
claim("README Experiments", "With six taps and P 3 the error stays below the noise's share: what is removed is mostly "
      "noise, and the output is a smooth sine. With two taps the output is a staircase that has lost part of the sine "
      "as well.",
      ("below the noise", R.mse(noisy, R.roundtrip(noisy, 3, SIX, SIX, pruned=3)) < np.sum((noisy - clean) ** 2) / np.sum(noisy ** 2)),
      ("near the clean sine", pruned[3] < 0.2 * noise_share),
      ("two taps lose part of the sine", R.mse(clean, R.roundtrip(clean, 3, TWO, TWO, pruned=3)) > noise_share),
      ("a staircase", stairs))

# --- README: Lessons -----------------------------------------------------------
shipped = sorted(os.path.basename(p)[:-7] for p in os.listdir(lessons_dir) if p.endswith(".lesson"))
words = {6: "six", 7: "seven", 8: "eight"}
claim("README Lessons", f"`lessons/` holds {words.get(len(shipped), len(shipped))}, written for",
      ("every lesson listed", all(f"| `{name}` |" in TEXTS["README Lessons"] for name in shipped)))
for name in shipped:
    count = len(R.lesson_steps(lesson_path(name)))
    claim("README Lessons", f"| `{name}` | {count} |", (f"{count} steps", True))
claim("README Lessons", "a heartbeat trace (288 samples, brought inline)", ("288", len(heart) == 288))
snippet = re.search(r"```\n(.*?)```", readme_section("Lessons"), re.S)[1].split("\n")
lesson_lines = open(lesson_path("denoise")).read().split("\n")
at, in_order = 0, True
for line in snippet:
    if line in ("", "...") or line.startswith("#"):
        continue
    while at < len(lesson_lines) and not lesson_lines[at].startswith(line):
        at += 1
    in_order = in_order and at < len(lesson_lines)
claim("README Lessons", "title Dropping the finest details of a noisy signal",
      ("the example's lines stand in denoise.lesson in its order", in_order))
with tempfile.TemporaryDirectory() as work:
    wrong = open(lesson_path("denoise")).read().replace("expect SIGNAL MSE 0.0091\n", "expect SIGNAL MSE 0.0078\n")
    open(os.path.join(work, "denoise.lesson"), "w").write(wrong)
    run = subprocess.run([play, "--lesson", "denoise.lesson"], cwd=work, capture_output=True, text=True, timeout=120)
message = re.search(r"\(`(denoise\.lesson:\d+: step \d+: SIGNAL MSE shows [^`]*)` for a wrong claim\)",
                    TEXTS["README Lessons"])
claim("README Lessons", "for a wrong claim",
      (f"the run says {run.stderr.strip()}", message is not None and run.returncode == 5
       and run.stderr.strip() == "wavedemo-play: " + message[1]))

for f in failures:
    print("FAIL:", f)
print(f"{checked} claims of the lessons and the README: {'FAILED' if failures else 'all hold'}")
sys.exit(1 if failures else 0)
