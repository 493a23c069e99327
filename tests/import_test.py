"""wavedemo-import on small files made here: every format and variant it reads, the
signal file it writes read back by I, and each refusal with its message.
Argument 1: the build folder. Runs under Debian's /usr/bin/python3, which has NumPy."""
import io
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np

BUILD = os.path.abspath(sys.argv[1])
IMPORT = os.path.join(BUILD, "frontends", "wavedemo-import")
PLAY = os.path.join(BUILD, "frontends", "wavedemo-play")
failures = []


def fail(case, what):
    failures.append(f"{case}: {what}")


def wav_pcm(channels, width, frames):
    """frames: one tuple of integers a frame, as the file holds them."""
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(8000)
        data = b""
        for frame in frames:
            for v in frame:
                data += (v + 128).to_bytes(1, "little") if width == 1 else v.to_bytes(width, "little", signed=True)
        w.writeframes(data)
    return out.getvalue()


def riff(fmt, data, extra_chunks=b""):
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra_chunks + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def wav_float(channels, bits, frames, extensible=False):
    code = "<f" if bits == 32 else "<d"
    data = b"".join(struct.pack(code, v) for frame in frames for v in frame)
    block = channels * bits // 8
    tag = 0xFFFE if extensible else 3
    fmt = struct.pack("<HHIIHH", tag, channels, 8000, 8000 * block, block, bits)
    if extensible:
        guid_tail = b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        fmt += struct.pack("<HHI", 22, bits, 0) + struct.pack("<H", 3) + guid_tail
    # A chunk of odd size before the data: its pad byte must be skipped.
    return riff(fmt, data, b"LIST" + struct.pack("<I", 3) + b"abc\x00")


def npy(array, version=None):
    out = io.BytesIO()
    np.lib.format.write_array(out, array, version=version)
    return out.getvalue()


def text(s):
    return s.encode()


def run(args, stdin=None):
    return subprocess.run([IMPORT] + args, input=stdin, capture_output=True)


def read_signal_file(path):
    with open(path) as f:
        tokens = f.read().split()
    n = int(tokens[0])
    if len(tokens) != n + 1:
        raise ValueError(f"{len(tokens) - 1} samples after the count {n}")
    return [float(t) for t in tokens[1:]]


def same(a, b):
    return all(math.isclose(x, y, rel_tol=1e-14, abs_tol=0.0) for x, y in zip(a, b)) and len(a) == len(b)


def shown_by_i(work, name, expected):
    """Reads the file with I on the smallest number of levels and returns what the
    coefficient table's first page shows of the input, or the refusal."""
    keys = "{F1}L1{Enter}I" + name + "{Enter}V{Esc}{Esc}"
    log = subprocess.run([PLAY, "--log", "-", "-"], input=keys.encode(), cwd=work, capture_output=True).stdout.decode()
    if "CANNOT" in log:
        return "refused"
    shown = []
    for line in log.splitlines():
        parts = line.split(" ", 4)
        if parts[:1] == ["text"] and parts[1] == "96" and parts[3] == "bitmap" and parts[2] != "0":
            shown.append(float(parts[4].strip('"')))
    return shown[: len(expected)]


LONG = 400
sine = [math.sin(2 * math.pi * k / 50) for k in range(LONG)]
ints = [round(30000 * v) for v in sine]

