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
