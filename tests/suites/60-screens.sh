#!/usr/bin/env bash
# Screen tests: the page built with a scripted host, in Debian's Chromium driven by playwright-core,
# served from loopback port 19510 by the runner itself.
# Env: SCREENSHOT_DIR (optional) receives the screenshots of the four main screens at 600 x 400.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
port=${SCREENS_PORT:-19510}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cd "$root/frontend"
INSTALLER_SETTINGS="$root/settings/loopback.json" SCREENS_OUT_DIR="$out" \
  npx vite build --config tests/browser/vite.config.ts --logLevel error
node tests/browser/run-screens.mjs "$out" "$port" ${SCREENSHOT_DIR:+"$SCREENSHOT_DIR"}
