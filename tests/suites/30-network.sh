#!/usr/bin/env bash
# Proxy discovery, download and the page's HTTP facility against real servers on loopback: nginx for
# plain files, tinyproxy (HTTP) and microsocks (SOCKS5) as proxies, the scripted fault server for
# TLS failures. Drives the command-line harness, which runs the window's command table.
# Broken downloads continued (`resume`) through a relay that cuts bodies at chosen offsets.
# Ports 19200–19209.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${INSTALLER_BUILD_DIR:-$root/build/loopback}
invoke_bin="$build/tools/invoke"
[ -x "$invoke_bin" ] || { echo "30-network: $invoke_bin is missing (build first)" >&2; exit 1; }

servers_dir=$(mktemp -d)
chmod 755 "$servers_dir"  # nginx workers run as an unprivileged user
source "$root/tests/support/network-servers.sh"
trap 'stop_network_servers; rm -rf "$servers_dir"' EXIT

nginx_port=19201 fault_port=19202 tinyproxy_port=19203 socks_port=19204 dead_port=19205
relay_port=19206 plain_nginx_port=19207 plain_relay_port=19208
site="$servers_dir/site" out="$servers_dir/out"
mkdir -p "$site" "$out"
head -c 1048576 /dev/urandom >"$site/file-1m"
start_nginx $nginx_port "$site"
start_fault_server $fault_port
start_tinyproxy $tinyproxy_port
start_microsocks $socks_port
# The same files from a server without range support, each behind a relay that cuts bodies.
start_nginx $plain_nginx_port "$site" "max_ranges 0;"
start_cutting_relay $relay_port $nginx_port
start_cutting_relay $plain_relay_port $plain_nginx_port

# The machine's own proxy settings must not leak in; the desktop settings come from a keyfile here.
unset HTTP_PROXY http_proxy HTTPS_PROXY https_proxy ALL_PROXY all_proxy NO_PROXY no_proxy REQUEST_METHOD
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$servers_dir/config"

file_url="http://127.0.0.1:$nginx_port/file-1m"
dead_proxy="http://127.0.0.1:$dead_port"
send_failure="error sending request for url ($file_url)"
failures=0

# check NAME EXPECTED ACTUAL: EXPECTED ending in "*" matches as a prefix.
check() {
  local name=$1 expected=$2 actual=$3
  if [[ $expected == *"*" && $actual == "${expected%\*}"* ]] || [[ $actual == "$expected" ]]; then
    echo "ok   $name"
  else
    echo "FAIL $name"; echo "     expected: $expected"; echo "     actual:   $actual"
    failures=$((failures + 1))
  fi
}

# download URL FILE [EXTRA-MEMBERS] → the answer line; the file must then match the site's copy.
download() {
  local url=$1 file=$2 extra=${3:+,$3}
  "$invoke_bin" download "{\"url\":\"$url\",\"filePath\":\"$file\",\"headers\":{}$extra,\"onProgress\":{\"__channel__\":1}}" \
    >"$out/messages" || true
  tail -n 1 "$out/messages"
}

same_file() { cmp -s "$site/file-1m" "$1" && echo same || echo different; }

answer=$(download "$file_url" "$out/direct")
check "direct download" '{"ok":null}' "$answer"
check "direct download: file" same "$(same_file "$out/direct")"
check "direct download: progress adds up" 1048576 "$(python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])][:-1]
print(sum(l["message"]["progress"] for l in lines) if all(l["message"]["total"] == 1048576 for l in lines) else -1)' "$out/messages")"

answer=$(HTTP_PROXY="http://127.0.0.1:$tinyproxy_port" download "$file_url" "$out/via-http-proxy")
check "HTTP_PROXY used" '{"ok":null}' "$answer"
check "HTTP_PROXY used: file" same "$(same_file "$out/via-http-proxy")"
check "HTTP_PROXY used: tinyproxy saw it" 1 "$(grep -c "GET $file_url" "$servers_dir/tinyproxy-$tinyproxy_port.log")"

