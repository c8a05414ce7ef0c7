#!/usr/bin/env bash
# Ten game years of the sample (seeds 7 and 8) and of a generated world (50 nations of 5 provinces, seed 7)
# on an already built build folder ($1), each with its census: computer nations must declare wars, win
# provinces by them, change their blocs and declare on the player, the scenario's events must open
# contests and start programs. A world whose counts fall under a floor here has planners that no longer
# find what they need in its data.
set -euo pipefail
cd "$(dirname "$0")/../../.."
source Game/Data/Sample/PlayCheckScratch.sh
# One line a world: its name, its play options.
worlds=(
  "sample-7|--seed 7"
  "sample-8|--seed 8"
  "world-50-5-7|--seed 7 --world 50,5,7"
)
# The floors: a count name, the least it may be and, when it holds only there, the worlds it holds in. The
# sample's one war on the player in ten years is held for seed 7: with seed 8 the only claimant on the
# player's lands goes after the nation that broke away from the player instead.
floors=(
  "wars-declared 2"
  "wars-ended 1"
  "provinces-moved 1"
  "bloc-changes 1"
  "wars-on-player 1 sample-7 world-50-5-7"
  "contests 1"
  "programs 1"
)
pids=()
for entry in "${worlds[@]}"; do
  name="${entry%%|*}"
  read -r -a options <<<"${entry#*|}"
  mkdir -p "$scratch/$name"
  (
    source Game/Data/Sample/PlayCheckFolders.sh "$scratch/$name"
    VANTO_PLAY_BUILD="$1" scripts/play --headless --days 3650 --hash-every 3650 --census "${options[@]}"
  ) > "$scratch/$name.out" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
failed=0
for entry in "${worlds[@]}"; do
  name="${entry%%|*}"
  if [ "$status" -ne 0 ] && ! grep -q '^HeadlessPlay: played 3650 days$' "$scratch/$name.out"; then
    tail -n 20 "$scratch/$name.out"
    echo "PlayCensusCheck: $name did not play its ten years" >&2
    failed=1
    continue
  fi
  grep '^census ' "$scratch/$name.out" | sed "s/^/$name: /"
  for floor in "${floors[@]}"; do
    read -r count least only <<<"$floor"
    if [ -n "${only:-}" ] && [[ " $only " != *" $name "* ]]; then
      continue
    fi
    value="$(sed -n "s/^census $count \([0-9]*\)\$/\1/p" "$scratch/$name.out")"
    if [ -z "$value" ] || [ "$value" -lt "$least" ]; then
      echo "PlayCensusCheck: $name counts ${value:-no} $count, fewer than $least" >&2
      failed=1
    fi
  done
done
exit "$failed"
