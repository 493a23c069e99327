#!/usr/bin/env python3
"""Reference figures for the map of the two-angle family, by NumPy alone: prints
the rows of the table in tests/engine_family_test.cpp, or with --typed those in
tests/map_line_test.py (angles as typed into the program's fields). Run under
Debian's python3."""
import math
import sys

import numpy as np


def design(alpha, beta):
    ca, sa, cb, sb = math.cos(alpha), math.sin(alpha), math.cos(beta), math.sin(beta)
    a = ((1 + ca + sa) * (1 - cb - sb) + 2 * sb * ca) / 4
    b = ((1 - ca + sa) * (1 + cb - sb) - 2 * sb * ca) / 4
    cd, sd = math.cos(alpha - beta), math.sin(alpha - beta)
    c, d = (1 + cd + sd) / 2, (1 + cd - sd) / 2
    return np.array([a, b, c, d, 1 - a - c, 1 - b - d])


def moments(h):
    k = np.arange(6)
    n = 0
    while n < 3 and abs(np.sum((-1.0) ** k * k ** n * h)) < 1e-9:
        n += 1
    return n


def smoothness(h):
    n = moments(h)
    low = 0.5 * h
    for _ in range(n):
        low = np.polynomial.polynomial.polydiv(2 * low, [1.0, 1.0])[0]
    degree = 5 - n
    low = np.concatenate([low, np.zeros(6)])[: degree + 1]
    p = np.correlate(low, low, mode="full")  # p_n, n = -D .. D
    coefficient = lambda m: p[m + degree] if abs(m) <= degree else 0.0
    # The whole operator, not its even part: an independent route to rho.
    t = np.array([[2 * coefficient(2 * j - m) for m in range(-degree, degree + 1)]
                  for j in range(-degree, degree + 1)])
    return n - 0.5 * math.log2(max(abs(np.linalg.eigvals(t))))


def stopband(h):
    r = lambda n: float(np.dot(h[: 6 - n], h[n:]))
    return 0.5 - (r(1) - r(3) / 3 + r(5) / 5) / math.pi


def named():
    """The named wavelets' closed forms, scaled to sum 2, and their mirrors."""
    r3, r7, r10 = math.sqrt(3), math.sqrt(7), math.sqrt(10)
    d6 = math.sqrt(5 + 2 * r10)
    wavelets = {
        "haar": [0, 0, 1, 1, 0, 0],
        "d4": [0, (1 + r3) / 4, (3 + r3) / 4, (3 - r3) / 4, (1 - r3) / 4, 0],
        "d6": [(1 + r10 + d6) / 16, (5 + r10 + 3 * d6) / 16, (10 - 2 * r10 + 2 * d6) / 16,
               (10 - 2 * r10 - 2 * d6) / 16, (5 + r10 - 3 * d6) / 16, (1 + r10 - d6) / 16],
        "c6": [(1 - r7) / 16, (5 + r7) / 16, (14 + 2 * r7) / 16, (14 - 2 * r7) / 16, (1 - r7) / 16,
               (-3 + r7) / 16],
    }
    for name, h in wavelets.items():
        yield name, np.array(h, dtype=float)
        yield name + " mirrored", np.array(h[::-1], dtype=float)


def points():
    rng = np.random.default_rng(32)
    out = []
    for alpha in (2.0, 2.5, 3.0, -2.2, 1.9):
        beta = math.acos(math.cos(alpha) + 0.5)
        out.append(("on the curve", alpha, beta))
        out.append(("on the curve", alpha, -beta))
    for _ in range(7):
        a, b = rng.uniform(-math.pi, math.pi, 2)
        out.append(("random", float(a), float(b)))
    out.append(("the diagonal", 1.0, 1.0))
    return out


def field_text(angle):
    """As many digits as the program's 15-character angle field holds."""
    if angle == 0:
        return "0"
    for places in range(14, 0, -1):
        text = f"{angle:.{places}f}".replace("0.", ".", 1) if abs(angle) < 1 else f"{angle:.{places}f}"
        if len(text) <= 15:
            return text
    raise ValueError(angle)


def typed_points():
    """The named wavelets (a mirror is at minus the angles), points on the curve,
    random points: each as the angle fields hold it."""
    d4, d6, c6 = (1.0471975511965974, 0.0), (1.359803732441816, -0.7821063847443996), (1.1467652873041558, 0.4240310394907403)
    out = [("haar", 0.0, 0.0)]
    for name, (a, b) in (("d4", d4), ("d6", d6), ("c6", c6)):
        out += [(name, a, b), (name + " mirrored", -a, -b)]
    out += [p for p in points() if p[0] == "on the curve"]
    out += [p for p in points() if p[0] == "random"][:3]
    return [(name, field_text(a), field_text(b)) for name, a, b in out]


def taps(h):
    nonzero = np.nonzero(np.abs(h) > 1e-9)[0]
    return int(nonzero[-1] - nonzero[0] + 1)


def row(name, first, second, h):
    return f"    {{\"{name}\", {first:.17g}, {second:.17g}, {moments(h)}, {stopband(h):.17g}, {smoothness(h):.17g}}},"


if __name__ == "__main__" and sys.argv[1:] == ["--typed"]:
    for name, alpha, beta in typed_points():
        h = design(float(alpha), float(beta))
        print(f"    (\"{name}\", \"{alpha}\", \"{beta}\", {smoothness(h)!r}, {stopband(h)!r}, {moments(h)}, {taps(h)}),")
elif __name__ == "__main__":
    print("// name, coefficient, 0, moments, stopband, smoothness: the named wavelets")
    for name, h in named():
        print(f"    {{\"{name}\", {{{', '.join(f'{v:.17g}' for v in h)}}}, {moments(h)}, {stopband(h):.17g}, {smoothness(h):.17g}}},")
    print("// name, alpha, beta, moments, stopband, smoothness")
    for name, alpha, beta in points():
        print(row(name, alpha, beta, design(alpha, beta)))