# (name, file contents, options, the values the signal file must hold)
FORMATS = [
    ("CSV with a header, column 2", text("t,value\n0,1.5\n1,-2.25\n2,3e2\n3,.5\n"), ["--column", "2"], [1.5, -2.25, 300, 0.5]),
    ("semicolons and decimal commas", text("Zeit;Wert\n0;1,5\n1;-2,25\n2;7\n"), ["--column", "2"], [1.5, -2.25, 7]),
    ("tabs and decimal commas", text("1\t0,25\n2\t-0,5\n3\t1\n"), ["--column", "2"], [0.25, -0.5, 1]),
    ("blanks, no header, column 1", text("  4  9\n-5 8\n\n6   7\n"), [], [4, -5, 6]),
    ("Windows line ends, a byte order mark, quotes", text('\ufeff"a","b"\r\n"1","2"\r\n"3","4"\r\n'), ["--column", "2"], [2, 4]),
    ("one column, no separator", text("0.5\n0.25\n0.125\n"), [], [0.5, 0.25, 0.125]),
    ("WAV 8-bit mono", wav_pcm(1, 1, [(-128,), (0,), (127,)]), [], [-128, 0, 127]),
    ("WAV 16-bit, channel 2 of 2", wav_pcm(2, 2, [(1, -32768), (2, 32767), (3, 0)]), ["--channel", "2"], [-32768, 32767, 0]),
    ("WAV 24-bit", wav_pcm(1, 3, [(-8388608,), (8388607,), (-1,)]), [], [-8388608, 8388607, -1]),
    ("WAV 32-bit integers, channel 3 of 3", wav_pcm(3, 4, [(0, 0, -2**31), (0, 0, 2**31 - 1)]), ["--channel", "3"], [-2**31, 2**31 - 1]),
    ("WAV 32-bit floats", wav_float(1, 32, [(0.5,), (-1.25,), (3.0,)]), [], [0.5, -1.25, 3.0]),
    ("WAV 64-bit floats, extensible format, channel 2", wav_float(2, 64, [(9, 0.1), (9, -0.2)], extensible=True), ["--channel", "2"], [0.1, -0.2]),
    ("WAV 16-bit, --start and --count", wav_pcm(1, 2, [(v,) for v in ints]), ["--start", "11", "--count", "300"], ints[10:310]),
    ("WAV 16-bit, --scale peak", wav_pcm(1, 2, [(100,), (-400,), (200,)]), ["--scale", "peak"], [0.25, -1, 0.5]),
    (".npy float64 1-D", npy(np.array([0.1, -0.2, 0.3], "<f8")), [], [0.1, -0.2, 0.3]),
    (".npy big-endian float32, column 2 of 2-D", npy(np.array([[1, 0.5], [2, -0.25]], ">f4")), ["--column", "2"], [0.5, -0.25]),
    (".npy Fortran order, column 3", npy(np.asfortranarray(np.arange(12, dtype="<i4").reshape(4, 3))), ["--column", "3"], [2, 5, 8, 11]),
    (".npy int16", npy(np.array([-32768, 5, 32767], "<i2")), [], [-32768, 5, 32767]),
    (".npy big-endian int64", npy(np.array([-(2**40), 7], ">i8")), [], [-(2**40), 7]),
    (".npy uint8", npy(np.array([0, 255, 9], "u1")), [], [0, 255, 9]),
    (".npy uint32, header version 2", npy(np.array([4000000000, 1], "<u4"), version=(2, 0)), [], [4000000000, 1]),
    (".npy float64, 312 values, --scale peak", npy(np.array(sine[:312]) * 7), ["--scale", "peak"],
     list(np.array(sine[:312]) * 7 / np.max(np.abs(np.array(sine[:312]) * 7)))),
]


def cut_npy(array, keep):
    data = npy(array)
    return data[:keep]


