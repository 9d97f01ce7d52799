#!/bin/sh
# Runs every libFuzzer target for a given time over a copy of its corpus:
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default 60); TARGET is datafile, rerizi, xml, protocol or http
# (default: all). Builds with clang in build-fuzz/ (AddressSanitizer and
# UndefinedBehaviorSanitizer on). New inputs the fuzzer finds are kept in
# build-fuzz/corpus/TARGET; a crash leaves its input in build-fuzz/ and makes
# the script exit non-zero. Copy an input worth keeping into fuzz/corpus/TARGET
# and it is replayed by every test run from then on.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-datafile rerizi xml protocol http}
build="$root/build-fuzz"
# libFuzzer comes with clang, which the tests themselves do not need.
if ! command -v clang++ >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROL_BUILD_FUZZ=ON -DROL_SANITIZE=ON -DROL_BUILD_GUI=OFF -DROL_BUILD_TESTS=OFF >/dev/null
status=0
for t in $targets; do
    cmake --build "$build" --target "fuzz_$t" -j2 >/dev/null
    work="$build/corpus/$t"
    mkdir -p "$work"
    cp -n "$root/fuzz/corpus/$t"/* "$work"/ 2>/dev/null || true
    echo "fuzz_$t: $seconds s"
    if ! (cd "$build" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>"$build/fuzz_$t.log"); then
        echo "fuzz_$t: FAILED, see $build/fuzz_$t.log" >&2
        status=1
    else
        grep -E "stat::number_of_executed_units|Done" "$build/fuzz_$t.log" | tail -2 || true
    fi
done
exit $status
