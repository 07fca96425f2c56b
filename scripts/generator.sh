#!/usr/bin/env bash
# Prints the CMake generator option for a tree not configured yet (the folder given): Ninja when it is installed,
# which finds in a fraction of a second what is to be done where CMake's makefiles walk every target (95 s of
# processor time for this tree with nothing to build, on every build and on each of the sanitizer tree's three
# goals), and compiles a target's sources while the libraries it links are still being built. A tree already
# configured keeps its generator.
set -euo pipefail
if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  echo "-GNinja"
fi
