#!/usr/bin/env bash
# Installs what is missing, builds everything and starts a program: Velmora by default, or the one named
# (Velmora, Zentova, Brisko). Programs not built yet are reported.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-Velmora}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exe=$(find "${XQM_BUILD_DIR:-$root/build}" -maxdepth 3 -type f -name "$program" -perm -u+x | head -n 1)
if [ -z "$exe" ]; then
  echo "$program is not part of this build yet (see README.md, \"What it does not do yet\")." >&2
  exit 1
fi
exec "$exe"
