#!/usr/bin/env bash
# Each program on a real X desktop, as a user meets it: Xvfb at 1366 x 768 with the openbox window manager, the
# program started twice on one settings folder and worked with real key and mouse events, its windows' frames
# read from the window manager. It fails when a title is more than the window's caption, a frame leaves the
# screen or lies on the main window's title, menu, tool bars (in the rows they wrapped to) or status bar, or on
# the title bar of a window under it where another spot (cut down to the window's least height) kept it clear,
# two windows open on one spot, a window does not come back where the first run left it, or a program does not end
# with status 0. The screenshots of each run are left in <build>/desktop-pass/ to be looked at.
set -Eeuo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${XQM_BUILD_DIR:-$root/build}
shots=$build/desktop-pass
rm -rf "$shots"
mkdir -p "$shots"
scratch=$(mktemp -d)
started=()
# Each fault is a line of this file, so that one said in a subshell (a pipe, a command substitution) counts too.
faults=$scratch/faults
: >"$faults"
fail() {
  echo "desktop pass: $*" >&2
  echo "$*" >>"$faults"
}
# The command that stopped the pass early (set -e), said with the faults so far; an early end never passes.
stopped=""
trap 'stopped="line $LINENO: $BASH_COMMAND"' ERR
summarised=0
cleanup() {
  local status=$? count
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  count=$(wc -l <"$faults")
  rm -rf "$scratch"
  if [ "$summarised" != 1 ]; then
    echo "desktop pass: stopped early (status $status${stopped:+, at $stopped}) after $count faults;" \
      "screenshots in $shots" >&2
    exit 1
  fi
}
trap cleanup EXIT
trap "exit 1" INT TERM

# Runs "$@" every tenth of a second until it succeeds; false after $1 seconds.
poll() {
  local until=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Runs "$@" every half second for $1 seconds; false as soon as it fails.
holds() {
  local until=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" || return 1
    sleep 0.5
  done
  "$@"
}

screen_width=1366
screen_height=768
Xvfb -displayfd 5 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 5>"$scratch/display" 2>/dev/null &
started+=($!)
poll 20 test -s "$scratch/display" || { echo "desktop pass: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
unset QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
started+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll 20 wm_running || { echo "desktop pass: openbox did not start" >&2; exit 1; }

# One line per window of the process $1 that the window manager shows: "id left top right bottom title", the
# frame whole (title bar and border included) in desktop pixels.
windows_of() {
  local id pid title geometry extents left right top bottom
  wmctrl -lp | while read -r id _ pid _ title; do
    [ "$pid" = "$1" ] || continue
    geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      /^  Width/ {w = $2} /^  Height/ {h = $2} END {print x, y, w, h}')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    read -r x y w h <<<"$geometry"
    echo "$id $((x - left)) $((y - top)) $((x + w + right)) $((y + h + bottom)) $title"
  done
}

# The lines of the window list $1 whose title is $2 (when $3 is "exact"), else starts with it.
titled() {
  awk -v want="$2" -v exact="${3:-prefix}" '{
    t = $0
    for (i = 0; i < 5; i++) sub(/^[^ ]* /, "", t)
    if ((exact == "exact" && t == want) || (exact != "exact" && index(t, want) == 1)) print
  }' "$1"
}

# Starts the program $1 on the settings folder $2 (its root/ and ini/ there), its output added to $2/$3, with the
# environment assignments of the rest; the process in $launched.
launch() {
  local exe=$1 folder=$2 output=$3
  shift 3
  mkdir -p "$folder/root" "$folder/ini"
  env "$@" XQM_ROOT="$folder/root" XQM_INI_DIR="$folder/ini" "$exe" >>"$folder/$output" 2>&1 &
  launched=$!
  started+=("$launched")
}

# Whether process $1 shows a window whose title starts with $2: the first one's id in $found.
window_titled() {
  found=$(titled <(windows_of "$1") "$2" | head -n 1 | cut -d' ' -f1)
  [ -n "$found" ]
}

# Waits until the windows of process $1 include one titled $2 (its start when $4 is "prefix", else whole) and
# stay unchanged for half a second, then writes them to $3. The half second is measured, not counted in
# readings: on a loaded machine one reading of the windows can take seconds.
settle() {
  local pid=$1 title=$2 file=$3 mode=${4:-exact} last="" now="" since=0 until=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$until" ]; do
    now=$(windows_of "$pid" 2>/dev/null || true)
    if [ -n "$now" ] && [ "$now" = "$last" ] && titled <(echo "$now") "$title" "$mode" | grep -q .; then
      if [ $(((${EPOCHREALTIME/./} - since) / 1000)) -ge 500 ]; then
        echo "$now" >"$file"
        return 0
      fi
    else
      since=${EPOCHREALTIME/./}
    fi
    last=$now
    sleep 0.2
  done
  fail "no window \"$title\" settled; windows: ${now:-none}"
  echo "${now:-}" >"$file"
  return 1
}

# The window, left, top, width and height on the desktop of the largest child window of the X window $1.
largest_child() {
  xwininfo -id "$1" -children | awk '/^ +0x[0-9a-f]+ / {
    split($(NF - 1), size, /[x+-]/); split($NF, at, /[+]/)
    if (size[1] * size[2] > best) { best = size[1] * size[2]; found = $1 " " at[2] " " at[3] " " size[1] " " size[2] }
  } END { if (found == "") exit 1; print found }'
}

# Velmora's map, as "left top right bottom" on the desktop, in a start of its own on a settings file that puts
# its main window at "left top width height state" $1 (the frame's top left, the window's size without it; state
# 2 maximised): every control of that start is a window of its own (Qt's native windows), and the map is the
# largest child of the largest child of the main window, the part no bar covers, below the menu and however
# many rows the tool bars wrapped to at that width.
measure_velmora_map() {
  local folder=$scratch/map-measure pid main="" map="" last="" l t w h state
  read -r l t w h state <<<"$1"
  rm -rf "$folder"
  mkdir -p "$folder/root" "$folder/ini"
  printf '[FNav]\nWindowState=%s\nLeft=%s\nTop=%s\nWidth=%s\nHeight=%s\n' "$state" "$l" "$t" "$w" "$h" \
    >"$folder/ini/Velmora.INI"
  launch "$build/survey/Velmora" "$folder" output.txt QT_USE_NATIVE_WINDOWS=1
  pid=$launched
  map_settled() {
    main=$(titled <(windows_of "$pid") Velmora | head -n 1 | cut -d' ' -f1)
    [ -n "$main" ] || return 1
    local container
    container=$(largest_child "$main" | cut -d' ' -f1) || return 1
    map=$(largest_child "$container" | awk '{print $2, $3, $2 + $4, $3 + $5}') || return 1
    [ "$map" = "$last" ] && [ -n "$(titled <(windows_of "$pid") "Navigation Settings" exact)" ] && return 0
    last=$map
    sleep 0.4
    return 1
  }
  poll 60 map_settled || fail "Velmora: the map of a main window at ($1) could not be measured"
  [ -z "$main" ] || wmctrl -ic "$main"
  wait_end "$pid" 60 || kill -9 "$pid" 2>/dev/null || true
  echo "$map"
}

# The main window's map in the window list $1, as "left top right bottom": the part of its client area that no
# bar covers (menu, tool bars in as many rows as they wrapped to, the tool bar on the left, the realtime panel
# and the status bar), measured once for each place, size and state of the main window.
velmora_map() {
  local id l t w h state key map
  read -r id l t _ <<<"$(titled "$1" Velmora | head -n 1)"
  read -r w h < <(xwininfo -id "$id" | awk '/^  Width/ {w = $2} /^  Height/ {h = $2} END {print w, h}')
  state=0
  xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT && state=2
  key="$l $t $w $h $state"
  touch "$scratch/maps"
  map=$(awk -F'|' -v key="$key" '$1 == key {print $2; exit}' "$scratch/maps")
  if [ -z "$map" ]; then
    map=$(measure_velmora_map "$key")
    echo "$key|$map" >>"$scratch/maps"
  fi
  echo "$map"
}

