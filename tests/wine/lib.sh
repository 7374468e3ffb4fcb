# Shared set-up for everything that runs the Windows build under wine64:
# a throw-away prefix with C:, D: and E: mapped to temporary folders (Z:,
# the host's root, removed), CJK fonts mapped, and a private Xvfb display.
# Source it, call wine_start, and everything is torn down on exit.

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

wine_start() {
  WINE_WORK=$(mktemp -d /tmp/korvane-wine.XXXXXX)
  # winemenubuilder would turn the program's desktop shortcut into a Linux
  # .desktop file beside it and add menu entries to the host: it stays off.
  export WINEPREFIX=$WINE_WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  trap wine_stop EXIT

  # A display of our own, unless the caller wants the current one. Xvfb
  # picks a free number itself, so runs side by side never share a display.
  if [[ -z ${WINE_USE_CURRENT_DISPLAY:-} ]]; then
  local number_file="$WINE_WORK/display"
  Xvfb -displayfd 9 -screen 0 1280x900x24 -nolisten tcp 9>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do [[ -s $number_file ]] && break; sleep 0.1; done
  [[ -s $number_file ]] || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
  fi

  wine_setup_step "$WINE" wineboot -i || return 1
  wine_setup_step "$WINE" reg add 'HKCU\Software\Wine' /v Version /d "${KORVANE_WINE_VERSION:-win10}" /f || return 1
  wine_setup_step "$(dirname "${BASH_SOURCE[0]}")/setup-fonts" || return 1
  wine_setup_step "$WINESERVER" -w || return 1
  wine_unlink_user_folders || return 1

  mkdir -p "$WINE_WORK/d" "$WINE_WORK/e"
  rm -f "$WINEPREFIX/dosdevices/z:"
  ln -sfn "$WINE_WORK/d" "$WINEPREFIX/dosdevices/d:"
  ln -sfn "$WINE_WORK/e" "$WINEPREFIX/dosdevices/e:"
  # Windows programs save their screenshots on S:, the shots folder.
  [[ -n ${KORVANE_SHOTS:-} ]] && mkdir -p "$KORVANE_SHOTS" && ln -sfn "$KORVANE_SHOTS" "$WINEPREFIX/dosdevices/s:"
  WINE_C="$WINEPREFIX/drive_c"
}

# Runs one step of the prefix's set-up quietly. A step that fails is tried
# once more (a loaded machine can make wineboot miss its own deadlines); a
# second failure names the step and shows what it printed.
wine_setup_step() {
  local log="$WINE_WORK/setup-step.log"
  "$@" >"$log" 2>&1 || "$@" >"$log" 2>&1 || {
    echo "Wine set-up step failed twice: $*"
    tail -20 "$log"
    return 1
  }
}

# wineboot links the prefix's Desktop, Documents and other user folders to
# the home folder; the program writes there (the desktop shortcut, the data
# restore), so each link becomes a real, empty folder inside the prefix.
# Refuses to go on while any link is left.
wine_unlink_user_folders() {
  local users="$WINEPREFIX/drive_c/users" entry left=0
  while IFS= read -r -d '' entry; do
    rm -f "$entry" && mkdir -p "$entry"
  done < <(find "$users" -type l -print0)
  while IFS= read -r -d '' entry; do
    echo "the prefix still links $entry outside itself"
    left=1
  done < <(find "$users" -type l -print0)
  return "$left"
}

# The drive list is cached by the running wineserver: call after changing links.
wine_restart_server() { "$WINESERVER" -k 2>/dev/null || true; "$WINESERVER" -w 2>/dev/null || true; }

wine_stop() {
  "$WINESERVER" -k 2>/dev/null || true
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [[ -n ${WINE_WORK:-} && -z ${KORVANE_KEEP_WINE:-} ]] && rm -rf "$WINE_WORK"
  return 0
}

