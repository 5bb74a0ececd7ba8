#!/usr/bin/env bash
# Builds the browser version into build/web (index.html, the module, the packaged content):
# the libraries first, once (scripts/web-deps.sh, into build/web-deps), then the game with
# emscripten in build/web-cmake. JOBS sets the parallel compiles (default: the machine's cores).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
JOBS="${JOBS:-$(nproc)}"
# Debian's node does not find Debian's acorn, which emcc's JavaScript optimiser needs.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

JOBS="$JOBS" bash scripts/web-deps.sh build/web-deps
if [ ! -f build/web-cmake/build.ninja ]; then
  emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRR_WEB_DEPS="$ROOT/build/web-deps" -DRR_WEB_OUT="$ROOT/build/web" > build/web-configure.log 2>&1 ||
    { cat build/web-configure.log >&2; exit 1; }
fi
echo "web: building the game for the browser (log: build/web-build.log)"
status=0
cmake --build build/web-cmake -j "$JOBS" > build/web-build.log 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! [ -f build/web/index.html ]; then
  grep -E 'error:|FAILED:' build/web-build.log | grep -v '^em++: error' | head -n 40 >&2 || true
  # Code the browser's C++ library does not have yet (see the README's browser section) shows
  # here first: name the files, so whoever added them knows where to look.
  failed="$(sed -n 's/^FAILED: .*\.dir\/\(.*\)\.o *$/\1/p' build/web-build.log | sort -u)"
  echo "web build: failed${failed:+ in:}" >&2
  [ -n "$failed" ] && printf '  %s\n' $failed >&2
  echo "(the whole output is in build/web-build.log)" >&2
  exit 1
fi
ls -l build/web
