#!/usr/bin/env bash
# mksetup on the real archives: list, test (also of a damaged copy), extract,
# and the command line's errors and exit codes.
set -euo pipefail
cd "$(dirname "$0")/../.."

mksetup=build/debug/bin/mksetup
fixtures=../shared/fixtures/rar20
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "mksetup.sh: $*" >&2
  exit 1
}

# Every pattern must match a line of the listing.
expect_list() {
  local file=$1 out
  shift
  out=$("$mksetup" list "$fixtures/$file") || fail "list $file exited $?"
  for pattern in "$@"; do
    grep -Eq "$pattern" <<<"$out" || fail "list $file: no line matching '$pattern'"$'\n'"$out"
  done
}

expect_list test_v2.rar '^p0\.bin +16384 +16384 +m0 .* 10751ABA$' '^pMM\.bin +16384 +13321 ' \
  '^Total +114688 +70745 +7 entries$'
expect_list test_v2solid5.rar '^p5_solid\.bin +16384 +50 +m5 +2\.0 +S-- .* 10751ABA$' '^Total .* 2 entries$'
expect_list Rar2.rar '^exe +0 +0 .* --D .* 00000010 ' '^exe/test\.exe +45056 .* CFB109C8$' \
  '^jpg/test\.jpg +40372 .* 088814E3$' ' 15498 .* 9BD160FA$' '^Total .* 5 entries$'
expect_list rar202-comment-nopsw.rar '^FILE1\.TXT +7 +7 +m0 +2\.0 +--- +2010-11-03 00:27:28 +00000020 +7A197DBA$' \
  '^FILE2\.TXT +7 +7 .* 785FC3E3$' '^Total +14 +14 +2 entries$'
expect_list rar202-comment-psw.rar '^FILE1\.TXT +7 +32 +m3 +2\.0 +-E- .* 7A197DBA$'
expect_list rar20-password-stored.rar '^SECRET\.TXT +87 +96 +m0 +2\.0 +-E- .* 967E05A2$'

# A setup program carries its archive after the executable image.
setup=$work/setup.exe
head -c 98304 /dev/zero >"$setup"
cat "$fixtures/rar202-comment-nopsw.rar" >>"$setup"
"$mksetup" list "$setup" | grep -Eq '^FILE2\.TXT +7 +7 ' || fail "list does not find the archive after an image"

# test: a good archive passes; one changed data byte fails and names the entry.
"$mksetup" test "$fixtures/rar202-comment-nopsw.rar" >/dev/null || fail "test of a good archive failed"
"$mksetup" test --password password "$fixtures/rar20-password-stored.rar" >/dev/null ||
  fail "test with the right password failed"
damaged=$work/damaged.rar
cp "$fixtures/rar202-comment-nopsw.rar" "$damaged"
chmod u+w "$damaged"
offset=$(grep -obUa $'file1\r' "$damaged" | head -1 | cut -d: -f1)
printf 'F' | dd of="$damaged" bs=1 seek="$offset" conv=notrunc status=none
if "$mksetup" test "$damaged" >/dev/null 2>"$work/err"; then fail "test passed a damaged archive"; fi
grep -q "damaged.rar: FILE1.TXT: CRC mismatch" "$work/err" || fail "no line naming FILE1.TXT: $(cat "$work/err")"

# A changed name leaves the data intact but breaks the header CRC: the archive
# is damaged there, and every command says so and fails.
renamed=$work/renamed.rar
cp "$fixtures/rar202-comment-nopsw.rar" "$renamed"
chmod u+w "$renamed"
offset=$(grep -obUa 'FILE2' "$renamed" | head -1 | cut -d: -f1)
printf '3' | dd of="$renamed" bs=1 seek=$((offset + 4)) conv=notrunc status=none
"$mksetup" list "$renamed" 2>"$work/err" | grep -Eq '^FILE3\.TXT' && fail "list shows a damaged header's entry"
grep -q "renamed.rar: FILE3.TXT: damaged archive: header CRC mismatch at offset 131$" "$work/err" ||
  fail "list does not name the damaged header"
if "$mksetup" test "$renamed" >/dev/null 2>"$work/err"; then fail "test passed a damaged header"; fi
grep -q "renamed.rar: FILE3.TXT: damaged archive: header CRC mismatch at offset 131$" "$work/err" ||
  fail "no line for the damaged header"

# extract: the files with their archived time, read as local time.
"$mksetup" extract "$fixtures/rar202-comment-nopsw.rar" "$work/out/deeper" >/dev/null || fail "extract failed"
[ "$(cat "$work/out/deeper/FILE1.TXT")" = $'file1\r' ] || fail "FILE1.TXT has the wrong content"
[ "$(stat -c %Y "$work/out/deeper/FILE1.TXT")" = "$(date -d '2010-11-03 00:27:28' +%s)" ] ||
  fail "FILE1.TXT does not carry its archived time"
