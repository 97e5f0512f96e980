#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the release build's suites (g++), then
# every suite again built with clang++ under the address and undefined-behaviour sanitizers,
# with the fuzz targets, which replay their seed inputs, then the web page in headless Chromium
# (scripts/web.sh test). The window's drawing tests run in the release pass only: the system's
# GL drivers are loaded and unloaded at run time and leave one-time allocations the leak
# checker cannot attribute. Last come the sources' format and clang-tidy checks
# (scripts/check-style.sh); a fault there fails the command after the tests. Tidy leaves the
# test sources out here: tidy alone takes about 9 minutes on two cores without them, and they
# add about 20 more; the whole command takes about 32 minutes on two cores with nothing cached
# (run `scripts/check-style.sh tidy` for every source).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
jobs="${SUNDAE_JOBS:-$(nproc)}"

"$here/scripts/build.sh" release >/dev/null
(cd "$here/build-release" && ctest --output-on-failure -j "$jobs")

"$here/scripts/build.sh" sanitize >/dev/null
(cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE render)

# The web page: its libraries are built once into a cache outside the tree, the page and the
# browser test then take a few minutes.
"$here/scripts/web.sh" test

"$here/scripts/check-style.sh" format tidy-without-tests
