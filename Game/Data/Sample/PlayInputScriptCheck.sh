#!/usr/bin/env bash
# The suite's run of scripts/play --input-script on an already built build folder ($1): a short script over
# the HUD (days waited for, the time bar's fast button tapped, the 1 key, a screenshot) played headless and
# in the window on a virtual screen (xvfb-run) under a fixed frame step and seed. Both must exit 0, log the
# same day hashes, which differ from those of the same waits without the input, and write the same end
# picture; a script whose wait runs out must end with code 3 naming its step. Without xvfb-run the window
# run is skipped (exit 77) with its reason, except under CI=true, where it fails.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "$1" && pwd)"
source "$repo/Game/Data/Sample/PlayCheckScratch.sh"
source "$repo/Game/Data/Sample/PlayCheckFolders.sh" "$scratch"
cd "$scratch"

cat > input.txt <<'SCRIPT'
# The time bar through the player's own input road. The script starts once the splash is over, some days into
# the game (how many follows the scene's load): the input waits for a day past that.
wait-day 60 600
tap HudCanvas/TimeBar/Fast
key 1
wait-day 64 300
screenshot middle.png
wait-frames 2
SCRIPT
grep -v -e '^tap' -e '^key' input.txt > waits.txt
printf 'wait-day 1 300\nwait-shown HudCanvas/Nowhere 5\n' > lost.txt

play() {
  VANTO_PLAY_BUILD="$build" "$@" --step 0.02 --seed 7 --days 100000
}
hashes() {
  grep '^day [0-9]* hash ' "$1"
}

play "$repo/scripts/play" --headless --input-script input.txt --screenshot headless.png > headless.log 2>&1 ||
  { cat headless.log >&2; echo "PlayInputScriptCheck: the headless run failed" >&2; exit 1; }
[ -f headless.png ] && [ -f middle.png ] ||
  { echo "PlayInputScriptCheck: the headless run wrote no pictures" >&2; exit 1; }
play "$repo/scripts/play" --headless --input-script waits.txt > waits.log 2>&1 ||
  { cat waits.log >&2; echo "PlayInputScriptCheck: the run without input failed" >&2; exit 1; }
if [ "$(hashes headless.log)" = "$(hashes waits.log)" ]; then
  echo "PlayInputScriptCheck: the tap and the key changed nothing in the game" >&2
  exit 1
fi

code=0
play "$repo/scripts/play" --headless --input-script lost.txt > lost.log 2>&1 || code=$?
expected="vanto: the input script failed at step 2 (line 2: wait-shown HudCanvas/Nowhere 5): not shown within 5 frames"
if [ "$code" != 3 ] || ! grep -qxF "$expected" lost.log; then
  cat lost.log >&2
  echo "PlayInputScriptCheck: a wait that ran out ended with code $code instead of 3 naming its step" >&2
  exit 1
fi

if ! command -v xvfb-run > /dev/null; then
  if [ "${CI:-}" = "true" ]; then
    echo "PlayInputScriptCheck: xvfb-run is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
  echo "PlayInputScriptCheck: skipped, xvfb-run is missing: the window cannot be shown" >&2
  exit 77
fi
play xvfb-run -a -s "-screen 0 1280x1024x24" "$repo/scripts/play" --input-script input.txt --screenshot window.png \
  > window.log 2>&1 || { cat window.log >&2; echo "PlayInputScriptCheck: the window run failed" >&2; exit 1; }
if [ "$(hashes headless.log)" != "$(hashes window.log)" ]; then
  diff <(hashes headless.log) <(hashes window.log) >&2 || true
  echo "PlayInputScriptCheck: the window's days hash unlike the headless ones" >&2
  exit 1
fi
# Both files come from the same encoder, so equal pixels give equal bytes.
if ! cmp -s headless.png window.png; then
  echo "PlayInputScriptCheck: the window's last frame differs from the headless one" >&2
  exit 1
fi
echo "PlayInputScriptCheck: the script played alike headless and in the window"
