#!/usr/bin/env bash
# The real setup program under Wine: makes build/demo/setup.exe, then runs the
# end-to-end scenarios in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The archive keeps local times; the scenarios compare them in UTC.
export TZ=UTC
code=0
bash scripts/build-demo.sh || code=$?
if [ "$code" -eq 3 ]; then
  echo "skipped: Wine scenarios (build/demo/setup.exe cannot be made yet)"
  exit 0
fi
[ "$code" -eq 0 ] || exit "$code"
bash tests/wine/scenarios.sh
