#!/usr/bin/env bash
# Builds the demo championship with the given rinkscore-cli into a temporary
# folder and checks that its data files equal, byte for byte, those kept in
# examples/demo-championship, so the kept demo never goes stale. The time
# log rurada.tlg holds the times of the run and is not compared (nor kept).
#
#   examples/check-demo.sh CLI
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 CLI" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
kept=$here/demo-championship
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$here/make-demo.sh" "$1" "$work/demo" >/dev/null

status=0
made=$(cd "$work/demo" && ls DATA*.ROL)
expected=$(cd "$kept" && ls DATA*.ROL)
if [ "$made" != "$expected" ]; then
    echo "the demo makes the files:" $made >&2
    echo "examples/demo-championship holds:" $expected >&2
    status=1
fi
for f in $made; do
    if [ -f "$kept/$f" ] && ! cmp "$work/demo/$f" "$kept/$f"; then
        echo "$f differs from examples/demo-championship/$f; run examples/make-demo.sh and keep the new files" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "the demo championship's data files are up to date:" $made
exit $status
