#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer (the clang tree of
# sanitized-tree.sh) and runs each one whole, its tests in a shuffled order, with LC_NUMERIC set to a decimal comma
# at the start of every test (XQM_TEST_LC_NUMERIC). So a memory fault, a test that leans on what an earlier test
# left behind, and a number written in the desktop's locale each fail. Every program is split into as many shards
# as the machine has cores (GoogleTest's sharding; XQM_TEST_SHARDS gives another count), every test in one of
# them, and the shards of all programs run on every core, the largest programs first, so a few large programs
# do not leave cores idle at the end. The seed of the order is new each run ($XQM_TEST_SEED repeats one); a
# failure names it and the shard. Logs go to the tree's test-logs/.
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
shards=${XQM_TEST_SHARDS:-$(nproc)}
export seed logs shards

# run_shard PROGRAM INDEX: runs that shard of it in its own folder, as ctest does; prints its log's name when it
# failed.
run_shard() {
  local log
  log="$(basename "$1").$2"
  if ! (cd "$(dirname "$1")" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$2 \
          timeout 900 "$1" --gtest_shuffle --gtest_random_seed="$seed" > "$logs/$log.log" 2>&1); then
    echo "$log"
  fi
}
export -f run_shard

# The programs the tree lists (tests/test-programs.txt), largest first, each once a shard.
mapfile -t programs < "$build/tests/test-programs.txt"
failed=$(ls -S "${programs[@]}" | while read -r program; do
           for index in $(seq 0 $((shards - 1))); do echo "$program $index"; done
         done | xargs -P "$(nproc)" -L 1 bash -c 'run_shard "$0" "$1"')
if [ -n "$failed" ]; then
  for log in $failed; do
    echo "== ${log%.*} (shard ${log##*.} of $shards, shuffled with seed $seed) failed:"
    grep -E "^\[  FAILED  \]|ERROR: (Address|Undefined|Leak)Sanitizer|runtime error:" "$logs/$log.log" | head -n 20 || true
    tail -n 30 "$logs/$log.log"
  done
  echo "rerun one shard with: GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=INDEX $build/tests/FOLDER/NAME" \
       "--gtest_shuffle --gtest_random_seed=$seed (XQM_TEST_SEED=$seed XQM_TEST_SHARDS=$shards repeats the" \
       "run); logs in $logs" >&2
  exit 1
fi
echo "every test program passed, each in $shards shards, shuffled with seed $seed"
