#!/usr/bin/env bash
# Pictures of every window, page and report of the program, for looking at
# them: the demo championship and the largest competition a result office
# meets (96 competitors with 32-character names, 9 judges; singles and
# pairs), rendered under Xvfb with the Fusion style at 96 dpi.
#
#   scripts/screenshots.sh OUT_FOLDER
#
# OUT_FOLDER receives demo/ and large/ with the windows and pages (PNG), and
# reports/ with every report of every competition as PDF and as PNG pages.
# Not part of the tests; ROL_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT_FOLDER" >&2
    exit 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
build=${ROL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target rinkscore-cli shot_windows --parallel "$jobs"
cli=$build/tools/rinkscore-cli

work=$(mktemp -d "${TMPDIR:-/tmp}/rinkscore-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r examples/demo-championship "$work/demo"
bash examples/make-large.sh "$cli" "$work/large" singles >/dev/null
bash examples/make-large.sh "$cli" "$work/large-pairs" pairs >/dev/null
# Both large competitions in one championship folder.
mv "$work/large-pairs/DATA001B.ROL" "$work/large/DATA002B.ROL"

for set in demo large; do
    mkdir -p "$out/$set"
    QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 \
        xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$build/tests/gui/shot_windows" "$work/$set" "$out/$set"
done

mkdir -p "$out/reports"
for set in demo large; do
    for file in "$work/$set"/DATA*.ROL; do
        name=$set-$(basename "$file" .ROL)
        mkdir -p "$out/reports/$name"
        "$cli" pdf --all "$file" -o "$out/reports/$name" >/dev/null
        for pdf in "$out/reports/$name"/*.pdf; do
            pdftoppm -r 60 -png "$pdf" "${pdf%.pdf}"
        done
    done
done
echo "The pictures are in $out"
