#!/usr/bin/env bash
# Ten game years (3650 days) of the sample with every rule on, on an already built build folder ($1): seed 7
# on one job worker and on four, side by side, must both exit 0 and end on the hash recorded here ($2), so
# that a change to any rule's play shows as a changed hash (record the new one when the change is meant).
set -euo pipefail
cd "$(dirname "$0")/../../.."
source Game/Data/Sample/PlayCheckScratch.sh
play() {
  mkdir -p "$scratch/$1"
  (
    source Game/Data/Sample/PlayCheckFolders.sh "$scratch/$1"
    VANTO_PLAY_BUILD="$2" scripts/play --headless --days 3650 --seed 7 --hash-every 3650 --job-workers "$1"
  ) > "$scratch/$1.out" 2>&1
}
play 1 "$1" & first=$!
play 4 "$1" & second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
for workers in 1 4; do
  last="$(grep '^day 3650 hash ' "$scratch/$workers.out" || true)"
  if [ "$status" -ne 0 ] || [ "$last" != "day 3650 hash $2" ]; then
    tail -n 20 "$scratch/$workers.out"
    echo "PlayTenYearsCheck: with $workers job workers the last line is \"$last\", expected \"day 3650 hash $2\"" >&2
    exit 1
  fi
done
echo "PlayTenYearsCheck: day 3650 hash $2 on 1 and 4 job workers"
