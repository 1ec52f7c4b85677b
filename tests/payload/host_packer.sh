#!/usr/bin/env bash
# The native packer (the payload tool built for the build host) against payload.exe: the same
# package bytes for the sample client and for a folder with deep paths, empty files, non-ASCII
# and astral names; the native reader unpacks either to the folder again; a duplicate name that
# differs only in case and a missing folder are refused with one error line.
set -uo pipefail
build=$1
sample=$2
host=$build/host/payload
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_payload() { "$root/scripts/wine-run" "$build/payload.exe" "$@" 2> >(grep -v '^X connection to' >&2); }
win() { echo "Z:${1//\//\\}"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

same_bytes() {
  local name=$1 folder=$2
  "$host" pack "$folder" "$work/$name-host.7z" || { fail "$name: native pack"; return; }
  wine_payload pack "$(win "$folder")" "$(win "$work/$name-wine.7z")" || { fail "$name: payload.exe pack"; return; }
  cmp -s "$work/$name-host.7z" "$work/$name-wine.7z" || fail "$name: the two packers' packages differ"
  "$host" verify "$work/$name-wine.7z" >/dev/null || fail "$name: native verify of payload.exe's package"
  "$host" unpack "$work/$name-host.7z" "$work/$name-out" >/dev/null || { fail "$name: native unpack"; return; }
  diff -r "$folder" "$work/$name-out" >/dev/null || fail "$name: unpacked folder differs"
}

same_bytes sample "$sample"

odd="$work/odd"
mkdir -p "$odd/a/b/c/d/e/f/g/h" "$odd/视联/会议" "$odd/spaces in name" "$odd/Zz"
printf 'deep' > "$odd/a/b/c/d/e/f/g/h/deep.txt"
: > "$odd/empty.bin"
: > "$odd/视联/会议/空.txt"
printf '会议' > "$odd/视联/操作手册.doc"
printf 'astral' > "$odd/Zz/😀.txt"
printf 'upper' > "$odd/Zz/B.txt"
printf 'lower' > "$odd/Zz/a.txt"
printf 'dot' > "$odd/.hidden"
printf 'x' > "$odd/spaces in name/x y.txt"
python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(random.randbytes(300000))' > "$odd/a/random.bin"
same_bytes odd "$odd"

expect_error() {
  local what=$1; shift
  local err; err=$("$host" "$@" 2>&1 >/dev/null); local rc=$?
  [ $rc -ne 0 ] || fail "$what: exit code 0"
  [ "$(printf '%s\n' "$err" | grep -c .)" = 1 ] || fail "$what: expected one error line, got: $err"
}
clash="$work/clash"
mkdir -p "$clash/zephyn"
printf 1 > "$clash/zephyn/Readme.txt"
printf 2 > "$clash/zephyn/README.TXT"
expect_error "names differing in case" pack "$clash" "$work/clash.7z"
[ ! -e "$work/clash.7z" ] || fail "a refused pack left a package"
expect_error "missing folder" pack "$work/no-such-folder" "$work/x.7z"
expect_error "unknown command" frobnicate

[ $failures -eq 0 ] && echo "native packer: ok"
exit $((failures > 0))
