#!/usr/bin/env bash
# End-to-end scenarios: the real build/demo/setup.exe in fresh Wine prefixes,
# driven through its dialog and checked on disk, in the registry and on screen.
# Usage: scenarios.sh [NAME...]   (all scenarios when none is named)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

root=$(cd "$here/../.." && pwd)
demo="$root/build/demo"
mini="$root/build/wine/mini"
shots="$root/build/wine/screenshots"

# The scenarios run the demo product's setup, or the small test payload's with
# its file in a subfolder. These three name the one in use.
use_payload() {  # use_payload demo|mini
  if [ "$1" = mini ]; then
    payload="$mini/payload" order="$here/mini-order.txt" setup_exe="$mini/setup.exe"
  else
    payload="$demo/payload" order="$demo/order.txt" setup_exe="$demo/setup.exe"
  fi
}

# Packs the test payload with even-second times (the archive keeps two).
make_mini_setup() {
  rm -rf "$mini" && mkdir -p "$mini"
  cp -a "$here/mini-payload" "$mini/payload"
  find "$mini/payload" -type f -exec touch -d '2002-06-14 10:20:30' {} +
  "$root/build/native/bin/mksetup" pack --stub "$root/build/win32/bin/setup.exe" \
    --order "$here/mini-order.txt" -o "$mini/setup.exe" "$mini/payload" >/dev/null
}


# --- scenarios ----------------------------------------------------------------

scenario_first_install() {
  use_payload demo
  wine_new_prefix first-install
  local program_files folder
  program_files=$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)
  folder="$program_files\\Tarvex"
  start_setup_dialog "$setup_exe" || return

  local dump
  dump=$(probe dump "$SETUP_TITLE")
  check "title" "title|$SETUP_TITLE" "$(grep '^title|' <<<"$dump")"
  check "banner" "Quen Tarvex Lite  V.3.20" "$(field "$dump" 101 5)"
  check_captions "$dump" "$ENGLISH_CAPTIONS"
  check "proposed folder" "$folder" "$(field "$dump" 103 5)"
  check_boxes "$dump" "201 202 203 105 106" "1 1 1 1 1"
  check "progress line hidden" 0 "$(field "$dump" 107 3 | cut -d'|' -f1)"
  check "the folder field has the focus" "focus|103" "$(grep '^focus|' <<<"$dump")"
  local left top right bottom
  IFS='|' read -r _ left top right bottom <<<"$(grep '^rect|' <<<"$dump")"
  check "centred on the desktop" "$(((SCREEN_WIDTH - (right - left)) / 2)),$(((SCREEN_HEIGHT - (bottom - top)) / 2))" "$left,$top"
  screenshot "$(dialog_x_window)" "$shots/dialog-en.png" || fail "screenshot of the English dialog"

  probe click "$SETUP_TITLE" 1 >/dev/null
  check "success message" "$SUCCESS_MESSAGE" "$(take_message)"
  finish_setup 0

  local unix_folder
  unix_folder=$(win_path_to_unix "$folder")
  check_installed_files "$unix_folder" "DE US ??"
  check "no settings file with two languages" "" "$(ls "$unix_folder"/TVXLT.INI 2>/dev/null)"
  check "Dir" "$folder" "$(reg_value "$REMEMBER_KEY" Dir)"
  check "DisplayName" "Quen Tarvex Lite" "$(reg_value "$UNINSTALL_KEY" DisplayName)"
  check "UninstallString" "\"$folder\\UnInst.exe\"" "$(reg_value "$UNINSTALL_KEY" UninstallString)"

  local expected_link="$folder\\TVXLT.EXE|$folder|Quen Tarvex Lite"
  check "Start-menu link" "$expected_link" "$(link_fields '*/Start Menu/Programs/Tarvex/*')"
  check "desktop link" "$expected_link" "$(link_fields '*/users/*/Desktop/*')"
}

