#!/usr/bin/env bash
# The real window: first its start-up self-test (--self-test), then the installer started by
# WebKitWebDriver under a virtual display, driven from
# frontend/tests/window/window-shell.mjs: the first frame (recorded from process start by
# tests/window/first_frame_probe: nothing but the page's colour until the whole welcome screen
# shows at once), the platform globals, calls and rejections, 100,000 answers
# in order, 100,000 progress messages of a real download (from a file server the test runs on
# 127.0.0.1:19002) in order and before its answer, the opener, the window's queries, the clipboard
# (read back with xclip), refused navigation, hide, show and
# drag, message dialogs, refused and allowed close, shared local storage, the served files, answers
# after a navigation, the window painting on beside a silent client of the single-instance name and
# a second start bringing it forward, the page loaded again after its web process is killed (with stand-in update and
# analytics servers on the loopback settings' ports 18080 and 18081).
#
# Runs in a private network namespace: the single-instance facility lives there, so an installer
# that someone else runs on this machine cannot take our starts over. The driver listens on
# 127.0.0.1:19001 inside it. Leaves a capture of the window in $INSTALLER_BUILD_DIR/screenshots.
# Env: INSTALLER_BUILD_DIR and INSTALLER_BUNDLE (set by scripts/test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${INSTALLER_BUILD_DIR:-$root/build/loopback}
bundle=${INSTALLER_BUNDLE:-$build/bundle/Lumora Melodrift Installer.app}
test_script="$root/frontend/tests/window/window-shell.mjs"
export FIRST_FRAME_PROBE="$build/tests/window/first_frame_probe"
export FRAME_INTERVAL_PROBE="$build/tests/window/frame_interval_probe"
shots="$build/screenshots"

if [ "${1-}" = --inside ]; then
  ip link set lo up
  # The start-up self-test the macOS CI runs: the real window loads the page, the page calls the host
  # and takes the answer, and the process ends by itself with status 0.
  status=0
  output=$(env -u DETACH_VOLUME timeout 120 "$bundle/Contents/MacOS/lumora-melodrift-installer" --self-test) || status=$?
  if [ "$status" -ne 0 ] || ! grep -qx "self-test passed: the page took an answer" <<<"$output"; then
    printf '%s\n' "$output" >&2
    echo "FAIL: --self-test ended with status $status" >&2
    exit 1
  fi
  echo "ok - --self-test: the page loaded, called the host and took the answer"
  exec node "$test_script" "$bundle" "$shots"
fi

[ "$(id -u)" -eq 0 ] || { echo "20-window: needs root (network namespace)" >&2; exit 1; }
[ -x "$bundle/Contents/MacOS/lumora-melodrift-installer" ] && [ -x "$FIRST_FRAME_PROBE" ] && [ -x "$FRAME_INTERVAL_PROBE" ] || { echo "20-window: build the bundle first" >&2; exit 1; }

runner=""
cleanup() { if [ -n "$runner" ]; then kill "$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true; fi; }
trap cleanup EXIT
# GTK warns once per process about a locale the C library lacks; the test sets one on purpose.
xvfb-run -a -s "-screen 0 1280x800x24" unshare --net bash "$0" --inside 2> >(grep -v -e "Locale not supported" -e "fallback 'C' locale" -e '^$' >&2) &
runner=$!
status=0
wait "$runner" || status=$?
runner=""
exit "$status"
