#!/bin/sh
# Builds the same competition data files every time through rinkscore-cli:
#   make-files.sh CLI FOLDER
# The files in this folder were built this way by the in-place writer that
# came before saving by new file and rename; the data files written now must
# have exactly the same bytes (see check-files.sh).
set -eu
cli=$1
folder=$2
mkdir -p "$folder"
run() { "$cli" "$@" >/dev/null; }

# 96 singles skaters, 9 judges, two figures, short and long.
big=$("$cli" create "$folder" --kind singles --rules international --name "Ladies" \
      --championship "Reference Cup" --venue "Hall" --date "1 May")
run parts "$big" --compulsory 2 --short --long
run figures "$big" 1r 5l
run jury "$big" --judges 9 --referee "Ref Eree" GER --assistant "Ass Istant" AUT \
    --judge J1 GER --judge J2 AUT --judge J3 SUI --judge J4 ITA --judge J5 FRA \
    --judge J6 ESP --judge J7 POR --judge J8 NED --judge J9 BEL
csv="$folder/skaters.csv"
: > "$csv"
n=1
while [ $n -le 96 ]; do echo "Skater $n,N$((n % 7))" >> "$csv"; n=$((n + 1)); done
run import "$big" "$csv"
starts=""
n=1
while [ $n -le 96 ]; do starts="$starts $(( (n * 37) % 97 ))"; n=$((n + 1)); done
# 37 * n mod 97 runs through 1..96 once for n = 1..96.
for part in compulsory short long; do run order "$big" $part $starts; done
n=1
while [ $n -le 24 ]; do
    m=$(( n % 10 ))
    run marks "$big" compulsory $n 1 $m.1 $m.2 $m.3 $m.4 $m.5 $m.6 $m.7 $m.8 $m.9
    run marks "$big" compulsory $n 2 $m.9 $m.8 $m.7 $m.6 $m.5 $m.4 $m.3 $m.2 $m.1
    run marks "$big" short $n $m.0 $m.1 $m.2 $m.3 $m.4 $m.5 $m.6 $m.7 $m.8 $m.8 $m.7 $m.6 $m.5 $m.4 $m.3 $m.2 $m.1 $m.0
    run marks "$big" long $n $m.5 $m.5 $m.5 $m.5 $m.5 $m.5 $m.5 $m.5 $m.5 $m.1 $m.2 $m.3 $m.4 $m.5 $m.6 $m.7 $m.8 $m.9
    n=$((n + 1))
done
run withdraw "$big" 7
run calc "$big"

# A small pairs competition that grows one competitor at a time.
small=$("$cli" create "$folder" --kind pairs --rules german --name "Paare" \
        --championship "Reference Cup" --venue "Hall" --date "1 May")
run parts "$small" --short --long --weight long 2
run jury "$small" --judges 3 --judge A GER --judge B AUT --judge C SUI
n=1
while [ $n -le 10 ]; do run add "$small" "Lea $n" GER "Tom $n" AUT; n=$((n + 1)); done
run order "$small" short 3 1 2 5 4 7 6 9 8 10
run marks "$small" short 1 5.0 5.1 5.2 5.3 5.4 5.5
run marks "$small" short 2 6.0 6.1 6.2 6.3 6.4 6.5
n=11
while [ $n -le 14 ]; do run add "$small" "Lea $n" GER "Tom $n" AUT; n=$((n + 1)); done
run marks "$small" short 3 4.0 4.1 4.2 4.3 4.4 4.5
rm -f "$csv" "$folder/rurada.tlg"
