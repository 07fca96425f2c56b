#!/usr/bin/env bash
# Builds the fuzzers with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/
# (or $XQM_FUZZ_BUILD_DIR) and runs them all at once, each on its seed corpus, for the time given: seconds
# ("60", the default, as the test command runs them) or minutes per target ("30m", before a release). Prints each
# target's runs and inputs per second of processor time (each target should reach 100 a second on one core: keep
# an input's work small). Exits non-zero when one finds a fault; the input that shows it is left in the build folder's
# fuzz-artifacts/.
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
  # Whole coordinate files through the file converter.
  "file_converter $root/tests/data/fuzz/coordinate_lines coordinate_lines"
  # The placemark search of Zentova's KMZ DXF tools and the CSV written from it.
  "kml_placemarks $root/tests/data/kml kml"
  # The DXF reader of Zentova's KMZ DXF tools and its preview's view.
  "dxf_preview $root/tests/data/dxf dxf_load"
  # The rich-text reader of the report window.
  "rich_text $root/tests/data/fuzz/rich_text"
  # The KMZ member reader of Zentova's KMZ DXF tools.
  "kmz_member $root/tests/data/kml"
)

listed=()
for target in "${targets[@]}"; do
  listed+=("fuzz_${target%% *}")
done
# fuzz_targets builds every target; one not listed here would never run: every fuzz_NAME.cpp and every
# xqm_fuzzer(NAME ...) of tests/fuzz/ must have its line above.
for name in $( (cd "$root/tests/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//';
                sed -n 's/^xqm_fuzzer(\([a-z0-9_]*\) .*/fuzz_\1/p' CMakeLists.txt) | sort -u); do
  if [[ " ${listed[*]} " != *" $name "* ]]; then
    echo "$name is not listed in scripts/fuzz.sh" >&2
    exit 1
  fi
done
"$root/scripts/install-deps.sh"
"$root/scripts/sanitized-tree.sh" fuzz_targets
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
export QT_QPA_PLATFORM=offscreen
# The targets' files in memory when the system has a memory file system: a save's sync to the disk would
# bound the inputs a second by the disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# Inputs of at most 8 KB: without a bound libFuzzer takes the largest seed's size (hundreds of KB for some
# drawings), and a target that reads so much for each input tries few of them.
max_len=8192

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
  # The subshell notes the processor time of the target after it ends: its own line, then its children's, user
  # and system ("0m12.5s 0m0.8s").
  ( "$build/tests/fuzz/fuzz_$1" -max_total_time="$seconds" -max_len="$max_len" "${dict[@]}" \
      -artifact_prefix="$build/fuzz-artifacts/$1-" "$corpus" "$2" > "$build/fuzz-logs/$1.log" 2>&1
    status=$?
    times > "$build/fuzz-logs/$1.cpu"
    exit $status ) &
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
    # "Done 6400 runs in 61 second(s)"; the inputs a second are per second of processor time, as on one core
    # of its own, whatever else shares the machine.
    done_line=$(grep -E '^Done [0-9]+ runs' "$log" || true)
    if [ -n "$done_line" ]; then
      runs=$(echo "$done_line" | awk '{print $2}')
      rate=$(awk -v runs="$runs" 'END { split($1, u, /[ms]/); split($2, s, /[ms]/);
                                     cpu = u[1] * 60 + u[2] + s[1] * 60 + s[2];
                                     printf "%d", runs / (cpu > 0.01 ? cpu : 0.01) }' "$build/fuzz-logs/${names[$i]}.cpu")
      echo "fuzz_${names[$i]}: $done_line, $rate inputs a second of processor time"
    else
      echo "fuzz_${names[$i]}: finished"
    fi
  else
    echo "fuzz_${names[$i]} found a fault (input in $build/fuzz-artifacts/):"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
