#!/usr/bin/env bash
# Byte-identical rebuilds: the installer, the payload tool and the package built in two fresh
# trees, at different paths and minutes apart, the second from a copy of the sources at another
# path, are the same bytes. Only what the installer needs is built.
set -uo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
outputs=(ZephynSetup.exe payload.exe generated/app.7z sample/bin/qxlauncher.exe)

make_tree() {
  local source=$1 tree=$2
  "$source/scripts/configure" "$tree" || return 1
  cmake --build "$tree" --target ZephynSetup --target payload > "$tree.log" 2>&1 || { tail -20 "$tree.log"; return 1; }
}

first="$work/a/build"
make_tree "$root" "$first" || { echo "FAIL: the first tree does not build"; exit 1; }

# The second: the sources elsewhere, a deeper build tree, and no compiler cache, so that every
# object is compiled again under the other paths.
second_source="$work/another/checkout/of/zephyn"
mkdir -p "$second_source"
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - 2>/dev/null) |
  (cd "$second_source" && tar -xf -)
second="$work/b/elsewhere/tree"
CCACHE_DISABLE=1 make_tree "$second_source" "$second" || { echo "FAIL: the second tree does not build"; exit 1; }

failures=0
for output in "${outputs[@]}"; do
  a=$(sha256sum < "$first/$output" | cut -d' ' -f1)
  b=$(sha256sum < "$second/$output" | cut -d' ' -f1)
  if [ "$a" = "$b" ]; then
    echo "same: $output $a"
  else
    echo "FAIL: $output differs: $a / $b; first differing bytes:"
    cmp -l "$first/$output" "$second/$output" | head -5
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
