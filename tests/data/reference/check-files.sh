#!/bin/sh
# Builds the reference competitions with the given rinkscore-cli and compares
# every data file with the one kept here, byte for byte:
#   check-files.sh CLI
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$here/make-files.sh" "$1" "$work"
status=0
for ref in "$here"/DATA*.ROL; do
    name=$(basename "$ref")
    if ! cmp "$ref" "$work/$name"; then
        echo "$name differs from the reference" >&2
        status=1
    fi
done
exit $status
