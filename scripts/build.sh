#!/usr/bin/env bash
# Configures and builds one configuration: release (default), debug, sanitize (clang++ with the
# address and undefined-behaviour sanitizers, the fuzz targets included) or clang (a release
# build with clang++, the fuzz targets included).
#   scripts/build.sh [release|debug|sanitize|clang] [configure]
# With `configure` it stops after CMake has written the build files (and compile_commands.json).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-release}"
compiler=""  # the system's default c++ unless named
case "$config" in
  release)  dir=build-release;  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)    dir=build-debug;    flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir=build-sanitize; compiler=clang++; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUNDAE_SANITIZE=ON -DSUNDAE_BENCH=OFF -DSUNDAE_FUZZ=ON) ;;
  clang)    dir=build-clang;    compiler=clang++; flags=(-DCMAKE_BUILD_TYPE=Release -DSUNDAE_FUZZ=ON) ;;
  *) echo "error: unknown configuration '$config' (release, debug, sanitize or clang)" >&2; exit 2 ;;
esac
case "${2:-}" in
  ''|configure) ;;
  *) echo "error: unknown step '$2' (configure, or nothing to build)" >&2; exit 2 ;;
esac
resolve() {
  local c="$1"
  [[ "$c" == /* ]] || c="$(command -v "$c" || true)"
  readlink -f "$c" 2>/dev/null || echo "$1"
}
if [ -n "$compiler" ]; then
  flags+=(-DCMAKE_CXX_COMPILER="$compiler")
  # A folder configured with another compiler starts afresh: switching in place, CMake would
  # drop the other settings above (the sanitizers, for one) for that run.
  cache="$here/$dir/CMakeCache.txt"
  if [ -f "$cache" ]; then
    old="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")"
    [ "$(resolve "$old")" = "$(resolve "$compiler")" ] || rm -rf "$cache" "$here/$dir/CMakeFiles"
  fi
fi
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
