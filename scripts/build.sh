#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $XQM_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" $("$root/scripts/generator.sh" "$build") -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
