#!/usr/bin/env bash
# The extraction core (common/, archive/, unpack/) reaches nothing but memory
# and strings: every symbol its objects leave undefined is defined among them
# or is one of the runtime's pure functions below. A call into platform/,
# install/ or ui/, or to the file system, the registry or Win32, is named and
# fails the check.
#
#   check_pure_core.sh NM LIBRARY
set -euo pipefail
nm=$1
library=$2

allowed='^(calloc|free|malloc|memchr|memcmp|memcpy|memmove|memset|strchr|strcpy|strcspn|strlen|strncpy|strrchr'
allowed+='|_GLOBAL_OFFSET_TABLE_|__stack_chk_fail|__asan_.*|__ubsan_.*|__sanitizer_.*)$'  # code the compiler adds

undefined=$("$nm" -u "$library" | awk 'NF == 2 { print $2 }' | sort -u)
defined=$("$nm" -g --defined-only "$library" | awk 'NF == 3 { print $3 }' | sort -u)
if [ -z "$undefined" ] || [ -z "$defined" ]; then
  echo "no symbols read from $library" >&2
  exit 1
fi
outside=$(comm -23 <(printf '%s\n' "$undefined") <(printf '%s\n' "$defined") | grep -Ev "$allowed" || true)
if [ -n "$outside" ]; then
  echo "$(basename "$library") calls out of the extraction core:"
  printf '%s\n' "$outside" | c++filt
  exit 1
fi
echo "$(basename "$library"): $(printf '%s\n' "$defined" | wc -l) symbols, no call outside memory and strings"
