#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages, once, into a folder of
# the build tree: scripts/web-deps.sh DIR (default build/web-deps). The header-only libraries
# (GLM, nlohmann-json, fmt, spdlog, stb) come from the Debian -dev packages as they are.
#
# Emscripten's own ports cannot be downloaded here, so SDL2, FreeType and Box2D are compiled
# from the sources of the very versions the desktop build links. The sources are fetched with
# apt through a deb-src entry made at run time from the machine's own apt configuration (the
# same archives, suites, components and keys), which is removed again afterwards, whatever
# happens. DIR/prefix/.built-NAME marks each library built: a second run builds only what is missing.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="${1:-$ROOT/build/web-deps}"
mkdir -p "$DEPS"
DEPS="$(cd "$DEPS" && pwd)"
PREFIX="$DEPS/prefix"
SOURCES="$DEPS/sources"
LIBRARIES=(box2d sdl2 zlib libpng freetype)
done_already=1
for l in "${LIBRARIES[@]}"; do [ -f "$PREFIX/.built-$l" ] || done_already=0; done
[ "$done_already" -eq 1 ] && exit 0

# Debian's node does not find Debian's acorn, which emcc's JavaScript optimiser needs.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
JOBS="${JOBS:-3}"
PACKAGES=(box2d libsdl2 zlib libpng1.6 freetype)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

have_sources() {
  local p
  for p in "${PACKAGES[@]}"; do
    compgen -G "$SOURCES/${p}_*.orig.tar.*" > /dev/null || return 1
  done
}

# The machine's deb entries, as deb-src entries: deb822 files keep their fields with Types
# changed; one-line files have their "deb" lines turned into "deb-src" lines.
SOURCE_ENTRY=/etc/apt/sources.list.d/rinkrelay-web-src.sources
SOURCE_LIST=/etc/apt/sources.list.d/rinkrelay-web-src.list
remove_source_entry() {
  "${SUDO[@]}" rm -f "$SOURCE_ENTRY" "$SOURCE_LIST"
}

fetch_sources() {
  trap 'remove_source_entry; "${SUDO[@]}" apt-get update -qq || true' EXIT
  local deb822="" oneline=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$SOURCE_ENTRY" ] || continue
    deb822+="$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*(^| )deb( |\n|$)/ && !/(^|\n)Enabled: *no/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")"$'\n'
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$SOURCE_LIST" ] || continue
    oneline+="$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f")"$'\n'
  done
  if [ -z "${deb822//[$'\n']/}" ] && [ -z "${oneline//[$'\n']/}" ]; then
    echo "web-deps: the machine's apt configuration has no deb entries to take sources from" >&2
    exit 1
  fi
  [ -n "${deb822//[$'\n']/}" ] && printf '%s' "$deb822" | "${SUDO[@]}" tee "$SOURCE_ENTRY" > /dev/null
  [ -n "${oneline//[$'\n']/}" ] && printf '%s' "$oneline" | "${SUDO[@]}" tee "$SOURCE_LIST" > /dev/null
  echo "web-deps: fetching the sources of ${PACKAGES[*]}"
  "${SUDO[@]}" apt-get update -qq
  mkdir -p "$SOURCES"
  # The newest version first; where an archive does not serve it (an update's sources can be
  # missing from a mirror), the version of each configured suite in turn.
  local suites p s got
  suites="$(printf '%s\n%s\n' "$deb822" "$oneline" |
    awk '/^Suites:/ { for (i = 2; i <= NF; i++) print $i } /^deb-src / { print $3 }' | awk '!seen[$0]++')"
  for p in "${PACKAGES[@]}"; do
    compgen -G "$SOURCES/${p}_*.orig.tar.*" > /dev/null && continue
    got=0
    for s in "" $suites; do
      if (cd "$SOURCES" && apt-get source --download-only -qq "$p${s:+/$s}" > /dev/null 2>&1); then got=1; break; fi
    done
    [ "$got" -eq 1 ] || { echo "web-deps: no archive serves the sources of $p" >&2; exit 1; }
  done
  remove_source_entry
  "${SUDO[@]}" apt-get update -qq
  trap - EXIT
}

have_sources || fetch_sources

unpack() {  # unpack PACKAGE: the folder of its unpacked upstream sources
  local tarball dir
  tarball="$(compgen -G "$SOURCES/${1}_*.orig.tar.*" | head -n1)"
  dir="$DEPS/src/$1"
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir.tmp"
    tar -xf "$tarball" -C "$dir.tmp" --strip-components=1
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

build() {  # build NAME SOURCE_DIR CMAKE_OPTIONS...
  local name="$1" src="$2"
  shift 2
  [ -f "$PREFIX/.built-$name" ] && return 0
  echo "web-deps: building $name"
  rm -rf "$DEPS/build/$name"
  # The libraries find each other in the prefix (the toolchain looks only inside its root paths).
  emcmake cmake -S "$src" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" > "$DEPS/build-$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/build-$name.log" >&2; exit 1; }
  cmake --build "$DEPS/build/$name" -j "$JOBS" >> "$DEPS/build-$name.log" 2>&1 &&
    cmake --install "$DEPS/build/$name" >> "$DEPS/build-$name.log" 2>&1 ||
    { tail -n 30 "$DEPS/build-$name.log" >&2; exit 1; }
  touch "$PREFIX/.built-$name"
}

build box2d "$(unpack box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# The page runs in one thread and plays sound through SDL's audio: threads off, audio on.
build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_AUDIO=ON -DSDL_PTHREADS=OFF
# The colour emoji font's glyphs are PNG pictures: FreeType reads them with libpng (and zlib).
# zlib is a handful of C files; Debian's sources lack the Windows files its CMake list names,
# so it is compiled directly.
build_zlib() {
  local src obj
  [ -f "$PREFIX/.built-zlib" ] && return 0
  echo "web-deps: building zlib"
  src="$(unpack zlib)"
  obj="$DEPS/build/zlib"
  rm -rf "$obj" && mkdir -p "$obj" "$PREFIX/lib" "$PREFIX/include"
  [ -f "$src/zconf.h" ] || cp "$src/zconf.h.in" "$src/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$c.c" -o "$obj/$c.o" || exit 1
  done
  emar rcs "$PREFIX/lib/libz.a" "$obj"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
  touch "$PREFIX/.built-zlib"
}
build_zlib
build libpng "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$PREFIX"
build freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_REQUIRE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$PREFIX"

echo "web-deps: done ($PREFIX)"