scenario_german_only() {
  use_payload demo
  wine_new_prefix german-only
  # An earlier installation left files of languages not chosen this time.
  local folder='C:\Tools\Tarvex DE'
  local unix_folder
  unix_folder=$(win_path_to_unix "$folder")
  mkdir -p "$unix_folder"
  local leftover
  for leftover in TVXLT_US.HLP TVXLT_FR.HLP TVXLT_FR.LNG; do echo old >"$unix_folder/$leftover"; done
  start_setup_dialog "$setup_exe" || return

  probe set-text "$SETUP_TITLE" 103 "$folder" >/dev/null
  probe click "$SETUP_TITLE" 202 >/dev/null   # clear "English"
  probe click "$SETUP_TITLE" 203 >/dev/null   # clear "Additional languages"
  wait_for_field 203 0 4 || true
  local dump
  dump=$(probe dump "$SETUP_TITLE")
  check_captions "$dump" "$GERMAN_CAPTIONS"
  check_boxes "$dump" "201 202 203" "1 0 0"
  screenshot "$(dialog_x_window)" "$shots/dialog-de.png" || fail "screenshot of the German dialog"

  probe click "$SETUP_TITLE" 1 >/dev/null
  check "success message stays English" "$SUCCESS_MESSAGE" "$(take_message)"
  finish_setup 0

  check_installed_files "$unix_folder" "DE"
  for leftover in TVXLT_US.HLP TVXLT_FR.HLP TVXLT_FR.LNG; do
    check "earlier $leftover deleted" "" "$(ls "$unix_folder/$leftover" 2>/dev/null)"
  done
  check "settings file" "[Quen Tarvex]|Language=DE" \
    "$(tr -d '\r' <"$unix_folder/TVXLT.INI" 2>/dev/null | grep -v '^$' | paste -sd'|')"

  # The next run proposes the remembered folder and finds the German help file:
  # "Deutsch" and (by the wildcard) "Additional languages", German captions.
  start_setup_dialog "$setup_exe" || return
  dump=$(probe dump "$SETUP_TITLE")
  check "second run proposes the remembered folder" "$folder" "$(field "$dump" 103 5)"
  check_boxes "$dump" "201 202 203" "1 0 1"
  check_captions "$dump" "$GERMAN_CAPTIONS"
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1602
}

scenario_missing_drive() {
  use_payload demo
  wine_new_prefix missing-drive
  timeout 30 wine reg add "$REMEMBER_KEY" /v Dir /d 'C:\Earlier' /f >/dev/null 2>&1
  start_setup_dialog "$setup_exe" || return
  probe set-text "$SETUP_TITLE" 103 "" >/dev/null
  probe click "$SETUP_TITLE" 1 >/dev/null
  check "OK with an empty folder says so" "|Cannot create path." "$(take_message)"
  local folder='Q:\Tarvex\Lite'
  probe set-text "$SETUP_TITLE" 103 "$folder" >/dev/null
  probe click "$SETUP_TITLE" 1 >/dev/null
  check "folder error" "$folder|Cannot create path." "$(take_message)"
  check "dialog stays open" 0 "$(probe wait "$SETUP_TITLE" 2 >/dev/null; echo $?)"
  check "Dir keeps its old value" 'C:\Earlier' "$(reg_value "$REMEMBER_KEY" Dir)"
  # Leaving after a failed "OK" reports the failure, not a choice.
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1603
}

# The small payload: its file in a subfolder is installed, and is the one
# damaged below.
scenario_subfolder() {
  use_payload mini
  wine_new_prefix subfolder
  start_setup_dialog "$setup_exe" || return
  local folder
  folder=$(probe text "$SETUP_TITLE" 103)
  probe click "$SETUP_TITLE" 1 >/dev/null
  check "success message" "$SUCCESS_MESSAGE" "$(take_message)"
  finish_setup 0
  check_installed_files "$(win_path_to_unix "$folder")" "DE US ??"
}

