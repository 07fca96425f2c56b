#!/usr/bin/env bash
# Builds the fuzzers with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/
# (or $XQM_FUZZ_BUILD_DIR) and runs them all at once for 60 seconds (or the number of seconds given), each on
# its seed corpus: the project file reader on tests/data/canvas/, the serial component's line and sentence handling on
# tests/data/nmea/, the RTCM 3 live decoder and parsing report on tests/data/rtcm3/, the NTRIP client's reading
# of caster answers on tests/data/ntrip/, the canvas's DXF import on tests/data/dxf/. Exits non-zero when one
# finds a fault; the input that shows it is left in the build folder's fuzz-artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
"$root/scripts/install-deps.sh"
"$root/scripts/sanitized-tree.sh" fuzz_cad_load fuzz_serial_lines fuzz_rtcm fuzz_ntrip_answer fuzz_ntrip_profiles fuzz_dxf_load fuzz_kml fuzz_xyz_load fuzz_grid_files
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
export QT_QPA_PLATFORM=offscreen

# run_fuzzer NAME SEEDS: starts fuzz_NAME with NAME.dict in the background, its output in fuzz-logs/NAME.log.
# New inputs go into a corpus of the build folder; the seeds in the tree are only read. All fuzzers run at once,
# so the whole run takes the given seconds however many there are.
names=()
pids=()
run_fuzzer() {
  local corpus="$build/fuzz-corpus/$1"
  mkdir -p "$corpus"
  "$build/tests/fuzz/fuzz_$1" -max_total_time="$seconds" \
    -dict="$root/tests/fuzz/$1.dict" -artifact_prefix="$build/fuzz-artifacts/" \
    "$corpus" "$2" > "$build/fuzz-logs/$1.log" 2>&1 &
  names+=("$1")
  pids+=("$!")
}
run_fuzzer cad_load "$root/tests/data/canvas"
run_fuzzer serial_lines "$root/tests/data/nmea"
run_fuzzer rtcm "$root/tests/data/rtcm3"
run_fuzzer ntrip_answer "$root/tests/data/ntrip"
# The NTRIP settings window's reading of "profiles.txt" on tests/data/ntrip-profiles/.
run_fuzzer ntrip_profiles "$root/tests/data/ntrip-profiles"
run_fuzzer dxf_load "$root/tests/data/dxf"
# The KML and KMZ loader on tests/data/kml/: each input is read as a KML file and as a KMZ archive.
run_fuzzer kml "$root/tests/data/kml"
# The canvas's XYZ import on tests/data/xyz/, each loaded drawing sent through the DXF export and import.
run_fuzzer xyz_load "$root/tests/data/xyz"
# The readers of Zentova's grid files on tests/data/transform/, each read grid saved and read back.
run_fuzzer grid_files "$root/tests/data/transform"

status=0
for i in "${!pids[@]}"; do
  log="$build/fuzz-logs/${names[$i]}.log"
  if wait "${pids[$i]}"; then
    echo "fuzz_${names[$i]}: $(grep -E '^Done [0-9]+ runs' "$log" || echo 'finished')"
  else
    echo "fuzz_${names[$i]} found a fault (input in $build/fuzz-artifacts/):"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
