#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (the format
# check among them); checks the Debian package made from that build
# (scripts/check-package.sh) and a published folder served by nginx against
# the live server (scripts/check-publish.sh); then builds the libraries and
# their tests once more with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, and runs those tests again; last the tests of the model,
# the remote link and the live results (label tsan) with ThreadSanitizer,
# building only what they need.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --tests

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"
# The Debian package made from build/ and checked, its programs run from it.
bash scripts/check-package.sh build

# The static publication served by a real nginx equals the live API.
bash scripts/check-publish.sh build/tools/rinkscore-cli

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DROL_SANITIZE=ON -DROL_WERROR=ON -DROL_BUILD_GUI=OFF
cmake --build build-asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs" -L core

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROL_TSAN=ON -DROL_WERROR=ON -DROL_BUILD_GUI=OFF \
    -DROL_BUILD_JSHEETGEN=OFF
cmake --build build-tsan --parallel "$jobs" --target rol_tsan_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" -L tsan
