#!/usr/bin/env bash
# The installer walked end to end as a person would: two refused folders, two options
# unticked, a close request from another program while the worker runs, the finish page's
# launch; then everything it left on the machine is checked.
# e2e_installer.sh EXE [WALK OPTIONS]: other walk options replace that mouse walk, e.g.
# --keyboard-only (key strokes alone) or --screen-reader (another program reading and pressing
# through the window's accessible tree).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$ZEPHYN_BUILD/ZephynSetup.exe}
if [ ! -f "$exe" ]; then
  echo "e2e: $exe is not built" >&2
  exit 1
fi
shift || true
walk=("$@")
if [ ${#walk[@]} -eq 0 ]; then
  walk=(--untick startmenu,taskbar --close-during-install)
fi
exec "$root/scripts/with-display" python3 "$root/scripts/walk-installer" --strict "${walk[@]}" "$exe"
