#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when they are missing.
# Safe to run again: it does nothing when everything is there. Works as root, uses sudo otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libbox2d-dev libtbb-dev nlohmann-json3-dev libglm-dev
  libfmt-dev libspdlog-dev libcli11-dev libstb-dev libepoxy-dev
  libfreetype-dev fonts-dejavu-core fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev
  # The browser build and its test: the WebAssembly compiler and a headless browser.
  emscripten chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
