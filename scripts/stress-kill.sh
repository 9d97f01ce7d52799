#!/bin/bash
# Kills rinkscore-cli with SIGKILL at random moments while it enters marks into
# a 96-competitor, 9-judge competition, and counts the data files that no
# longer load, lost a mark that was reported stored, or were saved without
# their time-log line once the next command ran. Not part of the tests.
#   scripts/stress-kill.sh [ROUNDS] [CLI]
# ROUNDS defaults to 300; CLI to build/tools/rinkscore-cli.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-300}
cli=${2:-$root/build/tools/rinkscore-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/DATA001B.ROL"
cp "$root/tests/data/reference/DATA001B.ROL" "$file"

unloadable=0
lost=0
unlogged=0
log="$work/rurada.tlg"
reported=0
killed=0
for ((r = 1; r <= rounds; r++)); do
    c=$(( 25 + (r % 72) ))
    m=$(( r % 10 ))
    marks=""
    for j in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18; do marks="$marks $m.$(( (j + r) % 10 ))"; done
    inode=$(stat -c %i "$file")
    lines=$(cat "$log" 2>/dev/null | wc -l)
    "$cli" marks "$file" short $c $marks --replace >"$work/out" 2>"$work/err" &
    pid=$!
    sleep "0.0$(( RANDOM % 90 + 10 ))"
    kill -9 $pid 2>/dev/null && killed=$((killed + 1))
    wait $pid 2>/dev/null
    if ! "$cli" show "$file" >"$work/show" 2>"$work/show.err"; then
        unloadable=$((unloadable + 1))
        echo "round $r: the file no longer loads: $(cat "$work/show.err")" >&2
        cp "$root/tests/data/reference/DATA001B.ROL" "$file"
        continue
    fi
    # A save replaced the file: after the next command its line is in the log.
    if [ "$(stat -c %i "$file")" != "$inode" ] && [ "$(cat "$log" 2>/dev/null | wc -l)" -le "$lines" ]; then
        unlogged=$((unlogged + 1))
        echo "round $r: the file was saved, but the time log has no line for it" >&2
    fi
    if grep -q '^places:' "$work/out"; then
        reported=$((reported + 1))
        # The short programme's result lists the competitor.
        if ! awk -v c=$c '/^Result 2:/{on=1; next} /^Result/{on=0} on && $2 == c {found=1} END{exit !found}' "$work/show"; then
            lost=$((lost + 1))
            echo "round $r: competitor $c was reported stored but is not in the result" >&2
        fi
    fi
done
leftovers=$(find "$work" -name '.DATA001B.ROL.tmp-*' | wc -l)
echo "rounds: $rounds, killed during the entry: $killed, reported stored: $reported"
echo "files that no longer load: $unloadable"
echo "marks reported stored but lost: $lost"
echo "saves without a time-log line: $unlogged"
echo "leftover new files at the end: $leftovers (the next save removes them)"
[ $unloadable -eq 0 ] && [ $lost -eq 0 ] && [ $unlogged -eq 0 ]
