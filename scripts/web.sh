#!/usr/bin/env bash
# The game as a web page (WebAssembly and WebGL 2), built with Debian's Emscripten.
#   scripts/web.sh               installs what is missing and builds the page into build-web/
#   scripts/web.sh serve [PORT]  serves build-web/ on 127.0.0.1 (port 8080 by default), each file
#                                brotli- or gzip-compressed as the browser accepts (web/tools/serve.py)
#   scripts/web.sh test          builds the page, then tests it in headless Chromium
#                                (tests/browser/page_test.cjs, driven by puppeteer-core)
#
# The browser test starts `chromium` from the PATH, or SUNDAE_CHROMIUM. It installs the npm
# packages pinned by tests/browser/package-lock.json into build-web-test/ (never a browser of
# their own) and compares the page's autoplay lines with the native program's when
# build-release/app/sundae has been built.
#
# The libraries the game links (SDL2, SDL2_ttf with FreeType, SDL2_mixer, Bullet) are built
# once from Debian's source packages and installed into a writable copy of Emscripten's
# system root, kept outside the build tree so a second build rebuilds none of them:
#   ${SUNDAE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sundae-web}
# Header-only libraries (glm, nlohmann-json, stb, CLI11) come from the system's packages.
#
# The page's icons are drawn by the native program (build-release/app/sundae, built here when
# it is missing) from the content's "AppIcon" scene; the fonts are cut down with Debian's
# fontTools, the files compressed with brotli and gzip (web/tools/finish_page.py).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${SUNDAE_JOBS:-$(nproc)}"
out="$here/build-web"

die() {
  echo "error: $*" >&2
  exit 1
}
# A wrong argument exits with 2, as the game's own program does.
wrong() {
  echo "error: $*" >&2
  exit 2
}

serve() {
  local port="${1:-8080}"
  if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    wrong "the port must be a number from 1 to 65535, not '$port'"
  fi
  [ -f "$out/index.html" ] || die "nothing to serve: build the page first with scripts/web.sh"
  exec python3 "$here/web/tools/serve.py" "$out" "$port"
}

mode="${1:-build}"
case "$mode" in
  build | test) [ $# -le 1 ] || wrong "'$mode' takes no arguments" ;;
  serve)
    [ $# -le 2 ] || wrong "'serve' takes at most a port"
    serve "${2:-}"
    ;;
  *) wrong "unknown command '$1' (build, serve [PORT] or test)" ;;
esac

