#!/usr/bin/env bash
# Plays a stage in the windowed program (on SDL's offscreen video driver, so no display is
# needed) with scripted taps, and expects a win: the taps are the built-in player's, recorded
# from a headless run of the same stage and seed, so the window must play the very same game.
# Then a screenshot of the same play must come out as a picture of the asked size.
#   play_stage_in_window.sh RINKRELAY STAGE WORK_DIR
set -euo pipefail
bin=$1
stage=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
"$bin" --headless --stage "$stage" --bot --seed 4 --record-taps "$work/taps.txt" --data-dir "$work/bot" \
  --report "$work/bot.json" --log-level warn
grep -q '"result": *"won"' "$work/bot.json" || { echo "the built-in player did not win $stage"; exit 1; }

SDL_VIDEODRIVER=offscreen "$bin" --stage "$stage" --seed 4 --taps "$work/taps.txt" --offscreen \
  --data-dir "$work/window" --report "$work/window.json" --log-level warn
grep -q '"result": *"won"' "$work/window.json" || { echo "the windowed program did not win $stage"; cat "$work/window.json"; exit 1; }
# Same throws, same game time: the window played the headless game frame for frame.
for key in throws game_seconds; do
  a=$(grep -o "\"$key\": *[0-9.]*" "$work/bot.json")
  b=$(grep -o "\"$key\": *[0-9.]*" "$work/window.json")
  [ "$a" = "$b" ] || { echo "headless $a but windowed $b"; exit 1; }
done

"$bin" --stage "$stage" --seed 4 --taps "$work/taps.txt" --screenshot "$work/shot.png" --at-seconds 2 \
  --size 270x480 --data-dir "$work/shot" --log-level warn >/dev/null
[ -s "$work/shot.png" ] || { echo "no screenshot"; exit 1; }
size=$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ')
[ "$size" = " 0 0 1 14 0 0 1 224" ] || { echo "screenshot size bytes: $size"; exit 1; }
echo "won in a window; screenshot $work/shot.png"
