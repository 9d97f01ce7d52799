#!/usr/bin/env bash
# Installs what is missing, builds and starts the main program CRinkscore.
# The demo championship (examples/demo-championship) is copied once into the
# folder "Demo" below the championship home folder (Documents/rurada/Demo),
# where File > Open Championship Folder... finds it; an existing Demo folder
# is never touched.
#
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY is set) it runs the
# headless demo instead: rinkscore-cli builds the demo championship of
# examples/make-demo.sh into a fresh folder (or FOLDER) and prints every
# result.
#
#   scripts/run.sh [FOLDER]
#
# FOLDER (headless demo only) must not hold competitions yet. ROL_BUILD_DIR
# names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
build=${ROL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    cmake --build "$build" --target CRinkscore --parallel "$jobs"
    ROL_DEMO_CHAMPIONSHIP="$PWD/examples/demo-championship" exec "$build/CRinkscore/CRinkscore"
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): running the headless demo with rinkscore-cli instead of CRinkscore."
cmake --build "$build" --target rinkscore-cli --parallel "$jobs"
cli=$build/tools/rinkscore-cli

folder=${1:-$(mktemp -d "${TMPDIR:-/tmp}/rinkscore-demo.XXXXXX")/championship}
bash examples/make-demo.sh "$cli" "$folder"
echo

while IFS=$'\t' read -r _number file _kind _name; do
    "$cli" show "$file"
done < <("$cli" list "$folder")
echo "The demo championship is in $folder"
