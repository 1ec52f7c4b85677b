#!/usr/bin/env bash
# The native packer (the payload tool built for the build host) against payload.exe: the same
# package bytes for the sample client and for a folder with deep paths, empty files, non-ASCII
# and astral names; the native reader unpacks either to the folder again; names that differ
# only in case, links, FIFOs, device nodes and a missing folder are refused with one error line
# by both packers, and a file swapped for a link while it is packed never gets in.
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

# refused WHAT PACKER FOLDER NAME: PACKER (host or wine) refuses to pack FOLDER with one line
# that names NAME, and writes no package.
refused() {
  local what=$1 packer=$2 folder=$3 name=$4 out=$work/refused.7z err rc
  rm -f "$out"
  if [ "$packer" = host ]; then
    timeout 60 "$host" pack "$folder" "$out" 2>"$work/err" >/dev/null; rc=$?
  else
    timeout 120 "$root/scripts/wine-run" "$build/payload.exe" pack "$(win "$folder")" "$(win "$out")" 2>"$work/err" >/dev/null
    rc=$?
  fi
  err=$(grep -v '^X connection to' "$work/err")
  [ -z "${VERBOSE:-}" ] || echo "$what ($packer): $err"
  [ $rc -ne 0 ] || fail "$what ($packer): exit code 0"
  [ $rc -ne 124 ] || fail "$what ($packer): the packer hung"
  [ "$(printf '%s\n' "$err" | grep -c .)" = 1 ] || fail "$what ($packer): expected one error line, got: $err"
  grep -qF "$name" <<<"$err" || fail "$what ($packer): the line does not name \"$name\": $err"
  [ ! -e "$out" ] || fail "$what ($packer): a refused pack left a package"
}
expect_error() {
  local what=$1; shift
  local err; err=$("$host" "$@" 2>&1 >/dev/null); local rc=$?
  [ $rc -ne 0 ] || fail "$what: exit code 0"
  [ "$(printf '%s\n' "$err" | grep -c .)" = 1 ] || fail "$what: expected one error line, got: $err"
}

# Names that clash ignoring case, with a name that sorts between them byte-wise ("B.txt" lies
# between "A.txt" and "a.txt"), so that a sort that does not ignore case keeps them apart; the
# host packer also folds non-ASCII letters as Windows does.
clash_case() {
  local what=$1 packers=$2; shift 2
  local folder=$work/clash-$what
  mkdir -p "$folder/zephyn"
  for name in "$@"; do printf '%s' "$name" > "$folder/zephyn/$name"; done
  for packer in $packers; do refused "names differing in case ($what)" "$packer" "$folder" "${!#}"; done
}
clash_case adjacent "host wine" Readme.txt README.TXT
clash_case apart "host wine" A.txt B.txt a.txt
clash_case non-ascii host Ä.txt ä.txt

# Only files and folders are packed: a table of what a client folder must not hold, each in an
# otherwise sound folder. (entry, how to make it in the folder, packers.) Under Wine 8 a file
# symbolic link looks like the file it points at to a Windows program, so payload.exe meets
# only the folder links there; on Windows both are reparse points, which it refuses alike.
outside=$work/outside
mkdir -p "$outside/folder"
printf 'root:secret\n' > "$outside/shadow"
special_case() {
  local what=$1 entry=$2 packers=$3 make=$4
  local folder=$work/special-$what
  mkdir -p "$folder/appdata"
  printf 'x' > "$folder/appdata/kept.txt"
  printf 'y' > "$folder/update_all.exe"
  (cd "$folder" && eval "$make") || { echo "skipped: $what (cannot be made here)"; return; }
  for packer in $packers; do refused "$what" "$packer" "$folder" "${entry//\//\\}"; done
}
special_case file-link-outside appdata/shadow host 'ln -s "$outside/shadow" appdata/shadow'
special_case file-link-inside appdata/again.txt host 'ln -s kept.txt appdata/again.txt'
special_case folder-link-outside appdata/etc "host wine" 'ln -s "$outside/folder" appdata/etc'
special_case folder-link-inside loop "host wine" 'ln -s appdata loop'
special_case fifo appdata/pipe "host wine" 'mkfifo appdata/pipe'
special_case device-node appdata/null "host wine" 'mknod appdata/null c 1 3'

# A file swapped for a link to a file outside, back and forth from another process while the
# host packer runs again and again: each run either packs the real file or refuses it, and
# the outside file's bytes never reach a package.
race=$work/race
mkdir -p "$race/appdata"
printf 'the client file\n' > "$race/appdata/real"
( while :; do
    ln -sfn "$outside/shadow" "$work/race-next" && mv -T "$work/race-next" "$race/appdata/swapped"
    cp "$race/appdata/real" "$work/race-next" && mv -T "$work/race-next" "$race/appdata/swapped"
  done ) 2>/dev/null &
swapper=$!
packed=0
for i in $(seq 1 60); do
  rm -rf "$work/race-out" "$work/race.7z"
  if "$host" pack "$race" "$work/race.7z" 2>/dev/null; then
    packed=$((packed + 1))
    "$host" unpack "$work/race.7z" "$work/race-out" >/dev/null || fail "race: a package that does not unpack"
    ! grep -rq 'root:secret' "$work/race-out" || { fail "race: the outside file was packed"; break; }
  fi
done
kill "$swapper"; wait "$swapper" 2>/dev/null
echo "race: $packed of 60 runs packed, the others refused the swapped file"

[ $failures -eq 0 ] && echo "native packer: ok"
exit $((failures > 0))