scenario_damaged_payload() {
  use_payload mini
  wine_new_prefix damaged-payload
  # Damage one byte in the middle of an entry that is neither the first nor
  # tiny, so that files before it extract and this one fails its checksum.
  local damaged="$WINEPREFIX/drive_c/setup.exe" entry="" range=() line=0 candidate
  cp "$setup_exe" "$damaged"
  while IFS= read -r candidate; do
    line=$((line + 1))
    [ "$line" -ge 3 ] || continue
    read -ra range <<<"$(entry_data_range "$damaged" "${candidate//\//\\}")"
    if [ "${#range[@]}" -eq 2 ] && [ "${range[1]}" -ge 64 ]; then entry=$candidate; break; fi
  done <"$order"
  if [ -z "$entry" ]; then
    fail "no entry to damage found in the archive"
    return
  fi
  flip_byte "$damaged" $((range[0] + range[1] / 2))

  start_setup_dialog "$damaged" || return
  local folder
  folder=$(probe text "$SETUP_TITLE" 103)
  probe click "$SETUP_TITLE" 1 >/dev/null
  local message
  message=$(take_message)
  check "file error text" "Cannot install file." "${message#*|}"
  check "file error names the entry" "yes" \
    "$([[ ${message%%|*} == *"${entry##*/}"* ]] && echo yes || echo "no: ${message%%|*}")"
  check "dialog stays open" 0 "$(probe wait "$SETUP_TITLE" 2 >/dev/null; echo $?)"
  check_dialog_as_before_ok

  # The whole setup file is checked before anything is written.
  check "nothing was installed" "" "$(ls "$(win_path_to_unix "$folder")" 2>/dev/null)"
  check "no folder remembered" "" "$(reg_value "$REMEMBER_KEY" Dir)"
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1603
}

scenario_running_product() {
  use_payload demo
  wine_new_prefix running-product
  local mode
  for mode in ends stubborn; do
    local log="$WINEPREFIX/drive_c/window-$mode.log"
    timeout 90 wine "$WINE_BIN/probe.exe" window "Quen Tarvex" "C:\\window-$mode.log" \
      $([ $mode = stubborn ] && echo stubborn) >/dev/null 2>&1 &
    local window_pid=$!
    local waited
    for waited in $(seq 1 100); do
      grep -q ready "$log" 2>/dev/null && break
      sleep 0.1
    done
    start_setup_dialog "$setup_exe" || return
    check "$mode product window got WM_DESTROY before the dialog showed" 1 \
      "$(grep -c destroyed "$log" 2>/dev/null)"
    if [ $mode = ends ]; then
      check "the product window's program ended" 0 "$(timeout 20 tail --pid="$window_pid" -f /dev/null; echo $?)"
    fi
    press_in "^$SETUP_TITLE\$" Escape
    finish_setup 1602
    kill "$window_pid" 2>/dev/null || true
  done

  # The product's own program ends its message loop on WM_DESTROY.
  if [ ! -f "$WINE_BIN/TVXLT.EXE" ]; then
    skip "the product's TVXLT.EXE is not built"
    return
  fi
  timeout 90 wine "$WINE_BIN/TVXLT.EXE" >/dev/null 2>&1 &
  local product_pid=$!
  probe wait-class "Quen Tarvex" 20 || { fail "TVXLT.EXE showed no window"; return; }
  start_setup_dialog "$setup_exe" || return
  check "a running TVXLT.EXE was closed" 0 "$(timeout 20 tail --pid="$product_pid" -f /dev/null; echo $?)"
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1602
  check "leaving with Escape installs nothing" "" \
    "$(reg_value "$REMEMBER_KEY" Dir)$(ls "$WINEPREFIX/drive_c/Program Files/Tarvex" 2>/dev/null)"
}

# The "..." button: the browser starts at the folder typed, or at its parent
# when the folder does not exist yet; Enter takes the selection, Escape
# leaves the field alone.
scenario_browse() {
  use_payload demo
  wine_new_prefix browse
  start_setup_dialog "$setup_exe" || return
  local proposed
  proposed=$(probe text "$SETUP_TITLE" 103)
  browse_and_press Return
  check "a missing folder starts the browser at its parent" "${proposed%\\*}" \
    "$(probe text "$SETUP_TITLE" 103)"
  probe set-text "$SETUP_TITLE" 103 'C:\windows\system32' >/dev/null
  browse_and_press Return
  check "an existing folder is selected" 'C:\windows\system32' "$(probe text "$SETUP_TITLE" 103)"
  browse_and_press Escape
  check "cancel leaves the field" 'C:\windows\system32' "$(probe text "$SETUP_TITLE" 103)"
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1602
}

browse_and_press() {  # browse_and_press KEY
  probe click "$SETUP_TITLE" 7 >/dev/null
  if ! probe wait "Browse for Folder" 20 >/dev/null; then
    fail "the folder browser did not open"
    return
  fi
  press_in '^Browse for Folder$' "$1"
  probe gone "Browse for Folder" 10 || fail "the folder browser did not close"
}

# At 120 dots per inch the dialog grows with its font and the banner font
# with the screen's resolution; the screenshot shows whether anything clips.
scenario_high_dpi() {
  use_payload demo
  wine_new_prefix high-dpi
  timeout 30 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f \
    >/dev/null 2>&1
  start_setup_dialog "$setup_exe" || return
  local dump left right
  dump=$(probe dump "$SETUP_TITLE")
  IFS='|' read -r _ left _ right _ <<<"$(grep '^rect|' <<<"$dump")"
  # 330 dialog units of an 8-point font: about 500 pixels at 96 dpi.
  check "the dialog scales with the resolution" yes "$([ $((right - left)) -ge 600 ] && echo yes || echo "no: $((right - left)) px")"
  check "banner" "Quen Tarvex Lite  V.3.20" "$(field "$dump" 101 5)"
  screenshot "$(dialog_x_window)" "$shots/dialog-en-120dpi.png" || fail "screenshot at 120 dpi"
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1602
}

# --- failed runs leave the machine as it was ------------------------------------

# After a failure the dialog is as it was before "OK": the link boxes shown,
# the progress line hidden and empty.
check_dialog_as_before_ok() {
  local dump
  dump=$(probe dump "$SETUP_TITLE")
  check "the dialog is back as before OK" "1 1 0 ''" \
    "$(field "$dump" 105 3 | cut -d'|' -f1) $(field "$dump" 106 3 | cut -d'|' -f1) $(field "$dump" 107 3 | cut -d'|' -f1) '$(field "$dump" 107 5)'"
}

# What a failed run must not change: every file of the installation with its
# contents and time, the remembered folder, the uninstall entry and the links.
machine_state() {  # machine_state UNIX_FOLDER
  (cd "$1" 2>/dev/null && find . -printf '%p %y\n' | sort &&
    find . -type f -printf '%p %T@ %s %m\n' -exec md5sum {} + | sort)
  timeout 30 wine reg query "$REMEMBER_KEY" 2>/dev/null | tr -d '\r'
  timeout 30 wine reg query "$UNINSTALL_KEY" 2>/dev/null | tr -d '\r'
  find "$WINEPREFIX/drive_c" -name 'Quen Tarvex Lite.lnk' -printf '%p %T@ %s\n' | sort
}

# A good installation of the demo product, made silently.
install_good() {  # install_good WIN_FOLDER
  check "the good installation" 0 "$(win_exit_code "$setup_exe" /S "/D=$1")"
  timeout 30 wineserver -w
}

scenario_damaged_over_good() {
  use_payload demo
  wine_new_prefix damaged-over-good
  local folder='C:\Program Files\Tarvex' unix_folder before message
  unix_folder=$(win_path_to_unix "$folder")
  install_good "$folder"
  before=$(machine_state "$unix_folder")
  # One byte of the last entry's packed data changed.
  local damaged="$WINEPREFIX/drive_c/damaged.exe" last range
  last=$(tail -n 1 "$order")
  cp "$setup_exe" "$damaged"
  read -ra range <<<"$(entry_data_range "$damaged" "${last//\//\\}")"
  flip_byte "$damaged" $((range[0] + range[1] / 2))

  start_setup_dialog "$damaged" || return
  probe click "$SETUP_TITLE" 1 >/dev/null
  message=$(take_message)
  check "the damaged entry is named" "${last##*/}|Cannot install file." "$message"
  check_dialog_as_before_ok
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1603
  timeout 30 wineserver -w
  check "the installation, registry and links are as before" "$before" "$(machine_state "$unix_folder")"
}

scenario_file_in_use() {
  use_payload demo
  wine_new_prefix file-in-use
  local folder='C:\Program Files\Tarvex' unix_folder before held=TVXLT_US.HLP
  unix_folder=$(win_path_to_unix "$folder")
  install_good "$folder"
  before=$(machine_state "$unix_folder")
  # Another program holds a file late in the order, shared with nobody.
  local log="$WINEPREFIX/drive_c/hold.log" waited
  timeout 120 wine "$WINE_BIN/probe.exe" hold "$folder\\$held" 'C:\hold.log' 60 >/dev/null 2>&1 &
  local holder=$!
  for waited in $(seq 1 100); do
    grep -q held "$log" 2>/dev/null && break
    sleep 0.1
  done
  check "the probe holds $held" 1 "$(grep -c held "$log" 2>/dev/null)"
  check "setup with a file in use" 1603 "$(win_exit_code "$setup_exe" /S /LOG=C:\\in-use.log "/D=$folder")"
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  timeout 30 wineserver -w
  check "the installation, registry and links are as before" "$before" "$(machine_state "$unix_folder")"
  check "no temporary file left" "" "$(find "$unix_folder" -iname '~QT*' | head -n 3)"
  check "the log names the file in use" 1 \
    "$(tr -d '\r' <"$WINEPREFIX/drive_c/in-use.log" | grep -c "FAILED install file: .*$held")"
  check "the log says it was undone" 1 "$(grep -c 'rolled back' "$WINEPREFIX/drive_c/in-use.log")"
}

scenario_refused_folders() {
  use_payload demo
  wine_new_prefix refused-folders
  timeout 30 wine reg add "$REMEMBER_KEY" /v Dir /d 'C:\Earlier' /f >/dev/null 2>&1
  local folder
  start_setup_dialog "$setup_exe" || return
  for folder in 'Tarvex' 'Program Files\Tarvex' 'C:Tarvex' 'C:\windows\win.ini'; do
    probe set-text "$SETUP_TITLE" 103 "$folder" >/dev/null
    probe click "$SETUP_TITLE" 1 >/dev/null
    check "refused: $folder" "$folder|Cannot create path." "$(take_message)"
    check_dialog_as_before_ok
  done
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1603
  check "Dir keeps its old value" 'C:\Earlier' "$(reg_value "$REMEMBER_KEY" Dir)"
  check "no file of the product anywhere" "" "$(find "$WINEPREFIX/drive_c" -iname 'TVXLT*' | head -n 3)"
  check "no uninstall entry" "" "$(reg_value "$UNINSTALL_KEY" DisplayName)"
}

# A drive D: too small for the product: a small tmpfs mapped into the prefix.
scenario_small_drive() {
  use_payload demo
  wine_new_prefix small-drive
  local mount="$WINEPREFIX/small-drive"
  mkdir -p "$mount"
  if ! timeout 10 mount -t tmpfs -o size=256k tmpfs "$mount" 2>/dev/null; then
    skip "no small drive: this machine does not allow mounting a tmpfs (the injected faults of the unit tests cover it)"
    return
  fi
  ln -sfn "$mount" "$WINEPREFIX/dosdevices/d:"
  start_setup_dialog "$setup_exe" || { umount "$mount"; return; }
  probe set-text "$SETUP_TITLE" 103 'D:\Tarvex' >/dev/null
  probe click "$SETUP_TITLE" 1 >/dev/null
  local message
  message=$(take_message)
  check "refused for want of space" "yes" \
    "$([[ $message =~ ^D:\\Tarvex\|Not\ enough\ disk\ space:\ [0-9.]+\ (KB|MB)\ needed,\ [0-9]+\ KB\ free\.$ ]] && echo yes || echo "no: $message")"
  check_dialog_as_before_ok
  press_in "^$SETUP_TITLE\$" Escape
  finish_setup 1603
  check "nothing written to the small drive" "" "$(ls -A "$mount")"
  check "no folder remembered" "" "$(reg_value "$REMEMBER_KEY" Dir)"
  wine_stop_prefix
  umount "$mount"
}

# --- run -----------------------------------------------------------------------

all=(first_install german_only missing_drive subfolder damaged_payload running_product browse high_dpi
  damaged_over_good file_in_use refused_folders small_drive)
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")

if [ ! -f "$demo/setup.exe" ]; then
  echo "$demo/setup.exe is missing: run scripts/build-demo.sh first"
  exit 1
fi
make_mini_setup || { echo "the test payload could not be packed"; exit 1; }

wine_run_scenarios "$root" "wine scenarios" "${chosen[@]}"
