#!/usr/bin/env bash
# Draws the screenshots of docs/screenshots/ with the game's own --screenshot (offscreen, no
# display needed): a simple stage in play, a boss stage, a coin level with its coin counter and a
# key flying from the ice into its slot, the play screen's band below a notch, emotions over the
# boss and a player, and the simple stage in high and in low graphics quality, all played by the
# built-in player with a fixed seed; the play screen's store and settings buttons; the world's
# look at a stage's start, mid-throw, at the goal and on a boss stage; the store and the settings
# drawer opened alone over a saved state with coins and two coin skins; and the screens after an
# ending, each opened alone as the README says.
# Run after a build: scripts/screenshots.sh [BUILD_DIR]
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
shoot play_buttons level_0010 3
# The crowd in the stands of a simple stage, and a boss stage's crowd in the bonus colours (the
# default graphics, which use the colour schemes, switched on by a remote configuration).
shoot crowd_simple level_0010 2
echo '{"game_settings": {"use_default_graphic": true}}' >"$data/default-graphics.json"
shoot crowd_boss_bonus boss_level_0032 2 --remote-config "$data/default-graphics.json"
# The rink's rounded boards.
shoot rounded_boards level_0010 2
# The play screen's top band below a notch 60 pixels tall.
shoot notch_band level_0260 2.5 --safe-top 60
# Emotions: the boss's at the start of its level, then a player's after a hit on the boss.
shoot emotion_boss boss_level_0010 4
shoot emotion_player boss_level_0010 5
# The world's look: a simple stage at its start, mid-throw and at the goal, and a boss stage.
# (look_before_*.png are the same shots drawn before the figures, the framing and the
# celebrations were made; they are kept to compare, not redrawn.)
shoot look_after_start level_0260 1
shoot look_after_throw level_0260 2.5
shoot look_after_goal level_0260 5
shoot look_after_boss boss_level_0010 3
# The store over 1,250 coins, the default skin and Player02 owned, Player02 worn.
mkdir -p "$data/store"
echo '{"coin_count":1250}' >"$data/store/preferences.json"
echo '{"selectedPlayerSkin":"Player02","purchasedPlayerSkins":["Player00","Player02"],"selectedEmotionListName":"Default","purchasedEmotionList":["Default"]}' \
  >"$data/store/StatisticsManager.tmp"
for screen in store settings; do
  "$build/app/rinkrelay" --screen "$screen" --seed 1 --screenshot "$out/screen_$screen.png" --at-seconds 2 --size 540x960 \
    --data-dir "$data/store" --log-level warn
done
# The screens after an ending, opened alone (--screen), each over the saved state it reads.
screen() {  # name screen seconds [options]
  "$build/app/rinkrelay" --screen "$2" --screenshot "$out/$1.png" --at-seconds "$3" --size 540x960 \
    --data-dir "$data/$1" --log-level warn "${@:4}"
}
# The level-complete screen over an 11-level game's state: a full skin bar, its skin offered.
"$build/app/rinkrelay" --headless --bot --levels 11 --seed 2 --data-dir "$data/screen_level_complete" --log-level warn >/dev/null
screen screen_level_complete level-complete 4 --seed 1
screen screen_level_failed level-failed 2 --seed 1
# The key chest with two chests opened by presses, their coins on the way to the counter.
printf '1.5 Chest1\n1.9 Chest3\n' >"$data/chest-presses.txt"
screen screen_key_chest key-chest 2.3 --seed 5 --presses "$data/chest-presses.txt"
screen screen_boss_end boss-end 5 --seed 1
screen screen_tournament tournament 3 --seed 1
screen screen_bonus_end bonus-end 2 --seed 1
screen screen_gift gift 2 --seed 1
