"""wavedemo-import on small files made here: every format and variant it reads, the
signal file it writes read back by I, and each refusal with its message.
Argument 1: the build folder. Runs under Debian's /usr/bin/python3, which has NumPy."""
import io
import math
import os
import resource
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
    # A row of numbers and empty cells is data, not a header.
    ("a separator at the end of every line", text("1,\n2,\n3,\n4,\n"), [], [1, 2, 3, 4]),
    ("an empty cell in the first row", text("1,,3\n4,5,6\n"), [], [1, 4]),
    ("an empty first cell", text(",7\n,8\n"), ["--column", "2"], [7, 8]),
    ("a header with an empty cell", text("t,\n1,2\n3,4\n"), [], [1, 3]),
    ("column 70000 of a table that has it", text(",".join(["0"] * 69999 + ["2.5"]) + "\n" + ",".join(["0"] * 69999 + ["-1"]) + "\n"),
     ["--column", "70000"], [2.5, -1]),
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
    ("an empty cell of the column in the first row", text("1,,3\n4,5,6\n"), ["--column", "2"], 1, "line 1: column 2 is empty"),
    ("binary data as text", bytes(range(256)) * 4, [], 1, "not text: byte 1 is \\x00, which no text table holds"),
    ("a control byte in a field", text("1\n2\x1b[2J\n"), [], 1, "not text: byte 4 is \\x1B"),
    ("a WAV chunk id with an escape sequence", b"RIFF\x20\x00\x00\x00WAVE\x1b[2J\xff\x00\x00\x00", [], 1,
     "the \\x1B[2J chunk needs 255 bytes"),
    (".npy type with an escape sequence", b"\x93NUMPY\x01\x00\x3c\x00{'descr': '\x1b]0;x\x07', 'fortran_order': False, 'shape': (2,), }" + b" " * 6 + b"\n" + b"\x00" * 16,
     [], 1, "arrays of type '\\x1B]0;x\\x07' are not read"),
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
    ("--count auto with too few values", text("1\n2\n3\n4\n5\n6\n7\n"), ["--count", "auto:3"], 1,
     "no count from value 1 rebuilds exactly at 3 levels: the input gives 7, at least 8 are needed"),
    ("--count auto beyond 6 levels", text("1\n2\n"), ["--count", "auto:7"], 2, "--count auto:L takes L from 1 to 6: auto:7"),
    ("no output", text("1\n2\n"), ["-o", ""], 2, "no output file: give -o OUT.TXT"),
    ("a bad scale", text("1\n2\n"), ["--scale", "max"], 2, "--scale takes peak or none, not max"),
    ("a column of 0", text("1\n2\n"), ["--column", "0"], 2, "--column takes a whole number from 1: 0"),
    ("--column and --channel", text("1\n2\n"), ["--column", "1", "--channel", "1"], 2, "--column and --channel together"),
    ("an unknown option", text("1\n2\n"), ["--colour", "1"], 2, "unknown option --colour"),
]


def sanitized_build():
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        return "WAVEDEMO_SANITIZE:BOOL=ON" in f.read()


def peak_of(args, stdin_command=None):
    """Runs one import in a fresh Python process and returns (status, message, peak KB)."""
    code = (
        "import os, resource, subprocess, sys\n"
        "args = sys.argv[1:]\n"
        "stdin = subprocess.Popen(['bash', '-c', os.environ['FEED']], stdout=subprocess.PIPE).stdout if os.environ.get('FEED') else subprocess.DEVNULL\n"
        "r = subprocess.run(args, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)\n"
        "sys.stdout.write(str(r.returncode) + ' ' + str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss) + '\\n')\n"
        "sys.stdout.write(r.stderr.decode(errors='replace'))\n"
    )
    env = dict(os.environ, FEED=stdin_command or "")
    out = subprocess.run([sys.executable, "-c", code, IMPORT] + args, capture_output=True, env=env, timeout=120).stdout.decode()
    first, _, message = out.partition("\n")
    status, peak = first.split()
    return int(status), message, int(peak)


LINE_LIMIT = "1 MiB (1048576 bytes)"