nan_text = text("x\n1\nnan\n")
# (name, file contents, options, exit status, the message's text)
REFUSALS = [
    ("too long", text("\n".join(str(k) for k in range(313))), [], 1, "the input has 313 values; a signal holds at most 312: choose some with --start and --count"),
    ("too long from --start", npy(np.zeros(1000)), ["--start", "100"], 1, "the input has 1000 values, 901 from --start; a signal holds at most 312"),
    ("one value", text("5\n"), [], 1, "a signal needs at least 2 samples, the input gives 1"),
    ("--count past the end", text("1\n2\n3\n"), ["--start", "2", "--count", "3"], 1, "--count 3 from 2 runs past the input's 3 values"),
    ("--start past the end", wav_pcm(1, 2, [(1,), (2,)]), ["--start", "3"], 1, "--start 3 lies beyond the input's 2 samples"),
    ("text not finite", nan_text, [], 1, "line 3: 'nan' is not a finite number"),
    ("text too large", text("1\n2\n1e999\n"), [], 1, "line 3: '1e999' is not a finite number"),
    ("text not a number", text("1\n2\n3\n4\n5\n6\nABC\n"), [], 1, "line 7: 'ABC' is not a number"),
    ("text decimal comma with commas", text("1,5\n2,5\n"), ["--column", "3"], 1, "line 1: there is no column 3, the line has 2"),
    ("text empty field", text("1;2\n3;\n"), ["--column", "2"], 1, "line 2: column 2 is empty"),
    ("WAV float not finite", wav_float(1, 32, [(1.0,), (math.inf,)]), [], 1, "sample 2 is not a finite number"),
    (".npy not finite", npy(np.array([[0, 1], [0, np.nan]])), ["--column", "2"], 1, "element [1, 1] is not a finite number"),
    ("empty text", b"", [], 1, "the file holds no numbers"),
    ("a header alone", text("time,value\n"), [], 1, "the file holds no numbers"),
    ("WAV without samples", wav_pcm(1, 2, []), [], 1, "the file holds no samples"),
    (".npy without values", npy(np.zeros(0)), [], 1, "the array holds no values"),
    ("WAV channel missing", wav_pcm(1, 2, [(1,), (2,)]), ["--channel", "2"], 1, "there is no channel 2, the file has 1"),
    (".npy column missing", npy(np.zeros((3, 2))), ["--column", "3"], 1, "there is no column 3, the array has 2"),
    ("WAV with --column", wav_pcm(1, 2, [(1,), (2,)]), ["--column", "1"], 1, "is a WAV file: choose its channel with --channel"),
    ("text with --channel", text("1\n2\n"), ["--channel", "1"], 1, "is no WAV file: choose a column with --column"),
    ("WAV header cut in the format chunk", wav_pcm(1, 2, [(1,), (2,)])[:30], [], 1, "the fmt  chunk needs 16 bytes, the file has 10 left"),
    ("WAV data cut short", wav_pcm(1, 2, [(1,), (2,), (3,)])[:-2], [], 1, "the data chunk needs 6 bytes, the file has 4 left"),
    ("WAV without a format chunk", b"RIFF\x0c\x00\x00\x00WAVEdata\x00\x00\x00\x00", [], 1, "the file has no format chunk"),
    ("WAV of a-law samples", riff(struct.pack("<HHIIHH", 6, 1, 8000, 8000, 1, 8), b"\x00\x01"), [], 1, "samples of format 6 with 8 bits are not read"),
    (".npy header cut short", cut_npy(np.zeros(4), 40), [], 1, "the .npy header is cut short: it needs"),
    (".npy length cut short", cut_npy(np.zeros(4), 9), [], 1, "the .npy header is cut short"),
    (".npy data cut short", cut_npy(np.zeros(4), 128 + 31), [], 1, "the data is cut short: the shape needs 4 x 1 values, the file holds 3"),
    (".npy of complex numbers", npy(np.zeros(4, complex)), [], 1, "arrays of type '<c16' are not read"),
    (".npy of three dimensions", npy(np.zeros((2, 2, 2))), [], 1, "the array has 3 dimensions; only 1 or 2 are read"),
    (".npy header no dictionary", b"\x93NUMPY\x01\x00\x06\x00{'a':}" + b"\x00" * 8, [], 1, "the .npy header is no dictionary"),
    ("no output", text("1\n2\n"), ["-o", ""], 2, "no output file: give -o OUT.TXT"),
    ("a bad scale", text("1\n2\n"), ["--scale", "max"], 2, "--scale takes peak or none, not max"),
    ("a column of 0", text("1\n2\n"), ["--column", "0"], 2, "--column takes a whole number from 1: 0"),
    ("--column and --channel", text("1\n2\n"), ["--column", "1", "--channel", "1"], 2, "--column and --channel together"),
    ("an unknown option", text("1\n2\n"), ["--colour", "1"], 2, "unknown option --colour"),
]