answer=$(http_proxy="127.0.0.1:$tinyproxy_port" download "$file_url" "$out/lower")
check "lower-case http_proxy without a scheme" '{"ok":null}' "$answer"
check "lower-case http_proxy: tinyproxy saw it" 2 "$(grep -c "GET $file_url" "$servers_dir/tinyproxy-$tinyproxy_port.log")"
# A set upper-case variable decides, even empty: the lower-case leftover is not used.
check "empty HTTP_PROXY wins over http_proxy" '{"ok":null}' \
  "$(HTTP_PROXY="" http_proxy=$dead_proxy download "$file_url" "$out/upper-empty")"
check "unreadable HTTP_PROXY wins over http_proxy" '{"ok":null}' \
  "$(HTTP_PROXY="ftp://127.0.0.1:$dead_port" http_proxy=$dead_proxy download "$file_url" "$out/upper-bad")"
check "get_system_proxy keeps the port and the host's case" '{"ok":"http://LocalHost.Test:80/"}' \
  "$(HTTP_PROXY=http://LocalHost.Test:80 "$invoke_bin" get_system_proxy)"

answer=$(ALL_PROXY="socks5://127.0.0.1:$socks_port" download "$file_url" "$out/via-socks")
check "ALL_PROXY (SOCKS5) used" '{"ok":null}' "$answer"
check "ALL_PROXY used: file" same "$(same_file "$out/via-socks")"
check "ALL_PROXY used: microsocks saw it" 1 "$(grep -c "connected to 127.0.0.1:$nginx_port" "$servers_dir/microsocks-$socks_port.log")"

check "dead proxy: send failure" "{\"error\":\"$send_failure\"}" "$(HTTP_PROXY=$dead_proxy download "$file_url" "$out/x")"
check "dead SOCKS proxy: send failure" "{\"error\":\"$send_failure\"}" \
  "$(ALL_PROXY=socks5h://127.0.0.1:$dead_port download "$file_url" "$out/x")"
check "noProxy true bypasses" '{"ok":null}' "$(HTTP_PROXY=$dead_proxy download "$file_url" "$out/bypass" '"noProxy":true')"
check "noProxy false keeps the proxy" "{\"error\":\"$send_failure\"}" \
  "$(HTTP_PROXY=$dead_proxy download "$file_url" "$out/x" '"noProxy":false')"
for no_proxy in 127.0.0.1 "127.0.0.1:$nginx_port" 127.0.0.0/8 "*" "other.test, 127.0.0.1"; do
  check "NO_PROXY=$no_proxy excludes" '{"ok":null}' \
    "$(HTTP_PROXY=$dead_proxy NO_PROXY=$no_proxy download "$file_url" "$out/excluded")"
done
check "NO_PROXY with another port does not exclude" "{\"error\":\"$send_failure\"}" \
  "$(HTTP_PROXY=$dead_proxy NO_PROXY=127.0.0.1:1 download "$file_url" "$out/x")"
check "REQUEST_METHOD: download goes direct" '{"ok":null}' \
  "$(REQUEST_METHOD=GET HTTP_PROXY=$dead_proxy download "$file_url" "$out/cgi")"
check "REQUEST_METHOD: no system proxy" '{"ok":null}' \
  "$(REQUEST_METHOD=GET HTTP_PROXY=$dead_proxy "$invoke_bin" get_system_proxy)"
check "get_system_proxy from HTTP_PROXY" '{"ok":"socks5://127.0.0.1:1080/"}' \
  "$(HTTP_PROXY=socks5://127.0.0.1:1080 "$invoke_bin" get_system_proxy)"
check "get_system_proxy: NO_PROXY=localhost" '{"ok":null}' \
  "$(HTTP_PROXY=$dead_proxy NO_PROXY=localhost "$invoke_bin" get_system_proxy)"

