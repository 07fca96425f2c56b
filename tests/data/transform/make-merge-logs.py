#!/usr/bin/env python3
# Makes merge-gga.log and merge-sounder.log: a GGA log (5 Hz) and a DPT sounder log (10 Hz) as Brisko stamps
# them, running across midnight and across the equator and the prime meridian, with the lines a merge passes
# over: a wrong checksum, an unreadable stamp, fix quality 0, a gap of 4 s, a sounder line without a depth.
# Run from this folder: ./make-merge-logs.py
import datetime


def sentence(body):
    check = 0
    for c in body:
        check ^= ord(c)
    return "$%s*%02X" % (body, check)


def stamp(ms):
    at = datetime.datetime(2024, 3, 1, 23, 59, 30) + datetime.timedelta(milliseconds=ms)
    return at.strftime("%Y-%m-%d %H%M%S") + "%03d" % (at.microsecond // 1000)


def ddmm(value, width):
    degrees = int(abs(value))
    return "%0*d%07.4f" % (width, degrees, (abs(value) - degrees) * 60)


gga = []
for i in range(300):
    ms = i * 200
    if 150 <= i < 170:  # the receiver went quiet: a gap of 4 s
        continue
    latitude = 0.0012 - i * 0.0000083
    longitude = -0.0009 + i * 0.0000071
    quality = 0 if 40 <= i < 44 else (4 if i % 50 else 5)
    body = "GPGGA,%02d%02d%05.2f,%s,%s,%s,%s,%d,12,0.8,35.2,M,20.1,M,," % (
        23 if ms < 30000 else 0, 59 if ms < 30000 else 0, (30 + ms / 1000) % 60,
        ddmm(latitude, 2), "N" if latitude >= 0 else "S", ddmm(longitude, 3), "E" if longitude >= 0 else "W",
        quality)
    line = stamp(ms) + " " + sentence(body)
    if i == 77:
        line = line[:-2] + "00"
    if i == 120:
        line = "2024-03-0x" + line[10:]
    gga.append(line)

sounder = []
for i in range(610):
    ms = i * 100 + 30
    body = "SDDPT,%.2f,0.5" % (4.2 + (i % 97) * 0.173) if i != 333 else "SDDPT,,0.5"
    line = stamp(ms) + " " + sentence(body)
    if i == 250:
        line = line[:-2] + "FF"
    if i == 400:
        line = "2024-03-02 999999999 " + sentence(body)
    sounder.append(line)

with open("merge-gga.log", "w", newline="") as out:
    out.write("".join(line + "\r\n" for line in gga))
with open("merge-sounder.log", "w", newline="") as out:
    out.write("".join(line + "\r\n" for line in sounder))
