#!/usr/bin/env bash
# End-to-end: the real installer window under Xvfb, driven through WebKitWebDriver, against nginx and
# the recording analytics/feedback servers on loopback, with the real 7-Zip and the demo product.
# The installer's first extraction target, /Applications, is a tmpfs in a private mount namespace,
# so the tests can empty it or make it read-only without touching the machine's own folders; a
# private network namespace keeps the loopback ports and the installer's single-instance lock apart
# from anything else running on the machine. Both need root (as in CI).
# Usage: tests/suites/90-e2e.sh [TEST_FILE...]   (default: every tests/e2e/*.test.mjs)
# Env: INSTALLER_BUNDLE (set by scripts/test), E2E_SCREENSHOTS (where screenshots go),
#      E2E_KEEP=1 keeps the temporary folders for a look afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${INSTALLER_BUNDLE:?run through scripts/test, or set INSTALLER_BUNDLE}"
if [ "$(id -u)" -ne 0 ]; then
  echo "90-e2e: skipped: needs root for its private /Applications (run as root, as CI does)"
  exit 0
fi

work=$(mktemp -d)
created_applications=""
cleanup() {
  if [ -n "$created_applications" ]; then rmdir /Applications 2>/dev/null || true; fi
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

"$root/tests/e2e/product/build" "$work/product" >/dev/null
cc -O2 -o "$work/x11-window" "$root/tests/e2e/tools/x11-window.c" -lX11
if [ ! -d /Applications ]; then
  mkdir /Applications
  created_applications=1
fi

tests=("$@")
((${#tests[@]})) || tests=("$root"/tests/e2e/*.test.mjs)
export E2E_PRODUCT_DIR="$work/product" E2E_X11_WINDOW="$work/x11-window"
export E2E_SCREENSHOTS="${E2E_SCREENSHOTS:-$work/screenshots}"
status=0
unshare --net --mount --propagation private -- bash -c '
  ip link set lo up
  mount -t tmpfs -o mode=0755,size=256m installer-e2e-applications /Applications
  exec xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 "$@"
' e2e "${tests[@]}" || status=$?
if ((status)); then
  for log in "$E2E_SCREENSHOTS"/*-installer-output.log; do
    [ -e "$log" ] || continue
    echo "--- last lines of $(basename "$log")"
    tail -n 30 "$log"
  done
fi
exit "$status"
