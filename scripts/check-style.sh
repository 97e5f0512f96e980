#!/usr/bin/env bash
# Checks the tracked C++ sources against the project's own rules and lists every fault:
#   format  each .h and .cpp matches .clang-format (mend with: clang-format -i FILE);
#   tidy    each source that the clang configuration compiles (every program, test, benchmark
#           and fuzz target), with the project headers it includes, passes .clang-tidy
#           (scripts/tidy.py; one source: scripts/tidy.py FILE).
#   tidy-without-tests  the same for every source but the tests' own (tests/): the test
#           command's choice, since tidying the test sources takes as long as all the rest
#           on two cores (about 15 of 27 minutes), most of it in the test framework's macros.
#   scripts/check-style.sh [format] [tidy | tidy-without-tests]    (format and tidy by default)
# Tidy reads build-clang/compile_commands.json; CMake brings it up to date first (configuring
# only: nothing is built).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
jobs="${SUNDAE_JOBS:-$(nproc)}"
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(format tidy)

need() {
  command -v "$1" >/dev/null || { echo "error: $1 is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
}

check_format() {
  need clang-format
  local report
  # --dry-run --Werror names each place that differs; the first place of each file is enough.
  report="$(git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r -P "$jobs" -n 16 clang-format --dry-run --Werror 2>&1 |
    grep -E '^[^ :]+:[0-9]+:[0-9]+: (error|warning):' | sort -t: -k1,1 -k2,2n -u | awk -F: '!seen[$1]++ {print "  " $1 " (line " $2 ")"}')" || true
  if [ -n "$report" ]; then
    echo "format: these files differ from .clang-format (mend with clang-format -i FILE):"
    echo "$report"
    return 1
  fi
  echo "format: every tracked source matches .clang-format"
}

check_tidy() {
  need clang-tidy
  need clang++
  "$here/scripts/build.sh" clang configure >/dev/null
  python3 "$here/scripts/tidy.py" --build "$here/build-clang" --jobs "$jobs" "$@"
}

status=0
for step in "${steps[@]}"; do
  case "$step" in
    format) check_format || status=1 ;;
    tidy) check_tidy || status=1 ;;
    tidy-without-tests) check_tidy --except tests || status=1 ;;
    *) echo "error: unknown check '$step' (format, tidy or tidy-without-tests)" >&2; exit 2 ;;
  esac
done
exit $status