# Fails for each window in $1 whose frame leaves the screen or lies on the main window's title, menu, tool bars
# or status bar.
check_main_bars() {
  local file=$1 main ml mt mr mb id l t r b title
  main=$(titled "$file" Velmora | head -n 1)
  read -r _ ml mt mr mb _ <<<"$main"
  read -r map_l map_t map_r map_b < <(velmora_map "$file")
  while read -r id l t r b title; do
    if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ "$r" -gt "$screen_width" ] || [ "$b" -gt "$screen_height" ]; then
      fail "Velmora: \"$title\" ($l,$t)-($r,$b) leaves the ${screen_width}x${screen_height} screen"
    fi
    [ "$id" = "$(cut -d' ' -f1 <<<"$main")" ] && continue
    # Over the main window only within its map.
    if [ "$l" -lt "$mr" ] && [ "$r" -gt "$ml" ] && [ "$t" -lt "$mb" ] && [ "$b" -gt "$mt" ]; then
      if [ "$l" -lt "$map_l" ] || [ "$t" -lt "$map_t" ] || [ "$b" -gt "$map_b" ]; then
        fail "Velmora: \"$title\" ($l,$t)-($r,$b) lies on the main window's bars (map ($map_l,$map_t)-($map_r,$map_b))"
      fi
    fi
  done <"$file"
}

