#!/usr/bin/env bash
# mksetup list, test and extract as readers: a signed setup program passes
# clean; list and extract agree on every kept fuzz input and real archive;
# damage, a full disk and hostile names are reported as what they are; names
# come back as the UTF-8 they were packed from.
# Usage: mksetup_read.sh MKSETUP SOURCE_DIR FIXTURES_DIR
set -uo pipefail
mksetup=$1
source_dir=$2
fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$source_dir/tests/sign_setup.sh"

# Entry lines of `mksetup list`: NAME TAB ATTRIBUTES, one a line.
listed_entries() {
  sed -nE 's/^(.*[^ ]) +[0-9]+ +[0-9]+  m. +[0-9]\.[0-9]  ...  [0-9-]+ [0-9:]+  ([0-9A-F]{8})  [0-9A-F]{8}$/\1\t\2/p'
}

# --- A signed setup program: the certificate table ends the archive.
payload=$work/payload
mkdir -p "$payload/sub"
printf 'first file\r\n' > "$payload/A.TXT"
head -c 3000 /dev/urandom > "$payload/sub/noise.bin"
stub=$fixtures/original/exe/test.exe  # a real PE image, used as data
"$mksetup" pack --stub "$stub" -o "$work/setup.exe" "$payload" > /dev/null || fail "pack --stub"
if sign_setup "$work/setup.exe" "$work/signed.exe" "$work/signer"; then
  [ "$(stat -c %s "$work/signed.exe")" -gt "$(stat -c %s "$work/setup.exe")" ] || fail "signing added nothing"
  "$mksetup" test "$work/signed.exe" > "$work/out" 2> "$work/err" || fail "test of a signed setup: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "test of a signed setup reported: $(cat "$work/err")"
  grep -q '^2 entries OK$' "$work/out" || fail "test of a signed setup: $(cat "$work/out")"
  "$mksetup" list "$work/signed.exe" > "$work/out" 2> "$work/err" || fail "list of a signed setup"
  [ ! -s "$work/err" ] || fail "list of a signed setup reported: $(cat "$work/err")"
  "$mksetup" extract "$work/signed.exe" "$work/signed-out" > /dev/null 2> "$work/err" || fail "extract signed"
  diff -r "$payload" "$work/signed-out" > /dev/null || fail "signed setup extracted differently"
else
  fail "cannot sign with openssl and osslsigncode"
fi

