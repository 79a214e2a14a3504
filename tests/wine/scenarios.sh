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
  check "OK with an empty folder shows nothing" "" "$(probe message 2)"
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
  local dump
  dump=$(probe dump "$SETUP_TITLE")
  check "shortcut boxes hidden, progress line shown" "0 0 1" \
    "$(field "$dump" 105 3 | cut -d'|' -f1) $(field "$dump" 106 3 | cut -d'|' -f1) $(field "$dump" 107 3 | cut -d'|' -f1)"

  local unix_folder before="" bad=0
  unix_folder=$(win_path_to_unix "$folder")
  while IFS= read -r candidate; do
    [ "$candidate" = "$entry" ] && break
    cmp -s "$payload/$candidate" "$unix_folder/$candidate" || bad=$((bad + 1))
    before="$before $candidate"
  done <"$order"
  check "files before the damaged one remain intact" 0 "$bad"
  check "the damaged file is gone" "" "$(ls "$unix_folder/$entry" 2>/dev/null)"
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

# --- run -----------------------------------------------------------------------

all=(first_install german_only missing_drive subfolder damaged_payload running_product browse high_dpi)
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")

if [ ! -f "$demo/setup.exe" ]; then
  echo "$demo/setup.exe is missing: run scripts/build-demo.sh first"
  exit 1
fi
make_mini_setup || { echo "the test payload could not be packed"; exit 1; }

wine_run_scenarios "$root" "wine scenarios" "${chosen[@]}"
