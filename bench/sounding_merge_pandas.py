#!/usr/bin/env python3
# The sounding merge as a user would write it with pandas, the peer of bench_sounding_merge: reads the GGA log
# and the sounder log (lines "yyyy-mm-dd hhnnsszzz $...", as Brisko stamps them), takes the last fix of quality
# above 0 at or before each sounding and the first after it with merge_asof, drops pairs further apart than the
# gap limit, interpolates the position and writes one record per sounding with both raw lines, as the merged
# file holds them.
#
# Run: sounding_merge_pandas.py gps.log sonar.log out.csv gap-limit-ms
import sys

import numpy as np
import pandas as pd


def stamped(path, key):
    with open(path, "r", newline="") as log:
        lines = [line.rstrip("\r\n") for line in log if key in line]
    frame = pd.DataFrame({"line": lines})
    parts = frame["line"].str.split(" ", n=2, expand=True)
    frame["t"] = pd.to_datetime(parts[0] + parts[1].str.zfill(9), format="%Y-%m-%d%H%M%S%f", errors="coerce")
    frame = frame.dropna(subset=["t"])
    frame["sentence"] = parts[2]
    return frame


def degrees(value, hemisphere, negative):
    ddmm = value.astype(float)
    whole = np.floor(ddmm / 100)
    result = whole + (ddmm - 100 * whole) / 60
    return np.where(hemisphere == negative, -result, result)


def ddmm_text(decimal, digits):
    magnitude = np.abs(decimal)
    whole = np.floor(magnitude)
    minutes = np.char.mod("%." + str(digits) + "f", (magnitude - whole) * 60)
    sign = np.where(decimal < 0, "-", "")
    return pd.Series(sign) + pd.Series(whole.astype(int).astype(str)) + " " + pd.Series(minutes)


def main():
    gps_path, sonar_path, out_path, gap = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    gga = stamped(gps_path, "GGA")
    fields = gga["sentence"].str.split(",", n=7, expand=True)
    gga["lat"] = degrees(fields[2], fields[3], "S")
    gga["lon"] = degrees(fields[4], fields[5], "W")
    gga["fix"] = pd.to_numeric(fields[6], errors="coerce")
    gga = gga[gga["fix"] > 0]

    sonar = stamped(sonar_path, "DPT")
    sonar["depth"] = pd.to_numeric(sonar["sentence"].str.split(",", n=2, expand=True)[1], errors="coerce")
    sonar = sonar[["t", "line", "depth"]].sort_values("t", kind="stable")

    first = gga[["t", "lat", "lon", "fix", "line"]].rename(columns={"line": "gga"}).assign(t1=gga["t"])
    second = gga[["t", "lat", "lon"]].rename(columns={"t": "t2", "lat": "lat2", "lon": "lon2"})
    merged = pd.merge_asof(sonar, first, on="t", direction="backward")
    merged = pd.concat([merged, pd.merge_asof(sonar[["t"]], second, left_on="t", right_on="t2",
                                              direction="forward", allow_exact_matches=False)[["t2", "lat2", "lon2"]]],
                       axis=1)
    merged = merged.dropna(subset=["t1", "t2", "depth"])
    span = (merged["t2"] - merged["t1"]) / pd.Timedelta(milliseconds=1)
    merged = merged[span <= gap].reset_index(drop=True)
    f = ((merged["t"] - merged["t1"]) / (merged["t2"] - merged["t1"])).values
    lat = merged["lat"].values + (merged["lat2"].values - merged["lat"].values) * f
    lon = merged["lon"].values + (merged["lon2"].values - merged["lon"].values) * f
    depth = merged["depth"].values
    reduced = np.char.mod("%.3f", -depth)
    depths = np.char.mod("%.3f", depth)
    with open(out_path, "w", newline="") as out:
        out.writelines(
            f"{a} {b} {r} {d} 1500.000 Fix {q},Raw_SBES_Begin->,{s},<-Raw_SBES_End,Raw_GPS_Begin->,{g},<-Raw_GPS_End\r\n"
            for a, b, r, d, q, s, g in zip(ddmm_text(lat, 8), ddmm_text(lon, 8), reduced, depths,
                                           merged["fix"].astype(int), merged["line"], merged["gga"]))


if __name__ == "__main__":
    main()