def bounded_inputs(work):
    """Inputs without end or far too large end with status 1 and a message, soon
    and in little memory; a long table, from a file or a pipe, is read a line at a
    time up to the values taken; a large WAV file is read by its header."""
    target = os.path.join(work, "BIG.TXT")
    line = os.path.join(work, "line.csv")
    with open(line, "wb") as f:
        for _ in range(100):
            f.write(b"1," * 1_000_000)
    two_mb = os.path.join(work, "two_mb.csv")
    with open(two_mb, "wb") as f:
        f.write(b"1,2\n3,4\n" + b"5," * 1_000_000 + b"6\n7,8\n")
    rows = os.path.join(work, "rows.csv")
    with open(rows, "wb") as f:
        f.write(b"index,value\n")
        for block in range(300):
            f.write(b"".join(b"%d,%d\n" % (k, k * 7 % 1000) for k in range(block * 10_000 + 1, block * 10_000 + 10_001)))
    wav = os.path.join(work, "long.wav")
    data = 200_000_000
    with open(wav, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + data) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16))
        f.write(b"data" + struct.pack("<I", data))
        f.write(struct.pack("<4h", 5, -6, 7, -8))
        f.truncate(44 + data)
    near_end = [k * 7 % 1000 for k in range(2_999_001, 2_999_313)]
    # (case, arguments, a command whose output is the input, the status, the
    # message or the values written)
    cases = [
        ("a 200 MB line", [line], None, 1, "line 1 is longer than " + LINE_LIMIT),
        ("a 2 MB line among short ones", [two_mb], None, 1, "line 3 is longer than " + LINE_LIMIT),
        ("/dev/zero", ["/dev/zero"], None, 1, "not text: byte 1 is \\x00"),
        ("an endless pipe", ["-"], "yes 1.5", 1, "the input has more than 10000000 values; a signal holds at most 312"),
        ("a 200 MB WAV file", [wav, "--count", "4"], None, 0, [5, -6, 7, -8]),
        ("3 million rows, a window near the end", [rows, "--column", "2", "--start", "2999001", "--count", "312"], None, 0,
         near_end),
        ("3 million rows without --count", [rows, "--column", "2"], None, 1, "the input has 3000000 values;"),
        ("a window near the end of a pipe", ["-", "--start", "4999001", "--count", "312"], "seq 5000000", 0,
         list(range(4_999_001, 4_999_313))),
        ("a pipe too long", ["-", "--start", "10"], "seq 20000", 1, "the input has 20000 values, 19991 from --start;"),
    ]
    # A sanitizer build reserves far more memory than it uses: there only the
    # refusal and the status count.
    most_kb = None if sanitized_build() else 64_000
    for name, args, feed, status, expected in cases:
        if os.path.exists(target):
            os.remove(target)
        got, message, peak = peak_of(args + ["-o", target], feed)
        if got != status or (status == 1 and expected not in message):
            fail(name, f"status {got}, {message.strip()!r}; expected {status} and {expected!r}")
        elif status == 0 and read_signal_file(target) != expected:
            fail(name, f"wrote {read_signal_file(target)[:6]}..., expected {expected[:6]}...")
        if most_kb is not None and peak > most_kb:
            fail(name, f"peak memory {peak} KB, more than {most_kb} KB")
    for name in (line, two_mb, rows, wav):
        os.remove(name)


def truthful_messages(work):
    """A folder, random bytes under a claiming name, a failed write with and
    without an old file, and help text that cannot be written."""
    folder = os.path.join(work, "folder")
    os.mkdir(folder)
    result = run([folder, "-o", os.path.join(work, "F.TXT")])
    if result.returncode != 1 or "folder: is a folder, not a file" not in result.stderr.decode(errors='replace'):
        fail("a folder", f"status {result.returncode}, {result.stderr.decode(errors='replace').strip()!r}")
    noise = bytes((k * 97 + 13) % 256 for k in range(4000))
    for suffix, message in [(".wav", "not a WAV recording"), (".npy", "not an .npy array"), (".csv", "not text")]:
        source = os.path.join(work, "noise" + suffix)
        with open(source, "wb") as f:
            f.write(noise)
        result = run([source, "-o", os.path.join(work, "N.TXT")])
        if result.returncode != 1 or message not in result.stderr.decode(errors='replace'):
            fail("random bytes named " + suffix, f"status {result.returncode}, {result.stderr.decode(errors='replace').strip()!r}")

    def limited(size):
        return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    source = os.path.join(work, "ten.csv")
    with open(source, "w") as f:
        f.write("\n".join(str(k) for k in range(300)))
    old = os.path.join(work, "OLD.TXT")
    with open(old, "w") as f:
        f.write("2\n1\n2\n")
    for name, target, message in [("over an old file", old, "cannot write the file; the old file is kept"),
                                  ("without an old file", os.path.join(work, "NEW.TXT"), "cannot write the file; no file was made")]:
        result = subprocess.run([IMPORT, source, "-o", target], capture_output=True, preexec_fn=limited(100))
        if result.returncode != 1 or message not in result.stderr.decode(errors='replace'):
            fail("a write beyond the file-size limit " + name, f"status {result.returncode}, {result.stderr.decode(errors='replace').strip()!r}")
    if not os.path.exists(old) or os.path.exists(os.path.join(work, "NEW.TXT")):
        fail("a write beyond the file-size limit", "the old file was lost or a new one made")
    with open("/dev/full", "w") as full:
        result = subprocess.run([IMPORT, "--help"], stdout=full, stderr=subprocess.PIPE)
    if result.returncode != 2:
        fail("--help onto a full output", f"status {result.returncode}")


