#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer (the clang tree of
# sanitized-tree.sh) and runs each one whole, its tests in a shuffled order, all programs at once on every core,
# with LC_NUMERIC set to a decimal comma at the start of every test (XQM_TEST_LC_NUMERIC). So a memory fault, a
# test that leans on what an earlier test left behind, and a number written in the desktop's locale each fail.
# The seed of the order is new each run ($XQM_TEST_SEED repeats one); a failure names it. Logs go to the tree's
# test-logs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/install-deps.sh"
"$root/scripts/sanitized-tree.sh" unit_tests
seed=${XQM_TEST_SEED:-$(( $(date +%s) % 99999 + 1 ))}
logs="$build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 XQM_TEST_LC_NUMERIC=${XQM_TEST_LC_NUMERIC:-de_DE.UTF-8}
export LSAN_OPTIONS="suppressions=$root/tests/programs/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
# AddressSanitizer reserves terabytes of address space, so no ulimit -v here: it ends a program whose resident
# memory passes 4 GB itself (XQM_TEST_MEMORY_KB as in test.sh).
export ASAN_OPTIONS="hard_rss_limit_mb=$(( ${XQM_TEST_MEMORY_KB:-4194304} / 1024 ))"
export seed logs

# run_whole PROGRAM: runs it in its own folder, as ctest does; prints its name when it failed.
run_whole() {
  local name
  name=$(basename "$1")
  if ! (cd "$(dirname "$1")" && timeout 900 "$1" --gtest_shuffle --gtest_random_seed="$seed" \
          > "$logs/$name.log" 2>&1); then
    echo "$name"
  fi
}
export -f run_whole

failed=$(find "$build/tests" -mindepth 2 -maxdepth 3 -type f -executable -name '*_test_*' | sort \
           | xargs -P "$(nproc)" -I{} bash -c 'run_whole {}')
if [ -n "$failed" ]; then
  for name in $failed; do
    echo "== $name (whole, shuffled with seed $seed) failed:"
    grep -E "^\[  FAILED  \]|ERROR: (Address|Undefined|Leak)Sanitizer|runtime error:" "$logs/$name.log" | head -n 20 || true
    tail -n 30 "$logs/$name.log"
  done
  echo "rerun one with: $build/tests/FOLDER/NAME --gtest_shuffle --gtest_random_seed=$seed" \
       "(XQM_TEST_SEED=$seed repeats the run); logs in $logs" >&2
  exit 1
fi
echo "every test program passed whole, shuffled with seed $seed"
