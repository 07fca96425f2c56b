#!/usr/bin/env bash
# Builds every program with AddressSanitizer and UndefinedBehaviorSanitizer (the clang tree of sanitized-tree.sh)
# and starts and closes each one headless (tests/programs): a fault on the way out or memory of our own code
# left unfreed fails. Leaks inside the system libraries that Qt loads are not ours (tests/programs/lsan.supp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/install-deps.sh"
"$root/scripts/sanitized-tree.sh" programs_tests
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/programs/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
"$build/tests/programs/programs_tests" \
  --gtest_filter="$("$root/scripts/test-filter.sh" "$root/tests/programs/test_start_close.cpp")"
