#!/usr/bin/env bash
# Installs what is missing, builds rinkscore-cli into build/, runs a whole
# demo championship through it into a fresh folder (examples/make-demo.sh)
# and prints the results of every competition.
#
#   scripts/run.sh [FOLDER]
#
# FOLDER is where the demo championship is built; by default a new temporary
# folder. An existing FOLDER must not hold competitions yet. ROL_BUILD_DIR
# names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
build=${ROL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target rinkscore-cli --parallel "$jobs"
cli=$build/tools/rinkscore-cli

folder=${1:-$(mktemp -d "${TMPDIR:-/tmp}/rinkscore-demo.XXXXXX")/championship}
bash examples/make-demo.sh "$cli" "$folder"
echo

while IFS=$'\t' read -r _number file _kind _name; do
    "$cli" show "$file"
done < <("$cli" list "$folder")
echo "The demo championship is in $folder"
