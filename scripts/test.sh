#!/usr/bin/env bash
# Installs what is missing, checks the include graph, builds everything and runs every test, headless: the fuzz
# targets for a bounded time (XQM_FUZZ_SECONDS each, 60 by default; 0 skips them), the start and close of every
# program under the sanitizers, the whole test suite one test a process, again in a decimal-comma locale, each
# program on an X desktop with a window manager (the sanitizer tree's test programs building meanwhile), then each
# test program whole, in a shuffled order, under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The two build trees take about 5 GB; what the disk has free is said first, for a run that runs out.
df -h "$root" | tail -n 1
# Each stage says its time as it ends (the README's "Where the test command's time goes"), so a change that
# slows the command is seen where it does.
stage_start=$SECONDS
stage_done() {
  echo "test.sh: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}
"$root/scripts/install-deps.sh"
# The include graph before the build: an include up the layers or a loop of units fails the command, each named.
python3 "$root/scripts/check-includes.py" \
  || { echo "an include runs up the layers or units include each other (named above)" >&2; exit 1; }
# A function longer than a maintainer reads at once fails it too.
python3 "$root/scripts/check-function-length.py" \
  || { echo "a function is longer than its bound (named above)" >&2; exit 1; }
stage_done "install-deps and the source checks"
"$root/scripts/build.sh"
stage_done "the build of build/"
export QT_QPA_PLATFORM=offscreen
# install-deps.sh installed every outside tool the tests compare with: a test that finds one missing fails here.
export XQM_REQUIRE_TOOLS=1
fuzz_seconds=${XQM_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  "$root/scripts/fuzz.sh" "$fuzz_seconds" > "${XQM_BUILD_DIR:-$root/build}/fuzz.log" 2>&1 \
    || { tail -n 40 "${XQM_BUILD_DIR:-$root/build}/fuzz.log"; echo "fuzzing found a fault" >&2; exit 1; }
  grep -E "^fuzz_" "${XQM_BUILD_DIR:-$root/build}/fuzz.log" || true
  stage_done "the build of the fuzz targets in build-fuzz/ and fuzzing"
fi
# Every program starts and closes cleanly under AddressSanitizer too.
"$root/scripts/sanitized-programs.sh" > "${XQM_BUILD_DIR:-$root/build}/sanitized-programs.log" 2>&1 \
  || { tail -n 60 "${XQM_BUILD_DIR:-$root/build}/sanitized-programs.log"; echo "a program failed under the sanitizers" >&2; exit 1; }
stage_done "the build of the programs in build-fuzz/ and their start and close"
# The sanitizer tree's test programs are built meanwhile at the lowest priority: the suites and the desktop pass
# below mostly wait (on ports, sockets, timers and windows), and the build takes the processor time they leave.
sanitized_build_log="${XQM_BUILD_DIR:-$root/build}/sanitized-build.log"
sanitized_build_began=$(date +%s)
# A process group of its own, so that an early end of the command stops the whole build.
setsid nice -n 19 "$root/scripts/sanitized-tree.sh" unit_tests > "$sanitized_build_log" 2>&1 &
sanitized_build=$!
trap 'kill -- "-$sanitized_build" 2>/dev/null || true' EXIT
cd "${XQM_BUILD_DIR:-$root/build}"
# Each test process may map 4 GB at most (XQM_TEST_MEMORY_KB), so a fault that makes a program grow without end
# fails that test at once, alone, instead of taking the machine's memory from every other test.
memory_kb=${XQM_TEST_MEMORY_KB:-4194304}
(ulimit -v "$memory_kb" && ctest --output-on-failure -j "$(nproc)" --timeout 300)
stage_done "the suite"
# Again as on a desktop with a decimal comma. No number stored, sent or shown may change.
(ulimit -v "$memory_kb" && XQM_TEST_LOCALE=de_DE.UTF-8 ctest --output-on-failure -j "$(nproc)" --timeout 300)
stage_done "the suite in a decimal-comma locale"
# The programs on a real desktop with a window manager: placement over two starts, titles, every window on
# screen, real key and mouse events.
"$root/scripts/desktop-pass.sh"
stage_done "the desktop pass"
wait "$sanitized_build" \
  || { tail -n 60 "$sanitized_build_log"; echo "the test programs in build-fuzz/ did not build" >&2; exit 1; }
trap - EXIT
# Its last line was written as it ended.
echo "test.sh: the build of the test programs in build-fuzz/ beside the suites took" \
     "$(( $(stat -c %Y "$sanitized_build_log") - sanitized_build_began )) s"
stage_done "the wait for the build of the test programs in build-fuzz/"
# Each test program whole and shuffled under AddressSanitizer and UndefinedBehaviorSanitizer, with LC_NUMERIC
# set to the decimal comma inside every test (as a library may do at any time).
"$root/scripts/sanitized-tests.sh"
stage_done "the test programs' run under the sanitizers"
