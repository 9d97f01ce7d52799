#!/usr/bin/env bash
# Renders the live results pages in headless Chromium and saves screenshots
# (phone and desktop size) and a printed PDF: the demo championship plus a
# competition in progress (skaters marked, one on the floor, one withdrawn).
# Not part of the tests; needs chromium (scripts/install-screenshot-deps.sh).
#   scripts/live-screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$here/build/live-screenshots}"
cli="$build/tools/rinkscore-cli"
browser="$(command -v chromium || command -v chromium-browser || true)"
if [ -z "$browser" ]; then
    echo "live-screenshots: chromium is not installed (scripts/install-screenshot-deps.sh)" >&2
    exit 1
fi
[ -x "$cli" ] || { echo "live-screenshots: $cli is not built" >&2; exit 1; }

work="$(mktemp -d)"
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out" "$work/champ"
cp "$here"/examples/demo-championship/*.ROL "$work/champ/"

# A competition in progress: six skaters, three marked, one called back.
f="$("$cli" create "$work/champ" --kind singles --rules german --name "Jugend Damen" | tail -1)"
"$cli" parts "$f" --short >/dev/null
"$cli" jury "$f" --judges 5 --judge "Anna Richter" GER --judge "Bea Moll" AUT --judge "Cora Lind" SUI \
    --judge "Dora Falk" GER --judge "Eva Brandt" ITA >/dev/null
for n in "Mia Sommer GER" "Lea Winter AUT" "Zoé Dubois FRA" "Ida Berg SWE" "Ella Sturm GER" "Nora Stein SUI"; do
    set -- $n
    "$cli" add "$f" "$1 $2" "$3" >/dev/null
done
"$cli" order "$f" short 3 1 5 2 6 4 >/dev/null
"$cli" marks "$f" short 2 5.1 5.2 5.0 5.3 5.1 5.4 5.3 5.2 5.5 5.3 >/dev/null
"$cli" marks "$f" short 4 4.8 4.9 5.0 4.7 4.9 5.0 5.1 5.0 4.9 5.2 >/dev/null
"$cli" marks "$f" short 1 5.5 5.4 5.6 5.5 5.3 5.6 5.7 5.5 5.6 5.4 >/dev/null
"$cli" withdraw "$f" 6 >/dev/null
number="$(basename "$f" | sed -E 's/^DATA0*([0-9]+)B\.ROL$/\1/I')"

"$cli" serve "$work/champ" --port 0 --seconds 120 >"$work/serve.log" 2>&1 &
server=$!
for _ in $(seq 50); do
    grep -q "http://" "$work/serve.log" 2>/dev/null && break
    sleep 0.2
done
url="$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/serve.log" | head -1)"
[ -n "$url" ] || { cat "$work/serve.log" >&2; exit 1; }

shot() { # name size path
    "$browser" --headless=new --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
        --user-data-dir="$work/profile" --window-size="$2" --screenshot="$out/$1.png" "$url$3" >/dev/null 2>&1
    echo "$out/$1.png"
}
shot phone-index 412,915 ""
shot phone-progress 412,1600 "c/$number"
shot phone-pairs 412,1800 "c/2"
shot desktop-singles 1280,1400 "c/1"
"$browser" --headless=new --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
    --print-to-pdf="$out/print-singles.pdf" --no-pdf-header-footer "${url}c/1" >/dev/null 2>&1
echo "$out/print-singles.pdf"

# The page follows a new mark without a reload: a browser keeps the page
# open, Zoé Dubois's marks are entered, and two seconds later the skater on
# the floor is read from the page through the browser's debugging protocol.
cat >"$work/cdp_eval.py" <<'PY'
# Evaluates a JavaScript expression in the first page of a browser started
# with --remote-debugging-port and prints its value.
import json, socket, base64, os, sys, urllib.request
port = int(sys.argv[1]); expr = sys.argv[2]
pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
ws = [p for p in pages if p.get("type") == "page"][0]["webSocketDebuggerUrl"]
path = ws.split(str(port), 1)[1]
s = socket.create_connection(("127.0.0.1", port))
key = base64.b64encode(os.urandom(16)).decode()
s.sendall((f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
buf = b""
while b"\r\n\r\n" not in buf: buf += s.recv(4096)
buf = buf.split(b"\r\n\r\n", 1)[1]
msg = json.dumps({"id": 1, "method": "Runtime.evaluate", "params": {"expression": expr, "returnByValue": True}}).encode()
mask = os.urandom(4)
hdr = bytes([0x81]) + (bytes([0x80 | len(msg)]) if len(msg) < 126 else bytes([0x80 | 126]) + len(msg).to_bytes(2, "big"))
s.sendall(hdr + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(msg)))
def frame():
    global buf
    while len(buf) < 2: buf += s.recv(65536)
    n = buf[1] & 0x7f; off = 2
    if n == 126:
        while len(buf) < 4: buf += s.recv(65536)
        n = int.from_bytes(buf[2:4], "big"); off = 4
    elif n == 127:
        while len(buf) < 10: buf += s.recv(65536)
        n = int.from_bytes(buf[2:10], "big"); off = 10
    while len(buf) < off + n: buf += s.recv(65536)
    data = buf[off:off + n]; buf = buf[off + n:]
    return data
while True:
    m = json.loads(frame())
    if m.get("id") == 1:
        print(m["result"]["result"].get("value")); break
PY
debug_port=$((9300 + $$ % 500))
"$browser" --headless=new --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile-live" \
    --remote-debugging-port="$debug_port" "${url}c/$number" >/dev/null 2>&1 &
browser_pid=$!
for _ in $(seq 50); do
    python3 "$work/cdp_eval.py" "$debug_port" "document.readyState" 2>/dev/null | grep -q complete && break
    sleep 0.2
done
floor='document.querySelector(".floor b").textContent'
before="$(python3 "$work/cdp_eval.py" "$debug_port" "$floor")"
"$cli" marks "$f" short 3 5.2 5.2 5.3 5.1 5.2 5.0 5.1 5.2 5.0 5.1 >/dev/null
sleep 2
after="$(python3 "$work/cdp_eval.py" "$debug_port" "$floor")"
kill "$browser_pid" 2>/dev/null || true
wait "$browser_pid" 2>/dev/null || true
echo "live update: on the floor before the mark: $before; two seconds after it: $after"
[ "$before" = "Zoé Dubois" ] && [ "$after" = "Ella Sturm" ]