# The desktop's proxy settings, used when the environment names none.
gsettings set org.gnome.system.proxy.http host 127.0.0.1
gsettings set org.gnome.system.proxy.http port $dead_port
check "desktop proxy off" '{"ok":null}' "$("$invoke_bin" get_system_proxy)"
gsettings set org.gnome.system.proxy mode manual
check "desktop proxy on" "{\"ok\":\"$dead_proxy/\"}" "$("$invoke_bin" get_system_proxy)"
check "desktop proxy used by download" "{\"error\":\"$send_failure\"}" "$(download "$file_url" "$out/x")"
check "environment wins over the desktop" '{"ok":null}' \
  "$(HTTP_PROXY="http://127.0.0.1:$tinyproxy_port" download "$file_url" "$out/env-wins")"
gsettings set org.gnome.system.proxy mode none

# Failures of the server and of the file.
answer=$(download "http://127.0.0.1:$nginx_port/missing" "$out/x")
check "404 from nginx" '{"error":"request failed with status code 404: <html>*' "$answer"
check "404 leaves no file" absent "$([ -e "$out/x" ] && echo present || echo absent)"
check "missing folder" '{"error":"No such file or directory (os error 2)"}' "$(download "$file_url" "$out/no/such/file")"
check "full disk" '{"error":"No space left on device (os error 28)"}' "$(download "$file_url" /dev/full)"
check "TLS failure is a send failure" "{\"error\":\"error sending request for url (https://127.0.0.1:$fault_port/bytes/10)\"}" \
  "$(download "https://127.0.0.1:$fault_port/bytes/10" "$out/x")"
check "unreachable server" '{"error":"error sending request for url (http://127.0.0.1:1/)"}' \
  "$(download "http://127.0.0.1:1" "$out/x")"

# A release whose path holds a space or a name outside ASCII: requested percent-encoded.
cp "$site/file-1m" "$site/Lumora Melodrift 1.2 é.zip"
answer=$(download "http://127.0.0.1:$nginx_port/Lumora Melodrift 1.2 é.zip" "$out/spaced")
check "path with spaces and UTF-8" '{"ok":null}' "$answer"
check "path with spaces and UTF-8: file" same "$(same_file "$out/spaced")"
long_url="http://127.0.0.1:$nginx_port/file-1m?$(head -c 70000 /dev/zero | tr '\0' a)"
check "overlong URL refused at once" "{\"error\":\"url too long: ${#long_url} bytes, at most 65536 are sent\"}" \
  "$(download "$long_url" "$out/x")"
# The harness replaces bytes that are not UTF-8 in what it prints, as the window's pump does.
answer=$("$invoke_bin" $'\xff\xfe') && status=0 || status=$?
check "command name that is not UTF-8" $'{"error":"Command \xef\xbf\xbd\xef\xbf\xbd not found"}' "$answer"
check "command name that is not UTF-8: exit status" 1 "$status"

