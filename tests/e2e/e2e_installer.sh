#!/usr/bin/env bash
# The installer walked end to end as a person would: two refused folders, two options
# unticked, a close request from another program while the worker runs, the finish page's
# launch; then everything it left on the machine is checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$ZEPHYN_BUILD/ZephynSetup.exe}
if [ ! -f "$exe" ]; then
  echo "e2e: $exe is not built" >&2
  exit 1
fi
exec "$root/scripts/with-display" python3 "$root/scripts/walk-installer" --strict \
  --untick startmenu,taskbar --close-during-install "$exe"
