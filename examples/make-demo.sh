#!/usr/bin/env bash
# Builds a demo championship with rinkscore-cli, the way a result office runs
# one: three competitions are created and set up, the competitors are
# entered, the skating orders drawn, and every performance's marks are entered
# in the order the mark input proposes; at the end every result is
# recalculated.
#
#   examples/make-demo.sh CLI FOLDER
#
# CLI is the path of rinkscore-cli, FOLDER the championship folder to build
# (created when missing; it must not hold competitions yet).
#
# The competitions:
#   DATA001B.ROL  singles (German rules): two compulsory figures, short and
#                 long programme; one skater withdraws after the short programme
#   DATA002B.ROL  pairs (international rules): short and long programme
#   DATA003B.ROL  dance (German rules): two compulsory dances, O.D. and free dance
# Every competition has five judges. The marks are computed below, so the
# data files come out the same on every run; only the time log rurada.tlg
# holds the times of the run. All names are invented.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 CLI FOLDER" >&2
    exit 2
fi
cli=$1
folder=$2
if compgen -G "$folder/[Dd][Aa][Tt][Aa]???[Bb].[Rr][Oo][Ll]" >/dev/null; then
    echo "$0: $folder holds competitions already; give a new folder" >&2
    exit 1
fi

run() { "$cli" "$@"; }
quiet() { "$cli" "$@" >/dev/null; }

# mark QUALITY COMPETITOR JUDGE ITEM LINE: one judge's mark in tenths around
# the performance's quality, a little different from judge to judge and from
# item to item, formatted as the mark input shows it ("5.4").
mark() {
    local q=$1 c=$2 j=$3 item=$4 line=$5
    local m=$((q + (c * 7 + j * 3 + item * 5 + line * 2) % 5 - 2))
    ((m < 0)) && m=0
    ((m > 100)) && m=100
    printf '%d.%d' $((m / 10)) $((m % 10))
}

# marks_for FILE PART QUALITY COMPETITOR [FIGURE]: enters one performance.
marks_for() {
    local file=$1 part=$2 q=$3 c=$4 figure=${5:-}
    local -a values=()
    local j
    if [ "$part" = compulsory ]; then
        for j in 1 2 3 4 5; do values+=("$(mark "$q" "$c" "$j" "$figure" 0)"); done
        quiet marks "$file" compulsory "$c" "$figure" "${values[@]}"
    else
        local item=6
        [ "$part" = long ] && item=8
        for j in 1 2 3 4 5; do values+=("$(mark "$q" "$c" "$j" "$item" 0)"); done
        for j in 1 2 3 4 5; do values+=("$(mark $((q + 2)) "$c" "$j" "$item" 1)"); done
        quiet marks "$file" "$part" "$c" "${values[@]}"
    fi
}

# skate_part FILE PART QUALITY...: enters the marks of every competitor the
# mark input proposes until nobody is due; QUALITY k belongs to competitor k.
skate_part() {
    local file=$1 part=$2
    shift 2
    local -a quality=("$@")
    local next c figure
    while next=$(run next "$file" "$part") && [[ $next == "next: competitor "* ]]; do
        c=$(sed -e 's/^next: competitor \([0-9]*\) .*/\1/' <<<"$next")
        figure=$(sed -n -e 's/.*, \(figure\|dance\) \([0-9]*\).*/\2/p' <<<"$next")
        marks_for "$file" "$part" "${quality[c - 1]}" "$c" "$figure"
    done
}

header=(--championship "Nordwind-Pokal 2024" --venue "Rollsporthalle Lindenhain" --date "13.-14. April 2024")

