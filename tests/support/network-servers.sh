# Loopback servers for the network suite and the benchmark; source it, then call the start_*
# functions. Each records its PID; stop_network_servers ends exactly those processes.
# Needs: a work folder in $servers_dir.

server_pids=()

# Waits until something accepts connections on 127.0.0.1:PORT.
wait_for_port() {
  local port=$1 tries=0
  until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    ((++tries < 100)) || { echo "nothing listens on port $port" >&2; return 1; }
    sleep 0.05
  done
}

# nginx serving ROOT as plain static files; DIRECTIVES, if given, go into its server block.
start_nginx() {
  local port=$1 root=$2 directives=${3-} conf="$servers_dir/nginx-$1"
  mkdir -p "$conf"
  cat >"$conf/nginx.conf" <<CONF
worker_processes 1;
pid $conf/nginx.pid;
error_log $conf/error.log;
events { worker_connections 64; }
http {
  access_log $conf/access.log;
  client_body_temp_path $conf; proxy_temp_path $conf; fastcgi_temp_path $conf;
  uwsgi_temp_path $conf; scgi_temp_path $conf;
  sendfile on;
  server { listen 127.0.0.1:$port; root $root; $directives }
}
CONF
  nginx -c "$conf/nginx.conf" -p "$conf" -g 'daemon off;' &
  server_pids+=($!)
  wait_for_port "$port"
}

# tinyproxy as an HTTP proxy; its requests are logged to $servers_dir/tinyproxy-PORT.log.
start_tinyproxy() {
  local port=$1
  cat >"$servers_dir/tinyproxy-$port.conf" <<CONF
Port $port
Listen 127.0.0.1
Timeout 60
LogFile "$servers_dir/tinyproxy-$port.log"
LogLevel Info
MaxClients 50
Allow 127.0.0.1
CONF
  tinyproxy -d -c "$servers_dir/tinyproxy-$port.conf" >/dev/null 2>&1 &
  server_pids+=($!)
  wait_for_port "$port"
}

# microsocks as a SOCKS5 proxy; its connections are logged to $servers_dir/microsocks-PORT.log.
start_microsocks() {
  local port=$1
  microsocks -i 127.0.0.1 -p "$port" >"$servers_dir/microsocks-$port.log" 2>&1 &
  server_pids+=($!)
  wait_for_port "$port"
}

# The scripted server with injectable faults (tests/support/fault_server.py).
start_fault_server() {
  local port=$1
  python3 "$(dirname "${BASH_SOURCE[0]}")/fault_server.py" "$port" >/dev/null &
  server_pids+=($!)
  wait_for_port "$port"
}

# The relay that cuts bodies at given offsets (tests/support/cutting_relay.py) in front of UPSTREAM.
start_cutting_relay() {
  local port=$1 upstream=$2
  python3 "$(dirname "${BASH_SOURCE[0]}")/cutting_relay.py" "$port" "$upstream" >/dev/null &
  server_pids+=($!)
  wait_for_port "$port"
}

stop_network_servers() {
  local pid
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  server_pids=()
}
