#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the release build's suites, the engine
# and game suites again under the address and undefined-behaviour sanitizers, and every suite
# once more built with clang (with the fuzz targets, which replay their seed inputs). The
# window's drawing tests are left out of the sanitizer pass: the system's GL drivers are loaded
# and unloaded at run time and leave one-time allocations the leak checker cannot attribute.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
jobs="${SUNDAE_JOBS:-$(nproc)}"

"$here/scripts/build.sh" release >/dev/null
(cd "$here/build-release" && ctest --output-on-failure -j "$jobs")

"$here/scripts/build.sh" sanitize >/dev/null
(cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE render)

"$here/scripts/build.sh" clang >/dev/null
(cd "$here/build-clang" && ctest --output-on-failure -j "$jobs")
