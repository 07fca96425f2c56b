#!/usr/bin/env bash
# Installs what is missing, builds one program and what it links (no tests, no benchmarks) and starts it: the
# one named (Velmora, Zentova, Brisko), else Velmora, or, while Velmora is not part of the build yet, the
# serial monitor Brisko.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" $("$root/scripts/generator.sh" "$build") -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

targets=$(cmake --build "$build" --target help)
is_target() {
  grep -Eq "^(\.\.\. )?$1(:.*)?$" <<< "$targets"
}

if [ $# -gt 0 ]; then
  program=$1
  is_target "$program" || { echo "$program is not part of this build yet (see README.md, \"What it does not do yet\")." >&2; exit 1; }
elif is_target Velmora; then
  program=Velmora
elif is_target Brisko; then
  echo "Velmora is not part of this build yet; starting the serial monitor Brisko." >&2
  program=Brisko
else
  echo "No program is part of this build yet." >&2
  exit 1
fi
cmake --build "$build" -j "$(nproc)" --target "$program"
exe=$(find "$build" -maxdepth 3 -type f -name "$program" -perm -u+x | head -n 1)
exec "$exe"
