#!/usr/bin/env bash
# Configures and builds one configuration: release (default), debug or sanitize.
#   scripts/build.sh [release|debug|sanitize]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-release}"
case "$config" in
  release)  dir=build-release;  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)    dir=build-debug;    flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUNDAE_SANITIZE=ON -DSUNDAE_BENCH=OFF) ;;
  *) echo "error: unknown configuration '$config' (release, debug or sanitize)" >&2; exit 2 ;;
esac
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$here/$dir" -G Ninja "${flags[@]}" "${launcher[@]}" >/dev/null
jobs="${SUNDAE_JOBS:-$(nproc)}"
cmake --build "$here/$dir" -j "$jobs"
echo "$here/$dir"
