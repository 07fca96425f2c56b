#!/usr/bin/env bash
# Prints the GoogleTest filter that runs the tests of one test file (tests/FOLDER/test_NAME.cpp): every test of
# the suites it declares. A folder's test files are linked into one program (FOLDER_tests), so one file's tests run
# with, for example:
#   build/tests/gnss/gnss_tests --gtest_filter=$(bash scripts/test-filter.sh tests/gnss/test_ntrip_client.cpp)
# A suite that another file of the folder also declares runs whole, with that file's tests too.
set -euo pipefail
file=${1:?give a test file}
suites=$(grep -oE '^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*[A-Za-z_][A-Za-z0-9_]*' "$file" \
           | sed -E 's/.*\(\s*//' | sort -u)
if [ -z "$suites" ]; then
  echo "$file declares no test" >&2
  exit 1
fi
# A plain suite, a parameterized one (INSTANTIATION/Suite.Name/N) and a typed one (Suite/N.Name).
for suite in $suites; do
  printf '%s.*:*/%s.*:%s/*:' "$suite" "$suite" "$suite"
done | sed 's/:$//'
echo
