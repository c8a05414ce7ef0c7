#!/usr/bin/env bash
# The suite's run of scripts/play on an already built build folder ($1): the sample's title on a first
# launch with --screenshot, once the loading screen's fade over it has run out, headless and in the window
# on a virtual screen (xvfb-run), must give the same pixels. The frames are of a fixed length, so that the
# fade (of the frames' time) is at the same point in both.
# The files are named relative to a scratch folder, where they must appear. Without xvfb-run the check is
# skipped (exit 77) with its reason, except under CI=true, where it fails.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../../.." && pwd)"
build="$(cd "$1" && pwd)"
source "$repo/Game/Data/Sample/PlayCheckScratch.sh"
source "$repo/Game/Data/Sample/PlayCheckFolders.sh" "$scratch"
cd "$scratch"

# The scene flow's fade of the loading screen takes 2 seconds: 110 frames of 0.02.
printf 'wait-frames 110\n' > frames.txt
VANTO_PLAY_BUILD="$build" "$repo/scripts/play" --headless --step 0.02 --input-script frames.txt \
  --screenshot headless.png
[ -f headless.png ] || { echo "PlayScreenshotCheck: headless.png was not written in $scratch" >&2; exit 1; }

if ! command -v xvfb-run > /dev/null; then
  if [ "${CI:-}" = "true" ]; then
    echo "PlayScreenshotCheck: xvfb-run is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
  echo "PlayScreenshotCheck: skipped, xvfb-run is missing: the window cannot be shown" >&2
  exit 77
fi
# A first launch again, as the headless run's was: the title shows its language window only then.
source "$repo/Game/Data/Sample/PlayCheckFolders.sh" "$scratch/window"
VANTO_PLAY_BUILD="$build" xvfb-run -a -s "-screen 0 1280x1024x24" "$repo/scripts/play" --step 0.02 \
  --input-script "$scratch/frames.txt" --screenshot window.png
[ -f window.png ] || { echo "PlayScreenshotCheck: window.png was not written in $scratch" >&2; exit 1; }
# Both files come from the same encoder, so equal pixels give equal bytes.
if ! cmp -s headless.png window.png; then
  echo "PlayScreenshotCheck: the window's pixels differ from the headless ones" >&2
  exit 1
fi
echo "PlayScreenshotCheck: the window and the headless screen show the same pixels"
