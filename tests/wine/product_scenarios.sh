#!/usr/bin/env bash
# End-to-end scenarios of the whole product: the full 36-file demo setup
# installs exactly the files of the chosen languages, and UnInst.exe removes
# everything the setup made and nothing else.
# Usage: product_scenarios.sh [NAME...]   (all scenarios when none is named)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

root=$(cd "$here/../.." && pwd)
setup_exe="$root/build/demo/setup.exe"
payload="$root/build/demo/payload"
order="$root/build/demo/order.txt"
shots="$root/build/wine/screenshots"

readonly PENDING_KEY='HKLM\System\CurrentControlSet\Control\Session Manager'
readonly EN_UNINSTALL_TITLE="Uninstall Quen Tarvex Lite"
readonly DE_UNINSTALL_TITLE="Quen Tarvex Lite deinstallieren"
readonly IDYES=6
readonly IDNO=7

# The payload written for each language choice, named here rather than derived
# from the setup's own rule, so that a wrong rule cannot agree with itself.
readonly NEUTRAL_FILES="FILE_ID.DIZ Features.htm History.txt LICENSE.TXT ORDER.TXT README.TXT TVXLT.EXE TVXTEXT.DLL UnInst.exe"
readonly LANGUAGE_FILES="TVXLT_DE.HLP TVXLT_DK.HLP TVXLT_ES.HLP TVXLT_FR.HLP TVXLT_GA.HLP
  TVXLT_HU.HLP TVXLT_IT.HLP TVXLT_NL.HLP TVXLT_RO.HLP TVXLT_US.HLP TVXLT_CZ.LNG TVXLT_DK.LNG
  TVXLT_ES.LNG TVXLT_FI.LNG TVXLT_FR.LNG TVXLT_GA.LNG TVXLT_HU.LNG TVXLT_IT.LNG TVXLT_NL.LNG
  TVXLT_NO.LNG TVXLT_PL.LNG TVXLT_PT.LNG TVXLT_RO.LNG TVXLT_RU.LNG TVXLT_SE.LNG TVXLT_SK.LNG
  TVXLT_TR.LNG"

# --- driving ------------------------------------------------------------------

# Runs the setup, sets the folder and clears the named language boxes, presses
# OK and answers the completion message. Prints nothing; reports failures.
install_with() {  # install_with FOLDER [BOX_ID...]
  local folder=$1
  shift
  start_setup_dialog "$setup_exe" || return 1
  probe set-text "$SETUP_TITLE" 103 "$folder" >/dev/null
  local box
  for box in "$@"; do
    probe click "$SETUP_TITLE" "$box" >/dev/null
    wait_for_field "$box" 0 4 || fail "check box $box did not clear"
  done
  probe click "$SETUP_TITLE" 1 >/dev/null
  check "completion message" "$SUCCESS_MESSAGE" "$(take_message)"
  finish_setup 0
}

