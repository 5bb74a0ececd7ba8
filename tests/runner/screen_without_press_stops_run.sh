#!/usr/bin/env bash
# The whole game headless with a content whose level-complete screen is renamed to another screen's
# name, whose presses it does not have: the run must stop after the first win, with status 3, saying which
# screen came up and where.
#   screen_without_press_stops_run.sh RINKRELAY CONTENT_DIR WORK_DIR
set -uo pipefail
bin=$1
content=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cp -r "$content" "$work/content"
sed -i 's/"name": "CompleteLevel"/"name": "Settings"/' "$work/content/scenes/Game.scene.json"
"$bin" --headless --bot --levels 3 --seed 7 --content-dir "$work/content" --data-dir "$work/data" \
  --report "$work/report.json" --log-level warn >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" = 3 ] || { echo "exit status $code, not 3"; cat "$work/err.txt"; exit 1; }
grep -q 'the screen "settings" came up after level_0010' "$work/err.txt" || { echo "no reason given:"; cat "$work/err.txt"; exit 1; }
# The first simple level won brings a gift first; the gift screen has its presses.
tr -d ' \n' < "$work/report.json" | grep -q '"screens":\["gift","settings"\]' || { echo "the report lacks the screen"; exit 1; }
echo "stopped with status 3: $(cat "$work/err.txt")"