# ---- singles ---------------------------------------------------------------------------------
singles=$(run create "$folder" --kind singles --rules german --name "Damen Meisterklasse" "${header[@]}")
run parts "$singles" --compulsory 2 --short --long --weight long 2
quiet figures "$singles" 5l 12r
quiet jury "$singles" --judges 5 --referee "Hannelore Stiebritz" GER --assistant "Rolf Ahlmeyer" GER \
    --judge "Ingrid Wessolek" GER --judge "Bernd Kuhlenkamp" GER --judge "Margit Fenske" GER \
    --judge "Ulrike Pohlmann" GER --judge "Dieter Gansauge" GER
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
cat >"$csv" <<'EOF'
name,nation,association
Lena Brinkhoff,GER,NRW
Marie Osterkamp,GER,BAY
Sophie Wendeler,GER,HES
Johanna Kreil,GER,NDS
Clara Vossberg,GER,NRW
Emilia Strathaus,GER,BW
Paula Henneke,GER,SAC
Greta Lammering,GER,BAY
EOF
run import "$singles" "$csv" --header
# The drawn start numbers of competitors 1..8, per part.
quiet order "$singles" compulsory 3 7 1 5 8 2 6 4
quiet order "$singles" short 6 2 8 4 1 7 3 5
quiet order "$singles" long 8 7 6 5 4 3 2 1
# Quality of each performance in tenths: two close races at the top and in
# the middle.
skate_part "$singles" compulsory 71 72 65 61 66 58 55 52
skate_part "$singles" short 74 73 68 63 68 60 57 55
# Paula Henneke is injured after the short programme and withdraws.
run withdraw "$singles" 7
skate_part "$singles" long 73 74 69 62 67 61 0 54

# ---- pairs -----------------------------------------------------------------------------------
pairs=$(run create "$folder" --kind pairs --rules international --name "Paarlauf")
run parts "$pairs" --short --long --weight long 3
quiet jury "$pairs" --judges 5 --referee "Vittoria Landolfi" ITA --assistant "Karel Dvorsky" CZE \
    --judge "Anneli Rosqvist" SWE --judge "Tobias Grunwaldt" GER --judge "Mercedes Albarrán" ESP \
    --judge "Jean-Luc Pradier" FRA --judge "Fabio Castellan" ITA
cat >"$csv" <<'EOF'
Giulia Ferrante,ITA,Luca Bellandi,ITA
Sara Lindqvist,SWE,Johan Ekberg,SWE
Carla Muñoz,ESP,Pablo Serrat,ESP
Ines Koller,AUT,Felix Koller,AUT
Lea Marchetti,GER,Tom Brandner,GER
Chloé Vernier,FRA,Hugo Vernier,FRA
EOF
run import "$pairs" "$csv"
quiet order "$pairs" short 4 1 6 3 5 2
quiet order "$pairs" long 6 5 4 3 2 1
skate_part "$pairs" short 76 70 69 62 66 58
skate_part "$pairs" long 75 72 68 63 66 59

# ---- dance -----------------------------------------------------------------------------------
dance=$(run create "$folder" --kind dance --rules german --name "Paartanz Junioren")
run parts "$dance" --compulsory 2 --short --long --weight long 2
quiet figures "$dance" 14 5 --od 3
quiet jury "$dance" --judges 5 --referee "Gisela Oberndorfer" GER --assistant "Heiko Brammertz" GER \
    --judge "Renate Kolbeck" GER --judge "Wolfgang Issel" GER --judge "Sabine Tretow" GER \
    --judge "Monika Drescher" GER --judge "Karl-Heinz Ruppelt" GER
cat >"$csv" <<'EOF'
Nora Hellwig,GER,Jonas Hellwig,GER,NRW
Mia Sonnleitner,GER,Ben Aufderheide,GER,BAY
Lotta Fricke,GER,Paul Wiesmann,GER,HES
Hanna Overbeck,GER,Moritz Klasing,GER,NDS
Ida Rothenpieler,GER,Elias Kempkes,GER,NRW
Frieda Quast,GER,Anton Möllenbeck,GER,BW
EOF
run import "$dance" "$csv"
quiet order "$dance" compulsory 2 5 1 6 3 4
quiet order "$dance" short 5 3 6 1 4 2
quiet order "$dance" long 6 5 4 3 2 1
skate_part "$dance" compulsory 68 64 66 59 61 55
skate_part "$dance" short 70 65 65 60 62 56
skate_part "$dance" long 71 66 64 61 60 57

# ---- every result once more from the marks ----------------------------------------------------
run calc "$singles" "$pairs" "$dance"
run list "$folder"
