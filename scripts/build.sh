#!/usr/bin/env bash
# Configures and builds one configuration: release (default), debug, sanitize (clang++ with the
# address and undefined-behaviour sanitizers, the fuzz targets included) or clang (a release
# build with clang++, the fuzz targets included).
#   scripts/build.sh [release|debug|sanitize|clang] [configure]
# With `configure` it stops after CMake has written the build files (and compile_commands.json).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-release}"
case "$config" in
  release)  dir=build-release;  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)    dir=build-debug;    flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSUNDAE_SANITIZE=ON -DSUNDAE_BENCH=OFF -DSUNDAE_FUZZ=ON) ;;
  clang)    dir=build-clang;    flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DSUNDAE_FUZZ=ON) ;;
  *) echo "error: unknown configuration '$config' (release, debug, sanitize or clang)" >&2; exit 2 ;;
esac
case "${2:-}" in
  ''|configure) ;;
  *) echo "error: unknown step '$2' (configure, or nothing to build)" >&2; exit 2 ;;
esac
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$here/$dir" -G Ninja "${flags[@]}" "${launcher[@]}" >/dev/null
if [ "${2:-}" = configure ]; then
  echo "$here/$dir"
  exit 0
fi
jobs="${SUNDAE_JOBS:-$(nproc)}"
cmake --build "$here/$dir" -j "$jobs"
echo "$here/$dir"
