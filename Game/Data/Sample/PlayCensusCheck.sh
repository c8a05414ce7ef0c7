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
# The floors, each a count name and the least it may be in every world: at least two wars declared, one
# ended, provinces changing hands, a bloc founded, joined or left, a contest opened and a program started.
# Besides, at least one war between nations (not a rising) ends with provinces changing hands between its
# sides (its "census-war" line's "moved N").
floors=(
  "wars-declared 2"
  "wars-ended 1"
  "provinces-moved 1"
  "bloc-changes 1"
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
# A war declared on the player is counted per world only for the generated one; the two sample seeds
# answer for it together. Which of the sample's seven nations turns on the player is one chaotic path
# through the game's single generator: any new draw anywhere (a contest a computer nation weighs joining,
# say) reroutes every later one, so one seed's count says nothing of the war planners, while two seeds
# summed and the fifty-nation world do.
sample_on_player=0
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
    read -r count least <<<"$floor"
    value="$(sed -n "s/^census $count \([0-9]*\)\$/\1/p" "$scratch/$name.out")"
    if [ -z "$value" ] || [ "$value" -lt "$least" ]; then
      echo "PlayCensusCheck: $name counts ${value:-no} $count, fewer than $least" >&2
      failed=1
    fi
  done
  on_player="$(sed -n 's/^census wars-on-player \([0-9]*\)$/\1/p' "$scratch/$name.out")"
  if [ "$name" != "${name#sample-}" ]; then
    sample_on_player=$((sample_on_player + ${on_player:-0}))
  elif [ -z "$on_player" ] || [ "$on_player" -lt 1 ]; then
    echo "PlayCensusCheck: $name counts ${on_player:-no} wars-on-player, fewer than 1" >&2
    failed=1
  fi
  won="$(grep -E '^census-war [0-9]+ [^ ]+ on [^ ]+( for [^ ]+)? ended [0-9]+ [a-z]+ moved [1-9]' "$scratch/$name.out" |
    grep -v ' on rebels ' || true)"
  if [ -z "$won" ]; then
    echo "PlayCensusCheck: $name has no war that ended with provinces changing hands between its sides" >&2
    failed=1
  fi
done
if [ "$sample_on_player" -lt 1 ]; then
  echo "PlayCensusCheck: the sample seeds count $sample_on_player wars-on-player together, fewer than 1" >&2
  failed=1
fi
exit "$failed"
