"""The largest difference wavedemo-play --view-shots logs, against NumPy's
max |input - output| for the same state (lesson_reference.py's model of this
program's transform): the README's mismatched wavelets, the start sine
decomposed with the six-tap wavelet and rebuilt with each; and NOISY.TXT rebuilt
from the coefficients a soft threshold left in THRESH.TXT, read from that file.

usage: view_difference_test.py BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lesson_reference as R  # noqa: E402

play = os.path.join(os.path.abspath(sys.argv[1]), "frontends", "wavedemo-play")

# The README's table of reconstruction wavelets, as typed on the reconstruction side.
CASES = [
    ("the same six-tap wavelet", "1.3598037324418", "-.7821063847444"),
    ("six taps with the angles rounded", "1.36", "-.78"),
    ("four taps, beta left at 0", "1.3598037324418", "0"),
    ("four taps", "1.0471975511966", "0"),
    ("six taps reversed", "-1.359803732442", ".7821063847444"),
    ("two taps", "0", "0"),
]

keys = "{F1}A1.3598037324418{Enter}B-.7821063847444{Enter}ETC"
for i, (_, alpha, beta) in enumerate(CASES):
    keys += "A%s{Enter}B%s{Enter}E{shot case%d}" % (alpha, beta, i)


def run(keys, work):
    """The difference lines of a run of the keys in `work`, and the view's shots."""
    open(os.path.join(work, "keys"), "w").write(keys)
    done = subprocess.run([play, "--log", "log", "--view-shots", "view", "keys"], cwd=work, capture_output=True,
                          text=True, timeout=120)
    if done.returncode != 3:
        sys.exit(f"the keys ended with status {done.returncode}: {done.stderr}")
    logged = [float(m[1]) for m in re.finditer(r"^difference (\S+)$", open(os.path.join(work, "log")).read(), re.M)]
    return logged, sorted(os.listdir(os.path.join(work, "view")))


def coefficients(path):
    """A coefficient file's coarsest approximation and details (finest first), tails included."""
    tokens = open(path).read().split()
    n, levels = int(tokens[0]), int(tokens[1])
    values, at, details = np.array([float(t) for t in tokens[4:]]), 0, []
    for i in range(levels):
        size = (n >> (i + 1)) + R.TAIL
        details.append(values[at:at + size])
        at += size
    return values[at:at + (n >> levels) + R.TAIL], details, n


failures = []
with tempfile.TemporaryDirectory() as work:
    logged, shots = run(keys, work)
# One a shot, and one for the last screen, saved when the keys run out.
if len(logged) != len(CASES) + 1:
    failures.append(f"{len(logged)} difference lines for {len(CASES) + 1} shots")
if shots != sorted([f"case{i}.png" for i in range(len(CASES))] + ["final.png"]):
    failures.append(f"the view's shots: {shots}")
x = R.start_sine()
for (what, alpha, beta), got in zip(CASES, logged):
    output = R.roundtrip(x, 3, R.design(*R.SIX), R.design(float(alpha), float(beta)))
    expected = float(np.max(np.abs(x - output)))
    # Rounding alone for the same wavelet: the two sums differ in their last bits.
    if not abs(got - expected) <= max(1e-12 * expected, 1e-15):
        failures.append(f"{what}: logged {got!r}, NumPy {expected!r}")
    print(f"{what}: logged {got!r}, NumPy {expected!r}")

with tempfile.TemporaryDirectory() as work:
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    open(os.path.join(work, "NOISY.TXT"), "w").write(open(os.path.join(source, "examples", "noisy.txt")).read())
    thresholded, _ = run("{F1}INOISY.TXT{Enter}{lab wavelet d6 both}ETC{lab threshold soft universal}E{shot removed}",
                         work)
    coarsest, details, n = coefficients(os.path.join(work, "THRESH.TXT"))
    x = R.read_signal(os.path.join(work, "NOISY.TXT"))
    expected = float(np.max(np.abs(x - R.reconstruct(coarsest, details, n, R.design(*R.SIX)))))
    if not thresholded or not abs(thresholded[0] - expected) <= 1e-12 * expected:
        failures.append(f"after the threshold: logged {thresholded}, NumPy {expected!r}")
    print(f"after the threshold: logged {thresholded}, NumPy {expected!r}")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
