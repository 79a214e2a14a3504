#!/usr/bin/env bash
# Builds everything and runs every test: unit tests under sanitizers, the
# command-line tests, the fuzz targets for a short while, and the real setup
# program under Wine. Stops at the first failing suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset debug
cmake --build --preset debug
ctest --preset debug | tee build/debug/ctest.log
unit_tests=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/debug/ctest.log)

# The closing count: every unit test and every suite of scripts/test.d.
suites=0
for part in scripts/test.d/*.sh; do
  [ -e "$part" ] || continue
  echo "== $part"
  bash "$part"
  suites=$((suites + 1))
done

echo "summary: $((unit_tests + suites)) passed, 0 failed"
