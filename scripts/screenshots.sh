#!/usr/bin/env bash
# Draws the screenshots of docs/screenshots/ with the game's own --screenshot (offscreen, no
# display needed): a simple stage in play, a boss stage, a coin level with its coin counter and
# a key flying from the ice into its slot, and the simple stage in high and in low graphics
# quality, all played by the built-in player with a fixed seed. Run after a build: scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
out=$root/docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
shoot() {  # name stage seconds [options]
  "$build/app/rinkrelay" --stage "$2" --bot --seed 1 --screenshot "$out/$1.png" --at-seconds "$3" --size 540x960 \
    --data-dir "$data/$1" --log-level warn "${@:4}"
}
shoot simple_stage level_0260 2.5
shoot boss_stage boss_level_0010 3
shoot coin_counter coins_level_0010 4
shoot key_flight level_0240 1.36
shoot quality_high level_0260 2.5 --quality high
shoot quality_low level_0260 2.5 --quality low
