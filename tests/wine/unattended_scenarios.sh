#!/usr/bin/env bash
# Unattended deployment under Wine: the setup program's switches, its exit
# codes and its log, UnInst.exe /S, a 64-bit prefix, and a signed setup.
# Usage: unattended_scenarios.sh [NAME...]   (all scenarios when none is named)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

root=$(cd "$here/../.." && pwd)
setup_exe="$root/build/demo/setup.exe"
payload="$root/build/demo/payload"
order="$root/build/demo/order.txt"
mksetup="$root/build/native/bin/mksetup"
work="$root/build/wine/unattended"

QUIET_SUFFIX='" /S'

# --- helpers -------------------------------------------------------------------

# Fails when a message box shows up within SECONDS: an unattended run has none.
check_no_message() {  # check_no_message WHAT SECONDS
  local message
  message=$(probe message "$2")
  check "$1: no message box" "" "$message"
  [ -z "$message" ] || probe answer-message 5 >/dev/null
}

# The log's lines without their time stamps.
log_texts() {  # log_texts UNIX_LOG
  tr -d '\r' <"$1" | cut -d' ' -f3-
}

check_time_stamps() {  # check_time_stamps UNIX_LOG
  check "every log line starts with its local time" 0 "$(tr -d '\r' <"$1" |
    grep -cvE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} ')"
}

crc32_of() {
  python3 -c 'import sys, zlib; print("%08X" % (zlib.crc32(open(sys.argv[1], "rb").read()) & 0xFFFFFFFF))' "$1"
}

# Each wanted entry has its "file written" line with size and CRC-32, each
# language left out its own line.
check_logged_files() {  # check_logged_files LOG_TEXTS WIN_FOLDER "DE US ??"
  local wanted entry missing=0
  wanted=$(wanted_entries "$3")
  while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    local target="$2\\${entry//\//\\}" line
    if grep -qxF "$entry" <<<"$wanted"; then
      line="file written: $target, $(stat -c %s "$payload/$entry") bytes, CRC-32 $(crc32_of "$payload/$entry")"
    else
      line="file left out (language not chosen): $target"
    fi
    grep -qxF "$line" <<<"$1" || { echo "    not logged: $line"; missing=$((missing + 1)); }
  done <"$order"
  check "a log line for every entry, with size and CRC-32" 0 "$missing"
}

check_registration() {  # check_registration KEY WIN_FOLDER
  local command="$2\\UnInst.exe"
  [[ $command == *" "* ]] && command="\"$command\""
  check "DisplayName" "Quen Tarvex Lite" "$(reg_value "$1" DisplayName)"
  check "UninstallString" "$command" "$(reg_value "$1" UninstallString)"
  check "QuietUninstallString" "\"$2\\UnInst.exe$QUIET_SUFFIX" "$(reg_value "$1" QuietUninstallString)"
}

# Runs the folder's UnInst.exe /S and checks that everything went.
check_silent_uninstall() {  # check_silent_uninstall UNIX_FOLDER KEY [LOG_WIN_PATH]
  local log_switch=""
  [ -n "${3:-}" ] && log_switch="\"/LOG=$3\""
  check "UnInst.exe /S exit code" 0 "$(win_exit_code "$1/UnInst.exe" /S $log_switch)"
  check_no_message "UnInst.exe /S" 1
  # Its copy removes UnInst.exe and the folder once the uninstaller has ended.
  timeout 60 wineserver -w
  check "installation folder removed" no "$([ -e "$1" ] && echo yes || echo no)"
  check "uninstall entry removed" 1 "$(timeout 30 wine reg query "$2" >/dev/null 2>&1; echo $?)"
  check "remembered folder removed" 1 "$(timeout 30 wine reg query "$REMEMBER_KEY" >/dev/null 2>&1; echo $?)"
  check "links removed" "" "$(find "$WINEPREFIX/drive_c" -name 'Quen Tarvex Lite.lnk' 2>/dev/null)"
}

# --- scenarios -------------------------------------------------------------------

scenario_silent_defaults() {
  wine_new_prefix silent-defaults
  local folder
  folder="$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)\\Tarvex"
  check "setup /S exit code" 0 "$(win_exit_code "$setup_exe" /S)"
  check_no_message "setup /S" 1
  check_installed_files "$(win_path_to_unix "$folder")" "DE US ??"
  check "Dir" "$folder" "$(reg_value "$REMEMBER_KEY" Dir)"
  check_registration "$UNINSTALL_KEY" "$folder"
  local expected_link="$folder\\TVXLT.EXE|$folder|Quen Tarvex Lite"
  check "Start-menu link" "$expected_link" "$(link_fields '*/Start Menu/Programs/Tarvex/*')"
  check "desktop link" "$expected_link" "$(link_fields '*/users/*/Desktop/*')"
}

