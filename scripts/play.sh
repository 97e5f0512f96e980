#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a
# display, otherwise the headless run. Extra arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" release >/dev/null
exec "$here/build-release/app/sundae" "$@"
