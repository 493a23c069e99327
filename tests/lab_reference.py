"""PyWavelets' and NumPy's side of the lab's tests, in this program's conventions.

usage: lab_reference.py wavelets
       lab_reference.py transform SIGNAL LEVELS MODE VALUE|universal K A B C D E F
       lab_reference.py energy SIGNAL COEFFICIENTS

`wavelets` prints each named wavelet's PyWavelets filter rec_lo scaled by sqrt 2
(summing to 2 as a to f do). `transform` decomposes the samples of the signal file
SIGNAL with the wavelet a..f = A..F, thresholds the details of the K finest levels
(0: all) with pywt.threshold, rebuilds, and prints the threshold, each level's
thresholded details in this program's units, the relative squared error of the
rebuilt signal, and the energies per level. `energy` prints those energies from a
coefficient file that W wrote, in orthonormal units.

The mapping between the two conventions:
- leading zero: this program's analysis keeps the even positions of the full
  convolution, pywt.dwt (mode "zero") the odd ones, so every level's input gets
  one zero in front before pywt.dwt, and the rebuilt level drops it again;
- per-level scale: the analysis filters are the wavelet / 2 where PyWavelets'
  orthonormal ones are / sqrt 2, so level i's coefficients are PyWavelets' divided
  by sqrt(2)^(i + 1);
- the sign of the first index: the highpass sign follows the coefficient's place
  in a..f, not the tap's, so a wavelet that starts at an even place has
  PyWavelets' detail signs and one that starts at an odd place the opposite ones.
"""
import sys

import numpy as np
import pywt

NAMES = {"haar": "db1", "d4": "db2", "d6": "db3", "c6": "coif1"}


def span(w):
    nonzero = [k for k, v in enumerate(w) if v != 0.0]
    first, last = nonzero[0], nonzero[-1]
    # An odd span takes in one zero beside it, as the filters are derived.
    if (last - first + 1) % 2:
        if last < 5:
            last += 1
        else:
            first -= 1
    return first, last


def read_signal(path):
    tokens = open(path).read().split()
    n = int(tokens[0])
    return np.array([float(t) for t in tokens[1:1 + n]])


def transform(path, levels, mode, value, finest, w):
    x = read_signal(path)
    first, last = span(w)
    rec_lo = np.array(w[first:last + 1]) / np.sqrt(2.0)
    wavelet = pywt.Wavelet("lab", filter_bank=pywt.orthogonal_filter_bank(rec_lo))
    sign = 1.0 if first % 2 == 0 else -1.0
    inputs, details, a = [], [], x
    for _ in range(levels):
        inputs.append(a)
        a, d = pywt.dwt(np.concatenate([[0.0], a]), wavelet, mode="zero")
        details.append(d)
    energy = [float(np.sum(d * d)) for d in details] + [float(np.sum(a * a)), float(np.sum(x * x))]
    if value == "universal":
        sigma = np.median(np.abs(details[0][: len(x) // 2])) / 0.6745
        threshold = sigma * np.sqrt(2.0 * np.log(len(x)))
    else:
        threshold = float(value)
    count = levels if finest == 0 else min(finest, levels)
    for i in range(count):
        details[i] = pywt.threshold(details[i], threshold, mode)
    for i in reversed(range(levels)):
        rebuilt = pywt.idwt(a, details[i], wavelet, mode="zero")
        a = rebuilt[1:1 + len(inputs[i])]
    mse = float(np.sum((x - a) ** 2) / np.sum(x * x))
    print("value", repr(float(threshold)))
    for i, d in enumerate(details):
        scaled = sign * d / np.sqrt(2.0) ** (i + 1)
        print("detail", i, " ".join(repr(float(v)) for v in scaled))
    print("mse", repr(mse))
    print("energy", " ".join(repr(e) for e in energy))


def file_energy(signal_path, coef_path):
    x = read_signal(signal_path)
    tokens = open(coef_path).read().split()
    n, levels = int(tokens[0]), int(tokens[1])
    values = np.array([float(t) for t in tokens[4:]])
    energy, at = [], 0
    for i in range(levels):
        size = (n >> (i + 1)) + 5
        energy.append(float(np.sum((values[at:at + size] * np.sqrt(2.0) ** (i + 1)) ** 2)))
        at += size
    size = (n >> levels) + 5
    energy.append(float(np.sum((values[at:at + size] * np.sqrt(2.0) ** levels) ** 2)))
    energy.append(float(np.sum(x * x)))
    print("energy", " ".join(repr(e) for e in energy))


def main():
    if sys.argv[1] == "wavelets":
        for name, known in NAMES.items():
            taps = np.sqrt(2.0) * np.array(pywt.Wavelet(known).rec_lo)
            print(name, " ".join(repr(float(v)) for v in taps))
    elif sys.argv[1] == "energy":
        file_energy(sys.argv[2], sys.argv[3])
    else:
        path, levels, mode, value, finest = sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5], int(sys.argv[6])
        transform(path, levels, mode, value, finest, [float(v) for v in sys.argv[7:13]])


if __name__ == "__main__":
    main()