# Checks the windows in $1 of the program $2 whose main window's title starts with $3, and whose main window
# has a status bar when $4 is 1.
check_windows() {
  local file=$1 program=$2 main_title=$3 status_bar=$4
  local main ml mt mr mb id l t r b title
  main=$(titled "$file" "$main_title" | head -n 1)
  [ -n "$main" ] || { fail "$program: no main window in $(tr '\n' ';' <"$file")"; return; }
  read -r _ ml mt mr mb _ <<<"$main"
  local client_top client_bottom
  client_top=$(xwininfo -id "$(cut -d' ' -f1 <<<"$main")" | awk '/Absolute upper-left Y/ {print $4}')
  client_bottom=$((client_top + $(xwininfo -id "$(cut -d' ' -f1 <<<"$main")" | awk '/^  Height/ {print $2}')))
  # The bands that no other window may cover: the title bar with the menu bar below it, and the status bar.
  local band_bottom=$((client_top + 20)) status_top=$((client_bottom - 18))
  while read -r id l t r b title; do
    case "$title" in
      *" — $program" | *" - $program") fail "$program: the title \"$title\" carries the program's name" ;;
    esac
    if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ "$r" -gt "$screen_width" ] || [ "$b" -gt "$screen_height" ]; then
      fail "$program: \"$title\" ($l,$t)-($r,$b) leaves the ${screen_width}x${screen_height} screen"
    fi
    [ "$id" = "$(cut -d' ' -f1 <<<"$main")" ] && continue
    if [ "$l" -lt "$mr" ] && [ "$r" -gt "$ml" ]; then
      if [ "$t" -lt "$band_bottom" ] && [ "$b" -gt "$mt" ]; then
        fail "$program: \"$title\" ($l,$t)-($r,$b) covers the main window's title or menu bar"
      fi
      if [ "$status_bar" = 1 ] && [ "$t" -lt "$mb" ] && [ "$b" -gt "$status_top" ]; then
        fail "$program: \"$title\" ($l,$t)-($r,$b) covers the main window's status bar"
      fi
    fi
  done <"$file"
  [ "$program" != Velmora ] || check_main_bars "$file"
  local spots
  spots=$(awk '{print $2, $3}' "$file" | sort | uniq -d)
  [ -z "$spots" ] || fail "$program: two windows open at $spots: $(tr '\n' ';' <"$file")"
  # No window lies on the title bar of one under it, unless it had no place that kept every title bar under it
  # in sight: on the screen, over the main window only where other windows may lie, and off each title bar by
  # a margin (as the programs place a window that finds no free place). Nor then on its close button (a square
  # at the bar's right end), unless no place kept every close button in sight.
  local -A shown=() titles=()
  local line below above bl bt br title_bottom al at ar ab i j k spot open_area part
  while read -r line; do shown[$(($(cut -d' ' -f1 <<<"$line")))]=$line; done <"$file"
  if [ "$program" = Velmora ]; then
    open_area=$(velmora_map "$file")
  else
    # The client area between the title and menu band and the status bar.
    open_area=$(xwininfo -id "$(cut -d' ' -f1 <<<"$main")" | awk -v top="$band_bottom" \
      -v bottom="$([ "$status_bar" = 1 ] && echo "$status_top" || echo "$client_bottom")" \
      '/Absolute upper-left X/ {x = $4} /^  Width/ {w = $2} END {print x, top, x + w, bottom}')
  fi
  local order=()
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    if [ -n "${shown[$((id))]:-}" ]; then
      order+=("$((id))")
      titles[$((id))]=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | cut -d, -f3 | tr -d ' ')
    fi
  done
  for ((i = 0; i < ${#order[@]}; i++)); do
    below=${shown[${order[i]}]}
    read -r id bl bt br _ title <<<"$below"
    title_bottom=$((bt + ${titles[${order[i]}]}))
    for ((k = i + 1; k < ${#order[@]}; k++)); do
      above=${shown[${order[k]}]}
      read -r _ al at ar ab _ <<<"$above"
      [ "$at" -lt "$title_bottom" ] && [ "$ab" -gt "$bt" ] && [ "$al" -lt "$br" ] || continue
      for part in "title bar:0:$bl" "close button:1:$((br - ${titles[${order[i]}]}))"; do
        [ "$ar" -gt "${part##*:}" ] || continue
        if spot=$(place_off_titles $((ar - al)) "$(least_frame_height "${order[k]}" $((ab - at)))" "$main" "$open_area" "$(cut -d: -f2 <<<"$part")" \
          < <(for ((j = 0; j < k; j++)); do echo "$(cut -d' ' -f1-5 <<<"${shown[${order[j]}]}") ${titles[${order[j]}]}"; done)); then
          fail "$program: \"$(cut -d' ' -f6- <<<"$above")\" covers the ${part%%:*} of \"$title\" with ($spot) off every one"
        fi
      done
    done
  done
}

# The least height the frame of the window $1, now $2 pixels high, may be cut down to when it opens: its
# minimum size as it tells the window manager (a window whose controls grow with it), with its frame; else $2.
least_frame_height() {
  local least extents
  least=$(xprop -id "$1" WM_NORMAL_HINTS | awk '/program specified minimum size/ {print $NF; exit}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r _ _ top bottom <<<"${extents:-0,0,0,0}"
  if [ "${least:-0}" -gt 0 ] && [ $((least + top + bottom)) -lt "$2" ]; then
    echo $((least + top + bottom))
  else
    echo "$2"
  fi
}

# The first place for a frame of $1 x $2 pixels that lies on no title bar (with a margin of 8 pixels below it)
# of the windows read as "id left top right bottom title_height", or with $5 = 1 on no close button (a square
# at a title bar's right end), on the screen, and over the main window $3 (its line) only within "left top
# right bottom" $4; nothing and false where there is none. A place slides up and left until it meets an edge,
# a bar or a title bar: the places at those edges are enough, beside the main window 8 pixels off it (the room
# the programs keep there for a frame not drawn yet).
place_off_titles() {
  awk -v w="$1" -v h="$2" -v sw="$screen_width" -v sh="$screen_height" -v main="$3" -v open="$4" -v buttons="$5" '
    BEGIN {
      split(main, m, " "); split(open, o, " ")
      # The main window less the part other windows may lie on: four bars around it.
      n = 0
      bar(m[2], m[3], m[4], o[2]); bar(m[2], o[4], m[4], m[5]); bar(m[2], o[2], o[1], o[4]); bar(o[3], o[2], m[4], o[4])
    }
    function bar(left, top, right, bottom) { n++; l[n] = left; t[n] = top; r[n] = right; b[n] = bottom }
    $1 != m[1] { bar(buttons == 1 && $4 - $6 > $2 ? $4 - $6 : $2, $3, $4, $3 + $6 + 8) }
    function meets(x, y, i) { return x < r[i] && l[i] < x + w && y < b[i] && t[i] < y + h }
    END {
      xs[0] = 0; ys[0] = 0
      for (i = 1; i <= n; i++) { xs[i] = r[i] == m[4] ? r[i] + 8 : r[i]; ys[i] = b[i] == m[5] ? b[i] + 8 : b[i] }
      for (a in xs) for (c in ys) {
        x = xs[a]; y = ys[c]
        if (x < 0 || y < 0 || x + w > sw || y + h > sh) continue
        ok = 1
        for (i = 1; i <= n && ok; i++) ok = !meets(x, y, i)
        if (ok) { print x, y; exit 0 }
      }
      exit 1
    }'
}

# Presses the keys given, one after another, in the window $1; "click:X,Y" clicks at X,Y of its client area.
keys() {
  local window=$1 origin
  shift
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  for key in "$@"; do
    case "$key" in
      click:*)
        origin=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
          END {print x, y}')
        IFS=, read -r cx cy <<<"${key#click:}"
        read -r ox oy <<<"$origin"
        xdotool mousemove --sync $((ox + cx)) $((oy + cy)) click 1
        ;;
      *) xdotool key --clearmodifiers "$key" ;;
    esac
  done
}

# Waits up to $2 seconds for the process $1 to end; its status then in $ended_status.
wait_end() {
  local pid=$1 seconds=$2
  poll "$seconds" bash -c "! kill -0 $pid 2>/dev/null" || return 1
  ended_status=0
  wait "$pid" || ended_status=$?
}

# The frame's top (title bar) height of the window of process $1 titled $2..., as the window manager reports it.
frame_top() {
  local id
  id=$(titled <(windows_of "$1") "$2" | head -n 1 | cut -d' ' -f1)
  [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | cut -d, -f3 | tr -d ' '
}

# Velmora's keys, pressed one after another: F10 shows "Settings" each time, and the map-only view ("Hide" in
# the realtime window takes the main window's frame and menu away) is left with Escape.
velmora_keys() {
  local pid=$1 main_title=$2 main_id settings x y
  for press in 1 2 3; do
    main_id=$(titled <(windows_of "$pid") "$main_title" | head -n 1 | cut -d' ' -f1)
    keys "$main_id" F10
    settings_shown() { titled <(windows_of "$pid") "Settings" exact | grep -q .; }
    if ! poll 10 settings_shown; then
      fail "Velmora: F10 (press $press of 3) did not show \"Settings\""
      return
    fi
    settings=$(titled <(windows_of "$pid") "Settings" exact | cut -d' ' -f1)
    wmctrl -ic "$settings"
    settings_gone() { ! settings_shown; }
    poll 10 settings_gone || { fail "Velmora: \"Settings\" did not close"; return; }
  done
  main_id=$(titled <(windows_of "$pid") "$main_title" | head -n 1 | cut -d' ' -f1)
  keys "$main_id" alt+w Down Return
  local realtime=""
  realtime_shown() { realtime=$(titled <(windows_of "$pid") "Realtime Data" exact | cut -d' ' -f1); [ -n "$realtime" ]; }
  poll 10 realtime_shown || { fail "Velmora: Window > Realtime Window did not show \"Realtime Data\""; return; }
  x=$(xwininfo -id "$realtime" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$realtime" | awk '/Absolute upper-left Y/ {print $4}')
  # "Hide", the first button of its tool bar.
  xdotool mousemove --sync $((x + 18)) $((y + 13)) click 1
  map_only() { [ "$(frame_top "$pid" "$main_title")" = 0 ]; }
  poll 10 map_only || { fail "Velmora: \"Hide\" did not give the map-only view"; return; }
  import -window root "$shots/Velmora-map-only.png" 2>/dev/null || true
  main_id=$(titled <(windows_of "$pid") "$main_title" | head -n 1 | cut -d' ' -f1)
  keys "$main_id" Escape
  framed() { local top; top=$(frame_top "$pid" "$main_title"); [ -n "$top" ] && [ "$top" != 0 ]; }
  poll 10 framed || fail "Velmora: Escape did not leave the map-only view"
  poll 10 realtime_shown || fail "Velmora: the realtime window did not come back after the map-only view"
}

# One run of program $1 (executable $2) on the settings folder $3: the main window titled $4..., with a status
# bar when $5 is 1; then, for each "keys...|title" in the rest, those keys pressed in the main window and the
# window of that title awaited. The windows are written to $3/run$6.
run_program() {
  local program=$1 exe=$2 folder=$3 main_title=$4 status_bar=$5 run=$6
  shift 6
  launch "$exe" "$folder" "output$run.txt"
  local pid=$launched main_id=""
  if poll 60 window_titled "$pid" "$main_title"; then
    main_id=$found
  else
    fail "$program run $run: no main window titled \"$main_title\"; output: $(cat "$folder/output$run.txt")"
    kill "$pid" 2>/dev/null || true
    return
  fi
  settle "$pid" "$main_title" "$folder/run$run" prefix || true
  local step
  for step in "$@"; do
    local title=${step##*|}
    read -r -a pressed <<<"${step%|*}"
    keys "$main_id" "${pressed[@]}"
    settle "$pid" "$title" "$folder/run$run" || true
  done
  import -window root "$shots/$program-run$run.png" 2>/dev/null || true
  check_windows "$folder/run$run" "$program" "$main_title" "$status_bar"
  # A modal window is closed before the main one, as a user would.
  local modal
  for modal in $modals; do
    modal=${modal//_/ }
    titled "$folder/run$run" "$modal" exact | cut -d' ' -f1 | while read -r id; do wmctrl -ic "$id"; done
    modal_gone() { ! titled <(windows_of "$pid") "$modal" exact | grep -q .; }
    poll 10 modal_gone || fail "$program run $run: \"$modal\" did not close"
  done
  [ "$program" != Velmora ] || [ "$run" != 2 ] || velmora_keys "$pid" "$main_title"
  # The close button: the window manager asks the window to close.
  main_id=$(titled <(windows_of "$pid") "$main_title" | head -n 1 | cut -d' ' -f1)
  wmctrl -ic "$main_id"
  if ! wait_end "$pid" 60; then
    fail "$program run $run: still running a minute after its main window was closed"
    import -window root "$shots/$program-run$run-close.png" 2>/dev/null || true
    kill -9 "$pid" 2>/dev/null || true
    return
  fi
  [ "$ended_status" = 0 ] || fail "$program run $run: ended with status $ended_status: $(cat "$folder/output$run.txt")"
}

# Program name, main window's title (its start), status bar (1) or not, the modal windows it opens (blanks as
# '_'), then the windows to open: the keys and clicks (at a point of the main window's client area), and the
# title awaited.
programs=(
  "Velmora|Velmora|1||alt+w Down Return|Realtime Data|alt+t Return|Vessel Geometry|alt+w Down Down Down Down Down Return|Sound Velocity"
  "Zentova|Quarex Zentova|1|TM_Parameters|click:243,38 click:817,183|TM Parameters"
  "Brisko|Brisko|0|"
)
for row in "${programs[@]}"; do
  IFS='|' read -r -a fields <<<"$row"
  program=${fields[0]}
  exe=$build/$(case "$program" in Velmora) echo survey ;; Zentova) echo transform ;; Brisko) echo monitor ;; esac)/$program
  [ -x "$exe" ] || { fail "$program: $exe is not built"; continue; }
  steps=()
  modals=${fields[3]:-}
  for ((f = 4; f + 1 < ${#fields[@]}; f += 2)); do steps+=("${fields[f]}|${fields[f + 1]}"); done
  folder=$scratch/$program
  mkdir -p "$folder/root" "$folder/ini"
  for run in 1 2; do
    run_program "$program" "$exe" "$folder" "${fields[1]}" "${fields[2]}" "$run" "${steps[@]}"
  done
  # From the second start on, every window that both runs showed comes back where the first run left it.
  while read -r _ l t r b title; do
    case "$title" in
      "${fields[1]}"*) again=$(titled "$folder/run2" "${fields[1]}") ;;
      *) again=$(titled "$folder/run2" "$title" exact) ;;
    esac
    again=$(head -n 1 <<<"$again" | cut -d' ' -f2-5)
    [ -z "$again" ] || [ "$again" = "$l $t $r $b" ] ||
      fail "$program: \"$title\" at ($l,$t)-($r,$b) in the first run, at $again in the second"
  done <"$folder/run1"
  for run in 1 2; do cp "$folder/run$run" "$shots/$program-run$run.txt" 2>/dev/null || true; done
  cp "$folder"/ini/*.INI "$shots/" 2>/dev/null || true
done

# ---- The keys go where the user is --------------------------------------------------------------------------
# Velmora on a settings folder of its own. After a file dialog cancelled with Escape, a message box answered
# with Enter and the About box, and with Navigation Settings, Realtime Data and Offsets focused in turn by a
# click on their title, F12 writes its event line and F10 shows "Settings", with no click in between.

# The event lines written under the data root $1.
event_lines() { { grep -rhoa "Event No:[0-9]*" "$1" 2>/dev/null || true; } | wc -l; }

# Waits for a window of process $1 whose id is not in the list file $2; its id in $new_window.
await_new_window() {
  new_window=""
  find_new() {
    local id
    for id in $(windows_of "$1" | cut -d' ' -f1); do
      grep -q "^$id " "$2" || { new_window=$id; return 0; }
    done
    return 1
  }
  poll 20 find_new "$1" "$2"
}

window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1 || ! wmctrl -l | grep -q "^$1 "; }

# Answers the window of process $1 that is new against the list $folder/before with the key $3 and waits for
# its end; $2 names it.
answer_new_window() {
  local pid=$1 what=$2 key=$3
  await_new_window "$pid" "$folder/before" || { fail "Velmora: no $what"; return 1; }
  xdotool key "$key"
  poll 10 window_gone "$new_window" || { fail "Velmora: the $what did not close"; return 1; }
}

# With the focus where the user left it, F12 and F10 work: one more event line, and "Settings" shown (then
# closed). $1 the process, $2 its data root, $3 what the user did before.
keys_where_the_user_is() {
  local pid=$1 data=$2 after=$3 before settings=""
  before=$(event_lines "$data")
  xdotool key F12
  more_events() { [ "$(event_lines "$data")" -gt "$before" ]; }
  poll 10 more_events || fail "Velmora: F12 after $after wrote no event line"
  xdotool key F10
  settings_up() { settings=$(titled <(windows_of "$pid") "Settings" exact | cut -d' ' -f1); [ -n "$settings" ]; }
  if poll 10 settings_up; then
    wmctrl -ic "$settings"
    poll 10 window_gone "$settings" || fail "Velmora: \"Settings\" did not close"
  else
    fail "Velmora: F10 after $after did not show \"Settings\""
    import -window root "$shots/Velmora-keys-$(tr -c 'A-Za-z0-9' '-' <<<"$after").png" 2>/dev/null || true
  fi
}

velmora_keys_follow_the_user() {
  local exe=$build/survey/Velmora folder=$scratch/Velmora-keys main_id="" pid
  [ -x "$exe" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  launch "$exe" "$folder" output.txt
  pid=$launched
  poll 60 window_titled "$pid" Velmora || { fail "Velmora (keys): no main window"; kill "$pid" 2>/dev/null; return; }
  main_id=$found
  settle "$pid" Velmora "$folder/windows" prefix || true

  # A file dialog cancelled with Escape.
  windows_of "$pid" >"$folder/before"
  keys "$main_id" ctrl+o
  if answer_new_window "$pid" "file dialog at Ctrl+O" Escape; then
    keys_where_the_user_is "$pid" "$folder/root" "the file dialog cancelled with Escape"
  fi

  # A message box answered with Enter: File > New asks before it clears the drawing.
  windows_of "$pid" >"$folder/before"
  keys "$main_id" ctrl+n
  if answer_new_window "$pid" "message box at Ctrl+N" Return; then
    keys_where_the_user_is "$pid" "$folder/root" "a message box answered with Enter"
  fi

  # The About box, closed with Enter.
  keys "$main_id" alt+h Down Return
  local about=""
  about_up() { about=$(titled <(windows_of "$pid") "About Velmora" exact | cut -d' ' -f1); [ -n "$about" ]; }
  if poll 10 about_up; then
    xdotool key Return
    poll 10 window_gone "$about" || fail "Velmora: Enter did not close \"About Velmora\""
    keys_where_the_user_is "$pid" "$folder/root" "About"
  else
    fail "Velmora: Help > About showed no \"About Velmora\""
  fi

  # Tool windows focused by a click on their title bar.
  local step title id l t
  for step in "Return|Navigation Settings" "Down Return|Realtime Data" \
    "Down Down Down Return|Offsets Essential for Post Processing / Recovery"; do
    title=${step#*|}
    read -r -a pressed <<<"${step%|*}"
    keys "$main_id" alt+w "${pressed[@]}"
    tool_up() { titled <(windows_of "$pid") "$title" exact | grep -q .; }
    poll 10 tool_up || { fail "Velmora: \"$title\" did not open"; continue; }
    settle "$pid" "$title" "$folder/windows" || true
    read -r id l t _ <<<"$(titled "$folder/windows" "$title" exact)"
    xdotool mousemove --sync $((l + 60)) $((t + 8)) click 1
    tool_focused() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$((id))" ]; }
    poll 10 tool_focused || fail "Velmora: a click on the title of \"$title\" did not focus it"
    keys_where_the_user_is "$pid" "$folder/root" "a click into \"$title\""
  done

  import -window root "$shots/Velmora-keys.png" 2>/dev/null || true
  main_id=$(titled <(windows_of "$pid") Velmora | head -n 1 | cut -d' ' -f1)
  wmctrl -ic "$main_id"
  wait_end "$pid" 60 || { fail "Velmora (keys): still running a minute after its main window was closed"; kill -9 "$pid"; }
}
velmora_keys_follow_the_user

# ---- The long-memo round trip ----------------------------------------------------------------------------------
# Zentova's report window (shown by a 2-D similarity estimate of three points): an LF text of more than 1 MiB
# opened into the view of long texts, one character changed and saved as text differs from the file read in
# that character only; Ctrl+Z takes the change back and the text saved again is the file read.
zentova_long_memo_round_trip() {
  local exe=$build/transform/Zentova folder=$scratch/Zentova-memo main_id="" pid report="" x y
  # "Open" and "Calculate" of the 2-D Similarity page in the main window of a first start.
  local similarity_open=43,64 similarity_calculate=639,64
  [ -x "$exe" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  printf '1 0 0 100 100\n2 10 0 110 100\n3 0 10 100 110\n' >"$folder/points.txt"
  awk 'BEGIN { for (i = 0; i < 70000; i++) printf "depth %d 1485.84\n", i }' >"$folder/long.txt"
  sed '2s/^depth 1 /depth 7 /' "$folder/long.txt" >"$folder/changed.txt"
  launch "$exe" "$folder" output.txt
  pid=$launched
  poll 60 window_titled "$pid" "Quarex Zentova" || { fail "Zentova (memo): no main window"; kill "$pid" 2>/dev/null; return; }
  main_id=$found
  settle "$pid" "Quarex Zentova" "$folder/windows" prefix || true
  # Tools > 2-D Similarity from the keyboard, then "Open" the points and "Calculate" with its report.
  keys "$main_id" alt+t Down Down Down Down Down Return
  windows_of "$pid" >"$folder/before"
  keys "$main_id" "click:$similarity_open"
  await_new_window "$pid" "$folder/before" || { fail "Zentova: \"Open\" of 2-D Similarity showed no file dialog"; return; }
  xdotool type --delay 20 "$folder/points.txt"
  xdotool key Return
  poll 10 window_gone "$new_window" || fail "Zentova: Enter did not end the file dialog"
  keys "$main_id" "click:$similarity_calculate"
  report_up() { report=$(titled <(windows_of "$pid") "Zentova Calculation Details" exact | cut -d' ' -f1); [ -n "$report" ]; }
  poll 20 report_up || { fail "Zentova: \"Calculate\" showed no report"; import -window root "$shots/Zentova-memo.png"; return; }
  # File > Open: the report is not to be saved ('n'), then the long file.
  windows_of "$pid" >"$folder/before"
  keys "$report" alt+f Down Return
  await_new_window "$pid" "$folder/before" && xdotool key n
  echo "$new_window " >>"$folder/before"
  await_new_window "$pid" "$folder/before" || { fail "Zentova: the report's File > Open showed no file dialog"; return; }
  xdotool type --delay 20 "$folder/long.txt"
  xdotool key Return
  poll 20 window_gone "$new_window" || fail "Zentova: Enter did not end the file dialog"
  # The '1' of "depth 1" on the second line becomes '7', and the text is saved as text.
  read -r x y <<<"$(xwininfo -id "$report" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^  Width/ {w = $2} /^  Height/ {h = $2} END {print x + int(w / 2), y + int(h / 2)}')"
  xdotool mousemove --sync "$x" "$y" click 1
  xdotool key ctrl+Home Down Right Right Right Right Right Right shift+Right 7
  save_report() {
    windows_of "$pid" >"$folder/before"
    xdotool key alt+f Down Down Return
    await_new_window "$pid" "$folder/before" || { fail "Zentova: the report's File > Save As showed no file dialog"; return 1; }
    xdotool type --delay 20 "$1"
    xdotool key Return
    poll 20 test -s "$1" || { fail "Zentova: the report was not saved to $1"; return 1; }
  }
  # Where a file saved differs from the one expected (empty: nowhere); the whole file is written by a rename.
  differs_at() { cmp "$1" "$2" 2>&1 | awk '{print $0; exit}'; }
  if save_report "$folder/saved.txt"; then
    [ -z "$(differs_at "$folder/saved.txt" "$folder/changed.txt")" ] ||
      fail "Zentova: the long text saved after one change: $(differs_at "$folder/saved.txt" "$folder/changed.txt")"
  fi
  xdotool mousemove --sync "$x" "$y" click 1
  xdotool key ctrl+z
  if save_report "$folder/undone.txt"; then
    [ -z "$(differs_at "$folder/undone.txt" "$folder/long.txt")" ] ||
      fail "Zentova: the long text saved after Ctrl+Z: $(differs_at "$folder/undone.txt" "$folder/long.txt")"
  fi
  import -window root "$shots/Zentova-memo.png" 2>/dev/null || true
  wmctrl -ic "$report"
  poll 10 window_gone "$report" || fail "Zentova: the report did not close"
  wmctrl -ic "$main_id"
  wait_end "$pid" 60 || { fail "Zentova (memo): still running a minute after its main window was closed"; kill -9 "$pid"; }
}
zentova_long_memo_round_trip

# ---- Velmora: the places that last ----------------------------------------------------------------------
# Run 1 maximises the main window and moves three tool windows (one 10 pixels above the status bar); run 2
# finds them exactly there, and no window on the main window's title, menu, tool bars or status bar. Then a
# first start with every tool window open: no window covers another one's controls while the map had room for
# it, none is cut below its controls, and the keypad opens whole on the screen beside Offsets.

# Starts Velmora on the settings folder $1: its process in $velmora_pid, its main window in $velmora_main.
start_velmora() {
  launch "$build/survey/Velmora" "$1" output.txt
  velmora_pid=$launched
  velmora_main=""
  poll 60 window_titled "$velmora_pid" Velmora || { fail "Velmora: no main window; output: $(cat "$1/output.txt")"; return 1; }
  velmora_main=$found
  settle "$velmora_pid" "Navigation Settings" "$1/windows"
}

# Opens Velmora's window titled $2 with the keys in the rest, pressed in its main window; the windows in $1.
open_velmora_window() {
  local file=$1 title=$2
  shift 2
  keys "$velmora_main" "$@"
  settle "$velmora_pid" "$title" "$file"
}

# Ends Velmora with its main window's close button.
stop_velmora() {
  wmctrl -ic "$velmora_main"
  if ! wait_end "$velmora_pid" 60; then
    fail "Velmora: still running a minute after its main window was closed"
    kill -9 "$velmora_pid" 2>/dev/null || true
  fi
}

# Whether a frame of $1 x $2 pixels had a free place when the windows in $3 were open: on the screen, over the
# main window only within its map (less the room kept along its right and bottom edges), on no other window.
# A free place slides up and left until it meets an edge or a window: the places at those edges are enough.
free_place() {
  local width=$1 height=$2 file=$3
  read -r map_l map_t map_r map_b < <(velmora_map "$file")
  awk -v w="$width" -v h="$height" -v sw="$screen_width" -v sh="$screen_height" -v ml="$map_l" -v mt="$map_t" \
    -v mr="$((map_r - 48))" -v mb="$((map_b - 48))" -v main="$(titled "$file" Velmora | head -n 1 | cut -d' ' -f1)" '
    { id[NR] = $1; l[NR] = $2; t[NR] = $3; r[NR] = $4; b[NR] = $5; if ($1 == main) m = NR }
    function meets(x, y, i) { return x < r[i] && l[i] < x + w && y < b[i] && t[i] < y + h }
    END {
      xs[0] = 0; xs[1] = ml; ys[0] = 0; ys[1] = mt
      for (i = 1; i <= NR; i++) { xs[i + 1] = r[i]; ys[i + 1] = b[i] }
      for (a in xs) for (c in ys) {
        x = xs[a]; y = ys[c]
        if (x < 0 || y < 0 || x + w > sw || y + h > sh) continue
        ok = 1
        for (i = 1; i <= NR && ok; i++) {
          if (i == m) ok = !meets(x, y, i) || (x >= ml && y >= mt && x + w <= mr && y + h <= mb)
          else ok = !meets(x, y, i)
        }
        if (ok) { print x, y; exit 0 }
      }
      exit 1
    }' "$file"
}

# Opens the rest of Velmora's tool windows one after another, in the run whose folder is $1: a new window
# covers no other window where it had a free place, and shows all its controls (its designed client size);
# then the keypad of Offsets' first edit opens above Offsets, beside it and whole on the screen.
crowded_desktop() {
  local folder=$1 row title width height before new
  local rows=("Vessel Geometry|230|354|alt+t Return" "Latency|188|120|alt+t Down Down Return")
  for row in "${rows[@]}"; do
    IFS='|' read -r title width height pressed <<<"$row"
    cp "$folder/run2" "$folder/before"
    read -r -a pressed <<<"$pressed"
    open_velmora_window "$folder/run2" "$title" "${pressed[@]}"
    new=$(titled "$folder/run2" "$title" exact | head -n 1)
    [ -n "$new" ] || continue
    read -r id l t r b _ <<<"$new"
    local covered spot
    covered=$(titled "$folder/before" Velmora | cut -d' ' -f1)
    covered=$(awk -v l="$l" -v t="$t" -v r="$r" -v b="$b" -v main="$covered" \
      '$1 != main && l < $4 && $2 < r && t < $5 && $3 < b' "$folder/before")
    if [ -n "$covered" ] && spot=$(free_place $((r - l)) $((b - t)) "$folder/before"); then
      fail "Velmora: \"$title\" ($l,$t)-($r,$b) covers $(cut -d' ' -f6- <<<"$covered" | tr '\n' ';') with ($spot) free"
    fi
    read -r cw ch < <(xwininfo -id "$id" | awk '/^  Width/ {w = $2} /^  Height/ {h = $2} END {print w, h}')
    [ "$cw" -ge "$width" ] && [ "$ch" -ge "$height" ] ||
      fail "Velmora: \"$title\" is $cw x $ch, less than its controls' $width x $height"
  done
  check_main_bars "$folder/run2"
  # The keypad: a click into Offsets' first edit (A).
  local offsets keypad
  offsets=$(titled "$folder/run2" "Offsets" | head -n 1)
  read -r id l t r b _ <<<"$offsets"
  keys "$id" click:120,27
  keypad_shown() {
    windows_of "$velmora_pid" >"$folder/keypad"
    [ "$(wc -l <"$folder/keypad")" -gt "$(wc -l <"$folder/run2")" ]
  }
  if ! poll 10 keypad_shown; then
    fail "Velmora: a click into Offsets' first edit showed no keypad"
    return
  fi
  import -window root "$shots/Velmora-crowded.png" 2>/dev/null || true
  keypad=$(grep -v -F -f <(cut -d' ' -f1 "$folder/run2") "$folder/keypad" | head -n 1)
  read -r kid kl kt kr kb _ <<<"$keypad"
  if [ "$kl" -lt 0 ] || [ "$kt" -lt 0 ] || [ "$kr" -gt "$screen_width" ] || [ "$kb" -gt "$screen_height" ]; then
    fail "Velmora: the keypad ($kl,$kt)-($kr,$kb) is not whole on the screen"
  fi
  if [ "$kl" -lt "$r" ] && [ "$kr" -gt "$l" ] && [ "$kt" -lt "$b" ] && [ "$kb" -gt "$t" ]; then
    fail "Velmora: the keypad ($kl,$kt)-($kr,$kb) lies on Offsets ($l,$t)-($r,$b)"
  fi
  # Above Offsets: later in the window manager's stacking order, bottom first.
  local at=0 at_offsets=-1 at_keypad=-1 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ "$((w))" = "$((id))" ] && at_offsets=$at
    [ "$((w))" = "$((kid))" ] && at_keypad=$at
    at=$((at + 1))
  done
  [ "$at_keypad" -gt "$at_offsets" ] || fail "Velmora: the keypad opened below Offsets"
}

places_last() {
  local folder=$scratch/places moved="Realtime Data|Runline Generator|Sound Velocity" line title
  mkdir -p "$folder/root" "$folder/ini"
  # Run 1.
  start_velmora "$folder" || return
  open_velmora_window "$folder/windows" "Realtime Data" alt+w Down Return
  open_velmora_window "$folder/windows" "Runline Generator" alt+w Down Down Down Down Down Down Down Return
  open_velmora_window "$folder/windows" "Sound Velocity" alt+w Down Down Down Down Down Return
  wmctrl -ir "$velmora_main" -b add,maximized_vert,maximized_horz
  maximised() { titled <(windows_of "$velmora_pid") Velmora | grep -q " 0 0 $screen_width $screen_height "; }
  poll 10 maximised || { fail "Velmora: the main window did not maximise"; stop_velmora; return; }
  settle "$velmora_pid" "Sound Velocity" "$folder/windows"
  read -r _ _ _ map_b < <(velmora_map "$folder/windows")
  local sv_height
  sv_height=$(titled "$folder/windows" "Sound Velocity" exact | awk '{print $5 - $3}')
  for line in "Realtime Data 1139 360" "Runline Generator 300 250" "Sound Velocity 620 $((map_b - 10 - sv_height))"; do
    title=${line% * *}
    read -r x y <<<"${line##"$title" }"
    wmctrl -ir "$(titled "$folder/windows" "$title" exact | cut -d' ' -f1)" -e "1,$x,$y,-1,-1"
    moved_there() { titled <(windows_of "$velmora_pid") "$title" exact | grep -q "^[^ ]* $x $y "; }
    poll 10 moved_there || fail "Velmora: \"$title\" did not move to ($x,$y)"
  done
  settle "$velmora_pid" "Sound Velocity" "$folder/run1"
  import -window root "$shots/Velmora-places-run1.png" 2>/dev/null || true
  stop_velmora
  # Run 2: the same windows opened again.
  start_velmora "$folder" || return
  open_velmora_window "$folder/windows" "Realtime Data" alt+w Down Return
  open_velmora_window "$folder/windows" "Runline Generator" alt+w Down Down Down Down Down Down Down Return
  open_velmora_window "$folder/run2" "Sound Velocity" alt+w Down Down Down Down Down Return
  import -window root "$shots/Velmora-places-run2.png" 2>/dev/null || true
  titled "$folder/run2" Velmora | grep -q " 0 0 $screen_width $screen_height " ||
    fail "Velmora: the main window did not come back maximised: $(titled "$folder/run2" Velmora)"
  local before after
  IFS='|' read -r -a titles <<<"$moved"
  # A window opens at the size it keeps: each stands where run 1 left it from the first look, and stays there.
  back_there() {
    after=$(titled <(windows_of "$velmora_pid") "$title" exact | head -n 1 | cut -d' ' -f2-5)
    [ "$before" = "$after" ]
  }
  for title in "${titles[@]}"; do
    before=$(titled "$folder/run1" "$title" exact | cut -d' ' -f2-5)
    holds 5 back_there || fail "Velmora: \"$title\" moved to ($before) in run 1 came back at ($after)"
  done
  settle "$velmora_pid" "Sound Velocity" "$folder/run2"
  check_main_bars "$folder/run2"
  crowded_desktop "$folder"
  stop_velmora
  cp "$folder/run1" "$shots/Velmora-places-run1.txt"
  cp "$folder/run2" "$shots/Velmora-places-run2.txt"
}

[ ! -x "$build/survey/Velmora" ] || places_last

# ---- Velmora: typed offsets, a survey, and a main window that comes back ---------------------------------------
# A first start: each Offsets edit clicked and typed into, the keypad's and
# the keyboard's keys typing there too, and Alt+W in an edit opening the Window menu without a "w" in the edit;
# Enter saves the offsets. The main window minimised as its title-bar button does and restored as a task bar does,
# with the stay-on-top "Battery" shown, comes back and stays.

# The WM_STATE of the window $1: Normal, Iconic or Withdrawn.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ {print $3}'; }

# Minimises the main window $2 of the program $1 and restores it; $3 says when.
minimise_and_restore() {
  local program=$1 main=$2 when=$3
  iconic() { [ "$(wm_state "$main")" = Iconic ]; }
  normal() { [ "$(wm_state "$main")" = Normal ]; }
  xdotool windowminimize "$main"
  poll 10 iconic || { fail "$program: the main window did not minimise $when"; return; }
  wmctrl -ia "$main"
  if ! poll 10 normal || ! holds 2 normal; then
    fail "$program: the main window minimised $when did not come back (WM_STATE $(wm_state "$main"))"
    import -window root "$shots/$program-restore-$(tr -c 'A-Za-z0-9' '-' <<<"$when").png" 2>/dev/null || true
  fi
}

# The visible windows of the process $1 (menus and other pop-ups included), one id a line.
visible_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort; }

# Presses the keys $3 (Alt with a letter) in the focused edit of the process $1; a menu of the main window must
# open (a new pop-up, closed again with Escape). $2 names the window.
alt_opens_menu() {
  local pid=$1 where=$2 key=$3 before
  before=$(visible_of "$pid")
  xdotool key "$key"
  popped() { [ -n "$(comm -13 <(echo "$before") <(visible_of "$pid"))" ]; }
  if poll 5 popped; then
    xdotool key Escape
    closed() { ! popped; }
    poll 5 closed || fail "$where: the menu opened by $key did not close with Escape"
  else
    fail "$where: $key opened no menu"
  fi
}

# The board window (keypad or keyboard) of the process $1 that is $2 pixels wide, as "id left top".
board_window() { windows_of "$1" | awk -v w="$2" '$4 - $2 == w {print $1, $2, $3; exit}'; }

velmora_offsets_and_survey() {
  local exe=$build/survey/Velmora folder=$scratch/Velmora-survey offsets main row field y text width board press
  [ -x "$exe" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  start_velmora "$folder" || return
  main=$velmora_main
  titled "$folder/windows" Battery exact | grep -q . || fail "Velmora: no \"Battery\" at a first start"
  minimise_and_restore Velmora "$main" "before Realtime"
  offsets=$(titled <(windows_of "$velmora_pid") "Offsets Essential for Post Processing / Recovery" exact | cut -d' ' -f1)
  [ -n "$offsets" ] || { fail "Velmora: no Offsets at a first start"; stop_velmora; return; }
  # Field, the edit's middle (y), the text typed, the board's width and the point of its key pressed after.
  local rows=("Offset A|27|0.4|170|85,77" "Offset B|57|2.55||" "Offset C|87|2.1||" "SV|117|1500||"
    "Tide Height|147|0.3||" "SurveyLocation|187|Bay||" "SurveyBoat|217|Gaivota|420|22,22" "Surveyor|247|Ana||")
  for row in "${rows[@]}"; do
    IFS='|' read -r field y text width press <<<"$row"
    keys "$offsets" "click:120,$y"
    xdotool type --delay 30 "$text"
    if [ -n "$width" ]; then
      board=""
      board_up() { board=$(board_window "$velmora_pid" "$width"); [ -n "$board" ]; }
      if poll 10 board_up; then
        read -r _ bl bt <<<"$board"
        xdotool mousemove --sync $((bl + ${press%,*})) $((bt + ${press#*,})) click 1
      else
        fail "Velmora: a click into \"$field\" showed no on-screen board $width pixels wide"
      fi
    fi
    [ "$field" != "Offset B" ] || alt_opens_menu "$velmora_pid" "Velmora's Offsets" alt+w
  done
  import -window root "$shots/Velmora-offsets-typed.png" 2>/dev/null || true
  # Enter in the last edit: the offsets are saved.
  xdotool key Return
  saved() { grep -q "^Surveyor *=Ana" "$folder/ini/Velmora.INI" 2>/dev/null; }
  poll 10 saved || fail "Velmora: Enter in Offsets saved no offsets"
  local expected
  for expected in "Offset A=0.45" "Offset B=2.55" "Offset C=2.1" "SV=1500" "Tide Height=0.3" "SurveyLocation=Bay" \
    "SurveyBoat=Gaivota1" "Surveyor=Ana"; do
    field=${expected%%=*}
    text=$(awk -F= -v key="$field" '{sub(/\r$/, ""); k = $1; sub(/ +$/, "", k)} k == key {print substr($0, index($0, "=") + 1)}' \
      "$folder/ini/Velmora.INI" 2>/dev/null | tail -n 1)
    [ "$text" = "${expected#*=}" ] || fail "Velmora: \"$field\" typed as \"${expected#*=}\" was saved as \"$text\""
  done
  stop_velmora
}
velmora_offsets_and_survey

# ---- Velmora: the main window comes back during a survey and after Stop ------------------------------------
# A GNSS receiver on a pseudo terminal (COM1) sends a fix a second. Realtime started from Offsets with Enter,
# Realtime Data, Sound Velocity, the Runline Generator tool window and Battery open: the main window minimised
# and restored during the run and again after Stop comes back and stays, no window of the program is left on
# the desktop while it is minimised, and every one of them comes back with it.

# The master side of a new pseudo terminal kept by a process of its own that writes a GGA sentence a second;
# its pid in $receiver_pid, the device of its other side in $receiver_device.
start_receiver() {
  local folder=$1
  python3 -c '
import os, pty, sys, time
master, slave = pty.openpty()
print(os.ttyname(slave), flush=True)
while True:
    body = time.strftime("GPGGA,%H%M%S.00,3845.1234,N,00910.5678,W,1,10,0.9,12.3,M,50.1,M,,", time.gmtime())
    check = 0
    for c in body:
        check ^= ord(c)
    os.write(master, ("$%s*%02X\r\n" % (body, check)).encode())
    time.sleep(1)
' >"$folder/receiver" 2>&1 &
  receiver_pid=$!
  started+=("$receiver_pid")
  receiver_device=""
  device_known() { receiver_device=$(head -n 1 "$folder/receiver"); [ -c "$receiver_device" ]; }
  poll 10 device_known || { fail "Velmora (survey): no pseudo terminal for the receiver: $(cat "$folder/receiver")"; return 1; }
}

# The line of the events log under the data root $1 that says the run's state last: STARTED or STOPPED.
run_state() { { grep -rhao "Realtime [A-Z ]*" "$1" 2>/dev/null || true; } | tail -n 1; }

# Minimises and restores Velmora's main window $1 ($2 says when): it comes back, no window of the program is
# seen on the desktop while it is minimised, and each window titled in the rest comes back with it.
minimise_with_windows() {
  local main=$1 when=$2 title id
  shift 2
  xdotool windowminimize "$main"
  all_gone() { [ "$(wm_state "$main")" = Iconic ] && [ -z "$(visible_of "$velmora_pid")" ]; }
  if ! poll 10 all_gone; then
    fail "Velmora: minimised $when, windows stayed on the desktop: $(visible_of "$velmora_pid" | while read -r id; do
      xprop -id "$id" WM_NAME | sed 's/.*= //'; done | tr '\n' ' ')"
    import -window root "$shots/Velmora-minimised-$(tr -c 'A-Za-z0-9' '-' <<<"$when").png" 2>/dev/null || true
  fi
  wmctrl -ia "$main"
  normal() { [ "$(wm_state "$main")" = Normal ]; }
  if ! poll 10 normal || ! holds 2 normal; then
    fail "Velmora: the main window minimised $when did not come back (WM_STATE $(wm_state "$main"))"
    import -window root "$shots/Velmora-restore-$(tr -c 'A-Za-z0-9' '-' <<<"$when").png" 2>/dev/null || true
    return
  fi
  for title in "$@"; do
    back() {
      id=$(titled <(windows_of "$velmora_pid") "$title" exact | head -n 1 | cut -d' ' -f1)
      [ -n "$id" ] && [ "$(wm_state "$id")" = Normal ] && xwininfo -id "$id" | grep -q IsViewable
    }
    poll 10 back || fail "Velmora: \"$title\" did not come back with the main window minimised $when"
  done
}

velmora_minimise_in_a_survey() {
  local folder=$scratch/Velmora-minimise main offsets row tools=("Realtime Data" "Sound Velocity" "Runline Generator" Battery)
  [ -x "$build/survey/Velmora" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  # Offsets and a datum that a run can start with.
  printf '%s\n' "[ECHOSOUNDER_OFFSETS]" "Offset A=0.45" "Offset B=2.55" "Offset C=2.1" "SV=1500" "Tide Height=0.3" \
    "SurveyLocation=Bay" "SurveyBoat=Gaivota" "Surveyor=Ana" "[GEODETIC_PARAMETERS]" "SemiMajorAxis=6378137" \
    "InverseFlattening=0.00335281066474748" "X_Rotation=0" "Y_Rotation=0" "Z_Rotation=0" "X_Shift=0" "Y_Shift=0" \
    "Z_Shift=0" "Scale_PPM=0" "Central_Meridian=-9" "Reference_Latitude=0" "Scale_Factor=0.9996" \
    "False_Easting=500000" "False_Northing=0" "Use Projection=1" >"$folder/ini/Velmora.INI"
  start_receiver "$folder" || return
  XQM_COM1=$receiver_device start_velmora "$folder" || return
  main=$velmora_main
  offsets=$(titled <(windows_of "$velmora_pid") "Offsets Essential for Post Processing / Recovery" exact | cut -d' ' -f1)
  [ -n "$offsets" ] || { fail "Velmora (survey): no Offsets at its start"; stop_velmora; return; }
  keys "$offsets" Return
  running() { [ "$(run_state "$folder/root")" = "Realtime STARTED" ]; }
  poll 20 running || { fail "Velmora: Enter in Offsets started no run ($(run_state "$folder/root"))"; stop_velmora; return; }
  for row in "Realtime Data|Down" "Sound Velocity|Down Down Down Down Down" \
    "Runline Generator|Down Down Down Down Down Down Down"; do
    read -r -a pressed <<<"${row#*|}"
    open_velmora_window "$folder/windows" "${row%|*}" alt+w "${pressed[@]}" Return
  done
  minimise_with_windows "$main" "during Realtime" "${tools[@]}"
  # Stop: the Realtime button at the left end of the bar below the menu.
  keys "$main" click:37,36
  stopped() { [ "$(run_state "$folder/root")" = "Realtime STOPPED" ]; }
  poll 20 stopped || fail "Velmora: the Realtime button did not stop the run ($(run_state "$folder/root"))"
  minimise_with_windows "$main" "after Stop" "${tools[@]}"
  minimise_with_windows "$main" "after Stop, a second time" "${tools[@]}"
  stop_velmora
  kill "$receiver_pid" 2>/dev/null || true
}
velmora_minimise_in_a_survey

# ---- Velmora without a window manager ------------------------------------------------------------------------
# On a display that no window manager runs on, the windows of a first start (Navigation Settings, Offsets,
# Battery) show with the main window: nothing waits for a frame that never comes.
velmora_without_a_window_manager() {
  local folder=$scratch/Velmora-bare display pid xvfb title main_at gap
  [ -x "$build/survey/Velmora" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  Xvfb -displayfd 7 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 7>"$folder/display" 2>/dev/null &
  xvfb=$!
  started+=("$xvfb")
  poll 20 test -s "$folder/display" || { fail "no display without a window manager"; return; }
  display=":$(head -n 1 "$folder/display")"
  DISPLAY=$display XQM_ROOT="$folder/root" XQM_INI_DIR="$folder/ini" "$build/survey/Velmora" \
    >"$folder/output.txt" 2>&1 &
  pid=$!
  started+=("$pid")
  shown() { DISPLAY=$display xdotool search --all --onlyvisible --pid "$pid" --name "^$1" >/dev/null 2>&1; }
  now_ms() { echo $(($(date +%s%N) / 1000000)); }
  if poll 60 shown "Velmora"; then
    main_at=$(now_ms)
    for title in "Navigation Settings" "Offsets Essential for Post Processing / Recovery" "Battery"; do
      poll 30 shown "$title\$" || fail "Velmora without a window manager: no \"$title\" at a first start"
    done
    gap=$(($(now_ms) - main_at))
    [ "$gap" -le 2500 ] ||
      fail "Velmora without a window manager: its windows showed $gap ms after the main window, not with it"
    DISPLAY=$display import -window root "$shots/Velmora-without-window-manager.png" 2>/dev/null || true
  else
    fail "Velmora without a window manager: no main window; output: $(cat "$folder/output.txt")"
  fi
  kill "$pid" 2>/dev/null || true
  wait_end "$pid" 30 || kill -9 "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
velmora_without_a_window_manager

# ---- Brisko's menus from the keyboard ------------------------------------------------------------------------
# F10, Alt alone, Alt+F and Alt+T in Brisko's main window open its menus; no key reaches the value box. Its main
# window minimised and restored comes back.
brisko_menus_and_minimise() {
  local exe=$build/monitor/Brisko folder=$scratch/Brisko-keys pid main=""
  [ -x "$exe" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  launch "$exe" "$folder" output.txt
  pid=$launched
  poll 60 window_titled "$pid" Brisko || { fail "Brisko (keys): no main window"; kill "$pid" 2>/dev/null; return; }
  main=$found
  settle "$pid" Brisko "$folder/windows" prefix || true
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  local menu_key
  for menu_key in F10 alt+f alt+t; do alt_opens_menu "$pid" Brisko "$menu_key"; done
  alt_alone() { xdotool keydown Alt_L; xdotool keyup Alt_L; }
  local before
  before=$(visible_of "$pid")
  alt_alone
  popped() { [ -n "$(comm -13 <(echo "$before") <(visible_of "$pid"))" ]; }
  if poll 5 popped; then xdotool key Escape; else fail "Brisko: Alt alone opened no menu"; fi
  minimise_and_restore Brisko "$main" "at its start"
  wmctrl -ic "$main"
  wait_end "$pid" 60 || { fail "Brisko (keys): still running a minute after its main window was closed"; kill -9 "$pid"; }
}
brisko_menus_and_minimise

# ---- Every control on the screen at a larger scale -----------------------------------------------------------
# Each program at scale 1.5 on this 1366 x 768 screen, and at 2 on a 1920 x 1080 one, with windows opened from the
# keys: every frame whole on the screen (a window larger than the screen scrolls its controls), Velmora's
# first-start windows clear of each other where the screen has room, and the main window minimised and restored
# comes back.

# Starts program $1 (executable $2, main window titled $3...) at scale $4 on the display $5 ($6 x $7), opens the
# windows "keys|title" in the rest and checks each.
at_scale() {
  local saved_display=$DISPLAY
  export DISPLAY=$5
  at_scale_here "$@"
  export DISPLAY=$saved_display
}
at_scale_here() {
  local program=$1 exe=$2 main_title=$3 scale=$4 width=$6 height=$7
  shift 7
  local folder=$scratch/$program-scale-$scale pid main="" step title id l t r b
  [ -x "$exe" ] || return 0
  mkdir -p "$folder/root" "$folder/ini"
  launch "$exe" "$folder" output.txt QT_SCALE_FACTOR="$scale"
  pid=$launched
  poll 60 window_titled "$pid" "$main_title" || { fail "$program at $scale: no main window"; kill "$pid" 2>/dev/null; return; }
  main=$found
  # The windows of the first start lie clear of each other where the screen has room.
  if [ "$program" = Velmora ] && settle "$pid" Battery "$folder/first" exact; then
    cp "$folder/first" "$shots/Velmora-scale-$scale.txt"
    check_clear_of_each_other "$folder/first" "$(velmora_map_at "$scale")" "$scale" "$width" "$height"
  fi
  local opened=("|$main_title" "$@")
  for step in "${opened[@]}"; do
    title=${step#*|}
    read -r -a pressed <<<"${step%|*}"
    [ "${#pressed[@]}" = 0 ] || keys "$main" "${pressed[@]}"
    settle "$pid" "$title" "$folder/windows" prefix || continue
    read -r id l t r b _ <<<"$(titled "$folder/windows" "$title" | head -n 1)"
    if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ "$r" -gt "$width" ] || [ "$b" -gt "$height" ]; then
      fail "$program at scale $scale on ${width}x$height: \"$title\" ($l,$t)-($r,$b) leaves the screen"
    fi
  done
  import -window root "$shots/$program-scale-$scale.png" 2>/dev/null || true
  minimise_and_restore "$program" "$main" "at scale $scale on ${width}x$height"
  wmctrl -ic "$main"
  wait_end "$pid" 60 || { fail "$program at $scale: still running a minute after its main window was closed"; kill -9 "$pid"; }
}

# The map of Velmora on a first start at scale $1 on this display, as "left top right bottom": the main window's
# menu and tool bars lie above it (measured as measure_velmora_map does, each control a window of its own).
velmora_map_at() {
  local folder=$scratch/map-at-$1 pid main map=""
  rm -rf "$folder"
  launch "$build/survey/Velmora" "$folder" output.txt QT_USE_NATIVE_WINDOWS=1 QT_SCALE_FACTOR="$1"
  pid=$launched
  map_measured() {
    main=$(titled <(windows_of "$pid") Velmora | head -n 1 | cut -d' ' -f1)
    [ -n "$main" ] && [ -n "$(titled <(windows_of "$pid") Battery exact)" ] || return 1
    map=$(largest_child "$(largest_child "$main" | cut -d' ' -f1)" | awk '{print $2, $3, $2 + $4, $3 + $5}')
  }
  poll 60 map_measured || fail "Velmora at scale $1: its map could not be measured"
  [ -z "${main:-}" ] || wmctrl -ic "$main"
  wait_end "$pid" 60 || kill -9 "$pid" 2>/dev/null || true
  echo "${map:-0 0 0 0}"
}

# Fails for each window but the main one in the window list $1 (Velmora's first start at scale $3 on a $4 x $5
# screen, its map "left top right bottom" $2) that leaves the screen, that lies on Offsets' A and B (the first
# fields the user fills), or that lies on a window listed before it (the window manager lists them in the order
# they showed) where a place of its size was clear of those in the map or off the main window.
check_clear_of_each_other() {
  local file=$1 map=$2 scale=$3 sw=$4 sh=$5 main id l t r b title spot line=0 fields=""
  main=$(titled "$file" Velmora | head -n 1 | cut -d' ' -f1)
  local offsets
  offsets=$(titled "$file" "Offsets" | head -n 1 | cut -d' ' -f1)
  if [ -n "$offsets" ]; then
    fields=$(xwininfo -id "$offsets" | awk -v s="$scale" '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      END {printf "%d %d %d %d\n", x, y + 16 * s, x + 172 * s, y + 69 * s}')
  fi
  while read -r id l t r b title; do
    line=$((line + 1))
    [ "$id" = "$main" ] && continue
    if [ "$l" -lt 0 ] || [ "$t" -lt 0 ] || [ "$r" -gt "$sw" ] || [ "$b" -gt "$sh" ]; then
      fail "Velmora: \"$title\" ($l,$t)-($r,$b) of a first start leaves the ${sw}x$sh screen"
    fi
    if [ "$id" != "$offsets" ] && [ -n "$fields" ]; then
      read -r fl ft fr fb <<<"$fields"
      if [ "$l" -lt "$fr" ] && [ "$fl" -lt "$r" ] && [ "$t" -lt "$fb" ] && [ "$ft" -lt "$b" ]; then
        fail "Velmora: \"$title\" ($l,$t)-($r,$b) of a first start lies on Offsets' A and B ($fields)"
      fi
    fi
    awk -v before="$line" -v main="$main" -v l="$l" -v t="$t" -v r="$r" -v b="$b" \
      'NR < before && $1 != main && l < $4 && $2 < r && t < $5 && $3 < b {found = 1} END {exit !found}' "$file" ||
      continue
    if spot=$(awk -v before="$line" -v main="$main" -v w=$((r - l)) -v h=$((b - t)) -v sw="$sw" -v sh="$sh" \
      -v map="$map" '
      $1 == main { ml = $2; mt = $3; mr = $4; mb = $5 }
      NR < before && $1 != main { n++; L[n] = $2; T[n] = $3; R[n] = $4; B[n] = $5 }
      END {
        split(map, m, " ")
        xs[0] = 0; xs[1] = sw - w; xs[2] = m[1]; xs[3] = m[3] - w
        ys[0] = 0; ys[1] = sh - h; ys[2] = m[2]; ys[3] = m[4] - h
        for (i = 1; i <= n; i++) { xs[2 * i + 2] = R[i]; xs[2 * i + 3] = L[i] - w; ys[2 * i + 2] = B[i]; ys[2 * i + 3] = T[i] - h }
        for (a in xs) for (c in ys) {
          x = xs[a]; y = ys[c]
          if (x < 0 || y < 0 || x + w > sw || y + h > sh) continue
          offMain = x >= mr || x + w <= ml || y >= mb || y + h <= mt
          inMap = x >= m[1] && y >= m[2] && x + w <= m[3] && y + h <= m[4]
          if (!offMain && !inMap) continue
          ok = 1
          for (i = 1; i <= n && ok; i++) ok = !(x < R[i] && L[i] < x + w && y < B[i] && T[i] < y + h)
          if (ok) { print x, y; exit 0 }
        }
        exit 1
      }' "$file"); then
      fail "Velmora: \"$title\" ($l,$t)-($r,$b) of a first start lies on a window shown before it with ($spot) clear of them"
    fi
  done <"$file"
}

large_display=""
Xvfb -displayfd 6 -screen 0 1920x1080x24 -nolisten tcp 6>"$scratch/large-display" 2>/dev/null &
started+=($!)
if poll 20 test -s "$scratch/large-display"; then
  large_display=":$(head -n 1 "$scratch/large-display")"
  DISPLAY=$large_display openbox --sm-disable >/dev/null 2>&1 &
  started+=($!)
  DISPLAY=$large_display poll 20 wm_running || large_display=""
fi
[ -n "$large_display" ] || fail "no 1920x1080 desktop for the scale 2 runs"
for scaled in "1.5|$DISPLAY|1366|768" "2|$large_display|1920|1080"; do
  IFS='|' read -r scale display width height <<<"$scaled"
  [ -n "$display" ] || continue
  at_scale Brisko "$build/monitor/Brisko" Brisko "$scale" "$display" "$width" "$height"
  at_scale Velmora "$build/survey/Velmora" Velmora "$scale" "$display" "$width" "$height" \
    "alt+w Down Down Down Down Return|Theme Selection"
  at_scale Zentova "$build/transform/Zentova" "Quarex Zentova" "$scale" "$display" "$width" "$height"
done

summarised=1
failures=$(wc -l <"$faults")
if [ "$failures" -gt 0 ]; then
  echo "desktop pass: $failures faults; screenshots in $shots" >&2
  exit 1
fi
echo "desktop pass: every program placed, titled and closed as expected; screenshots in $shots"
