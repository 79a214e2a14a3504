#!/usr/bin/env bash
# Puts the demo product together in build/demo/payload/: the static files of
# demo/payload/ and the three programs of the win32 build (build/win32/bin),
# exactly the files of demo/order.txt, and copies that packing order to
# build/demo/order.txt. Expects the win32 preset built.
set -euo pipefail
cd "$(dirname "$0")/.."

order=demo/order.txt
built=build/win32/bin
stage=build/demo/payload

rm -rf "$stage"
mkdir -p "$stage"
while IFS= read -r name; do
  [ -n "$name" ] || continue
  if [ -f "demo/payload/$name" ]; then
    cp --preserve=timestamps "demo/payload/$name" "$stage/$name"
  elif [ -f "$built/$name" ]; then
    cp --preserve=timestamps "$built/$name" "$stage/$name"
  else
    echo "stage-payload: $name is neither in demo/payload nor in $built (build the win32 preset first)" >&2
    exit 1
  fi
done < "$order"
cp "$order" build/demo/order.txt
echo "stage-payload: $(wc -l < build/demo/order.txt) files in $stage"
