# Shared functions of the Wine end-to-end tests; source this file.
#
#   wine_init ROOT          paths, environment and the virtual display; ROOT
#                           is the repository. Call wine_cleanup on exit.
#   wine_init ROOT user-display   the same, but on the display in $DISPLAY
#                           when there is one (the demo shows itself there).
#   wine_new_prefix NAME [win64]   a fresh prefix for one scenario (copied
#                           from a base prefix made once per Wine version; a
#                           64-bit one with win64); exports WINEPREFIX.
#   win_exit_code EXE ARGS...   runs a Windows program through Wine's own
#                           shell and prints its whole exit code (wine's own
#                           exit status keeps only the low eight bits).
#   sign_setup IN OUT DIR   (from tests/sign_setup.sh) signs a setup program with a self-signed test
#                           certificate made in DIR (kept there as cert.pem).
#   setup_start EXE         runs a setup program in the background.
#   setup_wait_exit         waits for it; sets SETUP_EXIT to its exit code.
#   probe ARGS...           the probe helper inside the prefix (see probe.cpp).
#   screenshot WINDOW OUT   saves a window to a PNG.
#   reg_value KEY NAME      one registry value's data, or nothing.
#   win_path_to_unix PATH   where C:\... lies on this machine.
#   check / fail / skip     report one result line.
#   wine_run_scenarios ROOT LABEL NAME...   runs scenario_NAME for each NAME
#                           in a virtual display, then exits: 1 when a check
#                           failed, 0 otherwise.
#
# Driving the setup dialog and checking what it did:
#   start_setup_dialog EXE  runs a setup and waits for its dialog.
#   field DUMP ID COLUMN    one column of a control in `probe dump` output.
#   check_captions, check_boxes, wait_for_field, press_in, take_message,
#   finish_setup, link_fields  (each described where it is defined).
#   wanted_entries LANGS, check_installed_files FOLDER LANGS  compare with the
#                           payload named by the variables `payload` (folder)
#                           and `order` (its order file).
#
# Every call into Wine or the display is bounded by a timeout.

source "$(dirname "${BASH_SOURCE[0]}")/../sign_setup.sh"

readonly SETUP_TITLE="  Setup Quen Tarvex Lite"
readonly SCREEN_WIDTH=1024 SCREEN_HEIGHT=768

wine_init() {
  WINE_ROOT=$(cd "$1" && pwd)
  WINE_WORK="$WINE_ROOT/build/wine"
  WINE_BIN="$WINE_ROOT/build/win32/bin"
  mkdir -p "$WINE_WORK/home" "$WINE_WORK/scenarios" "$WINE_WORK/screenshots"
  export HOME="$WINE_WORK/home"
  export WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Local time is the archive's time: keep it the same for packing and checking.
  export TZ=UTC
  WINE_FAILURES=0
  if [ "${2:-}" = user-display ] && [ -n "${DISPLAY:-}" ]; then
    XVFB_PID=""
  else
    wine_start_display
  fi
  wine_make_base_prefix
}

