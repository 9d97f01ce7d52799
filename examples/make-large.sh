#!/usr/bin/env bash
# Builds the largest competition a result office meets, to look at pages and
# reports at their limits: 96 competitors whose names run to the 32
# characters the data file keeps, 9 judges, every part skated and every mark
# entered in the order the mark input proposes.
#
#   examples/make-large.sh CLI FOLDER [KIND]
#
# CLI is the path of rinkscore-cli, FOLDER the championship folder (created
# when missing; it must not hold competitions yet). KIND is singles (two
# compulsory figures, short and long programme; the default), pairs (short
# and long programme, the names of both skaters) or quartets (short and long
# programme, the names of all five members). The marks are computed, so
# every run gives the same file. All names are invented.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 CLI FOLDER [singles|pairs|quartets]" >&2
    exit 2
fi
cli=$1
folder=$2
kind=${3:-singles}
if compgen -G "$folder/[Dd][Aa][Tt][Aa]???[Bb].[Rr][Oo][Ll]" >/dev/null; then
    echo "$0: $folder holds competitions already; give a new folder" >&2
    exit 1
fi

run() { "$cli" "$@"; }
quiet() { "$cli" "$@" >/dev/null; }

judges=9
nations=(GER ITA FRA ESP SUI AUT NED POR SWE CZE)
# Wide letters, so that the names fill their columns as far as they can.
first=(Wilhelmine Maximiliane Gwendolyn Mechthild Walburga Wiebke Hildegard Waltraud)
last=(Wachtmeister-Wolkenstein Mühlenkamp-Wartenberg Wiesenthal-Hohenwarth Windmüller-Warmbrunn)

# A name of exactly 32 characters for competitor C (and skater S of a pair).
name_of() {
    local c=$1 s=${2:-0}
    local n="${first[(c + s) % ${#first[@]}]} ${last[(c * 3 + s) % ${#last[@]}]}"
    n="$n Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"
    printf '%s' "${n:0:32}"
}

# One judge's mark in tenths around the competitor's quality, formatted as the
# mark input shows it.
mark() {
    local q=$1 c=$2 j=$3 item=$4 line=$5
    local m=$((q + (c * 7 + j * 3 + item * 5 + line * 2) % 7 - 3))
    ((m < 0)) && m=0
    ((m > 100)) && m=100
    printf '%d.%d' $((m / 10)) $((m % 10))
}

quality() { echo $((45 + ($1 * 37) % 50)); }

skate_part() {
    local file=$1 part=$2 next c figure item q j
    local -a values
    while next=$(run next "$file" "$part") && [[ $next == "next: competitor "* ]]; do
        c=$(sed -e 's/^next: competitor \([0-9]*\) .*/\1/' <<<"$next")
        figure=$(sed -n -e 's/.*, \(figure\|dance\) \([0-9]*\).*/\2/p' <<<"$next")
        q=$(quality "$c")
        values=()
        if [ "$part" = compulsory ]; then
            for ((j = 1; j <= judges; ++j)); do values+=("$(mark "$q" "$c" "$j" "$figure" 0)"); done
            quiet marks "$file" compulsory "$c" "$figure" "${values[@]}"
        else
            item=6
            [ "$part" = long ] && item=8
            for ((j = 1; j <= judges; ++j)); do values+=("$(mark "$q" "$c" "$j" "$item" 0)"); done
            for ((j = 1; j <= judges; ++j)); do values+=("$(mark $((q + 2)) "$c" "$j" "$item" 1)"); done
            quiet marks "$file" "$part" "$c" "${values[@]}"
        fi
    done
}

# The skating order of a part: competitor c starts as number (c * step) mod 96 + 1.
order_of() {
    local step=$1 c
    local -a numbers=()
    for ((c = 0; c < 96; ++c)); do numbers+=($(((c * step + step / 2) % 96 + 1))); done
    echo "${numbers[@]}"
}

header=(--championship "Internationale Meisterschaft Rollkunstlauf" --venue "Rollsporthalle am Wiesengrund"
    --date "13.-15. September 2024")
jury=(--judges $judges --referee "$(name_of 1 5)" GER --assistant "$(name_of 2 5)" SUI)
for ((j = 1; j <= judges; ++j)); do jury+=(--judge "$(name_of "$j" 7)" "${nations[j % ${#nations[@]}]}"); done

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
for ((c = 1; c <= 96; ++c)); do
    nat=${nations[c % ${#nations[@]}]}
    if [ "$kind" = pairs ]; then
        printf '"%s",%s,"%s",%s\n' "$(name_of "$c")" "$nat" "$(name_of "$c" 1)" "$nat"
    elif [ "$kind" = quartets ]; then
        printf '"%s",%s,"%s",%s,"%s",%s,"%s",%s,"%s",%s\n' "$(name_of "$c")" "$nat" "$(name_of "$c" 1)" "$nat" \
            "$(name_of "$c" 2)" "$nat" "$(name_of "$c" 3)" "$nat" "$(name_of "$c" 4)" "$nat"
    else
        printf '"%s",%s\n' "$(name_of "$c")" "$nat"
    fi
done >"$csv"

if [ "$kind" = pairs ]; then
    file=$(run create "$folder" --kind pairs --rules international --name "Paarlauf Meisterklasse" "${header[@]}")
    run parts "$file" --short --long --weight long 3
elif [ "$kind" = quartets ]; then
    file=$(run create "$folder" --kind quartets --rules german --name "Quartett Meisterklasse" "${header[@]}")
    run parts "$file" --short --long --weight long 2
else
    file=$(run create "$folder" --kind singles --rules german --name "Damen Meisterklasse" "${header[@]}")
    run parts "$file" --compulsory 2 --short --long --weight long 2
    quiet figures "$file" 5l 12r
fi
quiet jury "$file" "${jury[@]}"
quiet import "$file" "$csv"
if [ "$kind" = singles ]; then
    quiet order "$file" compulsory $(order_of 5)
    skate_part "$file" compulsory
fi
quiet order "$file" short $(order_of 7)
skate_part "$file" short
quiet order "$file" long $(order_of 11)
skate_part "$file" long
run calc "$file"
echo "$file"