# --- Debian packages ---------------------------------------------------------------------
packages=(
  emscripten node-acorn chromium python3 cmake ninja-build dpkg-dev xz-utils
  libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev fonts-dejavu-core python3-fonttools brotli
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser test runs on Node.js with npm; any installation of them will do.
if [ "$mode" = test ]; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || die "missing packages (${missing[*]}) and no root rights to install them"
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Emscripten with a writable cache ------------------------------------------------------
# Debian's cache is frozen and read-only; a copy of it may build and hold the libraries.
emversion="$(tr -d '"[:space:]' </usr/share/emscripten/emscripten-version.txt)"
if [ -n "${SUNDAE_WEB_CACHE:-}" ]; then
  cache="$SUNDAE_WEB_CACHE"
elif [ -n "${XDG_CACHE_HOME:-}" ] || [ -n "${HOME:-}" ]; then
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/sundae-web"
else
  die "no folder for the built libraries: set HOME, XDG_CACHE_HOME or SUNDAE_WEB_CACHE"
fi
root="$cache/emscripten-$emversion"
export EM_CACHE="$root/cache"
export EM_CONFIG="$root/config"
export NODE_PATH=/usr/share/nodejs  # Emscripten's JavaScript optimizer needs acorn
if [ ! -d "$EM_CACHE" ]; then
  echo "Copying Emscripten's cache to $EM_CACHE"
  mkdir -p "$root"
  rm -rf "$EM_CACHE.partial"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.partial"
  mv "$EM_CACHE.partial" "$EM_CACHE"
fi
if [ ! -f "$EM_CONFIG" ]; then
  sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG.partial"
  mv "$EM_CONFIG.partial" "$EM_CONFIG"
fi
sysroot="$EM_CACHE/sysroot"

# --- Libraries from Debian source packages -------------------------------------------------
# The source entries mirror the system's own Debian sources, in lists of our own, so the
# system's package lists are left alone.
apt_dir="$cache/apt"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=$(id -un)")
apt_ready=false
source_lists() {
  $apt_ready && return
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
  local codename
  # shellcheck disable=SC1091
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"
  # shellcheck disable=SC2016  # apt's own field names, not the shell's
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' "Created-By: Packages" | sort -u |
    awk -v c="$codename" '$2 == c && $3 == "main" { print "deb-src " $1 " " $2 " main" }' >"$apt_dir/sources.list.d/web.list"
  [ -s "$apt_dir/sources.list.d/web.list" ] || die "the system's package sources have no '$codename main' to take source packages from"
  apt-get "${apt_opts[@]}" update -qq
  apt_ready=true
}

# Downloads and unpacks (with Debian's patches) one source package into $src.
unpack_source() {
  local pkg="$1" dl="$cache/sources/$1"
  src="$dl/src"
  if [ ! -f "$dl/.unpacked" ]; then
    source_lists
    rm -rf "$dl"
    mkdir -p "$dl"
    (cd "$dl" && apt-get "${apt_opts[@]}" source -qq --download-only "$pkg" >/dev/null)
    local dsc=("$dl"/*.dsc)
    [ -f "${dsc[0]}" ] || die "apt brought no source package for $pkg"
    # apt has checked the files against the signed package lists; dpkg-source's own check of
    # the uploader's signature needs keys this machine does not have and only warns.
    dpkg-source -x "${dsc[0]}" "$dl/src" >"$dl/unpack.log" 2>&1 || die "unpacking $pkg failed, see $dl/unpack.log"
    touch "$dl/.unpacked"
  fi
}

# Builds and installs one library into the system root, unless it is there already, built
# with the same settings: the stamp keeps the source's version and a key over the settings
# (the CMake options, the files of web/libraries/NAME/, which the options may name as
# @CONFIG@, and the keys of the libraries it is built on), so a cache built with other
# settings is rebuilt.
#   library NAME SOURCE-PACKAGE [--on LIBRARY]... CMAKE-OPTIONS...
declare -A built_key=()
library() {
  local name="$1" pkg="$2"
  shift 2
  local stamp="$sysroot/.sundae-$name" config="$here/web/libraries/$name"
  local key=""
  while [ "${1:-}" = --on ]; do
    key+="on $2 (${built_key[$2]}) "
    shift 2
  done
  key+="$*"
  if [ -d "$config" ]; then
    key+=" config:$(cd "$config" && find . -type f | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -c1-16)"
  fi
  key="$(printf '%s' "$key" | sha256sum | cut -c1-16) $*"
  built_key[$name]="${key%% *}"
  [ -f "$stamp" ] && [ "$(tail -n 1 "$stamp")" = "$key" ] && return
  echo "Building $name from the Debian source package $pkg"
  local src build="$cache/build/$name"
  unpack_source "$pkg"
  rm -rf "$build"
  mkdir -p "$build"
  # A configure's findings known for this library and Emscripten version are preloaded, so
  # their checks (each a compile and a link) are skipped: web/checks/NAME-VERSION-emscripten-VERSION.cmake
  local version upstream preload=()
  version="$(cd "$src" && dpkg-parsechangelog -S Version)"
  upstream="${version#*:}"
  upstream="${upstream%-*}"
  upstream="${upstream%%+*}"
  local known="$here/web/checks/$name-$upstream-emscripten-$emversion.cmake"
  [ -f "$known" ] && preload=(-C "$known")
  local options=() o
  for o in "$@"; do options+=("${o//@CONFIG@/$config}"); done
  emcmake cmake "${preload[@]}" -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" \
    -DBUILD_SHARED_LIBS=OFF "${options[@]}" >"$build.log" 2>&1 || die "configuring $name failed, see $build.log"
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || die "building $name failed, see $build.log"
  cmake --install "$build" >>"$build.log" 2>&1 || die "installing $name failed, see $build.log"
  { echo "$version" && echo "$key"; } >"$stamp"
  rm -rf "$build"
}

# Only what the game uses of SDL2: video with WebGL, events, audio, files and timers; no
# joystick, haptic, sensor, power, locale, 2D renderer, no drivers besides the browser's own,
# SDL's own small text conversions instead of the C library's iconv (whose East Asian tables
# alone are 170 kB), and one generic pixel blitter instead of some hundred fast ones (SDL's
# "lean and mean"): the game converts no pixels with SDL, the blitters serve only cursors.
library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_SYSTEM_ICONV=OFF -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1 \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_MISC=OFF -DSDL_RENDER=OFF -DSDL_FILESYSTEM=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_OPENGL=OFF
# Only the modules and options a TrueType font needs (web/libraries/freetype/).
library freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG" \
  "-DCMAKE_C_FLAGS=-I@CONFIG@ -DFT_CONFIG_MODULES_H='\"truetype-modules.h\"' -DFT_CONFIG_OPTIONS_H='\"truetype-options.h\"'"
library sdl2-ttf libsdl2-ttf --on sdl2 --on freetype "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# Only WAVE: the game's sounds are WAV files.
library sdl2-mixer libsdl2-mixer --on sdl2 -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
library bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF



# --- The game ------------------------------------------------------------------------------
tree="$here/build-web-tree"
# The tree keeps the paths of the libraries it was configured with: built against another
# cache (SUNDAE_WEB_CACHE set otherwise), it would mix two system roots' headers, so it is
# configured anew (ccache keeps that quick).
if [ -d "$tree" ] && [ "$(cat "$tree/.sundae-web-cache" 2>/dev/null)" != "$root" ]; then
  [ "$mode" = test ] || echo "Configuring $tree anew for the libraries in $root"
  rm -rf "$tree"
fi
mkdir -p "$tree"
printf '%s\n' "$root" >"$tree/.sundae-web-cache"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$here" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DSUNDAE_WEB_PAGE_DIR="$out" >/dev/null
if [ "$mode" = test ]; then
  # The test's output is the test's: the build speaks only when it fails.
  cmake --build "$tree" -j "$jobs" >"$tree/page-build.log" 2>&1 || { tail -n 40 "$tree/page-build.log"; die "building the page failed, see $tree/page-build.log"; }
else
  cmake --build "$tree" -j "$jobs"
fi

# --- The finished page: icons, index.html, manifest, service worker, compressed files ------
native="$here/build-release/app/sundae"
if [ ! -x "$native" ]; then
  echo "Building the native program, which draws the page's icons"
  "$here/scripts/build.sh" release >/dev/null
fi
finish_log="$tree/page-finish.log"
python3 "$here/web/tools/finish_page.py" "$out" "$here/web" "$native" "$here/content" >"$finish_log" 2>&1 ||
  { tail -n 20 "$finish_log"; die "finishing the page failed, see $finish_log"; }
[ "$mode" = test ] || tail -n 1 "$finish_log"
echo "$out"
[ "$mode" = test ] || exit 0

# --- The browser test ----------------------------------------------------------------------
chromium="${SUNDAE_CHROMIUM:-$(command -v chromium || true)}"
if [ -z "$chromium" ] || [ ! -x "$chromium" ]; then
  die "no Chromium to test in: install Debian's chromium or set SUNDAE_CHROMIUM"
fi
modules="$here/build-web-test"
lock="$here/tests/browser/package-lock.json"
if ! cmp -s "$lock" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  echo "Installing the browser test's npm packages into $modules"
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/tests/browser/package.json" "$lock" "$modules/"
  # puppeteer-core brings no browser; the variable makes sure nothing tries to fetch one.
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
    die "npm could not install the browser test's packages"
fi
native_lines=""
native="$here/build-release/app/sundae"
if [ -x "$native" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  native_lines="$scratch/native-lines.txt"
  "$native" --data-dir "$scratch/data" --seed 5 autoplay --levels 3 >"$native_lines" 2>"$scratch/native.log" ||
    die "the native autoplay failed: $(tail -n 3 "$scratch/native.log")"
fi
SUNDAE_WEB_PAGE="$out" SUNDAE_CHROMIUM="$chromium" SUNDAE_NODE_MODULES="$modules/node_modules" \
  SUNDAE_NATIVE_LINES="$native_lines" node "$here/tests/browser/page_test.cjs"
