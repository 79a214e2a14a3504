#!/usr/bin/env bash
# mksetup pack from the command line: setup programs the setup's own scan
# finds at 98,304, plain archives that extract bit-exactly, the order list,
# reproducible output, and clear failures that leave no output behind.
# Usage: mksetup_pack.sh MKSETUP
set -uo pipefail
mksetup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

payload=$work/payload
mkdir -p "$payload/sub/deeper"
printf 'first file\r\n' > "$payload/B.TXT"
head -c 70000 /dev/urandom > "$payload/sub/noise.bin"
for i in $(seq 1 400); do echo "line $i of the readme"; done > "$payload/A.TXT"
cp "$payload/A.TXT" "$payload/sub/deeper/copy.txt"
: > "$payload/empty.dat"

# A setup program: stub, zeros up to 98,304, then the archive.
head -c 5000 /dev/zero | tr '\0' 'M' > "$work/stub.exe"
"$mksetup" pack --stub "$work/stub.exe" -o "$work/setup.exe" "$payload" > /dev/null || fail "pack --stub"
[ "$(head -c 5000 "$work/setup.exe" | cmp - "$work/stub.exe" && echo same)" = same ] || fail "stub not copied"
[ "$(od -An -tx1 -j98304 -N7 "$work/setup.exe" | tr -d ' ')" = 526172211a0700 ] || fail "no marker at 98,304"
[ "$(od -An -v -tx1 -j5000 -N93304 "$work/setup.exe" | tr -d ' \n' | tr -d 0)" = "" ] || fail "padding not zero"
"$mksetup" test "$work/setup.exe" > /dev/null || fail "test of the setup program"
"$mksetup" extract "$work/setup.exe" "$work/out" > /dev/null || fail "extract"
diff -r "$payload" "$work/out" || fail "extracted tree differs"

# A stub past 98,304 bytes is followed by the archive at once, as long as the
# setup's scan still reaches the marker (it starts by offset 249,996).
head -c 249996 /dev/zero | tr '\0' 'M' > "$work/largest.exe"
"$mksetup" pack --level 1 --stub "$work/largest.exe" -o "$work/late.exe" "$payload" > /dev/null || fail "largest stub"
[ "$(od -An -tx1 -j249996 -N7 "$work/late.exe" | tr -d ' ')" = 526172211a0700 ] || fail "no marker after the stub"
"$mksetup" test "$work/late.exe" > /dev/null || fail "test with the largest stub"

# Plain and enciphered archives, every level.
for level in 1 5; do
  "$mksetup" pack --level $level -o "$work/plain$level.rar" "$payload" > /dev/null || fail "pack level $level"
  [ "$(od -An -tx1 -N7 "$work/plain$level.rar" | tr -d ' ')" = 526172211a0700 ] || fail "plain archive start"
  "$mksetup" test "$work/plain$level.rar" > /dev/null || fail "test level $level"
done
"$mksetup" pack --encrypt -o "$work/enc.rar" "$payload" > /dev/null || fail "pack --encrypt"
"$mksetup" test "$work/enc.rar" > /dev/null || fail "test enciphered"
"$mksetup" test --password '' "$work/enc.rar" > /dev/null 2>&1 && fail "enciphered archive passed without the password"

# Without a list, files go by kind (extension, then name) and a file with the
# same content as an earlier one right behind it, where it costs a few bytes.
entry_names() { "$mksetup" list "$1" | awk 'NR > 1 && $1 != "Total" {print $1}' | tr '\n' ' '; }
names=$(entry_names "$work/plain5.rar")
[ "$names" = 'sub\noise.bin empty.dat A.TXT sub\deeper\copy.txt B.TXT ' ] || fail "solid order: $names"
packed=$("$mksetup" list "$work/plain5.rar" | awk '$1 == "sub\\deeper\\copy.txt" {print $3}')
[ "${packed:-99999}" -lt 100 ] || fail "the second copy of A.TXT took $packed bytes"

# The order list puts its files first, in its order; the rest follow as above.
printf 'sub/deeper/copy.txt\r\n./B.TXT\n\nsub\\noise.bin\n' > "$work/order.txt"
"$mksetup" pack --order "$work/order.txt" -o "$work/ordered.rar" "$payload" > /dev/null || fail "pack --order"
names=$(entry_names "$work/ordered.rar")
[ "$names" = 'sub\deeper\copy.txt B.TXT sub\noise.bin empty.dat A.TXT ' ] || fail "order: $names"
# Another order installs the same files with the same content.
"$mksetup" extract "$work/ordered.rar" "$work/out-ordered" > /dev/null || fail "extract the ordered archive"
diff -r "$payload" "$work/out-ordered" || fail "the ordered archive installs something else"

# SOURCE_DATE_EPOCH caps the times: the same files give the same bytes.
touch -d '2030-01-01' "$payload/A.TXT"
SOURCE_DATE_EPOCH=1000000000 "$mksetup" pack -o "$work/r1.rar" "$payload" > /dev/null
touch -d '2031-01-01' "$payload/A.TXT"
SOURCE_DATE_EPOCH=1000000000 "$mksetup" pack -o "$work/r2.rar" "$payload" > /dev/null
cmp -s "$work/r1.rar" "$work/r2.rar" || fail "not reproducible under SOURCE_DATE_EPOCH"
# Stored as the local time of the capped moment: 1,000,000,000 is 2001-09-09 01:46:40 UTC.
TZ=UTC SOURCE_DATE_EPOCH=1000000000 "$mksetup" pack -o "$work/r3.rar" "$payload" > /dev/null
"$mksetup" list "$work/r3.rar" | grep -q '^A.TXT .* 2001-09-09 01:46:40 ' || fail "capped time not stored"

# Failures: a message, a nonzero exit, and no output file at all.
expect_failure() {  # label, expected message part, arguments...
  local label=$1 message=$2
  shift 2
  rm -f "$work/bad.out" "$work/bad.out.part"
  if "$mksetup" pack -o "$work/bad.out" "$@" > /dev/null 2> "$work/err"; then
    fail "$label: succeeded"
  fi
  grep -q -- "$message" "$work/err" || fail "$label: message was '$(cat "$work/err")'"
  [ ! -e "$work/bad.out" ] && [ ! -e "$work/bad.out.part" ] || fail "$label: output left behind"
}
mkdir -p "$work/empty"
expect_failure "empty folder" "no files" "$work/empty"
expect_failure "missing folder" "not a folder" "$work/missing"
head -c 249997 /dev/zero > "$work/big.exe"
expect_failure "stub too large" "finds no archive" --stub "$work/big.exe" "$payload"
{ head -c 100 /dev/zero | tr '\0' 'M'; printf 'Rar!\032\007\000\000\000s'; } > "$work/marked.exe"
expect_failure "stub with a marker of its own" "marker of its own" --stub "$work/marked.exe" "$payload"
printf 'NOPE.TXT\n' > "$work/bad-order.txt"
expect_failure "unknown order entry" "not a file of the folder" --order "$work/bad-order.txt" "$payload"
expect_failure "bad level" "--level" --level 9 "$payload"
mkdir -p "$work/odd"
printf 'x' > "$work/odd/$(printf '\xd1\x82\xd0\xb5\xd1\x81\xd1\x82').txt"
expect_failure "name outside Latin-1" "Latin-1" "$work/odd"
mkdir -p "$work/dangling"
ln -s "$work/nowhere" "$work/dangling/link"
expect_failure "dangling link" "cannot read" "$work/dangling"

[ $failures -eq 0 ] && echo "all mksetup pack checks passed"
exit $((failures > 0))
