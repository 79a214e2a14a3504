#!/usr/bin/env bash
# Makes build/demo/setup.exe: builds the tools and the setup stub, stages the
# demo product's files, and packs them behind the stub.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset native >/dev/null
cmake --build --preset native -j 2
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 2

demo=build/demo
bash scripts/stage-payload.sh

stub=build/win32/bin/setup.exe
mksetup=build/native/bin/mksetup
"$mksetup" pack --stub "$stub" --order "$demo/order.txt" \
  -o "$demo/setup.exe" "$demo/payload"
echo "build-demo: $demo/setup.exe ($(stat -c %s "$demo/setup.exe") bytes," \
  "stub $(stat -c %s "$stub") bytes)"
