"""wavedemo-play's map line against NumPy: at 20 points of the two-angle family
(the named wavelets and their mirrors, points on the curve of two vanishing
moments, random points), typed into the angle fields as a user types them, the
logged s, stopband energy, moments and taps.

usage: map_line_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

play = os.path.join(sys.argv[1], "frontends", "wavedemo-play")

# From tests/wavelet_family_reference.py --typed (NumPy, the whole transfer
# operator): name, alpha and beta as typed, s, stopband energy, moments, taps.
POINTS = [
    ("haar", "0", "0", 0.5, 0.1816901138162093, 1, 2),
    ("d4", "1.0471975511966", "0", 1.0000000000000049, 0.12863846611891078, 2, 4),
    ("d4 mirrored", "-1.047197551197", "0", 0.9999999999994038, 0.12863846611891083, 2, 4),
    ("d6", "1.3598037324418", "-.7821063847444", 1.4150374992787038, 0.10476522465512478, 3, 6),
    ("d6 mirrored", "-1.359803732442", ".78210638474440", 1.415037499278653, 0.10476522465514465, 3, 6),
    ("c6", "1.1467652873042", ".42403103949074", 1.0217460918842813, 0.1263187619571055, 2, 6),
    ("c6 mirrored", "-1.146765287304", "-.4240310394907", 1.0217460918843833, 0.1263187619571059, 2, 6),
    ("on the curve", "2.0000000000000", "1.4868445842417", 0.902342511053126, 0.14114302741030066, 2, 6),
    ("on the curve", "2.0000000000000", "-1.486844584242", 0.3186882407208018, 0.3170793555706425, 2, 6),
    ("on the curve", "2.5000000000000", "1.8766880420099", 0.7068067625166603, 0.17855563113500883, 2, 6),
    ("on the curve", "2.5000000000000", "-1.876688042010", 0.04011827902885945, 0.4815302502195833, 2, 6),
    ("on the curve", "3.0000000000000", "2.0828774721940", 0.4098131311767834, 0.2758438321259631, 2, 6),
    ("on the curve", "3.0000000000000", "-2.082877472194", 0.22022155950629152, 0.3682615011380953, 2, 6),
    ("on the curve", "-2.200000000000", "1.6594133832191", 0.14123576886057432, 0.4146330993528755, 2, 6),
    ("on the curve", "-2.200000000000", "-1.659413383219", 0.8355702495110495, 0.15189873310594404, 2, 6),
    ("on the curve", "1.9000000000000", "1.3931530479649", 0.930551030333413, 0.1371594710244371, 2, 6),
    ("on the curve", "1.9000000000000", "-1.393153047965", 0.44002288097850695, 0.26341616102321597, 2, 6),
    ("random", "-2.134757256198", ".45383130469519", 0.2173629457740045, 0.3389893497759031, 1, 6),
    ("random", "-.7719800821241", "-1.112531076239", 0.3311171068315377, 0.24996862315855684, 1, 6),
    ("random", "1.1725296402423", "2.9671213735151", 0.009525045473560478, 0.6332814259943266, 1, 6),
]


def main():
    script = "{F1}" + "".join(f"A{a}{{Enter}}B{b}{{Enter}}{{shot p{i}}}" for i, (_, a, b, *_) in enumerate(POINTS))
    with tempfile.TemporaryDirectory() as out:
        path = os.path.join(out, "script")
        with open(path, "w") as f:
            f.write(script + "{Esc}{Esc}")
        run = subprocess.run([play, "--view-shots", out, "--log", "-", path], capture_output=True, text=True,
                             timeout=120)
    lines = [line.split() for line in run.stdout.splitlines() if line.startswith("map ")]
    failures = []
    if run.returncode not in (0, 3) or run.stderr:
        failures.append(f"wavedemo-play: status {run.returncode}, {run.stderr.strip()}")
    if len(lines) != len(POINTS):
        failures.append(f"{len(lines)} map lines for {len(POINTS)} shots")
    for (name, a, b, s, stopband, moments, taps), line in zip(POINTS, lines):
        what = f"{name} at {a} {b}"
        if line[1] != "decomposition" or line[6] != "reconstruction":
            failures.append(f"{what}: {' '.join(line)}")
            continue
        # s moves fast near the four-tap wavelet, where typing leaves 1e-12.
        s_tolerance = 1e-8 if abs(s - 1.0) < 1e-3 else 1e-9
        if abs(float(line[2]) - s) > s_tolerance:
            failures.append(f"{what}: s {line[2]}, NumPy {s!r}")
        if abs(float(line[3]) - stopband) > 1e-9:
            failures.append(f"{what}: stopband {line[3]}, NumPy {stopband!r}")
        if (int(line[4]), int(line[5])) != (moments, taps):
            failures.append(f"{what}: moments and taps {line[4]} {line[5]}, NumPy {moments} {taps}")
        # The other side stays the two-tap wavelet the program starts with.
        if line[7:] != ["0.5", "0.18169011381620931", "1", "2"]:
            failures.append(f"{what}: reconstruction {' '.join(line[7:])}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"map line at {len(POINTS)} points: {'ok' if not failures else 'failed'}")
    sys.exit(1 if failures else 0)


main()