scenario_silent_choices() {
  wine_new_prefix silent-choices
  local folder='C:\My Programs\Quen Tarvex' log='C:\deploy logs\setup.log'
  local unix_folder unix_log
  unix_folder=$(win_path_to_unix "$folder")
  unix_log=$(win_path_to_unix "$log")
  mkdir -p "$(dirname "$unix_log")"
  check "setup exit code" 0 \
    "$(win_exit_code "$setup_exe" /nodesktop -LANG=de "\"/LOG=$log\"" /S /D=$folder)"
  check_no_message "setup /S" 1
  check_installed_files "$unix_folder" "DE"
  check "settings file" "[Quen Tarvex]|Language=DE" \
    "$(tr -d '\r' <"$unix_folder/TVXLT.INI" 2>/dev/null | grep -v '^$' | paste -sd'|')"
  check "Start-menu link" "$folder\\TVXLT.EXE|$folder|Quen Tarvex Lite" \
    "$(link_fields '*/Start Menu/Programs/Tarvex/*')"
  check "no desktop link" "" "$(find "$WINEPREFIX/drive_c/users" -name 'Quen Tarvex Lite.lnk')"
  check_registration "$UNINSTALL_KEY" "$folder"

  local texts
  check_time_stamps "$unix_log"
  texts=$(log_texts "$unix_log")
  check "log: command line first" \
    "Quen Tarvex Lite 3.20 setup, command line: /nodesktop -LANG=de \"/LOG=$log\" /S /D=$folder" \
    "$(head -n 1 <<<"$texts")"
  check "log: target folder" 1 "$(grep -cxF "target folder: $folder" <<<"$texts")"
  check "log: languages" 1 "$(grep -cxF "languages: de" <<<"$texts")"
  check_logged_files "$texts" "$folder" "DE"
  check "log: QuietUninstallString" 1 "$(grep -cxF \
    "registry value: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quen Tarvex Lite\\QuietUninstallString = \"$folder\\UnInst.exe$QUIET_SUFFIX" <<<"$texts")"
  check "log: Start-menu link" 1 "$(grep -c "^link made: .*\\\\Tarvex\\\\Quen Tarvex Lite.lnk -> $(sed 's/[][\.*^$]/\\&/g' <<<"$folder")\\\\TVXLT.EXE\$" <<<"$texts")"
  check "log: settings value" 1 "$(grep -cxF "settings file: $folder\\TVXLT.INI: [Quen Tarvex] Language=DE" <<<"$texts")"
  check "log: outcome last" "outcome: installed, exit code 0" "$(tail -n 1 <<<"$texts")"

  # The uninstaller logs what it removed into the same file.
  check_silent_uninstall "$unix_folder" "$UNINSTALL_KEY" "$log"
  texts=$(log_texts "$unix_log")
  check "uninstall log: every installed file removed" 0 "$(
    wanted_entries DE | while IFS= read -r entry; do
      grep -qxF "removed: $folder\\${entry//\//\\}" <<<"$texts" || echo "$entry"
    done | wc -l)"
  check "uninstall log: the folder removed" 1 "$(grep -cxF "removed folder: $folder" <<<"$texts")"
  check "uninstall log: outcome" 1 "$(grep -cxF "outcome: removed, exit code 0" <<<"$texts")"
}

scenario_exit_codes() {
  wine_new_prefix exit-codes
  local result

  # 1639: a switch that is not understood; named in a box unless /S.
  check "unknown switch with /S" 1639 "$(win_exit_code "$setup_exe" /S /quiet)"
  check_no_message "unknown switch with /S" 1
  win_exit_code "$setup_exe" /quiet >"$work/code-1639" &
  local runner=$!
  result=$(probe message 30)
  check "unknown switch named" "  Setup |This switch is not understood: /quiet" "$(head -n 1 <<<"$result")"
  probe answer-message 5 >/dev/null
  wait "$runner"
  check "unknown switch" 1639 "$(cat "$work/code-1639")"

  # 1602: the dialog, preset by switches, left with Escape.
  win_exit_code "$setup_exe" /LANG=de /NODESKTOP /D=C:\\Preset Folder\\Tarvex >"$work/code-1602" &
  runner=$!
  if probe wait "$SETUP_TITLE" 30 >/dev/null; then
    local dump
    dump=$(probe dump "$SETUP_TITLE")
    check "preset folder" 'C:\Preset Folder\Tarvex' "$(field "$dump" 103 5)"
    check_boxes "$dump" "201 202 203 105 106" "1 0 0 1 0"
    check_captions "$dump" "$GERMAN_CAPTIONS"
    # 1618: a second copy while the dialog is open, silent and not.
    check "second copy with /S" 1618 "$(win_exit_code "$setup_exe" /S)"
    check_no_message "second copy with /S" 1
    win_exit_code "$setup_exe" >"$work/code-1618" &
    local second=$!
    result=$(probe message 30)
    check "second copy says so" \
      "  Setup |Another copy of the Quen Tarvex Lite setup is already running." "$result"
    probe answer-message 5 >/dev/null
    wait "$second"
    check "second copy" 1618 "$(cat "$work/code-1618")"
    press_in "^$SETUP_TITLE\$" Escape
  else
    fail "the setup dialog did not appear"
  fi
  wait "$runner"
  check "Exit in the dialog" 1602 "$(cat "$work/code-1602")"

  # 1603: a damaged payload; the log names the file.
  local damaged="$WINEPREFIX/drive_c/damaged setup.exe" range
  cp "$setup_exe" "$damaged"
  read -ra range <<<"$(entry_data_range "$damaged" README.TXT)"
  flip_byte "$damaged" $((range[0] + range[1] / 2))
  check "damaged payload" 1603 "$(win_exit_code "$damaged" /S /LOG=C:\\damaged.log)"
  check_no_message "damaged payload" 1
  local texts
  texts=$(log_texts "$WINEPREFIX/drive_c/damaged.log")
  check "log names the damaged file" 1 \
    "$(grep -c '^FAILED install file: README\.TXT: CRC-32 mismatch' <<<"$texts")"
  check "log: outcome" "outcome: installation failed, exit code 1603" "$(tail -n 1 <<<"$texts")"

  # 1603 also when the folder is refused.
  check "folder on a missing drive" 1603 "$(win_exit_code "$setup_exe" /S /D=Q:\\Tarvex)"
  check_no_message "folder on a missing drive" 1
}

