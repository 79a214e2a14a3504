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
[ "$names" = 'sub/noise.bin empty.dat A.TXT sub/deeper/copy.txt B.TXT ' ] || fail "solid order: $names"
packed=$("$mksetup" list "$work/plain5.rar" | awk '$1 == "sub/deeper/copy.txt" {print $3}')
[ "${packed:-99999}" -lt 100 ] || fail "the second copy of A.TXT took $packed bytes"

# Twins of noise: the first is packed though that does not shrink it, so
# that the second is a copy of it in the window (copies of at most 260 bytes,
# a small part of its size) instead of a second stored copy.
mkdir -p "$work/twins"
head -c 70000 /dev/urandom > "$work/twins/a.bin"
cp "$work/twins/a.bin" "$work/twins/b.bin"
"$mksetup" pack -o "$work/twins.rar" "$work/twins" > /dev/null || fail "pack twins of noise"
"$mksetup" test "$work/twins.rar" > /dev/null || fail "test twins of noise"
packed=$("$mksetup" list "$work/twins.rar" | awk '$1 == "b.bin" {print $3}')
[ "${packed:-99999}" -lt 1400 ] || fail "the twin of noise took $packed bytes"

# Near twins of noise (the same but for the last bytes, as two builds of a
# compressed file): the first is packed so that the second copies most of it.
# A shared head shorter than half the file is no reason: both are stored.
mkdir -p "$work/near" "$work/unlike"
{ head -c 69900 "$work/twins/a.bin"; head -c 100 /dev/urandom; } > "$work/near/b.bin"
cp "$work/twins/a.bin" "$work/near/a.bin"
{ head -c 1000 "$work/twins/a.bin"; head -c 69000 /dev/urandom; } > "$work/unlike/b.bin"
cp "$work/twins/a.bin" "$work/unlike/a.bin"
for kind in near unlike; do
  "$mksetup" pack -o "$work/$kind.rar" "$work/$kind" > /dev/null || fail "pack $kind twins of noise"
  "$mksetup" test "$work/$kind.rar" > /dev/null || fail "test $kind twins of noise"
done
packed=$("$mksetup" list "$work/near.rar" | awk '$1 == "b.bin" {print $3}')
[ "${packed:-99999}" -lt 1400 ] || fail "the near twin of noise took $packed bytes"
methods=$("$mksetup" list "$work/unlike.rar" | awk '$1 ~ /\.bin$/ {print $4}' | tr '\n' ' ')
[ "$methods" = 'm0 m0 ' ] || fail "files of noise alike only in their head: $methods"

# The order list puts its files first, in its order; the rest follow as above.
printf 'sub/deeper/copy.txt\r\n./B.TXT\n\nsub\\noise.bin\n' > "$work/order.txt"
"$mksetup" pack --order "$work/order.txt" -o "$work/ordered.rar" "$payload" > /dev/null || fail "pack --order"
names=$(entry_names "$work/ordered.rar")
[ "$names" = 'sub/deeper/copy.txt B.TXT sub/noise.bin empty.dat A.TXT ' ] || fail "order: $names"
# Another order installs the same files with the same content.
"$mksetup" extract "$work/ordered.rar" "$work/out-ordered" > /dev/null || fail "extract the ordered archive"
diff -r "$payload" "$work/out-ordered" || fail "the ordered archive installs something else"

# Files of a kind alike in content go together: c.txt, an edited copy of
# a.txt, follows it rather than b.txt, and costs little there. The order
# changes nothing that is installed, and the same files give the same bytes.
mkdir -p "$work/alike"
head -c 30000 /dev/urandom | base64 > "$work/alike/a.txt"
head -c 30000 /dev/urandom | base64 > "$work/alike/b.txt"
{ echo "an edited copy"; sed 's/A/Q/' "$work/alike/a.txt"; } > "$work/alike/c.txt"
"$mksetup" pack --level 1 -o "$work/alike.rar" "$work/alike" > /dev/null || fail "pack files alike"
names=$(entry_names "$work/alike.rar")
[ "$names" = 'a.txt c.txt b.txt ' ] || fail "files alike not together: $names"
packed=$("$mksetup" list "$work/alike.rar" | awk '$1 == "c.txt" {print $3}')
[ "${packed:-99999}" -lt 10000 ] || fail "the edited copy took $packed bytes"
"$mksetup" extract "$work/alike.rar" "$work/out-alike" > /dev/null || fail "extract files alike"
diff -r "$work/alike" "$work/out-alike" || fail "the archive of files alike installs something else"
"$mksetup" pack --level 1 -o "$work/alike2.rar" "$work/alike" > /dev/null || fail "pack files alike again"
cmp -s "$work/alike.rar" "$work/alike2.rar" || fail "the same files packed into other bytes"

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
via=()  # what mksetup runs under: env with a fault preloaded, or nothing
expect_failure() {  # label, expected message part, arguments...
  local label=$1 message=$2
  shift 2
  rm -f "$work/bad.out" "$work/bad.out.part"
  if "${via[@]}" "$mksetup" pack -o "$work/bad.out" "$@" > /dev/null 2> "$work/err"; then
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
# An archive that does not decode as it was packed, here because one byte
# changed on its way to the disk, never takes the output's name.
if cc -shared -fPIC -o "$work/flip.so" "$(dirname "$0")/flip_one_write.c" -ldl 2> "$work/cc.err"; then
  via=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "LD_PRELOAD=$work/flip.so")
  expect_failure "a byte changed on the way to the disk" "does not decode as it should" "$payload"
  via=()
else
  fail "cannot build the write fault: $(cat "$work/cc.err")"
fi

