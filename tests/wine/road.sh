# The road of one reinstall in the real program, for the scenarios that walk
# it: the demo catalogue server on the program's own server address, files in
# the prefix's user folders, and the clicks a person makes at each stage.
# Source after lib.sh and wine_start; every wait is a bounded poll.

ROAD_TITLE="Korvane一键重装系统"
ROAD_COUNTDOWN="系统即将重新启动"
ROAD_SECTION="win10纯净版"  # the demo catalogue's fifth row
ROAD_ROW=5
ROAD_ROOT="$WINE_WORK/d/tesmo"  # D:\tesmo, the working root
ROAD_USER="$WINE_C/users/$(id -un)"

# Says what went wrong, with a screenshot of the moment (restart_checks.sh uses it too).
fail() {
  echo "FAILED: $1"
  screenshot "$ROAD_SHOTS/failed.png" 2>/dev/null || true
  exit 1
}

# The screen at this stage, as $ROAD_SHOTS/NAME.png.
road_shot() { screenshot "$ROAD_SHOTS/$1.png"; }

# The demo server on 127.0.0.1:8808, the address built into the program, with
# images of $1 bytes sent at $2 bytes a second per connection. Another run
# may hold the port: the server is started again until it gets it.
road_start_server() {
  local deadline=$((SECONDS + 600)) word=""
  while ((SECONDS < deadline)); do
    coproc ROAD_SERVER { exec "$here/../../tools/demo-server" --port 8808 --image-size "$1" --rate "$2" 2>/dev/null; }
    read -r -u "${ROAD_SERVER[0]}" word _ || true
    [[ $word == PORT ]] && return 0
    wait "$ROAD_SERVER_PID" 2>/dev/null || true
    sleep 1
  done
  fail "port 8808 stayed taken by another run"
}

road_stop() {
  [[ -n ${ROAD_SERVER_PID:-} ]] && kill "$ROAD_SERVER_PID" 2>/dev/null
  wine_stop
}

# What the demo server was asked for the road's image: "REQUESTS MOST_AT_ONCE".
road_image_stats() {
  curl -sf http://127.0.0.1:8808/_test/image-stats |
    python3 -c 'import json, sys; s = json.load(sys.stdin)["win10_pure"]; print(s["requests"], s["most_at_once"])'
}

road_start_program() {
  cp "$build/src/platform/win32/korvane.exe" "$WINE_C/"
  (cd "$WINE_WORK/d" && exec "$WINE" 'C:\korvane.exe') &
  ROAD_PROGRAM=$!
  wait_window "$ROAD_TITLE" 90 >/dev/null || fail "MainWindow never appeared"
  local id
  id=$(wait_window "$ROAD_TITLE" 10) || fail "MainWindow is gone"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  MAIN_X=$X MAIN_Y=$Y
}

# A click at (x, y) within MainWindow, or within its page holder, which sits at 4,192.
click_main() { click_in_window "$ROAD_TITLE" "$1" "$2" || fail "MainWindow is gone"; }
click_page() { click_main $((4 + $1)) $((192 + $2)); }

# A click at (x, y) of a dialog's client area: Wine draws the dialog frame
# itself (3 pixels of border, an 18-pixel caption).
click_dialog() { click_in_window "$1" $((3 + $2)) $((21 + $3)) || fail "the window \"$1\" is not there"; }

# The colour at (x, y) of a page of MainWindow, as RRGGBB.
page_pixel() {
  import -display "$DISPLAY" -window root -crop "1x1+$((MAIN_X + 4 + $1))+$((MAIN_Y + 192 + $2))" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
page_blue() { local c; c=$(page_pixel "$1" "$2"); [[ -n $c ]] && ((16#${c:4:2} > 16#${c:0:2} + 80)); }
page_orange() { local c; c=$(page_pixel "$1" "$2"); [[ -n $c ]] && ((16#${c:0:2} > 16#${c:4:2} + 80)); }

# A page region's pixels, to tell whether the page has changed.
page_region_sum() {
  import -display "$DISPLAY" -window root -crop "$3x$4+$((MAIN_X + 4 + $1))+$((MAIN_Y + 192 + $2))" rgb:- 2>/dev/null | md5sum
}

# Start button, then the checks: they pass when the next-step button turns
# from grey to blue.
road_run_checks() {
  click_page 685 193  # 图片按钮EX1, "立即重装系统"
  wait_for 90 page_blue 352 406 || fail "the checks did not pass"
  road_shot "$1"
}

# The next-step button, the backup page with the folders to tick ($2...: the
# rows of the boxes, 168 My Documents, 207 Favorites, 244 the desktop), then
# the backup button; the image list follows once the catalogue has loaded.
road_backup_and_list() {
  local shot=$1 box
  shift
  click_page 444 406  # 图片按钮EX6, "检测成功！下一步"
  wait_for 20 page_orange 656 188 || fail "the backup page did not open"  # its yellow folder
  for box in "$@"; do click_page 99 "$box"; done
  road_shot "$shot"
  click_page 444 406  # 图片按钮EX7, "备份数据并下一步"
  wait_for 90 page_orange 788 $((99 + 63 * ROAD_ROW - 32)) || fail "the image list did not fill"
}

# The "安装此系统" button of the road's row.
road_pick_row() { click_page 788 $((99 + 63 * ROAD_ROW - 32)); }
