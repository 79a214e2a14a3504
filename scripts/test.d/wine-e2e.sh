#!/usr/bin/env bash
# The real setup program under Wine: makes build/demo/setup.exe, then runs the
# end-to-end scenarios in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The archive keeps local times; the scenarios compare them in UTC.
export TZ=UTC
bash scripts/build-demo.sh
bash tests/wine/scenarios.sh