# Runs a Windows program with the current folder on D:.
wine_run() { (cd "$WINE_WORK/d" && "$WINE" "$@"); }

# The same, ended after $1 seconds if it has not ended by itself.
wine_run_limited() { (cd "$WINE_WORK/d" && timeout -k 30 "$1" "$WINE" "${@:2}"); }

screenshot() { import -display "$DISPLAY" -window root "$1"; }

# The colour of the screen's pixel at $1 $2, as "R G B".
pixel() {
  import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Runs "${@:2}" until it succeeds, for up to $1 seconds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.3
  done
}

# Whether the pixel at $1 $2 meets $3, an arithmetic test of its r, g and b.
pixel_meets() {
  local r g b
  read -r r g b < <(pixel "$1" "$2") && (($3))
}

# Waits up to $3 seconds for the pixel at $1 $2 to meet $4: 'b > r + 60' is
# an enabled button of the program's skin (a disabled one is grey).
wait_pixel() { wait_for "$3" pixel_meets "$1" "$2" "$4"; }

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to $2 seconds for process $1 to end; fails while it still runs.
wait_gone() { wait_for "$2" process_ended "$1"; }

# Waits up to $2 seconds (default 20) for a shown window whose title is $1;
# prints its id.
wait_window() {
  local deadline=$((SECONDS + ${2:-20})) id
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.3
  done
  return 1
}

window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Waits up to $2 seconds (default 20) until no shown window is titled $1.
wait_window_gone() { wait_for "${2:-20}" window_gone "$1"; }

# Waits up to $2 seconds (default 20) for the shown window titled $1 to be
# drawn: two pictures of it 0.3 s apart agree and hold more colours than a
# bare surface. For what a screenshot must show.
wait_drawn() {
  local deadline=$((SECONDS + ${2:-20})) id before="" now
  while ((SECONDS < deadline)); do
    now=""
    id=$(wait_window "$1" 1) &&
      now=$(import -display "$DISPLAY" -window "$id" -format '%k %#' info:- 2>/dev/null) &&
      [[ $now == "$before" && ${now%% *} -gt 8 ]] && return 0
    before=$now
    sleep 0.3
  done
  echo "the window \"$1\" was never drawn"
  return 1
}

# Sends the keys $2 to the shown window titled $1. Wine may replace a window's
# X window just after showing it, so the window is looked up afresh for every
# try. A key that closes its window makes xdotool fail on the key release;
# a window gone after a try has taken the key.
send_keys() {
  local deadline=$((SECONDS + 30)) id
  while ((SECONDS < deadline)); do
    if id=$(wait_window "$1" 2); then
      xdotool key --window "$id" "$2" 2>/dev/null && return 0
      sleep 0.3
      wait_window "$1" 1 >/dev/null || return 0
    fi
  done
  echo "could not send $2 to the window \"$1\""
  return 1
}

# Wine answers a program's restart request (ExitWindowsEx) by ending the
# session's programs and running the prefix's RunOnce entries, as Windows
# does at its next start. The entry added here writes C:\restart-requested.txt,
# so that wait_restart_request sees the request. Wine also runs RunOnce when a
# session starts: add the entry while the program under test runs, which keeps
# its session going.
wine_watch_restart() {
  rm -f "$WINE_C/restart-requested.txt"
  "$WINE" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce' /v korvane-restart \
    /d 'cmd.exe /c echo restart> C:\restart-requested.txt' /f >/dev/null 2>&1
}

restart_requested() { [[ -e $WINE_C/restart-requested.txt ]]; }

# Waits up to $1 seconds for the restart request.
wait_restart_request() { wait_for "$1" restart_requested; }

# Clicks at ($2, $3) of the shown window titled $1, counted from its top-left
# corner (a skinned window has no frame: its client area starts there).
click_in_window() {
  local id
  id=$(wait_window "$1" 5) || { echo "no window \"$1\" to click"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$id")"  # X, Y, WIDTH, HEIGHT
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
