#!/usr/bin/env bash
# Builds the project file fuzzer with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ (or $XQM_FUZZ_BUILD_DIR) and runs it for 60 seconds (or the number of seconds given) on the
# seed corpus tests/data/canvas/. Exits non-zero when it finds a fault; the input that shows it is left in
# the build folder's fuzz-artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DXQM_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_cad_load
# New inputs go into a corpus of the build folder; the seeds in the tree are only read.
corpus="$build/fuzz-corpus/cad_load"
mkdir -p "$corpus" "$build/fuzz-artifacts"
export QT_QPA_PLATFORM=offscreen
"$build/tests/fuzz/fuzz_cad_load" -max_total_time="$seconds" \
  -dict="$root/tests/fuzz/cad_load.dict" -artifact_prefix="$build/fuzz-artifacts/" \
  "$corpus" "$root/tests/data/canvas"
