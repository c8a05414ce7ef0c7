#!/usr/bin/env bash
# Ten game years (3650 days) of the sample with every rule on, on an already built build folder ($1): seed 7
# on one job worker and on four must both exit 0 and end on the hash recorded here ($2), so that a change to
# any rule's play shows as a changed hash (record the new one when the change is meant).
set -euo pipefail
cd "$(dirname "$0")/../../.."
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source Game/Data/Sample/PlayCheckFolders.sh "$scratch"
for workers in 1 4; do
  out="$(VANTO_PLAY_BUILD="$1" scripts/play --headless --days 3650 --seed 7 --hash-every 3650 --job-workers "$workers")"
  last="$(grep '^day 3650 hash ' <<< "$out" || true)"
  if [ "$last" != "day 3650 hash $2" ]; then
    printf '%s\n' "$out" | tail -n 20
    echo "PlayTenYearsCheck: with $workers job workers the last line is \"$last\", expected \"day 3650 hash $2\"" >&2
    exit 1
  fi
done
echo "PlayTenYearsCheck: day 3650 hash $2 on 1 and 4 job workers"
