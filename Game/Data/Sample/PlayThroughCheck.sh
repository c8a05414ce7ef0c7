#!/usr/bin/env bash
# The suite's run of the scripted playthrough (PlayThrough.txt) on an already built build folder ($1):
# scripts/play under a fixed frame step and seed, headless and then in the window on a virtual screen
# (xvfb-run), each with user folders of its own from a first launch. Both must exit 0, log the same day
# hashes, write a save whose body (what follows the header, which holds the wall-clock time) is the same,
# and end on byte-identical pictures; the game loaded from the title must play its days on as the saved
# game played them, and as the same playthrough never saved plays them (what a save carries, each day's
# "day D saved hash H"). Without xvfb-run the window run is skipped (exit 77) with its
# reason, except under CI=true, where it fails.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "$1" && pwd)"
script="$repo/Game/Data/Sample/PlayThrough.txt"
source "$repo/Game/Data/Sample/PlayCheckScratch.sh"

# One run in its own folders: $1 the run's name, $2 its script, then the command that runs scripts/play.
run() {
  local name="$1" input="$2"
  shift 2
  mkdir -p "$scratch/$name"
  (
    source "$repo/Game/Data/Sample/PlayCheckFolders.sh" "$scratch/$name"
    export VANTO_SAVE_FOLDER="$scratch/$name/saves"
    cd "$scratch/$name"
    VANTO_PLAY_BUILD="$build" "$@" --step 0.02 --seed 7 --input-script "$input" --screenshot end.png \
      > play.log 2>&1
  ) || { cat "$scratch/$name/play.log" >&2; echo "PlayThroughCheck: the $name run failed" >&2; exit 1; }
  [ -f "$scratch/$name/end.png" ] || { echo "PlayThroughCheck: the $name run wrote no picture" >&2; exit 1; }
}
hashes() {
  grep '^day [0-9]* hash ' "$scratch/$1/play.log"
}
# The saved slots' bodies: each file from the four bytes after the format mark ("VSV" and a digit or
# letter) on, past the time zone and the checksum that close the header.
bodies() {
  local file offset
  for file in "$scratch/$1/saves"/*.sav; do
    offset="$(grep -obUaP 'VSV[0-9A-Z]' "$file" | head -n 1 | cut -d: -f1)"
    [ -n "$offset" ] || { echo "PlayThroughCheck: $file has no format mark" >&2; return 1; }
    printf '%s ' "$(basename "$file")"
    tail -c +$((offset + 13)) "$file" | cksum
  done
}

# The days a game loaded from its save plays again after its first (the save's day, saved within the
# day) against the same days of the game that was saved: "day D saved hash H" lines, what a save carries.
replayed_days_differ() {
  awk '$1 == "day" && $3 == "saved" && $4 == "hash" {
         if (loaded == "" && seen[$2] != "") loaded = $2
         if (loaded == "") { seen[$2] = $5; next }
         if ($2 != loaded && seen[$2] != "" && seen[$2] != $5) { print "day " $2 ": " seen[$2] " then " $5; bad = 1 }
       }
       END { if (loaded == "") { print "no day is played again after the load"; bad = 1 }; exit bad ? 0 : 1 }' \
    "$scratch/$1/play.log"
}

# The days the game loaded from the title plays after its first (the save's day, logged as it loads,
# with what was done within that day): "D H" of each "day D saved hash H".
loaded_days() {
  awk '$1 == "day" && $3 == "saved" && $4 == "hash" {
         if (loaded == "" && seen[$2] != "") loaded = $2
         seen[$2] = 1
         if (loaded != "" && $2 != loaded) print $2, $5
       }' "$scratch/$1/play.log"
}
# The loaded days against the same days of the run $2, which never saved nor loaded.
loaded_days_differ() {
  awk 'NR == FNR { if ($1 == "day" && $3 == "saved" && $4 == "hash") unsaved[$2] = $5; next }
       unsaved[$1] != "" {
         ++compared
         if (unsaved[$1] != $2) { print "day " $1 ": " unsaved[$1] " unsaved, " $2 " loaded"; bad = 1 }
       }
       END { if (compared == 0) { print "no loaded day to compare"; bad = 1 }; exit bad ? 0 : 1 }' \
    "$scratch/$2/play.log" <(loaded_days "$1")
}

run headless "$script" "$repo/scripts/play" --headless
[ -n "$(hashes headless)" ] || { echo "PlayThroughCheck: the headless run logged no days" >&2; exit 1; }
if replayed_days_differ headless >&2; then
  echo "PlayThroughCheck: the game loaded from the title plays its days unlike the saved game" >&2
  exit 1
fi
# The playthrough's stages before the save, then the days the loaded game plays before its next input,
# never saved: a save and its load change nothing of the game.
awk '/^# The game menu saves the game/ { exit } { print }' "$script" > "$scratch/unsaved.txt"
echo "wait-day 12 1200" >> "$scratch/unsaved.txt"
run unsaved "$scratch/unsaved.txt" "$repo/scripts/play" --headless
if loaded_days_differ headless unsaved >&2; then
  echo "PlayThroughCheck: the game loaded from the title plays its days unlike the same game never saved" >&2
  exit 1
fi
ls "$scratch/headless/saves"/*.sav > /dev/null 2>&1 ||
  { echo "PlayThroughCheck: the headless run saved nothing" >&2; exit 1; }

if ! command -v xvfb-run > /dev/null; then
  if [ "${CI:-}" = "true" ]; then
    echo "PlayThroughCheck: xvfb-run is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
  echo "PlayThroughCheck: skipped, xvfb-run is missing: the window cannot be shown" >&2
  exit 77
fi
run window "$script" xvfb-run -a -s "-screen 0 1280x1024x24" "$repo/scripts/play"
if [ "$(hashes headless)" != "$(hashes window)" ]; then
  diff <(hashes headless) <(hashes window) >&2 || true
  echo "PlayThroughCheck: the window's days hash unlike the headless ones" >&2
  exit 1
fi
if [ "$(bodies headless)" != "$(bodies window)" ]; then
  diff <(bodies headless) <(bodies window) >&2 || true
  echo "PlayThroughCheck: the window's save differs from the headless one" >&2
  exit 1
fi
# Both files come from the same encoder, so equal pixels give equal bytes.
if ! cmp -s "$scratch/headless/end.png" "$scratch/window/end.png"; then
  echo "PlayThroughCheck: the window's last frame differs from the headless one" >&2
  exit 1
fi
echo "PlayThroughCheck: the playthrough played alike headless and in the window"
