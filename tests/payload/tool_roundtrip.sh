#!/usr/bin/env bash
# The payload tool end to end: pack then unpack reproduces a folder byte for byte (the sample
# client, and a folder with deep paths, empty files and non-ASCII names); an independent
# decoder (xz) reads the same record area from the package; bad input gives one error line
# and a non-zero exit.
set -uo pipefail
build=$1
sample=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
run() { "$root/scripts/wine-run" "$build/payload.exe" "$@" 2> >(grep -v '^X connection to' >&2); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Wine sees the Unix root as drive Z:.
win() { echo "Z:${1//\//\\}"; }

roundtrip() {
  local name=$1 folder=$2
  local package="$work/$name.7z" out="$work/$name-out"
  run pack "$(win "$folder")" "$(win "$package")" || { fail "$name: pack"; return; }
  run verify "$(win "$package")" >/dev/null || fail "$name: verify"
  run unpack "$(win "$package")" "$(win "$out")" >/dev/null || { fail "$name: unpack"; return; }
  diff -r "$folder" "$out" >/dev/null || fail "$name: unpacked folder differs"
  # The record area as xz decodes it equals the area the installer's decoder writes out.
  tail -c +10 "$package" | LC_ALL=C xz --format=raw --lzma1=lc=3,lp=0,pb=2,dict=16MiB -d > "$work/$name.area" 2>"$work/xz.err"
  grep -qv 'Unexpected end of input' "$work/xz.err" && fail "$name: xz: $(cat "$work/xz.err")"
  local declared; declared=$(od -An -tu4 -N4 "$package" | tr -d ' ')
  # Without an end marker xz decodes on into the encoder's final flush bytes and may give a
  # few bytes more than the stream holds; the record area is the declared size.
  local decoded; decoded=$(stat -c %s "$work/$name.area")
  if [ "$decoded" -lt "$declared" ] || [ "$decoded" -gt $((declared + 16)) ]; then
    fail "$name: xz decoded $decoded bytes, header says $declared"
  fi
  truncate -s "$declared" "$work/$name.area"
  python3 - "$work/$name.area" "$folder" <<'PY' || fail "$name: xz's record area does not match the folder"
import os, struct, sys
area = open(sys.argv[1], 'rb').read()
folder = sys.argv[2]
at, names = 0, []
while at + 8 < len(area):
    name_len, _, _, data_len = struct.unpack_from('<BBHI', area, at)
    name = area[at + 8:at + 8 + name_len].decode('utf-16-le')
    data = area[at + 8 + name_len:at + 8 + name_len + data_len]
    with open(os.path.join(folder, *name.split('\\')), 'rb') as f:
        assert f.read() == data, name
    names.append(name)
    at += 8 + name_len + data_len
assert at == len(area), 'area does not end after the last record'
files = sorted(os.path.relpath(os.path.join(d, f), folder).replace('/', '\\')
               for d, _, fs in os.walk(folder) for f in fs)
assert names == sorted(names, key=lambda n: n.encode('utf-16-be')), 'records are not in ordinal order'
assert sorted(names) == files, (names, files)
PY
}

roundtrip sample "$sample"

odd="$work/odd"
mkdir -p "$odd/a/b/c/d/e/f/g/h" "$odd/视联/会议" "$odd/spaces in name"
printf 'deep' > "$odd/a/b/c/d/e/f/g/h/deep.txt"
: > "$odd/empty.bin"
: > "$odd/视联/会议/空.txt"
printf '会议' > "$odd/视联/操作手册.doc"
printf 'dot' > "$odd/.hidden"
printf 'x' > "$odd/spaces in name/x y.txt"
# Incompressible, but the same every run.
python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(random.randbytes(300000))' > "$odd/a/random.bin"
roundtrip odd "$odd"

# Errors: one line on stderr, non-zero exit.
expect_error() {
  local what=$1; shift
  local err; err=$(run "$@" 2>&1 >/dev/null); local rc=$?
  [ $rc -ne 0 ] || fail "$what: exit code 0"
  [ "$(printf '%s\n' "$err" | grep -c .)" = 1 ] || fail "$what: expected one error line, got: $err"
}
head -c 100 "$work/sample.7z" > "$work/cut.7z"
printf 'PK' > "$work/tiny.7z"
expect_error "missing folder" pack "$(win "$work/no-such-folder")" "$(win "$work/x.7z")"
expect_error "cut package" verify "$(win "$work/cut.7z")"
expect_error "cut package unpack" unpack "$(win "$work/cut.7z")" "$(win "$work/cut-out")"
expect_error "tiny package" list "$(win "$work/tiny.7z")"
expect_error "missing package" list "$(win "$work/none.7z")"
expect_error "unknown command" frobnicate
expect_error "no arguments"

[ $failures -eq 0 ] && echo "payload tool round trip: ok"
exit $((failures > 0))
