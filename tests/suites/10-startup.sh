#!/usr/bin/env bash
# Start-up of the real installer: the relaunch out of the disk image, the detaching of the image, the
# version warning and the single instance.
#
# Runs as root in a private mount namespace (a tmpfs on /Volumes stands in for mounted disk images;
# os-release is replaced by a bind mount) and a private network namespace (the single-instance name
# lives there, so no other installer on the machine answers for ours), under a virtual display.
# Recording stand-ins replace the bundle's "open" and "hdiutil" layers where the test must see their
# arguments; the last relaunch test uses the real layers end to end.
set -euo pipefail

bundle=${INSTALLER_BUNDLE:?set INSTALLER_BUNDLE to the built bundle}
bundle_name=$(basename "$bundle")
exe_name=lumora-melodrift-installer
volume="/Volumes/Lumora Melodrift Installer"

if [ "${1-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || { echo "10-startup: needs root (mount namespaces)" >&2; exit 1; }
  created_mount_point=
  if [ ! -d /Volumes ]; then
    mkdir /Volumes
    created_mount_point=1
  fi
  cleanup_outside() { if [ -n "$created_mount_point" ]; then rmdir /Volumes; fi; }
  trap cleanup_outside EXIT
  xvfb-run -a -s "-screen 0 1280x800x24" unshare --mount --net --propagation private bash "$0" --inside
  exit
fi

# ---- inside the private namespaces -------------------------------------------------------------
ip link set lo up
mount -t tmpfs volumes /Volumes
scratch=$(mktemp -d /tmp/startup-suite.XXXXXX)
runtime="$scratch/runtime"
mkdir -m 700 "$runtime"
records="$scratch/records"
mkdir "$records"
relaunch_folder="$runtime/lumora-melodrift"
started=()

cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  done
  umount -R /Volumes 2>/dev/null || true
  while mountpoint -q /etc/os-release; do umount /etc/os-release; done
  if [ -d "$relaunch_folder" ]; then umount -R "$relaunch_folder/$bundle_name" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok - $*"; }

expect_text() {  # actual expected what
  if [ "$1" != "$2" ]; then
    printf 'expected:\n%s\nactual:\n%s\n' "$2" "$1" >&2
    fail "$3"
  fi
}

# Everything a start of the installer needs in its environment, and nothing left over from others.
run_env=(env -u DETACH_VOLUME -u TMPDIR "XDG_RUNTIME_DIR=$runtime" "RECORDS=$records" NO_AT_BRIDGE=1)

# A copy of the bundle at $1 whose "open" and "hdiutil" append their arguments, one per line and a
# "--" after each call, to $RECORDS/<name>, print some noise and end with $<NAME>_STATUS (default 0).
recording_bundle() {
  mkdir -p "$(dirname "$1")"
  cp -a "$bundle" "$1"
  local layer upper
  for layer in open hdiutil; do
    upper=$(echo "$layer" | tr a-z A-Z)
    cat >"$1/Contents/Resources/bin/$layer" <<EOF
#!/bin/sh
{ for a in "\$@"; do printf '%s\n' "\$a"; done; echo --; } >>"\$RECORDS/$layer"
echo "$layer says hello"; echo "$layer complains" >&2
exit "\${${upper}_STATUS:-0}"
EOF
    chmod 755 "$1/Contents/Resources/bin/$layer"
  done
  # A framework-style link: the copy must keep it a link.
  mkdir -p "$1/Contents/Frameworks/Kit.framework/Versions/A"
  echo kit >"$1/Contents/Frameworks/Kit.framework/Versions/A/Kit"
  ln -s A "$1/Contents/Frameworks/Kit.framework/Versions/Current"
  ln -s Versions/Current/Kit "$1/Contents/Frameworks/Kit.framework/Kit"
}

# Waits up to $2 seconds (default 30) for the visible window titled $1; prints its id.
wait_for_window() {
  local id tries=$((${2:-30} * 5))
  while ((tries-- > 0)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

window_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

running() {  # pid: alive and not a zombie waiting to be reaped
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

wait_for_exit() {  # pid seconds
  local tries=$(($2 * 10))
  while ((tries-- > 0)); do
    running "$1" || return 0
    sleep 0.1
  done
  return 1
}

windows_gone() {  # a process's windows outlive it until the X server has seen its connection close
  for _ in $(seq 50); do [ "$(window_count Installer)" = 0 ] && return 0; sleep 0.1; done
  fail "an installer window stayed after its process ended"
}

stop() {  # pid: ends a window process this suite started
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  windows_gone
}

first_line() {  # exe bundle
  printf '"%s", "%s", %s' "$1" "$2" "$volume"
}

# ---- the open layer: starts a bundle's program detached, with the variables ---------------------
layer_app="$scratch/layer/Probe.app"
mkdir -p "$layer_app/Contents/MacOS"
printf '<plist><dict>\n  <key>CFBundleExecutable</key>\n  <string>probe</string>\n</dict></plist>\n' \
  >"$layer_app/Contents/Info.plist"
cat >"$layer_app/Contents/MacOS/probe" <<PROBE
#!/bin/sh
{ echo "START_LANG=\$START_LANG"; pwd; sed 's/^.*) //' /proc/\$\$/stat | cut -d' ' -f4; } >"$scratch/layer/probe.tmp"
mv "$scratch/layer/probe.tmp" "$scratch/layer/probe.out"
PROBE
chmod 755 "$layer_app/Contents/MacOS/probe"
"$bundle/Contents/Resources/bin/open" -n "$layer_app" --env START_LANG=ja || fail "the open layer failed"
for _ in $(seq 50); do [ -e "$scratch/layer/probe.out" ] && break; sleep 0.1; done
probe=$(cat "$scratch/layer/probe.out" 2>/dev/null || true)
expect_text "$(sed -n 1,2p <<<"$probe")" "START_LANG=ja
/" "the started program's variable and folder"
[ "$(sed -n 3p <<<"$probe")" != "$(sed 's/^.*) //' /proc/$$/stat | cut -d' ' -f4)" ] || fail "the started program shares the caller's session"
chmod 644 "$layer_app/Contents/MacOS/probe"
if "$bundle/Contents/Resources/bin/open" -n "$layer_app" --env START_LANG=ja 2>/dev/null; then
  fail "the open layer reported success for a program it cannot start"
fi
pass "the open layer starts the bundle's program in its own session with the variable, or fails"

# ---- the copy on the image relaunches from the temporary folder ---------------------------------
relaunch_case() {  # volume path
  local vol=$1 app="$1/$bundle_name"
  local exe="$app/Contents/MacOS/$exe_name" copy="$relaunch_folder/$bundle_name"
  rm -f "$records"/*
  recording_bundle "$app"
  local status=0
  (cd "$scratch" && timeout 60 "${run_env[@]}" "$exe" >"$scratch/out" 2>"$scratch/err") || status=$?
  expect_text "$status" 0 "the volume copy ends with status 0 ($vol)"
  expect_text "$(cat "$scratch/out")" "$(first_line "$exe" "$app")
current volumes \"$vol\"
copy to \"$relaunch_folder\"
open temp app from \"$copy\"
open says hello
success exit current" "diagnostic lines of the volume copy ($vol)"
  expect_text "$(cat "$records/open")" "-n
$copy
--env
DETACH_VOLUME=$vol
--" "open gets exactly its four arguments ($vol)"
  [ ! -e "$records/hdiutil" ] || fail "the volume copy detached something"
  diff -r --no-dereference "$app" "$copy" >/dev/null || fail "the copy differs from the bundle ($vol)"
  [ -L "$copy/Contents/Frameworks/Kit.framework/Kit" ] || fail "a link in the bundle was not copied as a link"
  [ -x "$copy/Contents/MacOS/$exe_name" ] || fail "the copied executable is not executable"
  [ "$(stat -c %a "$relaunch_folder")" = 700 ] || fail "the relaunch folder is not private"
  pass "volume copy relaunches from the temporary folder ($vol)"
}

mkdir -p "$volume" "$volume 1"
relaunch_case "$volume"
# The second image mount; the copy left by the first case is replaced.
echo stale >"$relaunch_folder/$bundle_name/stale"
relaunch_case "$volume 1"
[ ! -e "$relaunch_folder/$bundle_name/stale" ] || fail "the earlier copy was not removed"
pass "an earlier copy is replaced"

# ---- an earlier copy that cannot be removed: the installer runs from the image ------------------
app="$volume/$bundle_name"
rm -f "$records"/*
mount --bind "$relaunch_folder/$bundle_name" "$relaunch_folder/$bundle_name"
mount -o remount,bind,ro "$relaunch_folder/$bundle_name"
(cd "$scratch" && exec "${run_env[@]}" "$app/Contents/MacOS/$exe_name" >"$scratch/out" 2>"$scratch/err") &
pid=$!
started+=("$pid")
window=$(wait_for_window Installer) || fail "no window after the relaunch failed"
[ "$(xdotool getwindowpid "$window")" = "$pid" ] || fail "the window is not the volume copy's"
expect_text "$(cat "$scratch/out")" "$(first_line "$app/Contents/MacOS/$exe_name" "$app")
current volumes \"$volume\"
copy to \"$relaunch_folder\"" "diagnostic lines when the old copy stays"
[ ! -e "$records/open" ] || fail "open ran although the copy failed"
stop "$pid"
umount "$relaunch_folder/$bundle_name"
pass "an earlier copy that cannot be removed makes the installer start from the image"

# ---- DETACH_VOLUME in a plain start: hdiutil detach after about two seconds ---------------------
plain="$scratch/plain/$bundle_name"
recording_bundle "$plain"
rm -f "$records"/*
(cd "$scratch" && exec "${run_env[@]}" DETACH_VOLUME=/Volumes/Gone HDIUTIL_STATUS=1 \
  "$plain/Contents/MacOS/$exe_name" >"$scratch/out" 2>"$scratch/err") &
pid=$!
started+=("$pid")
sleep 1
[ ! -e "$records/hdiutil" ] || fail "hdiutil ran before the two seconds were over"
for _ in $(seq 100); do [ -e "$records/hdiutil" ] && break; sleep 0.1; done
expect_text "$(cat "$records/hdiutil" 2>/dev/null)" "detach
/Volumes/Gone
--" "hdiutil gets detach and the volume"
for _ in $(seq 50); do grep -q '^detach fail' "$scratch/out" && break; sleep 0.1; done
expect_text "$(cat "$scratch/out")" "$(first_line "$plain/Contents/MacOS/$exe_name" "$plain")
detach volume /Volumes/Gone
detach fail Custom { kind: Other, error: \"non-zero exit status for detach\" }" \
  "diagnostic lines of a failed detach (hdiutil's own output discarded)"
wait_for_window Installer >/dev/null || fail "the relaunched copy shows no window"
stop "$pid"
pass "DETACH_VOLUME makes a plain start detach the volume after two seconds; a failure is only printed"

# ---- the whole chain with the real layers: copy, open, detach -----------------------------------
rm -rf "$volume"
mkdir -p "$volume"
mount -t tmpfs image "$volume"
cp -a "$bundle" "$volume/"
status=0
(cd "$scratch" && timeout 60 "${run_env[@]}" "$volume/$bundle_name/Contents/MacOS/$exe_name" >"$scratch/out" 2>&1) ||
  status=$?
expect_text "$status" 0 "the volume copy ends with status 0 with the real layers"
window=$(wait_for_window Installer) || fail "the relaunched copy shows no window"
pid=$(xdotool getwindowpid "$window")
started+=("$pid")
expect_text "$(readlink "/proc/$pid/exe")" "$relaunch_folder/$bundle_name/Contents/MacOS/$exe_name" \
  "the window belongs to the copy in the temporary folder"
tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "DETACH_VOLUME=$volume" || fail "the copy lacks DETACH_VOLUME"
for _ in $(seq 150); do mountpoint -q "$volume" || break; sleep 0.1; done
! mountpoint -q "$volume" || fail "the image was not detached"
running "$pid" || fail "the relaunched copy ended"
kill "$pid"
wait_for_exit "$pid" 10 || fail "the relaunched copy did not end"
windows_gone
pass "real open starts the copy detached with DETACH_VOLUME; real hdiutil unmounts the image"

# ---- single instance: a second start hands over and the window comes back ----------------------
(cd "$scratch" && exec "${run_env[@]}" "$plain/Contents/MacOS/$exe_name" >"$scratch/first.out" 2>&1) &
first=$!
started+=("$first")
window=$(wait_for_window Installer) || fail "the first instance shows no window"
xdotool windowunmap --sync "$window"
xwininfo -id "$window" | grep -q "Map State: IsUnMapped" || fail "could not hide the window for the test"
status=0
(cd / && timeout 60 "${run_env[@]}" "$plain/Contents/MacOS/$exe_name" --second >"$scratch/second.out" 2>&1) || status=$?
expect_text "$status" 0 "the second start ends with status 0"
expect_text "$(cat "$scratch/second.out")" "$(first_line "$plain/Contents/MacOS/$exe_name" "$plain")" \
  "the second start opens nothing"
for _ in $(seq 100); do xwininfo -id "$window" | grep -q "Map State: IsViewable" && break; sleep 0.1; done
xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "the first instance's window was not shown again"
for _ in $(seq 50); do [ "$(xdotool getwindowfocus)" = "$window" ] && break; sleep 0.1; done
expect_text "$(xdotool getwindowfocus)" "$window" "the first instance's window has the focus"
expect_text "$(window_count Installer)" 1 "still one window"
running "$first" || fail "the first instance ended"
stop "$first"
pass "a second start exits 0 and brings the running window forward"

# ---- version warning on a 10.x system ----------------------------------------------------------
printf 'NAME="Stand-in"\nVERSION_ID="10.15.7"\n' >"$scratch/os-release"
mount --bind "$scratch/os-release" /etc/os-release
answer_warning() {  # key: Return chooses Quit (the default), Escape Ignore
  local dialog
  dialog=$(wait_for_window WARNING) || fail "no version warning"
  [ "$(window_count Installer)" = 0 ] || fail "the window opened before the warning was answered"
  xdotool windowfocus --sync "$dialog" key "$1"
}

(cd "$scratch" && exec "${run_env[@]}" "$plain/Contents/MacOS/$exe_name" >"$scratch/out" 2>&1) &
pid=$!
started+=("$pid")
answer_warning Return
wait_for_exit "$pid" 20 || fail "Quit did not end the installer"
status=0
wait "$pid" || status=$?
expect_text "$status" 0 "Quit ends with status 0"
expect_text "$(window_count Installer)" 0 "no window after Quit"

(cd "$scratch" && exec "${run_env[@]}" "$plain/Contents/MacOS/$exe_name" >"$scratch/out" 2>&1) &
pid=$!
started+=("$pid")
answer_warning Escape
wait_for_window Installer >/dev/null || fail "Ignore did not go on to the window"
stop "$pid"
umount /etc/os-release
pass "10.x shows the warning first: Quit ends with 0, Ignore goes on"

echo "10-startup: all passed"
