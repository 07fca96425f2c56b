#!/usr/bin/python3
# Makes helmert-numpy.txt: seven common points whose WGS-84 ECEF coordinates are the local ones (GRS80, from
# geographic positions) carried by a seven-parameter shift of rotations below one arc-second, plus a few
# centimetres of noise, written with millimetre digits; then the least-squares estimate of numpy from the
# written digits: Gauss-Newton steps with numpy.linalg.lstsq on the exact coordinate frame rotation
# R = R3(rz)·R2(ry)·R1(rx), Xwgs = T + k·R·Xloc, the engine's model and direction. The fit runs on coordinates
# taken from their centroids, where doubles keep the rotations to 1e-9''; scale and rotations do not depend on
# the origin, and T = cWGS + Tc - k·R·cLocal.
# Needs python3-numpy. Run from this folder: ./make-helmert-numpy.py > helmert-numpy.txt
import numpy as np

A, F = 6378137.0, 1 / 298.257222101
SECOND = np.pi / 180 / 3600

def ecef(lat, lon, h):
    lat, lon = np.radians(lat), np.radians(lon)
    e2 = F * (2 - F)
    n = A / np.sqrt(1 - e2 * np.sin(lat) ** 2)
    return np.array([(n + h) * np.cos(lat) * np.cos(lon), (n + h) * np.cos(lat) * np.sin(lon),
                     (n * (1 - e2) + h) * np.sin(lat)])

def rotation(rx, ry, rz):
    r1 = np.array([[1, 0, 0], [0, np.cos(rx), np.sin(rx)], [0, -np.sin(rx), np.cos(rx)]])
    r2 = np.array([[np.cos(ry), 0, -np.sin(ry)], [0, 1, 0], [np.sin(ry), 0, np.cos(ry)]])
    r3 = np.array([[np.cos(rz), np.sin(rz), 0], [-np.sin(rz), np.cos(rz), 0], [0, 0, 1]])
    return r3 @ r2 @ r1

def model(p, local):
    k, rx, ry, rz, tx, ty, tz = p
    return (np.array([tx, ty, tz]) + k * (rotation(rx, ry, rz) @ local.T).T).ravel()

def estimate(wgs, local):
    """k, rx, ry, rz (radians), T of the least-squares fit, from zero angles and unit scale."""
    cw, cl = wgs.mean(0), local.mean(0)
    observed, centred = (wgs - cw).ravel(), local - cl
    p = np.array([1.0, 0, 0, 0, 0, 0, 0])
    for _ in range(30):
        jacobian = np.empty((observed.size, 7))
        for j in range(7):
            step = np.zeros(7)
            step[j] = 1e-7
            jacobian[:, j] = (model(p + step, centred) - model(p - step, centred)) / 2e-7
        p += np.linalg.lstsq(jacobian, observed - model(p, centred), rcond=None)[0]
    k = p[0]
    return k, p[1:4], cw + p[4:] - k * rotation(*p[1:4]) @ cl

# scale difference (ppm), rotations rx ry rz ("), translations (m): local -> WGS-84
ppm, rx, ry, rz, t = 2.37, 0.316, -0.591, 0.789, (-84.21, -103.47, -127.93)
places = [(39.5, 27.2, 120), (40.9, 29.8, 80), (38.2, 33.1, 950), (41.1, 36.4, 40), (37.8, 40.2, 1200),
          (39.9, 43.5, 1700), (36.9, 30.7, 35)]
# Noise in metres, fixed so that the file does not depend on a random generator.
noise = np.array([[0.021, -0.013, 0.008], [-0.017, 0.026, -0.011], [0.009, 0.004, -0.024], [-0.028, -0.006, 0.015],
                  [0.012, 0.019, 0.027], [0.003, -0.022, -0.018], [-0.014, 0.011, 0.002]])
local = np.round(np.array([ecef(*p) for p in places]), 3)
truth = np.array([1 + ppm * 1e-6, rx * SECOND, ry * SECOND, rz * SECOND, *t])
wgs = np.round(model(truth, local).reshape(-1, 3) + noise, 3)

k, angles, shift = estimate(wgs, local)

print(f"# Seven-parameter reference, made by make-helmert-numpy.py with numpy {np.__version__}")
print("# numpy: ppm rx ry rz (arc-seconds) dx dy dz (m), the least-squares estimate, local ECEF to WGS-84 ECEF")
print("numpy " + " ".join(f"{v:.9f}" for v in [(k - 1) * 1e6, *(angles / SECOND), *shift]))
print("# point: name WGS-84 X Y Z, local X Y Z (m)")
for i, (w, l) in enumerate(zip(wgs, local)):
    print(f"point N{i + 1} " + " ".join(f"{v:.3f}" for v in [*w, *l]))
