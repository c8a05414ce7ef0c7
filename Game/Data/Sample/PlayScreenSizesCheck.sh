#!/usr/bin/env bash
# The suite's run of the scripted playthrough's first stages (PlayThrough.txt up to the item tree's
# filters: title, nation choice, days, save, load, the category window and the item tree) headless on an
# already built build folder ($1) at screens of other shapes than the reference's, a wide and a tall one,
# each from a first launch in folders of its own: every run must exit 0, so that no step's control lies
# off the screen.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "$1" && pwd)"
source "$repo/Game/Data/Sample/PlayCheckScratch.sh"
sed '/^# The item tree.s filters/,$d' "$repo/Game/Data/Sample/PlayThrough.txt" > "$scratch/stages.txt"

status=0
for size in 1920x1080 768x1024; do
  mkdir -p "$scratch/$size"
  if ! (
    source "$repo/Game/Data/Sample/PlayCheckFolders.sh" "$scratch/$size"
    export VANTO_SAVE_FOLDER="$scratch/$size/saves"
    cd "$scratch/$size"
    VANTO_PLAY_BUILD="$build" "$repo/scripts/play" --headless --screen-size "$size" --step 0.02 --seed 7 \
      --input-script "$scratch/stages.txt" > play.log 2>&1
  ); then
    tail -n 20 "$scratch/$size/play.log" >&2
    echo "PlayScreenSizesCheck: the playthrough's first stages failed at $size" >&2
    status=1
  fi
done
exit "$status"
