#!/usr/bin/env bash
# Builds the game (installing what it needs) and plays it: in a window where
# there is a display, otherwise it explains how to run it headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh" "$here/build"
game="$here/build/wimbleroost"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" --data "$HOME/.local/share/wimbleroost" "$@"
fi
cat <<MSG
No display found, so no window can open. Run the game headless instead, e.g.:
  $game --headless --window 1024x768 --seconds 10 --screenshot 5 --report report.json
  $game --headless --window 1024x768 --script tests/routes/shell_map.txt --report report.json
  $game --help
MSG
