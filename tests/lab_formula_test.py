"""wavedemo-lab's formulas against NumPy's evaluation of the same expressions, the
file it writes against its own values, and the errors it names by column.

usage: lab_formula_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

lab = os.path.join(sys.argv[1], "frontends", "wavedemo-lab")
failures = []


def run(*args):
    return subprocess.run([lab, *args], capture_output=True, text=True, timeout=60)


def heaviside(x):
    return np.heaviside(x, 1.0)


# Each formula with NumPy's spelling of it, over n = 0 .. N - 1 and t = n / N.
CASES = [
    ("sin(2*pi*4*t)", "np.sin(2*np.pi*4*t)", 312),
    ("cos(2*pi*n/50) + 0.5*sin(2*pi*n/7)", "np.cos(2*np.pi*n/50) + 0.5*np.sin(2*np.pi*n/7)", 312),
    ("exp(-20*(t-0.5)^2)", "np.exp(-20*(t-0.5)**2)", 256),
    ("-t^2 + 2^-3", "-t**2 + 2**-3", 100),
    ("2^3^t", "2**(3**t)", 64),
    ("log(1+n) / log(N)", "np.log(1+n) / np.log(N)", 312),
    ("sqrt(t)*sign(sin(2*pi*3*t))", "np.sqrt(t)*np.sign(np.sin(2*np.pi*3*t))", 200),
    ("abs(t-0.5) + floor(8*t)/8", "np.abs(t-0.5) + np.floor(8*t)/8", 128),
    ("step(t-0.25) - step(t-0.75)", "heaviside(t-0.25) - heaviside(t-0.75)", 312),
    ("tan(t) * e", "np.tan(t) * np.e", 312),
    ("sin(2*pi*(5 + 20*t)*t)", "np.sin(2*np.pi*(5 + 20*t)*t)", 312),
    ("1e-3 * n * (N - n)", "1e-3 * n * (N - n)", 312),
]

for formula, numpy_text, length in CASES:
    n = np.arange(length, dtype=float)
    N = float(length)
    t = n / N
    expected = eval(numpy_text, {"np": np, "n": n, "N": N, "t": t, "heaviside": heaviside})
    got = run("signal", formula, "--length", str(length), "--values")
    if got.returncode != 0:
        failures.append(f"{formula}: status {got.returncode}: {got.stderr}")
        continue
    values = np.array([float(v) for v in got.stdout.split()])
    if values.shape != expected.shape:
        failures.append(f"{formula}: {values.size} values, not {expected.size}")
        continue
    # Relative within 1e-15, with a floor near zero where relative means nothing.
    allowed = 1e-15 * np.maximum(np.abs(expected), 1.0)
    worst = int(np.argmax(np.abs(values - expected) - allowed))
    if abs(values[worst] - expected[worst]) > allowed[worst]:
        failures.append(f"{formula}: sample {worst} is {values[worst]!r}, NumPy gives {expected[worst]!r}")
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "F.TXT")
        written = run("signal", formula, "--length", str(length), "-o", path)
        tokens = open(path).read().split() if written.returncode == 0 else []
        if not tokens or int(tokens[0]) != length:
            failures.append(f"{formula}: -o wrote no signal file of {length} samples: {written.stderr}")
        else:
            stored = np.array([float(v) for v in tokens[1:]])
            # %20.14e keeps 15 significant digits.
            if np.any(np.abs(stored - values) > 5e-15 * np.abs(values) + 1e-300):
                failures.append(f"{formula}: the file does not hold the values to 15 digits")

# Errors name the column of the formula, and nothing is written.
ERRORS = [
    ("sin(2*pi*t", "column 11: the '(' at column 4 is not closed"),
    ("2*x", "column 3: unknown name 'x'"),
    ("1/(n-7)", "sample 7 is infinite"),
    ("sqrt(n-2)", "sample 0 is not a number"),
]
for formula, says in ERRORS:
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "F.TXT")
        got = run("signal", formula, "-o", path)
        if got.returncode != 1 or says not in got.stderr or os.path.exists(path):
            failures.append(f"{formula}: expected status 1 and '{says}', got {got.returncode}: {got.stderr.strip()}")

for f in failures:
    print("FAIL:", f)
print(f"{len(CASES)} formulas against NumPy, {len(ERRORS)} errors: {'FAILED' if failures else 'passed'}")
sys.exit(1 if failures else 0)