def helping_choose(work):
    """After an import standard error names the deepest exact level with six
    taps; --count auto:L takes the longest count that rebuilds exactly at L."""
    source = os.path.join(work, "long.csv")
    with open(source, "w") as f:
        f.write("\n".join(str(math.sin(k / 7)) for k in range(400)))
    # (arguments, the samples written, the deepest level named)
    cases = [
        (["--start", "1", "--count", "312"], 312, 3),
        (["--count", "auto:4"], 305, 4),
        (["--count", "auto:6"], 257, 6),
        (["--start", "100", "--count", "auto:2"], 301, 3),
        (["--count", "300"], 300, 3),
    ]
    for args, length, deepest in cases:
        target = os.path.join(work, "AUTO.TXT")
        result = run([source, *args, "-o", target])
        said = f"{length} samples rebuild exactly with six taps at up to {deepest} levels"
        if result.returncode != 0 or len(read_signal_file(target)) != length or said not in result.stderr.decode(errors='replace'):
            fail(" ".join(args), f"status {result.returncode}, {result.stderr.decode(errors='replace').strip()!r}; expected {length} samples and {said!r}")


def main():
    with tempfile.TemporaryDirectory() as work:
        for number, (name, contents, options, expected) in enumerate(FORMATS):
            source = os.path.join(work, f"in{number}")
            with open(source, "wb") as f:
                f.write(contents)
            out_name = f"S{number}.TXT"
            result = run([source, *options, "-o", os.path.join(work, out_name)])
            if result.returncode != 0:
                fail(name, f"status {result.returncode}: {result.stderr.decode(errors='replace').strip()}")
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
            fail("standard input", f"status {result.returncode}: {result.stderr.decode(errors='replace')}")
        if "4 samples allow at most 2 levels: set L to 2 before I" not in result.stderr.decode(errors='replace'):
            fail("standard input", f"no note of the levels: {result.stderr.decode(errors='replace')}")

        for number, (name, contents, options, status, message) in enumerate(REFUSALS):
            source = os.path.join(work, f"bad{number}")
            with open(source, "wb") as f:
                f.write(contents)
            target = os.path.join(work, "KEPT.TXT")
            with open(target, "w") as f:
                f.write("2\n1\n2\n")
            args = [source, *options] if "-o" in options else [source, *options, "-o", target]
            result = run(args)
            err = result.stderr.decode(errors='replace')
            if any(b < 0x20 and b != 0x0A or b == 0x7F for b in result.stderr):
                fail(name, f"a byte a terminal would obey reached the message: {result.stderr!r}")
            if result.returncode != status or message not in err:
                fail(name, f"status {result.returncode}, message {err.strip()!r}; expected {status} and {message!r}")
            with open(target) as f:
                if f.read() != "2\n1\n2\n":
                    fail(name, "the old output file was changed")

        # A write that fails keeps nothing half-written and says so.
        source = os.path.join(work, "in0")
        result = run([source, "--column", "2", "-o", "/dev/full"])
        if result.returncode != 1 or "/dev/full: cannot write the file" not in result.stderr.decode(errors='replace'):
            fail("a full disk", f"status {result.returncode}, {result.stderr.decode(errors='replace').strip()!r}")
        result = run([os.path.join(work, "missing.csv"), "-o", os.path.join(work, "X.TXT")])
        if result.returncode != 1 or "missing.csv: cannot read" not in result.stderr.decode(errors='replace'):
            fail("a missing input", f"status {result.returncode}, {result.stderr.decode(errors='replace').strip()!r}")
        if os.path.exists(os.path.join(work, "X.TXT")):
            fail("a missing input", "an output file was made")

        bounded_inputs(work)
        truthful_messages(work)
        helping_choose(work)

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


sys.exit(main())
