#!/usr/bin/env bash
# The timing-sensitive tests as a loaded machine runs them: each test file's tests are run RUNS times (50 by
# default, XQM_LOAD_RUNS) whole, on two cores beside two busy loops pinned to the same cores, and the failing runs
# are counted. Not part of scripts/test.sh (it takes an hour or more): run it after a change to a port, a thread, a
# timer or a test that waits. Give names to run only those: a test file's as its folder and file
# (survey_test_realtime_held_handlers for tests/survey/test_realtime_held_handlers.cpp, run as that file's tests
# of the folder's program, scripts/test-filter.sh), a program's as built (survey_tests), or desktop-pass. A run
# longer than XQM_LOAD_RUN_SECONDS (600 by default) is stopped and counted as failed. Exit status 1 when any run
# failed; the output of each failed run is kept in <build>/under-load/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_BUILD_DIR:-$root/build}
runs=${XQM_LOAD_RUNS:-50}
run_seconds=${XQM_LOAD_RUN_SECONDS:-600}
cores=${XQM_LOAD_CORES:-0,1}
logs=$build/under-load
mkdir -p "$logs"

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=(
    os_test_serial_port gnss_test_serial_gps_port
    monitor_test_monitor_port monitor_test_monitor_lines
    gnss_test_ntrip_client gnss_test_ntrip_real_caster gnss_test_ntrip_settings
    survey_test_navigation_realtime survey_test_realtime_end_to_end survey_test_realtime_held_handlers
    survey_test_navigation_port_loss survey_test_navigation_sounder survey_test_navigation_echogram
    survey_test_navigation_gga_sentences survey_test_navigation_map_timer survey_test_navigation_tools
    survey_test_settings_ports survey_test_small_windows monitor_test_monitor_settings
    canvas_test_project_file canvas_test_project_file_records canvas_test_project_stream
    survey_test_navigation_documents
    desktop-pass
  )
fi

# The program's path in the build tree (the folder's program for a test file's name, unless the file is a
# program of its own), or the desktop pass.
command_of() {
  if [ "$1" = desktop-pass ]; then
    echo "$root/scripts/desktop-pass.sh"
    return
  fi
  local own
  own=$(find "$build/tests" -type f -perm -u+x -name "$1" -print -quit)
  if [ -z "$own" ] && [ -n "$(source_of "$1")" ]; then
    find "$build/tests" -type f -perm -u+x -name "${1%%_test_*}_tests" -print -quit
  else
    echo "$own"
  fi
}

# The test file a name stands for (survey_test_navigation_realtime: tests/survey/test_navigation_realtime.cpp),
# nothing for a program's name.
source_of() {
  [[ "$1" == *_test_* ]] || return 0
  find "$root/tests" -path "*/${1%%_test_*}/test_${1#*_test_}.cpp" -print -quit
}

busy=()
stop_busy() { for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done; }
trap stop_busy EXIT
trap "exit 1" INT TERM
for _ in 1 2; do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  busy+=($!)
done

# A missing outside tool fails its test rather than skipping it: a skip would count as a run that held.
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 XQM_REQUIRE_TOOLS=1
failed_any=0
for program in "${programs[@]}"; do
  command=$(command_of "$program")
  if [ -z "$command" ]; then
    echo "$program: not built in $build" >&2
    failed_any=1
    continue
  fi
  # A test file's tests in its folder's program: that file's suites only.
  filter=()
  source=$(source_of "$program")
  [ -z "$source" ] || [ "$(basename "$command")" = "$program" ] \
    || filter=(--gtest_filter="$("$root/scripts/test-filter.sh" "$source")")
  # A copy runs, so that a build meanwhile does not change the program under test halfway.
  if [ "$program" != desktop-pass ]; then
    cp "$command" "$logs/$program"
    command=$logs/$program
  fi
  failures=0
  for run in $(seq 1 "$runs"); do
    log=$logs/$program.$run.log
    XQM_BUILD_DIR=$build timeout --kill-after=10 "$run_seconds" taskset -c "$cores" "$command" "${filter[@]}" \
      > "$log" 2>&1
    status=$?
    if [ $status -eq 0 ]; then
      rm -f "$log"
    else
      [ $status -eq 124 ] || [ $status -eq 137 ] && echo "stopped after $run_seconds s" >>"$log"
      echo "load: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$log"
      failures=$((failures + 1))
    fi
  done
  echo "$program: $((runs - failures)) of $runs passed at load $(cut -d' ' -f1-3 /proc/loadavg)$(
    [ $failures -gt 0 ] && echo ", failed runs in $logs/$program.*.log")"
  [ $failures -eq 0 ] || failed_any=1
done
exit $failed_any