def main():
    with tempfile.TemporaryDirectory() as work:
        for number, (name, contents, options, expected) in enumerate(FORMATS):
            source = os.path.join(work, f"in{number}")
            with open(source, "wb") as f:
                f.write(contents)
            out_name = f"S{number}.TXT"
            result = run([source, *options, "-o", os.path.join(work, out_name)])
            if result.returncode != 0:
                fail(name, f"status {result.returncode}: {result.stderr.decode().strip()}")
                continue
            written = read_signal_file(os.path.join(work, out_name))
            if not same(written, [float(v) for v in expected]):
                fail(name, f"wrote {written[:6]}..., expected {expected[:6]}...")
            shown = shown_by_i(work, out_name, written)
            if shown == "refused" or not all(math.isclose(s, w, rel_tol=1e-5, abs_tol=1e-300) for s, w in zip(shown, written)) \
                    or len(shown) < min(len(written), 50):
                fail(name, f"I shows {shown[:6]}, the file holds {written[:6]}")

        # Standard input works as a file; the short signal is written with a note.
        result = run(["-", "-o", os.path.join(work, "STDIN.TXT")], stdin=text("1\n2\n3\n4\n"))
        if result.returncode != 0 or read_signal_file(os.path.join(work, "STDIN.TXT")) != [1, 2, 3, 4]:
            fail("standard input", f"status {result.returncode}: {result.stderr.decode()}")
        if "4 samples allow at most 2 levels: set L to 2 before I" not in result.stderr.decode():
            fail("standard input", f"no note of the levels: {result.stderr.decode()}")

        for number, (name, contents, options, status, message) in enumerate(REFUSALS):
            source = os.path.join(work, f"bad{number}")
            with open(source, "wb") as f:
                f.write(contents)
            target = os.path.join(work, "KEPT.TXT")
            with open(target, "w") as f:
                f.write("2\n1\n2\n")
            args = [source, *options] if "-o" in options else [source, *options, "-o", target]
            result = run(args)
            err = result.stderr.decode()
            if result.returncode != status or message not in err:
                fail(name, f"status {result.returncode}, message {err.strip()!r}; expected {status} and {message!r}")
            with open(target) as f:
                if f.read() != "2\n1\n2\n":
                    fail(name, "the old output file was changed")

        # A write that fails keeps nothing half-written and says so.
        source = os.path.join(work, "in0")
        result = run([source, "--column", "2", "-o", "/dev/full"])
        if result.returncode != 1 or "/dev/full: cannot write the file" not in result.stderr.decode():
            fail("a full disk", f"status {result.returncode}, {result.stderr.decode().strip()!r}")
        result = run([os.path.join(work, "missing.csv"), "-o", os.path.join(work, "X.TXT")])
        if result.returncode != 1 or "missing.csv: cannot read" not in result.stderr.decode():
            fail("a missing input", f"status {result.returncode}, {result.stderr.decode().strip()!r}")
        if os.path.exists(os.path.join(work, "X.TXT")):
            fail("a missing input", "an output file was made")

    # The README's commands on the files checked in beside it.
    source_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(source_dir, "README.md")) as f:
        commands = [line.split()[1:] for line in f if line.startswith("    build/release/frontends/wavedemo-import ")]
    if len(commands) != 3:
        fail("README", f"{len(commands)} wavedemo-import examples, expected one of each kind")
    with tempfile.TemporaryDirectory() as work:
        for args in commands:
            args = [os.path.join(source_dir, a) if a.startswith("import-examples/") else a for a in args]
            args = [os.path.join(work, a) if a.endswith(".TXT") else a for a in args]
            result = run(args)
            if result.returncode != 0 or len(read_signal_file(args[-1])) < 256:
                fail("README " + " ".join(args), f"status {result.returncode}: {result.stderr.decode().strip()}")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


sys.exit(main())
