#!/usr/bin/env bash
# Files and system services through real parts:
# - install_mac through the command table in a copy of the bundle, with its bundled 7-Zip, falling
#   back to the user's folder because "/" is read-only in a private mount namespace; then a reinstall
#   over that app from a corrupt archive (the app stays, byte for byte) and from a good one (only the
#   new app is left);
# - verify_file on a regular file, a FIFO, a device and a folder;
# - get_system_info and machine_uid through the bundle's layers;
# - arguments nested far too deep, through the harness;
# - fs_remove of "/" and of the home folder, refused in a scratch root (chroot in a mount namespace);
# - the crash report: a host stand-in (crash_probe, placed in a bundle copy) and the real host fail in
#   each way the hook covers (the real host also with a real stack overflow of its main thread); a
#   local feedback server on the loopback build's port checks what arrives,
#   and a server that never answers checks the 3-second bound.
# Env: INSTALLER_BUILD_DIR and INSTALLER_BUNDLE (set by scripts/test).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${INSTALLER_BUILD_DIR:-$root/build/loopback}
bundle=${INSTALLER_BUNDLE:-$build/bundle/Lumora Melodrift Installer.app}
support="$root/tests/files-system"
# The feedback server the build reports crashes to (127.0.0.1:18083 in the loopback flavour).
feedback_port=$(sed -n 's|.*kFeedbackServer = "http://127\.0\.0\.1:\([0-9]*\)".*|\1|p' "$build/generated/settings.hpp")
[ -n "$feedback_port" ] || { echo "40-files-system: the build's feedback server is not on loopback" >&2; exit 1; }
overflow_preload="$build/tests/libmain_thread_overflow.so"
for needed in "$build/tools/invoke" "$build/tests/crash_probe" "$overflow_preload" "$bundle/Contents/MacOS/7z"; do
  [ -x "$needed" ] || { echo "40-files-system: $needed is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/files-system-XXXXXX)
server_pid=""
runner=""
stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}
cleanup() {
  stop_server
  if [ -n "$runner" ]; then kill "$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
pass() { echo "  ok   $1"; }
fail() { echo "  FAIL $1" >&2; failures=$((failures + 1)); }

# A copy of the bundle with the harness and the probe beside the executable, so both find the
# bundle's 7z and layers the way the host does.
app="$work/Lumora Melodrift Installer.app"
cp -a "$bundle" "$app"
cp "$build/tools/invoke" "$build/tests/crash_probe" "$app/Contents/MacOS/"
invoke="$app/Contents/MacOS/invoke"
probe="$app/Contents/MacOS/crash_probe"
host="$app/Contents/MacOS/lumora-melodrift-installer"

machine_id=$(tr -d ' \n' </etc/machine-id 2>/dev/null || true)
if [[ $machine_id =~ ^[0-9a-fA-F]{32}$ ]]; then
  machine_id=${machine_id,,}
  expected_uid="${machine_id:0:8}-${machine_id:8:4}-${machine_id:12:4}-${machine_id:16:4}-${machine_id:20:12}"
else
  expected_uid="0000-0000-0000-0000"
fi

echo "-- install_mac with the bundled 7-Zip"
tree="$work/source/Lumora Melodrift.app/Contents"
mkdir -p "$tree/Frameworks/Core.framework/Versions/A" "$tree/MacOS"
echo "core" >"$tree/Frameworks/Core.framework/Versions/A/Core"
ln -s A "$tree/Frameworks/Core.framework/Versions/Current"
ln -s Versions/Current/Core "$tree/Frameworks/Core.framework/Core"
printf '#!/bin/sh\n' >"$tree/MacOS/melodrift" && chmod 755 "$tree/MacOS/melodrift"
(cd "$work/source" && zip -qry "$work/app.zip" "Lumora Melodrift.app")
mkdir -p "$work/home"
# "/" read-only (this mount only, in this namespace), so /Applications cannot be made; the home
# folder gets a writable tmpfs of its own.
unshare --mount bash -c '
  set -euo pipefail
  mount -o remount,bind,ro /
  mount -t tmpfs tmpfs "$1"
  HOME="$1" "$2" install_mac "{\"zipPath\": \"$3\"}" 2>&1 || true
  core="$1/Applications/Lumora Melodrift.app/Contents/Frameworks/Core.framework/Core"
  if [ -L "$core" ]; then echo "link $(readlink "$core") $(cat "$core")"; fi
' _ "$work/home" "$invoke" "$work/app.zip" >"$work/install.out"
grep -qF 'args ["-snld20", "x", "-y", "'"$work"'/app.zip", "-o/Applications"]' "$work/install.out" &&
  grep -qF '{"ok":"'"$work"'/home/Applications/Lumora Melodrift.app"}' "$work/install.out" &&
  grep -qx 'link Versions/Current/Core core' "$work/install.out" &&
  pass "read-only /Applications: unpacked into the user's folder, framework links kept" ||
  { fail "install_mac fallback"; cat "$work/install.out" >&2; }

echo "-- install_mac over an installed app"
# The same namespace set-up; the first install is the installed app. A cut archive must leave it as it
# was (every path, mode, link and byte), a good one must replace it and leave nothing else.
head -c "$(($(stat -c %s "$work/app.zip") / 2))" "$work/app.zip" >"$work/cut.zip"
printf 'new\n' >"$tree/new-marker"
(cd "$work/source" && zip -qry "$work/app2.zip" "Lumora Melodrift.app")
unshare --mount bash -c '
  set -euo pipefail
  mount -o remount,bind,ro /
  mount -t tmpfs tmpfs "$1"
  apps="$1/Applications"
  listing() { (cd "$apps" && find . -printf "%p %y %m %l\n" | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
  HOME="$1" "$2" install_mac "{\"zipPath\": \"$3\"}" >/dev/null 2>&1
  before=$(listing)
  HOME="$1" "$2" install_mac "{\"zipPath\": \"$4\"}" 2>&1 | grep "^{" || true
  [ "$(listing)" = "$before" ] && echo "old app intact"
  HOME="$1" "$2" install_mac "{\"zipPath\": \"$5\"}" 2>&1 || true
  echo "left: $(ls -A "$apps" | tr "\n" "|") $(cat "$apps/Lumora Melodrift.app/Contents/new-marker")"
' _ "$work/home" "$invoke" "$work/app.zip" "$work/cut.zip" "$work/app2.zip" >"$work/reinstall.out"
grep -q '^{"error":"Applications: code: 2, stdout: ' "$work/reinstall.out" &&
  grep -qx "old app intact" "$work/reinstall.out" &&
  pass "a corrupt archive over an installed app: the error as before, the app intact" ||
  { fail "install_mac over an installed app, corrupt archive"; cat "$work/reinstall.out" >&2; }
grep -qF '{"ok":"'"$work"'/home/Applications/Lumora Melodrift.app"}' "$work/reinstall.out" &&
  grep -qx "left: Lumora Melodrift.app| new" "$work/reinstall.out" &&
  grep -qx "code signature check skipped: code signatures do not apply on this system" "$work/reinstall.out" &&
  pass "a good archive over an installed app: only the new app" ||
  { fail "install_mac over an installed app, good archive"; cat "$work/reinstall.out" >&2; }

echo "-- verify_file reads regular files only"
# A FIFO without a writer and an endless device held a worker forever; both answer false at once,
# as a folder does. The bound only keeps a regression from hanging the suite.
printf 'abc' >"$work/abc"
mkfifo "$work/fifo"
abc_digest=$(openssl dgst -sha512 -binary "$work/abc" | openssl base64 -A)
# Signed as a release is, with the loopback flavour's key: the build checks signatures.
abc_signature=$("$build/tools/publish-release" sign "$root/tests/e2e/product/loopback-release.key" "$work/abc" 1 |
  sed -n 's/^signature: //p')
for check in "$work/abc true" "$work/fifo false" "/dev/zero false" "$work false"; do
  file=${check% *} expected=${check##* }
  answer=$(timeout 30 "$invoke" verify_file \
    "{\"filepath\": \"$file\", \"sha512\": \"$abc_digest\", \"signature\": \"$abc_signature\"}" || true)
  [ "$answer" = "{\"ok\":$expected}" ] && pass "verify_file $file: $expected" ||
    fail "verify_file $file answered '$answer', expected $expected"
done

echo "-- system information through the bundle's layers"
"$invoke" get_system_info >"$work/info.out"
python3 - "$work/info.out" <<'PY' && pass "get_system_info record" || fail "get_system_info record"
import json, sys
record = json.loads(open(sys.argv[1]).read().splitlines()[-1])["ok"]
assert list(record) == ["hostname", "kernel_version", "os_version", "name", "total_memory", "used_memory",
                        "total_swap", "used_swap", "cpus", "cpu_count", "disks", "networks"], list(record)
assert record["cpu_count"] == len(record["cpus"]) > 0
assert any(d["mount_point"] == "/" for d in record["disks"]), record["disks"]
assert isinstance(record["name"], str) and record["name"]
PY
if [ "$expected_uid" = "0000-0000-0000-0000" ]; then  # no machine id on this machine
  expected_answer='{"error":"No matching IOPlatformUUID in `ioreg -rd1 -c IOPlatformExpertDevice` command."}'
else
  expected_answer="{\"ok\":\"$expected_uid\"}"
fi
uid_answer=$("$invoke" machine_uid || true)
[ "$uid_answer" = "$expected_answer" ] && pass "machine_uid: /etc/machine-id as a lower-case UUID" ||
  fail "machine_uid answered $uid_answer"

echo "-- fs_remove refuses the root and the home folder, in a scratch root"
# The harness runs chrooted into a tmpfs of this mount namespace, with the system's /usr bound in
# read-only for its libraries: whatever the command did to "/" there would end at that tmpfs and at
# a read-only /usr. Each name of "/" and of the home folder /home/ann is refused, nothing goes; then a
# folder inside the home folder is removed as before.
mkdir -p "$work/root"
unshare --mount bash -c '
  set -euo pipefail
  root=$1 invoke=$2
  mount -t tmpfs tmpfs "$root"
  mkdir -p "$root/usr" "$root/opt" "$root/tmp" "$root/links" "$root/home/ann/work"
  mount --bind /usr "$root/usr"
  mount -o remount,bind,ro "$root/usr"
  for top in bin sbin lib lib32 lib64; do
    if [ -L "/$top" ]; then ln -s "$(readlink "/$top")" "$root/$top"; elif [ -d "/$top" ]; then
      mkdir "$root/$top" && mount --bind "/$top" "$root/$top" && mount -o remount,bind,ro "$root/$top"
    fi
  done
  cp "$invoke" "$root/opt/invoke"
  echo precious >"$root/keep"
  echo precious >"$root/home/ann/keep"
  echo x >"$root/home/ann/work/file"
  ln -s / "$root/links/root"
  ln -s /home/ann "$root/links/home"
  shift 2
  for dir in "$@"; do
    printf "%s => %s\n" "$dir" "$(HOME=/home/ann chroot "$root" /opt/invoke fs_remove "{\"dir\": \"$dir\"}" 2>&1 || true)"
  done
  echo "left: $(cd "$root" && find keep home opt/invoke | LC_ALL=C sort | tr "\n" " ")"
' _ "$work/root" "$invoke" / // /. /tmp/.. /home/.. /links/root /links/root/ . \
  /home/ann /home/ann/ /home/ann/./ /home/ann/work/.. /links/home /links/home/ home/ann /home/ann/work \
  >"$work/remove.out" 2>&1 || true
{
  for dir in / // /. /tmp/.. /home/.. /links/root /links/root/ .; do
    echo "$dir => {\"error\":\"refusing to remove $dir: it is the root folder\"}"
  done
  for dir in /home/ann /home/ann/ /home/ann/./ /home/ann/work/.. /links/home /links/home/ home/ann; do
    echo "$dir => {\"error\":\"refusing to remove $dir: it is the user's home folder\"}"
  done
  echo '/home/ann/work => {"ok":null}'
  echo "left: home home/ann home/ann/keep keep opt/invoke "
} >"$work/remove.expected"
diff -u "$work/remove.expected" "$work/remove.out" >&2 &&
  pass "\"/\" and the home folder refused under every name, nothing removed; a folder inside still goes" ||
  fail "fs_remove of the root or the home folder"

echo "-- arguments nested 65,000 levels deep (about all one argument can hold)"
deep=$(python3 -c 'd = 65000; print("{\"path\": \"/tmp\", \"x\": " + "[" * d + "]" * d + "}")')
status=0
deep_answer=$("$invoke" fs_exists "$deep" 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$deep_answer" = '{"error":"invalid args for command `fs_exists`: nested deeper than 128 levels"}' ] &&
  pass "refused with an answer, the harness intact" || fail "deeply nested arguments: status $status, ${deep_answer:0:200}"

echo "-- arguments the JSON library cannot read, or reads only once replaced"
# A number beyond the double's range ended the harness (abort, status 134); now it is a usage error
# with the library's reason, as any text that is not JSON is.
for number in 1e400 -1e400; do
  status=0
  answer=$("$invoke" get_env "{\"name\": $number}" 2>&1) || status=$?
  [ "$status" -eq 2 ] && [ "$answer" = "invalid JSON arguments: number overflow parsing '$number'" ] &&
    pass "$number: refused with the reason, the harness intact" || fail "$number: status $status, $answer"
done
# A lone surrogate as a web engine encodes it (ED B0 80) reads as one U+FFFD, as its escaped form
# does: the variable named with U+FFFD is found both ways.
for name in 'LUMORA_\xed\xb0\x80' 'LUMORA_\\udc00'; do
  status=0
  answer=$(env "$(printf 'LUMORA_\xef\xbf\xbd=found')" "$invoke" get_env "$(printf '{"name": "%b"}' "$name")" 2>&1) || status=$?
  [ "$status" -eq 0 ] && [ "$answer" = '{"ok":"found"}' ] && pass "lone surrogate $name reads as U+FFFD" ||
    fail "lone surrogate $name: status $status, $answer"
done

echo "-- crash reports"
start_server() {  # mode, output folder
  mkdir -p "$2"
  python3 "$support/feedback_recorder.py" "$feedback_port" "$2" "$1" &
  server_pid=$!
  for _ in $(seq 100); do [ -e "$2/ready" ] && return 0; sleep 0.05; done
  echo "feedback server did not start on $feedback_port" >&2
  return 1
}
if (exec 3<>"/dev/tcp/127.0.0.1/$feedback_port") 2>/dev/null; then
  echo "40-files-system: port $feedback_port is taken" >&2
  exit 1
fi

# crash_case NAME PAYLOAD LOCATION HOOK-TEXT [PROGRAM] MODE: runs the probe (or PROGRAM) in MODE,
# which must abort after sending one report.
reports="$work/reports"
start_server answer "$reports"
crash_case() {
  local name=$1 payload=$2 location=$3 hook_text=$4 program=$5 mode=$6 uid=${7:-$expected_uid} status=0
  rm -f "$reports"/*.json "$reports"/*.meta
  { "$program" "$mode" >"$work/$name.out" 2>&1; } 2>/dev/null || status=$?  # no "Aborted" notice
  [ "$status" -eq 134 ] || { fail "$name: exit status $status, expected an abort (134)"; return; }
  local count
  count=$(find "$reports" -name '*.json' | wc -l)
  [ "$count" -eq 1 ] || { fail "$name: $count reports"; return; }
  local report
  report=$(find "$reports" -name '*.json')
  printf '/feedback/software\napplication/json\n' | cmp -s - "${report%.json}.meta" || { fail "$name: endpoint"; return; }
  if [ "$location" = "printed" ]; then location=$(sed -n 's/^location //p' "$work/$name.out"); fi
  grep -qF "panic hook \"$hook_text" "$work/$name.out" || { fail "$name: no panic hook line"; cat "$work/$name.out" >&2; return; }
  python3 "$support/check_crash_report.py" "$report" "$payload" "$location" "$uid" >/dev/null &&
    pass "$name" || fail "$name: report content"
}
crash_case "fixed message" boom printed "panicked at " "$probe" panic
grep -qF 'boom"' "$work/fixed message.out" || fail "fixed message: the hook line ends with the message"
crash_case "escaped exception" "unknown panic" "unknown:0:0" \
  'panicked at unknown:0:0:\nuncaught exception: formatted at run time by process ' "$probe" exception
crash_case "fatal signal" "unknown panic" "unknown:0:0" 'panicked at unknown:0:0:\nfatal signal SIGSEGV' "$probe" signal
crash_case "stack overflow in a background command" "unknown panic" "unknown:0:0" \
  'panicked at unknown:0:0:\nfatal signal SIGSEGV' "$probe" overflow

# Without a machine identity the placeholder is sent.
cp "$app/Contents/Resources/bin/ioreg" "$work/ioreg.real"
printf '#!/bin/sh\nexit 0\n' >"$app/Contents/Resources/bin/ioreg"
crash_case "placeholder machine id" boom printed "panicked at " "$probe" panic "0000-0000-0000-0000"
cp "$work/ioreg.real" "$app/Contents/Resources/bin/ioreg"

# The real host without a display: the application cannot be built, a failure of the host itself.
mkdir -p "$work/host-home"
printf '#!/bin/sh\nexec env -u DISPLAY -u WAYLAND_DISPLAY HOME="%s" XDG_RUNTIME_DIR="%s" "%s"\n' \
  "$work/host-home" "$work/host-home" "$host" >"$work/host-without-display"
chmod +x "$work/host-without-display"
crash_case "real host without a display" "running the application failed: cannot open the display" \
  're:.*/window_shell\.cpp:\d+:\d+' "panicked at " "$work/host-without-display" ""

# The real host with its window up: HOW is "signal" (a fatal signal sent from outside) or "overflow"
# (its main thread overflows its stack once the page has called, see tests/crash/main_thread_overflow.cpp).
real_host_case() {
  local name=$1 how=$2 preload="" host_pid
  rm -f "$reports"/*.json "$reports"/*.meta "$work/host.pid"
  [ "$how" = overflow ] && preload="$overflow_preload"
  HOME="$work/host-home" XDG_RUNTIME_DIR="$work/host-home" NO_AT_BRIDGE=1 timeout 90 \
    xvfb-run -a sh -c 'LD_PRELOAD="$2" "$0" & echo $! >"$1"; wait' "$host" "$work/host.pid" "$preload" >"$work/host.out" 2>&1 &
  runner=$!
  for _ in $(seq 100); do [ -s "$work/host.pid" ] && break; sleep 0.1; done
  host_pid=$(cat "$work/host.pid")
  sleep 3  # the window is up and the hook installed
  # A host that is gone by now handed over to another running copy (single instance) or failed.
  kill -0 "$host_pid" 2>/dev/null || echo "the host is not running (another copy open?)" >>"$work/host.out"
  if [ "$how" = overflow ]; then kill -USR2 "$host_pid" 2>/dev/null || true; else kill -SEGV "$host_pid" 2>/dev/null || true; fi
  wait "$runner" 2>/dev/null || true
  runner=""
  report=$(find "$reports" -name '*.json')
  if [ -n "$report" ] && [ "$(echo "$report" | wc -l)" -eq 1 ] && grep -qF 'panic hook "panicked at unknown:0:0:\nfatal signal SIGSEGV' "$work/host.out" &&
    python3 "$support/check_crash_report.py" "$report" "unknown panic" "unknown:0:0" "$expected_uid" >/dev/null; then
    pass "$name"
  else
    fail "$name"
    cat "$work/host.out" >&2
  fi
}
if command -v xvfb-run >/dev/null; then
  mkdir -p "$work/host-home"
  real_host_case "real host: fatal signal reported" signal
  real_host_case "real host: main-thread stack overflow reported" overflow
fi
stop_server

# A server that accepts and never answers: the report gives up after 3 seconds and the process aborts.
start_server silent "$work/silent"
started=$(date +%s%N)
status=0
{ "$probe" panic >/dev/null 2>&1; } 2>/dev/null || status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
stop_server
if [ "$status" -eq 134 ] && [ -e "$work/silent/0.accepted" ] && [ "$elapsed_ms" -ge 2900 ] && [ "$elapsed_ms" -lt 8000 ]; then
  pass "silent server: aborted after ${elapsed_ms} ms"
else
  fail "silent server: status $status after ${elapsed_ms} ms"
fi

[ "$failures" -eq 0 ] || { echo "40-files-system: $failures failed" >&2; exit 1; }
echo "40-files-system: all passed"
