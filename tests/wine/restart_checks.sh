# What a set-up before a restart must have left in a prefix once it asked
# Windows to restart, and the roads to the windows that start one, for
# scenarios that run the demo build (which carries stand-ins for the boot
# payload and a bcdedit.exe that records its command lines in
# bcdedit-record.txt beside itself). Source after lib.sh, with $build the
# build folder; KORVANE_WINE_VERSION says which road to expect (win10, vista,
# win2008: bcdedit and grldr.mbr; anything else, as winxp: boot.ini).
#
#   start_program                  starts korvane.exe from C:\ as $program
#                                  and waits for MainWindow
#   open_from_backup_restore_page TITLE X Y
#                                  opens the window TITLE by its button at
#                                  (X, Y) of BackupRestorePage
#   await_next_set_up              before each set-up, while the program
#                                  runs: watch for the restart request
#                                  afresh, forget earlier records
#   expect_set_up LINE [RECORD]    waits for the request, then checks
#                                  ghostwj.bat, bcdedit's record, the boot
#                                  files and boot.ini
#   expect_ended PID               Wine ends the session at the request, as
#                                  Windows would: the program must end
# A failed check calls `fail` with what went wrong (define it; the default
# prints and exits).

type fail >/dev/null 2>&1 || fail() { echo "FAILED (${KORVANE_WINE_VERSION:-win10}): $1"; exit 1; }

restart_checks_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

main_title="Korvane一键重装系统"

# The boot.ini that XP scenarios start from. Its last line ends in a bare CR,
# as some editors leave it: our entry must still stand on a line of its own.
original_boot_ini='[boot loader]\r\ntimeout=30\r\ndefault=multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS\r\n[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS="Microsoft Windows XP Professional" /noexecute=optin /fastdetect\r'

# Puts the XP boot.ini in place, marked read-only, hidden and system as XP has it.
put_original_boot_ini() {
  printf "$original_boot_ini" >"$WINE_C/boot.ini"
  "$WINE" attrib +r +h +s 'C:\boot.ini' >/dev/null 2>&1
}

# Vista and later start the Windows boot manager, which reads no boot.ini.
on_bcdedit_road() { [[ ${KORVANE_WINE_VERSION:-win10} =~ ^(win10|vista|win2008)$ ]]; }

# Starts the program; its MainWindow is there when this returns.
start_program() {
  (cd "$WINE_WORK/d" && exec "$WINE" 'C:\korvane.exe') &
  program=$!
  wait_window "$main_title" 60 >/dev/null || fail "MainWindow never appeared"
  wait_drawn "$main_title" || fail "MainWindow never drawn"
}

# BackupRestorePage's button at ($2, $3) of MainWindow opens the window titled
# $1. The checks before the page run first; its next button is disabled
# until they pass, so the two clicks are tried until the window is there.
open_from_backup_restore_page() {
  for _ in $(seq 40); do
    click_in_window "$main_title" 447 593  # 图片按钮EX8: on to BackupRestorePage
    sleep 0.3
    click_in_window "$main_title" "$2" "$3"
    wait_window "$1" 1 >/dev/null && return 0
  done
  fail "the window \"$1\" never opened"
}

await_next_set_up() {
  rm -f "$WINE_C/restart-requested.txt" "$WINE_C/bcdedit-record.txt"
  wine_watch_restart
}

# ghostwj.bat holds exactly $1 in GBK, no line end.
expect_batch() {
  cmp -s <(printf '%s' "$1" | iconv -f UTF-8 -t GBK) "$WINE_C/ghostwj.bat" ||
    fail "ghostwj.bat holds \"$(iconv -f GBK -t UTF-8 "$WINE_C/ghostwj.bat" 2>/dev/null)\", not \"$1\""
}

# The boot entry's six bcdedit command lines, in order.
bcd_entry_lines() {
  local id="{ffffffff-8d96-11de-8e71-ffffffffffff}"
  printf '%s\n' "bcdedit /create  $id /d \"Korvane一键装机\" /application BOOTSECTOR" \
    "bcdedit /set $id device partition=C:" "bcdedit /set  $id  path  \\grldr.mbr" \
    "bcdedit /displayorder $id /addlast" "bcdedit /bootsequence $id" "bcdedit /timeout 5"
}

# The recorded bcdedit lines are exactly the boot entry's six, or none on the boot.ini road.
expect_bcdedit_record() {
  local record=$1
  if on_bcdedit_road; then
    diff <(bcd_entry_lines) "$record" || fail "bcdedit was not asked for the boot entry as it should"
  else
    [[ ! -e $record ]] || fail "bcdedit was run on the boot.ini road: $(cat "$record")"
  fi
}

expect_boot_files() {
  local payload=$build/demo-payload
  cmp -s "$payload/rdos.ima" "$WINE_C/rdos.ima" || fail "C:\\rdos.ima is not the carried file"
  cmp -s "$payload/grldr" "$WINE_C/grldr" || fail "C:\\grldr is not the carried file"
  cmp -s "$restart_checks_here/../../src/resources/menu.lst" "$WINE_C/menu.lst" ||
    fail "C:\\menu.lst is not the carried file"
  if on_bcdedit_road; then
    cmp -s "$payload/grldr.mbr" "$WINE_C/grldr.mbr" || fail "C:\\grldr.mbr is not the carried file"
  else
    [[ ! -e $WINE_C/grldr.mbr ]] || fail "grldr.mbr written on the boot.ini road"
  fi
}

# bcdedit road: boot.ini untouched. boot.ini road: grldr is the 5-second
# default, our entry on a CRLF line of its own after the last line (whose
# bare CR becomes CRLF), and boot.bak keeps the original byte for byte, also
# after further set-ups.
expect_boot_ini() {
  if on_bcdedit_road; then
    [[ ! -e $WINE_C/boot.ini ]] || fail "boot.ini touched"
    return 0
  fi
  cmp -s <(printf "$original_boot_ini") "$WINE_C/boot.bak" || fail "boot.bak is not the original boot.ini"
  local changed=${original_boot_ini//timeout=30/timeout=5}
  changed=${changed/default=multi(0)disk(0)rdisk(0)partition(1)\\\\WINDOWS/default=C:\\\\grldr}
  cmp -s <(printf "$changed\\n"
    printf 'C:\\grldr='
    printf '"Korvane一键装机"' | iconv -f UTF-8 -t GBK
    printf '\r\n') "$WINE_C/boot.ini" || fail "boot.ini is not the original with grldr as its 5-second default"
}

expect_set_up() {  # $1: the Ghost line; $2: bcdedit's record (default: beside the program in C:\)
  wait_restart_request 60 || fail "no restart request"
  expect_batch "$1"
  expect_bcdedit_record "${2:-$WINE_C/bcdedit-record.txt}"
  expect_boot_files
  expect_boot_ini
}

# Then waits for the session's restart work (wineboot running RunOnce, the
# device services winding down) to be over, so that nothing started next
# meets a prefix still half shut down.
expect_ended() {
  wait_gone "$1" 30 || fail "the program outlived the restart request"
  timeout 60 "$WINESERVER" -w || fail "the session did not end after the restart request"
}
