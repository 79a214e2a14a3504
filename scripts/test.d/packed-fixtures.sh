#!/usr/bin/env bash
# The real compressor's packed archives through mksetup test and extract: every
# method, the solid pair, the 1 MiB dictionary, enciphered packed entries, and
# the multimedia entry that must fail with result 3.
set -euo pipefail
cd "$(dirname "$0")/../.."

mksetup=build/debug/bin/mksetup
fixtures=../shared/fixtures/rar20
original=$fixtures/original
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "packed-fixtures.sh: $*" >&2
  exit 1
}

# expect_result WANT COMMAND...: runs mksetup and checks its exit code.
expect_result() {
  local want=$1 got
  shift
  set +e
  timeout 60 "$mksetup" "$@" >"$work/out" 2>"$work/err"
  got=$?
  set -e
  [ "$got" = "$want" ] || fail "mksetup $* exited $got, not $want: $(cat "$work/err")"
}

expect_same() {
  cmp -s "$1" "$2" || fail "$1 differs from $2"
}

expect_result 0 test "$fixtures/test_v2solid5.rar"
expect_result 0 test "$fixtures/Rar2.rar"
expect_result 0 test --password password "$fixtures/rar202-comment-psw.rar"
expect_result 3 test "$fixtures/rar202-comment-psw.rar"
expect_result 3 test "$fixtures/test_v2.rar"
grep -q "pMM.bin" "$work/err" || fail "test of test_v2.rar does not name pMM.bin"

expect_result 0 extract "$fixtures/test_v2solid5.rar" "$work/solid"
expect_same "$work/solid/p5.bin" "$original/etalon.bin"
expect_same "$work/solid/p5_solid.bin" "$original/etalon.bin"

expect_result 0 extract "$fixtures/Rar2.rar" "$work/rar2"
expect_same "$work/rar2/exe/test.exe" "$original/exe/test.exe"
expect_same "$work/rar2/jpg/test.jpg" "$original/jpg/test.jpg"
text=$(find "$work/rar2" -maxdepth 1 -type f)
[ "$(printf '%s\n' "$text" | wc -l)" = 1 ] || fail "Rar2.rar: expected one file beside the folders: $text"
expect_same "$text" "$original/тест.txt"

expect_result 0 extract --password password "$fixtures/rar202-comment-psw.rar" "$work/psw"
[ "$(cat "$work/psw/FILE1.TXT")" = $'file1\r' ] || fail "FILE1.TXT has the wrong content"

expect_result 3 extract "$fixtures/test_v2.rar" "$work/v2"
for n in 0 1 2 3 4 5; do expect_same "$work/v2/p$n.bin" "$original/etalon.bin"; done
[ ! -e "$work/v2/pMM.bin" ] || fail "pMM.bin was left behind"
echo "packed-fixtures.sh: all passed"