# Most users run the 32-bit setup on 64-bit Windows: the 32-bit program-files
# folder, the 32-bit registry view, links that start the product, and
# UnInst.exe /S taking it all away again.
scenario_win64() {
  wine_new_prefix win64 win64
  local folder='C:\Program Files (x86)\Tarvex'
  local key='HKLM\SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Quen Tarvex Lite'
  local unix_folder
  unix_folder=$(win_path_to_unix "$folder")
  check "setup /S exit code" 0 "$(win_exit_code "$setup_exe" /S)"
  check_no_message "setup /S" 1
  check_installed_files "$unix_folder" "DE US ??"
  check "nothing in the 64-bit program files" "" "$(ls "$WINEPREFIX/drive_c/Program Files/Tarvex" 2>/dev/null)"
  check_registration "$key" "$folder"
  check "no entry in the 64-bit view" 1 \
    "$(timeout 30 wine reg query "$UNINSTALL_KEY" /reg:64 >/dev/null 2>&1; echo $?)"
  check "listed as installed" 1 "$(timeout 60 wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c 'Quen Tarvex Lite')"

  local link
  link=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Tarvex/Quen Tarvex Lite.lnk' | head -n 1)
  check "Start-menu link" "$folder\\TVXLT.EXE|$folder|Quen Tarvex Lite" \
    "$(link_fields '*/Start Menu/Programs/Tarvex/*')"
  check "desktop link" "$folder\\TVXLT.EXE|$folder|Quen Tarvex Lite" "$(link_fields '*/users/*/Desktop/*')"
  if [ -n "$link" ]; then
    timeout 60 wine start /unix "$link" >/dev/null 2>&1
    check "the product starts from its link" 0 "$(probe wait-class "Quen Tarvex" 30; echo $?)"
  else
    fail "no Start-menu link to start the product from"
  fi
  check_silent_uninstall "$unix_folder" "$key"
}

# A setup signed after packing installs as the unsigned one does, and the
# builder still lists and tests it cleanly.
scenario_signed() {
  wine_new_prefix signed
  local signed="$work/signed setup.exe"
  if ! sign_setup "$setup_exe" "$signed" "$work/signing"; then
    fail "the setup could not be signed"
    return
  fi
  check "osslsigncode verify" 0 \
    "$(timeout 60 osslsigncode verify -CAfile "$work/signing/cert.pem" -in "$signed" >/dev/null 2>&1; echo $?)"
  check "mksetup list" "0|" "$("$mksetup" list "$signed" 2>&1 >/dev/null; echo "$?|")"
  check "mksetup test" "0|" "$("$mksetup" test "$signed" 2>&1 >/dev/null; echo "$?|")"
  check "the same list as the unsigned setup" "" \
    "$(diff <("$mksetup" list "$signed" 2>&1) <("$mksetup" list "$setup_exe" 2>&1))"

  local folder='C:\Signed\Tarvex'
  check "signed setup /S exit code" 0 "$(win_exit_code "$signed" /S /D=$folder)"
  check_no_message "signed setup /S" 1
  check_installed_files "$(win_path_to_unix "$folder")" "DE US ??"
  check_registration "$UNINSTALL_KEY" "$folder"
}

# --- run -------------------------------------------------------------------------

all=(silent_defaults silent_choices exit_codes win64 signed)
chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")

if [ ! -f "$setup_exe" ]; then
  echo "$setup_exe is missing: run scripts/build-demo.sh first"
  exit 1
fi
mkdir -p "$work"
wine_run_scenarios "$root" "unattended scenarios" "${chosen[@]}"
