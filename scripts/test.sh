#!/usr/bin/env bash
# Builds everything and runs every test: unit tests under sanitizers, the fuzz
# targets for a short while, and the real setup program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset debug
cmake --build --preset debug
ctest --preset debug

for part in scripts/test.d/*.sh; do
  [ -e "$part" ] || continue
  echo "== $part"
  bash "$part"
done