# Starts UnInst.exe from the installation folder, checks its question, agrees,
# and leaves its report (caption|text) in UNINSTALL_REPORT once everything has
# ended.
uninstall_from() {  # uninstall_from UNIX_FOLDER EXPECTED_TITLE SHOT_NAME
  local title=$2
  timeout 60 wine "$1/UnInst.exe" >/dev/null 2>&1 &
  local uninstaller=$!
  local question
  question=$(probe message 30)
  check "uninstaller asks first" "$title" "${question%%|*}"
  local window
  window=$(timeout 10 xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && screenshot "$window" "$shots/$3-question.png"
  probe click "$title" "$IDYES" >/dev/null
  # The uninstaller reports before it ends, so that its exit code can say
  # what the report says. By then it has started its copy in the temporary
  # folder, which removes UnInst.exe and the folder once the uninstaller has
  # ended. The copy cannot delete itself while it runs: it leaves that to the
  # next start of Windows, which for Wine is the next session of the prefix.
  UNINSTALL_REPORT=$(probe message 60)
  window=$(timeout 10 xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && screenshot "$window" "$shots/$3-report.png"
  local pending="" tries
  for tries in $(seq 1 25); do
    pending=$(timeout 30 wine reg query "$PENDING_KEY" /v PendingFileRenameOperations 2>/dev/null |
      grep -o 'TvxUninst[0-9]*\.exe' | head -n 1)
    [ -n "$pending" ] && break
    sleep 0.2
  done
  check "the uninstaller's copy is to be deleted at the next start" yes \
    "$([ -n "$pending" ] && echo yes || echo no)"
  probe answer-message 5 >/dev/null
  local code=0
  wait "$uninstaller" || code=$?
  check "uninstaller ends with 0 once all is removed" 0 "$code"
  timeout 60 wineserver -w
  timeout 30 wine cmd /c exit >/dev/null 2>&1
  timeout 60 wineserver -w
  check "the copy is gone after the next start" "" \
    "$(find "$WINEPREFIX/drive_c" -name "${pending:-TvxUninst*.exe}" 2>/dev/null)"
}

# --- expectations ---------------------------------------------------------------

folder_listing() {  # sorted file names in a folder, one line
  find "$1" -maxdepth 1 -type f -printf '%f\n' 2>/dev/null | sort | paste -sd' '
}

sorted_words() {
  tr -s ' \n' '\n\n' <<<"$*" | grep -v '^$' | sort | paste -sd' '
}

links_left() {
  find "$WINEPREFIX/drive_c" \( -name 'Quen Tarvex Lite.lnk' -o -path '*/Programs/Tarvex' \) \
    2>/dev/null | sed "s|^$WINEPREFIX/drive_c||" | paste -sd' '
}

check_registration_gone() {
  check "uninstall entry removed" 1 \
    "$(timeout 30 wine reg query "$UNINSTALL_KEY" >/dev/null 2>&1; echo $?)"
  check "remembered folder removed" 1 \
    "$(timeout 30 wine reg query "$REMEMBER_KEY" >/dev/null 2>&1; echo $?)"
  check "links and the Tarvex program group removed" "" "$(links_left)"
}

# --- scenarios ----------------------------------------------------------------

scenario_german_only_then_uninstall() {
  wine_new_prefix product-german
  local folder='C:\Tarvex DE'
  local unix_folder
  unix_folder=$(win_path_to_unix "$folder")
  install_with "$folder" 202 203 || return

  check "only German: the neutral files, TVXLT_DE.HLP and the settings file" \
    "$(sorted_words "$NEUTRAL_FILES TVXLT_DE.HLP TVXLT.INI")" "$(folder_listing "$unix_folder")"
  check_installed_files "$unix_folder" "DE"
  check "the setup created the settings file" "0x1" "$(reg_value "$UNINSTALL_KEY" SettingsCreated)"

  # "No" leaves everything as it is.
  local before
  before=$(folder_listing "$unix_folder")
  timeout 60 wine "$unix_folder/UnInst.exe" >/dev/null 2>&1 &
  local declined=$!
  probe message 30 >/dev/null
  probe click "$DE_UNINSTALL_TITLE" "$IDNO" >/dev/null
  local code=0
  wait "$declined" || code=$?
  check "declined: uninstaller ends with 1602 (low byte)" $((1602 % 256)) "$code"
  check "declined: nothing removed" "$before" "$(folder_listing "$unix_folder")"

  uninstall_from "$unix_folder" "$DE_UNINSTALL_TITLE" uninstall-de
  check "German report" "$DE_UNINSTALL_TITLE|Quen Tarvex Lite wurde entfernt." "$UNINSTALL_REPORT"
  check "installation folder removed with everything in it" no \
    "$([ -e "$unix_folder" ] && echo yes || echo no)"
  check_registration_gone
}

scenario_all_languages_then_uninstall() {
  wine_new_prefix product-all
  local folder='C:\Program Files\Tarvex'
  local unix_folder
  unix_folder=$(win_path_to_unix "$folder")
  # The user's own settings file was there before: the uninstaller keeps it.
  mkdir -p "$unix_folder"
  printf '[Quen Tarvex]\r\nLanguage=US\r\n' >"$unix_folder/TVXLT.INI"
  install_with "$folder" || return

  check "all languages: all 36 files (and the user's settings file)" \
    "$(sorted_words "$NEUTRAL_FILES $LANGUAGE_FILES TVXLT.INI")" "$(folder_listing "$unix_folder")"
  check_installed_files "$unix_folder" "DE US ??"
  check "the settings file was there before" "0x0" "$(reg_value "$UNINSTALL_KEY" SettingsCreated)"

  # The product really starts and shows its window; it is still running when
  # the user uninstalls.
  timeout 90 wine "$unix_folder/TVXLT.EXE" >/dev/null 2>&1 &
  local product=$!
  if probe wait "Quen Tarvex Lite 3.20" 30 >/dev/null; then
    sleep 0.5
    screenshot "$(timeout 10 xdotool search --onlyvisible --name '^Quen Tarvex Lite 3.20$' | head -n 1)" \
      "$shots/product.png"
  else
    fail "the product window did not appear"
  fi

  # A copy of the uninstaller started in a folder without an installation
  # takes nothing, not even files that share a name with the product's.
  local elsewhere
  elsewhere=$(win_path_to_unix 'C:\Elsewhere')
  mkdir -p "$elsewhere"
  cp "$unix_folder/UnInst.exe" "$elsewhere/"
  echo "not the product's" >"$elsewhere/README.TXT"
  timeout 60 wine "$elsewhere/UnInst.exe" >/dev/null 2>&1 &
  local stray=$!
  check "a stray copy says there is nothing to remove" \
    "$EN_UNINSTALL_TITLE|Quen Tarvex Lite is not installed in"$'\n''C:\Elsewhere' "$(probe message 30)"
  probe answer-message 5 >/dev/null
  local code=0
  wait "$stray" || code=$?
  check "a stray copy ends with 1605 (low byte)" $((1605 % 256)) "$code"
  check "a stray copy leaves the files beside it" "README.TXT UnInst.exe" "$(folder_listing "$elsewhere")"

  echo "my own notes" >"$unix_folder/Notes.txt"
  uninstall_from "$unix_folder" "$EN_UNINSTALL_TITLE" uninstall-en
  local product_code=0
  wait "$product" || product_code=$?
  check "the running product was asked to end and ended" 0 "$product_code"
  check "English report names the kept folder" yes \
    "$(grep -qF 'This folder was kept because it holds files that the setup did not install:' <<<"$UNINSTALL_REPORT" &&
      grep -qF "$folder" <<<"$UNINSTALL_REPORT" && echo yes || echo "no: $UNINSTALL_REPORT")"
  check "only the user's files stay" "Notes.txt TVXLT.INI" "$(folder_listing "$unix_folder")"
  check "the user's file is untouched" "my own notes" "$(cat "$unix_folder/Notes.txt" 2>/dev/null)"
  check_registration_gone
}

# --- run -----------------------------------------------------------------------

all=(german_only_then_uninstall all_languages_then_uninstall)
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")

if [ ! -f "$setup_exe" ]; then
  echo "skipped: $setup_exe was not made (see scripts/build-demo.sh)"
  exit 0
fi
if ! grep -qx 'TVXLT_TR.LNG' "$root/build/demo/order.txt" 2>/dev/null; then
  echo "skipped: the setup was not made from the full demo product"
  exit 0
fi

wine_run_scenarios "$root" "product scenarios" "${chosen[@]}"
