#!/usr/bin/env bash
# Opens one screen alone in the windowed program (drawn offscreen, so no display is needed) and
# draws it: a portrait picture of the asked size must come out, and the screen must be up.
#   screen_in_window.sh RINKRELAY SCREEN WORK_DIR
set -euo pipefail
bin=$1
screen=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
"$bin" --screen "$screen" --screenshot "$work/shot.png" --at-seconds 2 --size 270x480 --seed 1 \
  --data-dir "$work/data" --report "$work/report.json" --log-level warn >/dev/null
[ -s "$work/shot.png" ] || { echo "no screenshot of $screen"; exit 1; }
# The PNG header's width and height, 270 x 480: portrait.
size=$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ')
[ "$size" = " 0 0 1 14 0 0 1 224" ] || { echo "screenshot size bytes: $size"; exit 1; }
tr -d ' \n' < "$work/report.json" | grep -q "\"screens\":\[\"$screen\"\]" || { echo "$screen did not come up"; cat "$work/report.json"; exit 1; }
echo "$screen drawn: $work/shot.png"
