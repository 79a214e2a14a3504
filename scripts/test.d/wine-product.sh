#!/usr/bin/env bash
# The whole demo product under Wine: the full payload by language, the product
# window and the uninstaller. Makes build/demo/setup.exe when it is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

code=0
bash scripts/build-demo.sh >/dev/null || code=$?
if [ "$code" -eq 3 ]; then
  echo "skipped: product scenarios (build/demo/setup.exe cannot be made yet)"
  exit 0
fi
[ "$code" -eq 0 ] || exit "$code"
bash tests/wine/product_scenarios.sh
