#!/usr/bin/env bash
# The suite's run of scripts/play on an already built build folder ($1): DAYS ($2) headless days of the
# sample (or of the world the further options name) must exit 0 and print one hash line for the start
# and one a day.
set -euo pipefail
cd "$(dirname "$0")/../../.."
source Game/Data/Sample/PlayCheckScratch.sh
source Game/Data/Sample/PlayCheckFolders.sh "$scratch"
out="$(VANTO_PLAY_BUILD="$1" scripts/play --headless --days "$2" "${@:3}")"
printf '%s\n' "$out"
lines="$(grep -c '^day [0-9]* hash [0-9a-f]\{16\}$' <<< "$out" || true)"
if [ "$lines" -ne $(($2 + 1)) ]; then
  echo "PlayHeadlessCheck: $lines hash lines, expected $(($2 + 1))" >&2
  exit 1
fi
