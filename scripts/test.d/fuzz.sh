#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour
# sanitizers) and runs each for half a minute, seeded with the real archives
# and the kept regression inputs. A crash, a leak or a hang fails the run and
# leaves the input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_extract fuzz_unpack

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" build/fuzz/artifacts
cp fuzz/regressions/* "$work/seeds/" 2>/dev/null || true
cp ../shared/fixtures/rar20/*.rar "$work/seeds/" 2>/dev/null || true

for target in fuzz_extract fuzz_unpack; do
  mkdir -p "$work/$target"
  echo "== $target"
  # -timeout: one input taking longer than this counts as a hang.
  build/fuzz/bin/$target -max_total_time=30 -timeout=10 -rss_limit_mb=2048 -max_len=80000 \
    -artifact_prefix="$PWD/build/fuzz/artifacts/$target-" -print_final_stats=1 \
    "$work/$target" "$work/seeds" 2>&1 | tail -n 12
done
