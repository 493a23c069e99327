"""This program's transform in NumPy, written from its conventions rather than its
code's loops, for the tests that check what the lessons and the README say.

- a wavelet's six coefficients a..f come from two angles by a closed formula; its
  filters are the span from the first to the last nonzero coefficient (an odd span
  takes in one zero beside it);
- analysis: the full convolution of a level's input with lowpass w reversed / 2
  and highpass (-1)^(place + 1) w / 2, kept at the even positions; every level
  holds level_count + 5 entries, the last five (the tail) the convolution's end;
- synthesis: each side upsampled by two, convolved with w (lowpass) and
  (-1)^(place + 1) w reversed (highpass), added, with the first L - 1 outputs of the
  full convolution dropped: each side's filters stand on their own last tap;
- SIGNAL MSE: sum (input - output)^2 / sum input^2 over the samples.

PyWavelets checks this transform where it applies (see pywt_levels).
"""
import numpy as np
import pywt

# The filters' span, widened to an even count as the program derives them.
from lab_reference import span  # noqa: E402,F401

TAIL = 5
SIX = (1.3598037324418, -0.7821063847444)
FOUR = (1.0471975511966, 0.0)
TWO = (0.0, 0.0)


def design(alpha, beta):
    ca, sa, cb, sb = np.cos(alpha), np.sin(alpha), np.cos(beta), np.sin(beta)
    a = ((1 + ca + sa) * (1 - cb - sb) + 2 * sb * ca) / 4
    b = ((1 - ca + sa) * (1 + cb - sb) - 2 * sb * ca) / 4
    cd, sd = np.cos(alpha - beta), np.sin(alpha - beta)
    c = (1 + cd + sd) / 2
    d = (1 + cd - sd) / 2
    w = np.array([a, b, c, d, 1 - a - c, 1 - b - d])
    w[np.abs(w) < 1e-15] = 0.0
    return w


def taps(w):
    first, last = span(w)
    return last - first + 1


def vanishing_moments(w, within=1e-9):
    k = np.arange(6)
    m = 0
    while m < 3 and abs(np.sum((-1.0) ** k * k ** m * w)) <= within:
        m += 1
    return m


def _signs(first, last):
    return np.array([1.0 if place % 2 else -1.0 for place in range(first, last + 1)])


def analysis_filters(w):
    first, last = span(w)
    f = w[first:last + 1]
    return f[::-1] / 2, _signs(first, last) * f / 2


def synthesis_filters(w):
    first, last = span(w)
    f = w[first:last + 1]
    return f, (_signs(first, last) * f)[::-1]


def decompose(signal, levels, w):
    """Each level's (approximation, detail), tails included, finest first."""
    low, high = analysis_filters(w)
    x = np.concatenate([np.asarray(signal, float), np.zeros(TAIL)])
    out = []
    for _ in range(levels):
        n = len(x) - TAIL
        keep = n // 2 + TAIL
        a = np.convolve(x, low)[0::2][:keep]
        d = np.convolve(x, high)[0::2][:keep]
        a = np.concatenate([a, np.zeros(keep - len(a))])
        d = np.concatenate([d, np.zeros(keep - len(d))])
        out.append((a, d))
        x = a
    return out


def _upsample(c):
    u = np.zeros(2 * len(c))
    u[0::2] = c
    return u


def synthesis_level(a, d, w):
    """One level rebuilt: 2 (len - 5) + L - 1 entries, the rest of the tail stays 0."""
    low, high = synthesis_filters(w)
    n = len(a) - TAIL
    L = len(low)
    used = 2 * n + L - 1
    # Only the coefficients a pass reads: its proper ones and the first L - 2 of the tail.
    reach = n + L - 1
    full = np.convolve(_upsample(a[:reach]), low) + np.convolve(_upsample(d[:reach]), high)
    rebuilt = np.zeros(2 * n + TAIL)
    rebuilt[:used] = full[L - 1:L - 1 + used]
    return rebuilt


def reconstruct(coarsest, details, n, w):
    """The output's n samples from the coarsest approximation and each level's
    detail (finest first)."""
    a = coarsest
    for i in reversed(range(len(details))):
        a = synthesis_level(a, details[i], w)
        want = (n >> i) + TAIL
        a = np.concatenate([a, np.zeros(max(0, want - len(a)))])[:want]
    return a[:n]


def mse(x, y):
    x, y = np.asarray(x, float), np.asarray(y, float)
    return float(np.sum((x - y) ** 2) / np.sum(x * x))


def roundtrip(signal, levels, decomposition, reconstruction, pruned=0, details=None):
    """The output of E, T, C, P pruned, E, with the wavelets a..f of both sides."""
    bands = decompose(signal, levels, decomposition)
    kept = [d.copy() for _, d in bands] if details is None else details
    for i in range(pruned):
        kept[i] = np.zeros_like(kept[i])
    return reconstruct(bands[-1][0], kept, len(signal), reconstruction)


def pywt_levels(signal, levels, w):
    """PyWavelets' decomposition in this program's units: mode 'zero' with one zero
    in front of every level's input (this program keeps the even positions of the
    convolution, PyWavelets the odd ones), level i scaled by 1 / sqrt(2)^(i + 1),
    and the detail's sign by the place of the first tap. PyWavelets gives each
    level's proper entries and as much of the tail as is not zero."""
    first, last = span(w)
    wavelet = pywt.Wavelet("w", filter_bank=pywt.orthogonal_filter_bank(w[first:last + 1] / np.sqrt(2)))
    sign = 1.0 if first % 2 == 0 else -1.0
    out, a = [], np.asarray(signal, float)
    for i in range(levels):
        a, d = pywt.dwt(np.concatenate([[0.0], a]), wavelet, mode="zero")
        scale = np.sqrt(2.0) ** (i + 1)
        out.append((a / scale, sign * d / scale))
    return out


def read_signal(path):
    tokens = open(path).read().split()
    return np.array([float(t) for t in tokens[1:1 + int(tokens[0])]])


def lesson_file_texts(path):
    """The files a lesson brings: each name with its lines, as the program wrote them."""
    files, name, lines = {}, None, []
    for line in open(path).read().split("\n") + [""]:
        if name is None:
            if line.startswith("file "):
                name, lines = line[5:].strip(), []
            continue
        if line.strip() == "":
            files[name] = "".join(l + "\n" for l in lines)
            name = None
        else:
            lines.append(line)
    return files


def lesson_files(path):
    """The files a lesson brings, by name, as signals."""
    files = {}
    for name, text in lesson_file_texts(path).items():
        tokens = text.split()
        files[name] = np.array([float(t) for t in tokens[1:1 + int(tokens[0])]])
    return files


def lesson_steps(path):
    """Each step of a lesson as (title, text, keys), its lines joined by blanks."""
    steps = []
    for line in open(path).read().split("\n"):
        if line.startswith("step ") or line == "step":
            steps.append([line[5:].strip(), [], ""])
        elif steps and line.startswith("keys "):
            steps[-1][2] += line[5:].strip()
        elif steps and line[:1] in (" ", "\t"):
            steps[-1][1].append(line.strip())
    return [(title, " ".join(w for w in text if w), keys) for title, text, keys in steps]


def start_sine():
    return np.sin(2 * np.pi * np.arange(312) / 100)
