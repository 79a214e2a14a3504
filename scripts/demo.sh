#!/usr/bin/env bash
# The main job: builds the tools and shows them at work on a real archive.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset native
cmake --build --preset native
fixture=../shared/fixtures/rar20/rar202-comment-nopsw.rar
build/native/bin/mksetup list "$fixture"
build/native/bin/mksetup test "$fixture"
