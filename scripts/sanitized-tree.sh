#!/usr/bin/env bash
# Configures the clang tree with AddressSanitizer and UndefinedBehaviorSanitizer (and libFuzzer's coverage) in
# build-fuzz/ (or $XQM_FUZZ_BUILD_DIR) and builds the targets given. Used by fuzz.sh and sanitized-programs.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_FUZZ_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root" -B "$build" $("$root/scripts/generator.sh" "$build") -DXQM_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${XQM_JOBS:-$(nproc)}" --target "$@"
