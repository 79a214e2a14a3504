#!/usr/bin/env bash
# Unattended deployment under Wine: switches, exit codes, the log, UnInst.exe
# /S, a 64-bit prefix and a signed setup. Makes build/demo/setup.exe first.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/build-demo.sh >/dev/null
bash tests/wine/unattended_scenarios.sh