# --- list and extract see the same entries. Whatever extract leaves is a
# listed file entry; when it succeeds, it leaves every one of them.
for file in "$source_dir"/fuzz/regressions/* "$fixtures"/*.rar; do
  name=$(basename "$file")
  out=$work/diff/$name
  mkdir -p "$out"
  "$mksetup" list "$file" 2> /dev/null | listed_entries > "$work/listed"
  # The attribute column is hex: keep entries without the folder (0x10) or label (0x08) bit.
  while IFS=$'\t' read -r entry attr; do
    [ $((16#$attr & 0x18)) -eq 0 ] && printf '%s\n' "$entry"
  done < "$work/listed" | sort > "$work/listed-files"
  timeout 60 "$mksetup" extract "$file" "$out" > /dev/null 2>&1
  extracted=$?
  # Named as list shows them: control characters as \xNN.
  (cd "$out" && find . -type f | sed 's|^\./||' | perl -lpe 's/([\x00-\x1F\x7F])/sprintf("\\x%02X", ord $1)/ge' |
    sort) > "$work/extracted"
  unlisted=$(comm -13 "$work/listed-files" "$work/extracted")
  [ -z "$unlisted" ] || fail "$name: extract wrote what list does not show: $unlisted"
  if [ $extracted -eq 0 ]; then
    cmp -s "$work/listed-files" "$work/extracted" || fail "$name: extract succeeded without every listed file"
  fi
done

# --- Damage is named with its offset, once, and fails every command with 3.
cut=$work/cut.rar
"$mksetup" pack -o "$work/plain.rar" "$payload" > /dev/null
head -c $((7 + 13 + 10)) "$work/plain.rar" > "$cut"
for command in list test extract; do
  args=("$cut")
  [ $command = extract ] && args+=("$work/cut-out")
  "$mksetup" $command "${args[@]}" > /dev/null 2> "$work/err"
  code=$?
  [ $code -eq 3 ] || fail "$command of a cut archive exited $code"
  [ "$(grep -c 'damaged archive: header cut short at offset 20$' "$work/err")" = 1 ] ||
    fail "$command of a cut archive said: $(cat "$work/err")"
  grep -q 'needs version' "$work/err" && fail "$command of a cut archive speaks of a version"
done

# --- A full disk is the system's error, not a CRC mismatch. A file size limit
# stands in for the full disk.
head -c 300000 /dev/urandom > "$work/big.bin"
mkdir -p "$work/bigload" && mv "$work/big.bin" "$work/bigload/"
"$mksetup" pack --level 1 -o "$work/big.rar" "$work/bigload" > /dev/null
(
  trap '' XFSZ
  ulimit -f 64
  "$mksetup" extract "$work/big.rar" "$work/full" > /dev/null 2> "$work/err"
)
code=$?
[ $code -eq 1 ] || fail "extract onto a full disk exited $code"
grep -q "cannot write $work/full/big.bin: File too large" "$work/err" || fail "full disk said: $(cat "$work/err")"
grep -q 'CRC mismatch' "$work/err" && fail "a full disk was called a CRC mismatch"
[ ! -e "$work/full/big.bin" ] || fail "the part written of big.bin stayed"

# --- Names: control characters escaped, '/' between folders, a folder in
# the way named with '/'.
escape=$source_dir/fuzz/regressions/crafted-control-characters-in-a-name.rar
for command in list test; do
  "$mksetup" $command "$escape" > "$work/out" 2>&1 || fail "$command of an escaped name failed"
  grep -q $'\x1b' "$work/out" && fail "$command printed a raw escape character"
  grep -qF '\x1B[7mX.TXT' "$work/out" || fail "$command did not escape the name: $(cat "$work/out")"
done
"$mksetup" list "$fixtures/Rar2.rar" | grep -q '^exe/test\.exe ' || fail "list shows '\\' between folders"
mkdir -p "$work/blocked/sub/noise.bin"
"$mksetup" extract "$work/plain.rar" "$work/blocked" > /dev/null 2> "$work/err" && fail "extract over a folder succeeded"
grep -qF "sub/noise.bin: cannot create $work/blocked/sub/noise.bin" "$work/err" ||
  fail "a blocked file was named: $(cat "$work/err")"

# --- UTF-8 names: packed and extracted back the same; the Unicode form of a
# real archive's name is used.
mkdir -p "$work/utf8/dossier"
printf 'caf\xc3\xa9\n' > "$work/utf8/caf"$'\xc3\xa9'".txt"
printf 'na\xc3\xafve\n' > "$work/utf8/dossier/na"$'\xc3\xaf'"ve.txt"
"$mksetup" pack -o "$work/utf8.rar" "$work/utf8" > /dev/null || fail "pack of Latin-1 names"
"$mksetup" extract "$work/utf8.rar" "$work/utf8-out" > /dev/null || fail "extract of Latin-1 names"
diff -r "$work/utf8" "$work/utf8-out" > /dev/null || fail "UTF-8 names did not come back: $(ls -R "$work/utf8-out")"
"$mksetup" list "$work/utf8.rar" | grep -q $'^caf\xc3\xa9\\.txt ' || fail "list does not show café.txt"
"$mksetup" extract "$fixtures/Rar2.rar" "$work/cyrillic" > /dev/null || fail "extract Rar2.rar"
cmp -s "$work/cyrillic/"$'\xd1\x82\xd0\xb5\xd1\x81\xd1\x82'".txt" "$fixtures/original/"$'\xd1\x82\xd0\xb5\xd1\x81\xd1\x82'".txt" ||
  fail "the Cyrillic name did not come out as UTF-8: $(ls "$work/cyrillic")"
"$mksetup" list "$fixtures/Rar2.rar" | grep -q $'^\xd1\x82\xd0\xb5\xd1\x81\xd1\x82\\.txt ' ||
  fail "list does not show the Cyrillic name"

if [ $failures -gt 0 ]; then
  echo "mksetup_read.sh: $failures failed"
  exit 1
fi
echo "mksetup_read.sh: all passed"