# A relative DIR whose parents are missing is made from the current folder down.
(cd "$work" && "$OLDPWD/$mksetup" extract "$OLDPWD/$fixtures/rar202-comment-nopsw.rar" r/a/b >/dev/null) ||
  fail "extract into a relative folder failed"
[ -f "$work/r/a/b/FILE2.TXT" ] || fail "no FILE2.TXT in the relative folder"

# --lang picks the language rows: a left-out language is not written and its
# old copy goes; files of no language are always written.
mkdir -p "$work/payload/SUB"
for name in TVXLT_DE.HLP TVXLT_US.HLP TVXLT_FR.LNG TVXLT.EXE Features.htm SUB/NOTE.TXT; do
  printf 'this is %s\n' "$name" >"$work/payload/$name"
done
"$mksetup" pack -o "$work/langs.rar" "$work/payload" >/dev/null || fail "pack failed"
expect_files() {
  local lang=$1 want=$2 got
  rm -rf "$work/langs"
  mkdir -p "$work/langs"
  echo old >"$work/langs/TVXLT_US.HLP"
  echo old >"$work/langs/TVXLT_FR.LNG"
  "$mksetup" extract --lang "$lang" "$work/langs.rar" "$work/langs" >/dev/null || fail "extract --lang $lang failed"
  got=$(cd "$work/langs" && find . -type f | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "extract --lang $lang wrote '$got', not '$want'"
}
expect_files de,other './Features.htm ./SUB/NOTE.TXT ./TVXLT.EXE ./TVXLT_DE.HLP ./TVXLT_FR.LNG '
expect_files US './Features.htm ./SUB/NOTE.TXT ./TVXLT.EXE ./TVXLT_US.HLP '
grep -q 'this is TVXLT_US.HLP' "$work/langs/TVXLT_US.HLP" || fail "TVXLT_US.HLP was not replaced"

expect_exit() {
  local want=$1
  shift
  set +e
  "$mksetup" "$@" >/dev/null 2>"$work/err"
  local got=$?
  set -e
  [ "$got" = "$want" ] || fail "mksetup $* exited $got, not $want"
}

# Links below DIR are never followed. A link where a file or a folder of the
# archive should go is refused with its reason, and neither it nor anything
# outside changes (contents, mode, time); a left-out language's old file that
# is a link goes itself, its target stays.
outside=$work/outside
mkdir -p "$outside/SUB"
echo precious >"$outside/SUB/NOTE.TXT"
echo locked >"$outside/locked"
chmod 444 "$outside/locked"
touch -d '2001-02-03 04:05:06' "$outside/locked" "$outside/SUB/NOTE.TXT"
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %T@ %s %l\n' | sort && find . -type f -exec md5sum {} + | sort)
}
outside_before=$(snapshot "$outside")
for link in "SUB:$outside/SUB" "TVXLT.EXE:$outside/locked" "Features.htm:$outside/gone"; do
  name=${link%%:*}
  rm -rf "$work/links"
  mkdir -p "$work/links"
  ln -s "${link#*:}" "$work/links/$name"
  expect_exit 1 extract --lang de "$work/langs.rar" "$work/links"
  grep -q "$name[^:]*: a link stands where" "$work/err" || fail "no reason given for the link $name"
  [ "$(readlink "$work/links/$name")" = "${link#*:}" ] || fail "the link $name was changed"
  [ "$(snapshot "$outside")" = "$outside_before" ] || fail "extract wrote through the link $name"
done
rm -rf "$work/links"
mkdir -p "$work/links"
ln -s "$outside/locked" "$work/links/TVXLT_FR.LNG"
"$mksetup" extract --lang de "$work/langs.rar" "$work/links" >/dev/null || fail "extract beside an old link failed"
[ ! -L "$work/links/TVXLT_FR.LNG" ] || fail "the left-out language's link stayed"
[ "$(snapshot "$outside")" = "$outside_before" ] || fail "removing the old link changed its target"
[ -z "$(find "$work/links" -name '~QT*')" ] || fail "a temporary file was left behind"

# The command line: help, usage errors, unreadable files.
expect_exit 0 --help
expect_exit 0 extract --help
expect_exit 64 list
expect_exit 64 list --bogus "$damaged"
expect_exit 64 extract --lang de,xx "$damaged" "$work/x"
expect_exit 2 list "$work/missing.rar"
grep -q "missing.rar: cannot open" "$work/err" || fail "no reason for a missing file"
printf 'no archive in here' >"$work/plain.bin"
expect_exit 2 test "$work/plain.bin"
grep -q "no RAR 2.0 archive found" "$work/err" || fail "no reason for a file without an archive"
echo "mksetup.sh: all passed"