wine_start_display() {
  local fifo="$WINE_WORK/display.fifo"
  rm -f "$fifo" && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# The base prefix is kept between runs while the Wine version stays the same;
# a 64-bit one (ARCH win64) is made only when a scenario asks for it.
wine_make_base_prefix() {  # wine_make_base_prefix [win64]
  local arch=${1:-win32} suffix=""
  [ "$arch" = win64 ] && suffix=-win64
  WINE_BASE="$WINE_WORK/base-prefix$suffix"
  local stamp="$WINE_WORK/base-prefix$suffix.version"
  local version
  version=$(timeout 30 wine --version)
  if [ -d "$WINE_BASE" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then return 0; fi
  rm -rf "$WINE_BASE" "$stamp"
  export WINEPREFIX="$WINE_BASE" WINEARCH=$arch
  timeout 180 wine wineboot --init >/dev/null 2>&1
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  timeout 60 wineserver -w
  # Debian's Wine does not find its own fonts; dialogs need MS Sans Serif.
  cp /usr/share/wine/fonts/* "$WINE_BASE/drive_c/windows/Fonts/"
  # User folders are links into $HOME: make them real, per prefix.
  local folder
  for folder in "$WINE_BASE"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
  done
  echo "$version" >"$stamp"
}

wine_new_prefix() {  # wine_new_prefix NAME [win64]
  wine_stop_prefix
  wine_make_base_prefix "${2:-win32}"
  export WINEARCH=${2:-win32}
  export WINEPREFIX="$WINE_WORK/scenarios/$1"
  rm -rf "$WINEPREFIX"
  cp -a "$WINE_BASE" "$WINEPREFIX"
}

# C:\... or Z:\... for a path on this machine.
unix_path_to_win() {
  case $1 in
    "$WINEPREFIX/drive_c"/*) local inner=${1#"$WINEPREFIX/drive_c"}; printf 'C:%s\n' "${inner//\//\\}" ;;
    *) printf 'Z:%s\n' "${1//\//\\}" ;;
  esac
}

win_exit_code() {  # win_exit_code EXE ARGS...
  local exe
  exe=$(unix_path_to_win "$1")
  shift
  # A batch file hands the line to Wine's shell as it stands: passed as an
  # argument, its quotes would come out escaped. "start /wait" gives the
  # program the rest of the line; the empty title keeps the quoted program
  # path from being taken for one. Each call has its own file, so calls may
  # run side by side.
  local batch
  batch=$(mktemp -p "$WINEPREFIX/drive_c" exit-code-XXXXXX.bat)
  printf '@start "" /wait "%s" %s\r\n@echo %%ERRORLEVEL%%\r\n' "$exe" "$*" >"$batch"
  timeout 180 wine cmd /c "$(unix_path_to_win "$batch")" 2>/dev/null | tr -d '\r' | tail -n 1
  rm -f "$batch"
}

wine_stop_prefix() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
  fi
}

wine_cleanup() {
  wine_stop_prefix
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}

setup_start() {
  timeout 120 wine "$1" >/dev/null 2>&1 &
  SETUP_PID=$!
}

# Sets SETUP_EXIT (not printed: only this shell can wait for its child).
setup_wait_exit() {
  SETUP_EXIT=0
  wait "$SETUP_PID" || SETUP_EXIT=$?
}

probe() {
  timeout 30 wine "$WINE_BIN/probe.exe" "$@" 2>/dev/null | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# One control's line of `probe dump`: id|class|visible|checked|text.
control_line() {
  grep "^$2|" <<<"$1" | head -n 1
}

screenshot() {
  timeout 20 xwd -id "$1" -silent | timeout 20 /usr/bin/convert xwd:- "png:$2"
}

# Focuses a window and presses keys (xdotool cannot activate without a window
# manager, but it can focus).
press_keys() {
  local window=$1
  shift
  timeout 10 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  timeout 10 xdotool key "$@"
}

reg_value() {
  timeout 30 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

win_path_to_unix() {
  local path=${1#[Cc]:}
  printf '%s/drive_c%s\n' "$WINEPREFIX" "${path//\\//}"
}

check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "  ok: $1"
  else
    echo "  FAILED: $1"
    echo "    expected: $2"
    echo "    actual:   $3"
    WINE_FAILURES=$((WINE_FAILURES + 1))
  fi
}

fail() {
  echo "  FAILED: $1"
  WINE_FAILURES=$((WINE_FAILURES + 1))
}

skip() {
  echo "  skipped: $1"
}

# The payload's expectations ------------------------------------------------

# Language code of a payload file name ("DE" for TVXLT_DE.HLP), or nothing for
# a language-neutral file. Matches the setup's rule: stem, '_', two letters,
# then the '.' at position 8 of the name without its folder.
language_of() {
  local name=${1##*/}
  name=${name^^}
  if [ "${name:0:6}" = "TVXLT_" ] && [ "${name:8:1}" = "." ]; then echo "${name:6:2}"; fi
}

# Where a payload entry (order-file form, '/' separated) lands under FOLDER.
installed_path() {
  printf '%s/%s\n' "$1" "$2"
}

# Offset and packed size of an entry's data in a file that holds a RAR 2.0
# archive: "OFFSET SIZE", or nothing when the entry is not there. NAME uses
# '\' as the archive does.
entry_data_range() {
  local file=$1 name=$2
  # The stub may hold the marker's bytes too: take the first one followed by
  # a main header (type 0x73).
  local marker="" candidate
  for candidate in $(grep -obUaP 'Rar!\x1a\x07\x00' "$file" | cut -d: -f1); do
    if [ "$(le_number "$file" $((candidate + 9)) 1)" -eq $((0x73)) ]; then
      marker=$candidate
      break
    fi
  done
  [ -n "$marker" ] || return 1
  local size
  size=$(stat -c %s "$file")
  local pos=$((marker + 7))
  pos=$((pos + $(le_number "$file" $((pos + 5)) 2)))  # past the main header
  while [ $((pos + 32)) -le "$size" ]; do
    local type head_size pack_size name_size entry
    type=$(le_number "$file" $((pos + 2)) 1)
    head_size=$(le_number "$file" $((pos + 5)) 2)
    [ "$head_size" -ge 7 ] || return 1
    if [ "$type" -ne $((0x74)) ]; then
      local flags extra=0
      flags=$(le_number "$file" $((pos + 3)) 2)
      if [ $((flags & 0x8000)) -ne 0 ]; then extra=$(le_number "$file" $((pos + 7)) 4); fi
      pos=$((pos + head_size + extra))
      continue
    fi
    pack_size=$(le_number "$file" $((pos + 7)) 4)
    name_size=$(le_number "$file" $((pos + 26)) 2)
    entry=$(dd if="$file" bs=1 skip=$((pos + 32)) count="$name_size" status=none)
    if [ "$entry" = "$name" ]; then
      echo "$((pos + head_size)) $pack_size"
      return 0
    fi
    pos=$((pos + head_size + pack_size))
  done
  return 1
}

le_number() {  # le_number FILE OFFSET BYTES: a little-endian unsigned number
  local bytes
  bytes=$(od -An -tu1 -j "$2" -N "$3" "$1")
  local value=0 shift=0 byte
  for byte in $bytes; do
    value=$((value | (byte << shift)))
    shift=$((shift + 8))
  done
  echo "$value"
}

# Flips the bits of one byte of FILE at OFFSET.
flip_byte() {
  local old
  old=$(le_number "$1" "$2" 1)
  printf "$(printf '\\%03o' $((old ^ 0xFF)))" |
    dd of="$1" bs=1 seek="$2" count=1 conv=notrunc status=none
}

wine_run_scenarios() {
  local root=$1 label=$2 name started
  shift 2
  trap wine_cleanup EXIT
  # An interrupted run still stops its display and Wine.
  trap 'exit 130' INT TERM
  wine_init "$root"
  for name in "$@"; do
    echo "== scenario $name"
    started=$SECONDS
    "scenario_$name"
    echo "   ($((SECONDS - started)) s)"
  done
  wine_cleanup
  trap - EXIT
  if [ "$WINE_FAILURES" -ne 0 ]; then
    echo "$label: $WINE_FAILURES failed checks"
    exit 1
  fi
  echo "$label: all passed"
  exit 0
}

# --- what the setup shows and writes ------------------------------------------

UNINSTALL_KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Quen Tarvex Lite'
REMEMBER_KEY='HKCU\Software\QuenTarvexLite'
ENGLISH_CAPTIONS="102=Install to:;2=Exit;104=Language;105=Put entry to Start Menu;106=Put icon to Desktop;203=Additional languages"
GERMAN_CAPTIONS="102=Zielpfad:;2=Beenden;104=Sprache;105=Programmgruppe erstellen;106=Desktop-Icon erstellen;203=Weitere Sprachen"
SUCCESS_MESSAGE="  Setup |Quen Tarvex Lite has been successfully installed."

start_setup_dialog() {  # start_setup_dialog EXE: runs it and waits for its dialog
  setup_start "$1"
  if ! probe wait "$SETUP_TITLE" 30 >/dev/null; then
    fail "the setup dialog did not appear"
    return 1
  fi
}

dialog_x_window() {
  timeout 10 xdotool search --onlyvisible --name "^$SETUP_TITLE\$" 2>/dev/null | head -n 1
}

field() {  # field DUMP ID COLUMN: one column (3 visible, 4 checked, 5 text) of a control
  control_line "$1" "$2" | cut -d'|' -f"$3"-
}

check_captions() {  # check_captions DUMP "id=text;..."
  local pair
  IFS=';' read -ra pairs <<<"$2"
  for pair in "${pairs[@]}"; do
    check "caption of ${pair%%=*}" "${pair#*=}" "$(field "$1" "${pair%%=*}" 5)"
  done
}

check_boxes() {  # check_boxes DUMP "201 202 203" expected marks, e.g. "1 0 1"
  local ids=($2) marks=($3) i
  for i in "${!ids[@]}"; do
    check "check box ${ids[$i]}" "${marks[$i]}" "$(field "$1" "${ids[$i]}" 4 | cut -d'|' -f1)"
  done
}

# Waits until a column of a control reads VALUE (clicks are posted, so their
# effect comes a moment later).
wait_for_field() {  # wait_for_field ID VALUE COLUMN
  local tries
  for tries in $(seq 1 25); do
    [ "$(field "$(probe dump "$SETUP_TITLE")" "$1" "$3" | cut -d'|' -f1)" = "$2" ] && return 0
    sleep 0.2
  done
  return 1
}

# Presses a key in the dialog (or the window named by a title regex).
press_in() {  # press_in TITLE_REGEX KEY
  local window
  window=$(timeout 10 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  if [ -z "$window" ]; then
    fail "no window to press $2 in"
    return 1
  fi
  press_keys "$window" "$2"
}

# Reads the next message box and closes it with Enter.
take_message() {
  local message
  message=$(probe message 60) || { echo ""; return 1; }
  local caption=${message%%|*}
  press_in "^$(sed 's/[][\.*^$]/\\&/g' <<<"$caption")\$" Return >/dev/null
  # Should the key have gone astray, the probe answers the box itself.
  probe gone "$caption" 3 || probe answer-message 5 >/dev/null
  echo "$message"
}

# Wine hands on the low eight bits of the Windows exit code: 1602 arrives as 66.
finish_setup() {  # finish_setup EXPECTED_WINDOWS_CODE
  setup_wait_exit
  check "setup exit code $1 (low byte)" "$(($1 % 256))" "$SETUP_EXIT"
}

# --- expectations on disk -----------------------------------------------------

# Entries of the order file that a language choice writes: "DE US ??" names
# the chosen rows.
wanted_entries() {
  local chosen=" $1 " entry language
  while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    language=$(language_of "$entry")
    if [ -z "$language" ]; then
      echo "$entry"
    elif [ "$language" = DE ] || [ "$language" = US ]; then
      [[ $chosen == *" $language "* ]] && echo "$entry"
    elif [[ $chosen == *" ?? "* ]]; then
      echo "$entry"
    fi
  done <"$order"
}

# Every wanted entry bit-exact with its payload file and with the archive's
# time (kept to two seconds); every other language file absent.
check_installed_files() {  # check_installed_files UNIX_FOLDER "DE US ??"
  local folder=$1 entry bad=0 stale=0
  local wanted
  wanted=$(wanted_entries "$2")
  while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    local source="$payload/$entry" target
    target=$(installed_path "$folder" "$entry")
    if grep -qxF "$entry" <<<"$wanted"; then
      if ! cmp -s "$source" "$target"; then
        echo "    differs or missing: $entry"
        bad=$((bad + 1))
      else
        local expected_time=$(( $(stat -c %Y "$source") / 2 * 2 ))
        if [ "$(stat -c %Y "$target")" != "$expected_time" ]; then
          echo "    wrong time: $entry"
          stale=$((stale + 1))
        fi
      fi
    elif [ -e "$target" ]; then
      echo "    should not be there: $entry"
      bad=$((bad + 1))
    fi
  done <"$order"
  check "files of languages '$2' bit-exact, others absent" 0 "$bad"
  check "last-write times from the archive" 0 "$stale"
}

# target|working folder|description of the product's link in the prefix
# whose path matches PATTERN (a find -path pattern).
link_fields() {  # link_fields PATTERN
  local link
  link=$(find "$WINEPREFIX/drive_c" -path "$1" -name 'Quen Tarvex Lite.lnk' 2>/dev/null | head -n 1)
  [ -n "$link" ] || return 1
  local windows="C:${link#"$WINEPREFIX/drive_c"}"
  probe link "${windows//\//\\}"
}
