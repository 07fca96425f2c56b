#!/usr/bin/env bash
# Builds the fuzzers with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/
# (or $XQM_FUZZ_BUILD_DIR) and runs them all at once, each on its seed corpus, for the time given: seconds
# ("60", the default, as the test command runs them) or minutes per target ("30m", before a release). Exits
# non-zero when one finds a fault; the input that shows it is left in the build folder's fuzz-artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_FUZZ_BUILD_DIR:-$root/build-fuzz}
time=${1:-60}
case "$time" in
  *m) seconds=$(( ${time%m} * 60 )) ;;
  *) seconds=$time ;;
esac

# One line a target: fuzz_NAME (tests/fuzz/fuzz_NAME.cpp, with NAME.dict there when it exists) and its seeds,
# then the name of another target whose dictionary it shares, when it has none of its own.
targets=(
  # The project file reader.
  "cad_load $root/tests/data/canvas"
  # The serial component's line and sentence handling.
  "serial_lines $root/tests/data/nmea"
  # The RTCM 3 live decoder and parsing report.
  "rtcm $root/tests/data/rtcm3"
  # The NTRIP client's reading of caster answers.
  "ntrip_answer $root/tests/data/ntrip"
  # The NTRIP settings window's reading of "profiles.txt".
  "ntrip_profiles $root/tests/data/ntrip-profiles"
  # The canvas's DXF import.
  "dxf_load $root/tests/data/dxf"
  # The KML and KMZ loader: each input is read as a KML file and as a KMZ archive.
  "kml $root/tests/data/kml"
  # The canvas's XYZ import, each loaded drawing sent through the DXF export and import.
  "xyz_load $root/tests/data/xyz"
  # The readers of Zentova's grid files, each read grid saved and read back.
  "grid_files $root/tests/data/transform"
  # Settings files.
  "ini $root/tests/data/fuzz/ini"
  # The scan formats of the sound velocity profile and of Brisko's quick value.
  "scan_format $root/tests/data/fuzz/scan_format"
  # Number and angle texts of the geodetic engine.
  "number_text $root/tests/data/fuzz/number_text"
  # Sound velocity raw files and memo lines through the three steps.
  "sound_velocity $root/tests/data/fuzz/sound_velocity"
  # The port mapping file "serial-ports.txt" and XQM_COMn.
  "serial_ports $root/tests/data/fuzz/serial_ports"
  # Datum files of Zentova's datum window.
  "datum_file $root/tests/data/fuzz/datum_file"
  # The stamped GGA and sounder logs of the sounding merge and the sounder's depth records.
  "sounding_merge $root/tests/data/fuzz/sounding_merge"
  # Coordinate file lines of the open-or-convert handlers and the file converters.
  "coordinate_lines $root/tests/data/fuzz/coordinate_lines"
  # The placemark search of Zentova's KMZ DXF tools and the CSV written from it.
  "kml_placemarks $root/tests/data/kml kml"
  # The DXF reader of Zentova's KMZ DXF tools and its preview's view.
  "dxf_preview $root/tests/data/dxf dxf_load"
)

"$root/scripts/install-deps.sh"
build_targets=()
for target in "${targets[@]}"; do
  build_targets+=("fuzz_${target%% *}")
done
"$root/scripts/sanitized-tree.sh" "${build_targets[@]}"
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
export QT_QPA_PLATFORM=offscreen

# run_fuzzer NAME SEEDS [DICT]: starts fuzz_NAME in the background, its output in fuzz-logs/NAME.log. New inputs go
# into a corpus of the build folder; the seeds in the tree are only read. All fuzzers run at once, so the whole
# run takes the given time however many there are.
names=()
pids=()
run_fuzzer() {
  local corpus="$build/fuzz-corpus/$1"
  local dict=()
  local dictName=${3:-$1}
  [ -f "$root/tests/fuzz/$dictName.dict" ] && dict=(-dict="$root/tests/fuzz/$dictName.dict")
  mkdir -p "$corpus"
  "$build/tests/fuzz/fuzz_$1" -max_total_time="$seconds" "${dict[@]}" \
    -artifact_prefix="$build/fuzz-artifacts/$1-" "$corpus" "$2" > "$build/fuzz-logs/$1.log" 2>&1 &
  names+=("$1")
  pids+=("$!")
}
for target in "${targets[@]}"; do
  run_fuzzer $target
done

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
