#!/usr/bin/env bash
# Installs what is missing, builds everything and starts a program: the one named (Velmora, Zentova, Brisko),
# else Velmora, or, while Velmora is not part of the build yet, the serial monitor Brisko.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

find_program() {
  find "$build" -maxdepth 3 -type f -name "$1" -perm -u+x | head -n 1
}

if [ $# -gt 0 ]; then
  exe=$(find_program "$1")
  [ -n "$exe" ] || { echo "$1 is not part of this build yet (see README.md, \"What it does not do yet\")." >&2; exit 1; }
else
  exe=$(find_program Velmora)
  if [ -z "$exe" ]; then
    exe=$(find_program Brisko)
    [ -n "$exe" ] || { echo "No program is part of this build yet." >&2; exit 1; }
    echo "Velmora is not part of this build yet; starting the serial monitor Brisko." >&2
  fi
fi
exec "$exe"
