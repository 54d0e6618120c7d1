#!/usr/bin/env bash
# Renders the screenshots that the AppStream metainfo shows (light play screen, home screen,
# daily calendar, dark play screen) with the screenshot tool of a build tree, into this folder.
# They are published at LETTORA_MAKER_URL/screenshots/, where the metainfo points.
#
#   packaging/screenshots/make_screenshots.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/dev}
tool=$build/tools/screenshots/lettora-screenshots
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# picture of the tool -> name in the metainfo
for pair in play-midgame-light:play home-progress-light:home \
  progress-daily-streak-light:daily play-expert-dark:play-dark; do
  shot=${pair%%:*}
  QT_QPA_PLATFORM=offscreen "$tool" "$out" --only "${shot%-*}" >/dev/null
  cp "$out/$shot-1280x800.png" "$here/${pair##*:}.png"
done
ls -l "$here"/*.png
