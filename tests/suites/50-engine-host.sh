#!/usr/bin/env bash
# The front-end engine and telemetry through the real host: every host command goes through the
# `invoke` harness (the window's command table), against loopback servers the tests start and stop
# themselves (ports 19410-19419).
# Env: INSTALLER_BUILD_DIR (set by scripts/test) holds tools/invoke.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export INSTALLER_BUILD_DIR="${INSTALLER_BUILD_DIR:-$root/build/loopback}"
if [ ! -x "$INSTALLER_BUILD_DIR/tools/invoke" ]; then
  echo "50-engine-host: $INSTALLER_BUILD_DIR/tools/invoke is missing; build the host first" >&2
  exit 1
fi
cd "$root/frontend"
exec npx vitest run --config tests/host/vitest.config.ts
