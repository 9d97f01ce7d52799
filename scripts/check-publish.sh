#!/usr/bin/env bash
# The static publication served by a real nginx: publishes a small
# championship with `rinkscore-cli publish --watch`, serves the folder with
# nginx on 127.0.0.1 (a port of its own, its own prefix and configuration in
# a temporary folder, run as the current user) and checks that every JSON
# document nginx serves equals, byte for byte, what `rinkscore-cli serve`
# answers, before and after a mark. Everything it starts is stopped at the
# end, also on failure.
#
#   scripts/check-publish.sh CLI
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 CLI" >&2
    exit 2
fi
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
nginx=$(command -v nginx || echo /usr/sbin/nginx)
work=$(mktemp -d)
pids=()
cleanup() {
    if [ -f "$work/nginx.pid" ]; then
        kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
    fi
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# A small competition: three skaters in the short programme, the first one marked.
champ=$work/champ
file=$champ/DATA001B.ROL
mkdir -p "$champ"
"$cli" create "$champ" --kind singles --rules german --name Jugend --championship "Cup <x> & \"y\"" \
    --venue Halle --date 1.1.2025 >/dev/null
"$cli" parts "$file" --short >/dev/null
"$cli" jury "$file" --judges 3 --judge A GER --judge B GER --judge C GER >/dev/null
"$cli" add "$file" Anna GER >/dev/null
"$cli" add "$file" Berta AUT >/dev/null
"$cli" add "$file" Cleo SUI >/dev/null
"$cli" order "$file" short 1 2 3 >/dev/null
"$cli" marks "$file" short 1 5.0 5.1 5.2 5.0 5.1 5.2 >/dev/null

# The live server, and the publication that follows the folder.
"$cli" serve "$champ" --port 0 --seconds 120 >"$work/serve.out" &
pids+=($!)
"$cli" publish "$champ" --to "$work/site" --watch --seconds 120 >"$work/publish.out" &
pids+=($!)

# nginx with a prefix and a configuration of its own.
port=$(free_port)
mkdir -p "$work/nginx"
user_line=""
if [ "$(id -u)" -eq 0 ]; then
    user_line="user root;"
fi
cat >"$work/nginx.conf" <<CONF
$user_line
worker_processes 1;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    charset utf-8;
    charset_types text/css application/javascript application/json;
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$port;
        root $work/site;
        gzip_static on;
        add_header Cache-Control "no-cache";
        location / { try_files \$uri \$uri.html \$uri/index.html =404; }
        location /api/ {
            try_files \$uri \$uri.json =404;
            add_header Cache-Control "no-cache";
            add_header Access-Control-Allow-Origin "*";
        }
    }
}
CONF
"$nginx" -p "$work/nginx" -c "$work/nginx.conf" 2>"$work/nginx/start.log" &
pids+=($!)

python3 - "$work" "$port" "$file" "$cli" <<'PY'
import re, subprocess, sys, time, urllib.request, urllib.error

work, nginx_port, data_file, cli = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def wait_for(what, cond, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        value = cond()
        if value:
            return value
        time.sleep(0.1)
    sys.exit("check-publish: no %s within %d s" % (what, seconds))

def live_port():
    try:
        m = re.search(r"http://127\.0\.0\.1:(\d+)/", open(work + "/serve.out").read())
        return int(m.group(1)) if m else None
    except OSError:
        return None

def get(port, path):
    try:
        with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=5) as r:
            return r.read(), r.headers.get("Content-Type", "")
    except (urllib.error.URLError, OSError):
        return None, None

live = wait_for("live server", live_port)
wait_for("nginx", lambda: get(nginx_port, "/api/championship")[0] is not None)
paths = ["/api/championship", "/api/competition/1"]

def same():
    for p in paths:
        a, _ = get(live, p)
        b, kind = get(nginx_port, p)
        if a is None or a != b or not kind.startswith("application/json"):
            return False
    return True

wait_for("equal JSON before the mark", same)
before = get(nginx_port, "/api/competition/1")[0]
page, kind = get(nginx_port, "/c/1")
if page is None or not kind.startswith("text/html") or b"/live.js" not in page:
    sys.exit("check-publish: nginx does not serve the page /c/1 (%s)" % kind)
print("check-publish: nginx serves the same JSON as the live server")

subprocess.run([cli, "marks", data_file, "short", "2", "5.5", "5.5", "5.5", "5.5", "5.5", "5.5"],
               check=True, stdout=subprocess.DEVNULL)
wait_for("new JSON after the mark", lambda: get(nginx_port, "/api/competition/1")[0] not in (None, before))
wait_for("equal JSON after the mark", same)
print("check-publish: after a mark, nginx serves the same new JSON as the live server")
PY
