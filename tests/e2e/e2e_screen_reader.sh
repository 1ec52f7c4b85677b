#!/usr/bin/env bash
# The installer walked end to end by a screen reader: another program reads the window's
# accessible tree on the input, progress and finish pages and presses through default actions,
# to the launched client; then everything the installer left on the machine is checked as for
# the mouse walk.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$ZEPHYN_BUILD/ZephynSetup.exe}
if [ ! -f "$exe" ]; then
  echo "e2e: $exe is not built" >&2
  exit 1
fi
exec "$root/scripts/with-display" python3 "$root/scripts/walk-installer" --strict --screen-reader "$exe"