# Names Windows cannot install as written: one line for each offending name
# (control characters escaped, so a name cannot break its line), nothing
# written. Arguments: label, the tree's file names, --, a fixed part of each
# line expected on stderr, in any order.
refused_names() {
  local label=$1 tree=$work/names names=() parts=() name part
  shift
  while [ "$1" != -- ]; do names+=("$1"); shift; done
  shift
  parts=("$@")
  rm -rf "$tree"
  mkdir -p "$tree"
  printf 'fine\n' > "$tree/fine.txt"
  for name in "${names[@]}"; do
    mkdir -p "$tree/$(dirname "$name")"
    printf '%s\n' "$name" > "$tree/$name"
  done
  expect_failure "$label" "cannot be installed" "$tree"
  for part in "${parts[@]}"; do
    grep -qF -- "$tree/$part" "$work/err" || fail "$label: no line with '$part' in '$(cat "$work/err")'"
  done
  [ "$(wc -l < "$work/err")" -eq ${#parts[@]} ] || fail "$label: not one line per name: '$(cat "$work/err")'"
}
refused_names "backslash beside a folder" 'a\b.txt' a/b.txt -- \
  'a\b.txt: cannot be installed: the same file on Windows as '"$work/names/a/b.txt" \
  'a/b.txt: cannot be installed: the same file on Windows as '"$work/names/a\\b.txt"
refused_names "names differing in case" A.TXT a.txt -- \
  'A.TXT: cannot be installed: the same file' 'a.txt: cannot be installed: the same file'
refused_names "device names" CON.txt sub/nul lpt9.log Com1 -- \
  'CON.txt: cannot be installed: a device name' 'sub/nul: cannot be installed: a device name' \
  'lpt9.log: cannot be installed: a device name' 'Com1: cannot be installed: a device name'
refused_names "trailing dot and blank" x. 'y ' dir./z -- \
  'x.: cannot be installed: a part ending in a dot' 'y : cannot be installed: a part ending' \
  'dir./z: cannot be installed: a part ending'
refused_names "control characters" "bell$(printf '\001').txt" "new
line" "esc$(printf '\033')[2J" -- \
  'bell\x01.txt: cannot be installed: a control character' \
  'new\x0Aline: cannot be installed: a control character' \
  'esc\x1B[2J: cannot be installed: a control character'
refused_names "colon and characters Windows refuses" a:b 'why?' 'x*' 'p|q' '<t>' 'say"' -- \
  "a:b: cannot be installed: a ':'" 'why?: cannot be installed: a character Windows refuses' \
  'x*: cannot be installed: a character' 'p|q: cannot be installed: a character' \
  '<t>: cannot be installed: a character' 'say": cannot be installed: a character'
refused_names "a file where a folder goes" doc DOC/inner.txt -- \
  'DOC/inner.txt: cannot be installed: needs a folder where there is a file' \
  'doc: cannot be installed: a file where a folder is needed'
printf 'B.TXT\nsub/../A.TXT\n' > "$work/up-order.txt"
expect_failure "order list with .." "line 2: sub/../A.TXT cannot be installed: a '..' part" \
  --order "$work/up-order.txt" "$payload"

# The output must be a new name or a regular file that is none of the inputs;
# anything else is refused before a byte is written, and stays as it was.
state_of() { stat -c '%F %s %Y' "$1" 2>&1; [ -f "$1" ] && md5sum < "$1"; }
refused_output() {  # label, expected message part, output, more arguments...
  local label=$1 message=$2 out=$3 before
  shift 3
  before=$(state_of "$out")
  if "$mksetup" pack -o "$out" "$@" "$payload" > /dev/null 2> "$work/err"; then fail "$label: succeeded"; fi
  grep -q -- "$message" "$work/err" || fail "$label: message was '$(cat "$work/err")'"
  [ "$(state_of "$out")" = "$before" ] || fail "$label: output changed"
  [ ! -e "$out.part" ] || [ -L "$out.part" ] || fail "$label: $out.part left behind"
}
mkdir -p "$work/folder-out"
refused_output "a folder" "is a folder" "$work/folder-out"
mkfifo "$work/fifo-out"
refused_output "a FIFO" "is a FIFO" "$work/fifo-out"
if mknod "$work/null-out" c 1 3 2> /dev/null; then
  refused_output "a device" "is a device" "$work/null-out"
else
  echo "skipped: mknod cannot make a device here"
fi
refused_output "a file being packed" "is a file being packed, $payload/B.TXT" "$payload/B.TXT"
ln "$payload/A.TXT" "$work/hard-link"
refused_output "another name of a file being packed" "is a file being packed, $payload/A.TXT" "$work/hard-link"
refused_output "the stub" "is the stub" "$work/stub.exe" --stub "$work/stub.exe"
refused_output "the order list" "is the order list" "$work/order.txt" --order "$work/order.txt"
ln -s "$work/plain1.rar" "$work/link-out"
refused_output "a link" "is a symbolic link" "$work/link-out"
# The file built beside the output is never written through a link either.
printf 'keep\n' > "$work/victim"
ln -s "$work/victim" "$work/linked.rar.part"
refused_output "a link beside the output" "linked.rar.part: is a symbolic link" "$work/linked.rar"
[ "$(cat "$work/victim")" = keep ] || fail "the link's target was written"
# A regular file that is not an input is replaced, as before.
cp "$work/order.txt" "$work/replace.rar"
"$mksetup" pack -o "$work/replace.rar" "$payload" > /dev/null || fail "replacing a regular output"
"$mksetup" test "$work/replace.rar" > /dev/null || fail "the replaced output is no good archive"

[ $failures -eq 0 ] && echo "all mksetup pack checks passed"
exit $((failures > 0))
