#!/usr/bin/env bash
# The main job: installs the packages that are missing, builds everything,
# makes the demo setup program build/demo/setup.exe and runs it under Wine.
#
# With DISPLAY set the setup dialog opens on your display and you install as
# you like. Without a display it runs in a virtual one, takes the proposed
# defaults and presses OK by itself. Either way the job then prints where the
# files went, the registry entries written and how long the installation took;
# screenshots of the dialog and of the completion message (and, without a
# display, of the installed product started from its Start-menu link) are
# saved in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

made=0
bash scripts/build-demo.sh || made=$?
if [ "$made" -eq 3 ]; then
  echo "demo: build/demo/setup.exe cannot be made from this tree yet (see above)" >&2
  exit 1
fi
[ "$made" -eq 0 ] || exit "$made"

echo
echo "== The demo setup program and the archive inside it"
build/native/bin/mksetup list build/demo/setup.exe

# Wine gets a home of its own below build/; X still needs the user's key.
export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
source tests/wine/lib.sh
demo=build/demo
setup_exe="$root/$demo/setup.exe"
rm -f "$demo"/dialog.png "$demo"/completed.png "$demo"/product.png

interactive=false
[ -n "${DISPLAY:-}" ] && interactive=true
trap wine_cleanup EXIT
if $interactive; then
  wine_init "$root" user-display
else
  wine_init "$root"
fi
wine_new_prefix demo
# A window manager on the user's display may manage Wine's windows as usual.
if $interactive; then
  timeout 30 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f >/dev/null 2>&1
fi

now() { date +%s%N; }

x_window() {  # x_window TITLE: the visible X window with exactly this title
  timeout 10 xdotool search --onlyvisible --name "^$(sed 's/[][\.*^$]/\\&/g' <<<"$1")\$" \
    2>/dev/null | head -n 1
}

# The installation's progress line (control 107) shows from the moment the
# files are being extracted; polled, as the user presses OK when they like.
wait_for_progress_line() {
  while kill -0 "$SETUP_PID" 2>/dev/null; do
    if [ "$(control_line "$(probe dump "$SETUP_TITLE")" 107 | cut -d'|' -f3)" = 1 ]; then
      return 0
    fi
    sleep 0.2
  done
  return 1
}

echo
if $interactive; then
  echo "== The setup dialog is open on your display ($DISPLAY): choose, then press OK."
  timeout 3600 wine "$setup_exe" >/dev/null 2>&1 &
  SETUP_PID=$!
else
  echo "== Running the setup in a virtual display with the proposed defaults"
  setup_start "$setup_exe"
fi
if ! probe wait "$SETUP_TITLE" 30 >/dev/null; then
  echo "demo: the setup dialog did not appear" >&2
  exit 1
fi
sleep 0.5
screenshot "$(x_window "$SETUP_TITLE")" "$demo/dialog.png" || echo "demo: no screenshot of the dialog"

started="" finished="" message=""
if $interactive; then
  if wait_for_progress_line; then
    started=$(now)
    message=$(probe message 600) || message=""
    finished=$(now)
  fi
else
  # The watcher runs before OK is pressed, so the message is seen the moment
  # it shows.
  message_file="$WINE_WORK/demo-message.txt"
  probe message 120 >"$message_file" &
  watcher=$!
  sleep 1
  # The click is posted just before the helper ends: time from its end.
  probe click "$SETUP_TITLE" 1 >/dev/null
  started=$(now)
  wait "$watcher" || true
  finished=$(now)
  message=$(cat "$message_file")
fi
if [ -n "$message" ]; then
  sleep 0.3
  screenshot "$(x_window "${message%%|*}")" "$demo/completed.png" ||
    echo "demo: no screenshot of the message"
  $interactive || press_keys "$(x_window "${message%%|*}")" Return
fi
setup_wait_exit

echo
if [ "$message" != "$SUCCESS_MESSAGE" ]; then
  echo "demo: the setup ended (exit code $SETUP_EXIT) without installing${message:+: $message}"
  exit 1
fi
echo "The setup said: \"${message#*|}\" (exit code $SETUP_EXIT)"

folder=$(reg_value "$REMEMBER_KEY" Dir)
unix_folder=$(win_path_to_unix "$folder")
echo
echo "== Installed into $folder"
echo "   on this machine: $unix_folder"
# In packing order, then whatever else the setup wrote (the settings file).
{ cat "$demo/order.txt"; ls "$unix_folder" | grep -vxF -f "$demo/order.txt" || true; } |
  while IFS= read -r name; do
    if [ -f "$unix_folder/$name" ]; then
      printf '   %-14s %7s bytes\n' "$name" "$(stat -c %s "$unix_folder/$name")"
    fi
  done
echo "   $(find "$unix_folder" -type f | wc -l) files, $(du -sb "$unix_folder" | cut -f1) bytes"

echo
echo "== Registry entries"
for key in "$REMEMBER_KEY" "$UNINSTALL_KEY"; do
  timeout 30 wine reg query "$key" 2>/dev/null | tr -d '\r' | sed -n 's/^\(..*\)$/   \1/p'
done

echo
echo "== Links"
find "$WINEPREFIX/drive_c" -name 'Quen Tarvex Lite.lnk' 2>/dev/null | while IFS= read -r link; do
  windows="C:${link#"$WINEPREFIX/drive_c"}"
  windows=${windows//\//\\}
  echo "   $windows"
  echo "      -> $(probe link "$windows" | cut -d'|' -f1)"
done

echo
awk -v a="$started" -v b="$finished" -v about="$($interactive && echo 'about ')" \
  'BEGIN { printf "== The installation took %s%.2f s, from OK to the completion message\n", about, (b - a) / 1e9 }'

if ! $interactive; then
  # The product as a user meets it: started through its Start-menu link.
  link=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Tarvex/*' \
    -name 'Quen Tarvex Lite.lnk' | head -n 1)
  if [ -n "$link" ]; then
    timeout 60 wine start /unix "$link" >/dev/null 2>&1 &
    if probe wait "Quen Tarvex Lite 3.20" 30 >/dev/null; then
      sleep 0.5
      screenshot "$(x_window "Quen Tarvex Lite 3.20")" "$demo/product.png" ||
        echo "demo: no screenshot of the product"
    fi
  fi
fi

echo
echo "== Screenshots"
for shot in dialog completed product; do
  [ -f "$demo/$shot.png" ] && echo "   $demo/$shot.png"
done
echo
echo "The Wine prefix stays in $WINEPREFIX. Start the product, or remove it again:"
echo "   WINEPREFIX='$WINEPREFIX' wine '$folder\\TVXLT.EXE'"
echo "   WINEPREFIX='$WINEPREFIX' wine '$folder\\UnInst.exe'"
