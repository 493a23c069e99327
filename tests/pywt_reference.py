"""PyWavelets' own shapes and responses of one Daubechies wavelet, for the cascade
test to compare with: one line each of phi, psi and the magnitudes of rec_lo and
rec_hi at pi j / (points - 1), scaled to this program's synthesis filters (sum 2).

usage: pywt_reference.py NAME LEVEL POINTS
"""
import sys

import numpy as np
import pywt

name, level, points = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
wavelet = pywt.Wavelet(name)
phi, psi, _ = wavelet.wavefun(level=level)
scale = np.sqrt(2.0)
omega = np.pi * np.arange(points) / (points - 1)


def magnitude(taps):
    k = np.arange(len(taps))
    return np.abs(np.exp(-1j * np.outer(omega, k)) @ (scale * np.asarray(taps)))


for row in (phi, psi, magnitude(wavelet.rec_lo), magnitude(wavelet.rec_hi)):
    print(" ".join(repr(float(v)) for v in row))