# Continuing broken downloads. Each call below stands for one attempt of the page's: the first
# breaks at a cut, the later ones ask with "resume" for the rest, until one succeeds (at most 4).
big_size=$((256 * 1024 * 1024)) small_size=$((8 * 1024 * 1024))
head -c $big_size /dev/urandom >"$site/big.zip"
head -c $small_size /dev/urandom >"$site/small.zip"
cut_at() { curl -fsS "http://127.0.0.1:$1/__cut?at=$2" >/dev/null; }
# relay_stats PORT FIELD → "bytes" (body bytes passed on since the last call) or "connections".
relay_stats() { curl -fsS "http://127.0.0.1:$1/__stats" | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin)[sys.argv[1]]))' "$2"; }
# resume_until_done URL FILE → the number of calls it took, then the last answer; the messages of
# every call are collected in $out/all-messages.
resume_until_done() {
  local url=$1 file=$2 calls=0 answer=
  : >"$out/all-messages"
  while ((calls < 4)); do
    calls=$((calls + 1))
    answer=$(download "$url" "$file" '"resume":true')
    cat "$out/messages" >>"$out/all-messages"
    [ "$answer" != '{"ok":null}' ] || break
  done
  echo "$calls $answer"
}
# The progress of all calls: total is always the whole size; within a call progressTotal adds up the
# chunks; each call starts (first progressTotal minus its progress) from the bytes already in the
# file: at or just below the cut before it (the write buffer's last bytes are not kept after a
# failure), never back at zero.
# progress_continues SIZE CUT... → "ok", or what went wrong.
progress_continues() {
  python3 -c '
import json, sys
size, cuts = int(sys.argv[2]), [0] + [int(c) for c in sys.argv[3:]]
starts, last, final = [], None, None
for line in map(json.loads, open(sys.argv[1])):
    if "message" not in line: last = None; continue
    m = line["message"]
    if m["total"] != size: sys.exit(print("total", m["total"]))
    if last is None: starts.append(m["progressTotal"] - m["progress"])
    elif m["progressTotal"] != last + m["progress"]: sys.exit(print("gap after", last))
    last = final = m["progressTotal"]
fits = len(starts) == len(cuts) and all(c - size // 100 <= s <= c for s, c in zip(starts, cuts))
print("ok" if fits and final == size else "starts %s, final %s" % (starts, final))' "$out/all-messages" "$@"
}
same_as() { cmp -s "$site/$1" "$2" && echo same || echo different; }

cut_points() { echo $(($1 * 3 / 10)) $(($1 * 6 / 10)) $(($1 * 9 / 10)); }
cuts=$(cut_points $big_size | tr ' ' ,)
relay_stats $relay_port bytes >/dev/null
cut_at $relay_port "$cuts"
check "resume: cut at 30, 60 and 90 %: four calls, the last succeeds" '4 {"ok":null}' \
  "$(resume_until_done "http://127.0.0.1:$relay_port/big.zip" "$out/big.zip")"
check "resume: file" same "$(same_as big.zip "$out/big.zip")"
check "resume: no record left" absent "$([ -e "$out/big.zip.resume" ] && echo present || echo absent)"
transferred=$(relay_stats $relay_port bytes)
echo "     256 MiB cut at 30, 60 and 90 %: $transferred bytes passed on, $(python3 -c "print(round($transferred / $big_size, 4))")× the size"
check "resume: bytes passed on at most 1.05× the size" yes "$( ((transferred <= big_size * 105 / 100)) && echo yes || echo no)"
check "resume: progress goes on from the file's end" ok "$(progress_continues $big_size $(cut_points $big_size))"
rm -f "$site/big.zip" "$out/big.zip"

# Without range support every call takes the whole body again, as before; nothing else changes.
# (The small file: these calls move the whole body each time.)
plain_url="http://127.0.0.1:$plain_relay_port/small.zip"
relay_stats $plain_relay_port bytes >/dev/null
check "no ranges, no cuts: one call, as without resume" '1 {"ok":null}' "$(resume_until_done "$plain_url" "$out/plain.zip")"
check "no ranges, no cuts: file" same "$(same_as small.zip "$out/plain.zip")"
check "no ranges, no cuts: the size once" $small_size "$(relay_stats $plain_relay_port bytes)"
cut_at $plain_relay_port "$(cut_points $small_size | tr ' ' ,)"
check "no ranges, cuts: each call from zero, the fourth succeeds" '4 {"ok":null}' "$(resume_until_done "$plain_url" "$out/plain.zip")"
check "no ranges, cuts: file" same "$(same_as small.zip "$out/plain.zip")"
check "no ranges, cuts: every call a whole answer from zero" '[[0, 200], [0, 200], [0, 200], [0, 200]]' \
  "$(relay_stats $plain_relay_port connections | python3 -c 'import json, sys; print([c[:2] for c in json.load(sys.stdin)])')"

small_url="http://127.0.0.1:$relay_port/small.zip" half=$((small_size / 2))
statuses() { relay_stats $relay_port connections | python3 -c 'import json, sys; print(" ".join(str(c[1]) for c in json.load(sys.stdin)))'; }
# The file replaced on the server between two calls: a new validator, so the whole new body.
relay_stats $relay_port bytes >/dev/null
cut_at $relay_port $half
download "$small_url" "$out/small.zip" '"resume":true' >/dev/null
head -c $small_size /dev/urandom >"$site/small.zip"
touch -d '2 days ago' "$site/small.zip"
check "changed on the server: whole new body" '{"ok":null}' "$(download "$small_url" "$out/small.zip" '"resume":true')"
check "changed on the server: file" same "$(same_as small.zip "$out/small.zip")"
check "changed on the server: asked for the rest, got all of it" "200 200" "$(statuses)"

# A partial file longer than the file on the server: refused (416), then once more from zero.
cut_at $relay_port $half
download "$small_url" "$out/small.zip" '"resume":true' >/dev/null
head -c $small_size /dev/zero >>"$out/small.zip"
check "partial file too long: starts over" '{"ok":null}' "$(download "$small_url" "$out/small.zip" '"resume":true')"
check "partial file too long: file" same "$(same_as small.zip "$out/small.zip")"
check "partial file too long: 416, then from zero" "200 416 200" "$(statuses)"

# A record left by another version's download is not trusted: the file is fetched from zero.
head -c $half /dev/zero >"$out/small.zip"
python3 -c 'import json, sys; print(json.dumps({"url": sys.argv[1], "validator": sys.argv[2], "total": int(sys.argv[3])}))' \
  "http://127.0.0.1:$relay_port/old.zip" \
  "$(curl -fsSI "http://127.0.0.1:$nginx_port/small.zip" | sed -n 's/^ETag: //Ip' | tr -d '\r')" $small_size >"$out/small.zip.resume"
check "record of another URL: from zero" '{"ok":null}' "$(download "$small_url" "$out/small.zip" '"resume":true')"
check "record of another URL: file" same "$(same_as small.zip "$out/small.zip")"
check "record of another URL: no range asked" "0 200" "$(relay_stats $relay_port connections | python3 -c 'import json, sys; print(" ".join(str(c[0]) + " " + str(c[1]) for c in json.load(sys.stdin)))')"

# Through a proxy: tinyproxy passes the range request on and the 206 back.
cut_at $relay_port $half
HTTP_PROXY="http://127.0.0.1:$tinyproxy_port" download "$small_url" "$out/small.zip" '"resume":true' >/dev/null
check "through a proxy: continued" '{"ok":null}' \
  "$(HTTP_PROXY="http://127.0.0.1:$tinyproxy_port" download "$small_url" "$out/small.zip" '"resume":true')"
check "through a proxy: file" same "$(same_as small.zip "$out/small.zip")"
check "through a proxy: the rest as a 206" "200 206" "$(statuses)"

# The page's HTTP facility.
fetch() {
  local url=$1 proxy=${2:-null}
  "$invoke_bin" http.fetch "{\"requestId\":\"t\",\"url\":\"$url\",\"method\":\"GET\",\"headers\":[],\"body\":null,\"proxy\":$proxy}" |
    python3 -c 'import json, sys; a = json.load(sys.stdin); print(a["ok"]["status"] if "ok" in a else a["error"])'
}
check "fetch direct" 200 "$(fetch "$file_url")"
check "fetch 404 is an answer" 404 "$(fetch "http://127.0.0.1:$nginx_port/missing")"
check "fetch through the proxy option" 200 "$(fetch "$file_url" "{\"all\":{\"url\":\"http://127.0.0.1:$tinyproxy_port\"}}")"
check "fetch: proxy option replaces HTTP_PROXY" 200 \
  "$(HTTP_PROXY=$dead_proxy fetch "$file_url" "{\"all\":{\"url\":\"socks5://127.0.0.1:$socks_port\"}}")"
check "fetch: system proxy when no option" "$send_failure" "$(HTTP_PROXY=$dead_proxy fetch "$file_url")"
check "fetch: the page's direct retry" 200 \
  "$(HTTP_PROXY=$dead_proxy fetch "$file_url" "{\"all\":{\"url\":\"http://127.0.0.1:8080\",\"noProxy\":\"127.0.0.1:$nginx_port\"}}")"
check "fetch: dead proxy option" "$send_failure" "$(fetch "$file_url" "{\"all\":{\"url\":\"$dead_proxy\"}}")"

if ((failures)); then
  echo "30-network: $failures check(s) failed"
  exit 1
fi
echo "30-network: all checks passed"
