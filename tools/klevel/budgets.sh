#!/usr/bin/env bash
# klevel's bounds on its own work: a search that outgrows its memory budget, or runs out of
# memory under a tighter limit (ulimit -v), ends with a word on that level and exit status 2,
# never an abort, and the next file is still looked at; the default budget keeps under such a
# limit. --max-states and --max-memory take only what they say, so that no sign, stray
# character or overflow ever stands for another bound. Usage: budgets.sh KLEVEL SANITIZED
# (1 when klevel is built with AddressSanitizer, which takes no address-space limit).
set -euo pipefail
klevel=$(realpath "$1")
sanitized=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run STATUS COMMAND...: the command exits with STATUS; its output, numbers of states and
# positions held left out, is in out, and its stderr in err.
run() {
    local want=$1 status=0
    shift
    "$@" > raw 2> err || status=$?
    sed 's/ ([0-9]* states held)$/ (N states held)/; s/ ([0-9]* held)$/ (N held)/' raw > out
    [ "$status" = "$want" ] || fail "$*: exit status $status, not $want"
}
# expect FILE LINE...: FILE holds exactly these lines.
expect() {
    local file=$1
    shift
    if [ $# = 0 ]; then : > want; else printf '%s\n' "$@" > want; fi
    diff -u want "$file" > diff || fail "$file differs: $(cat diff)"
}

# A 20 x 20 room framed by walls, 64 red balls from its top left and a red door in its middle:
# more positions than any budget here holds, at over 100 bytes a position.
for ((y = 0; y < 20; y++)); do
    line=
    for ((x = 0; x < 20; x++)); do
        if ((x == 0 || y == 0 || x == 19 || y == 19)); then
            line+=W0
        elif ((x == 10 && y == 10)); then
            line+=D1
        elif (((y - 1) * 18 + x - 1 < 64)); then
            line+=B1
        else
            line+='  '
        fi
    done
    printf '%s\n' "$line"
done > room.gme
printf 'W0B1  D1W0\n' > small.gme
room=('room.gme: 20 x 20 cells' '  balls: red 64' '  doors: red 1')
small=('small.gme: 5 x 1 cells' '  balls: red 1' '  doors: red 1' '  winnable in 1 move (1 state searched)')

run 2 "$klevel" --max-memory=16M check room.gme small.gme
expect out "${room[@]}" \
    '  unknown whether it can be won: search exceeded its memory budget of 16 MiB (N states held)' \
    "${small[@]}"
run 2 "$klevel" --max-states=100000000 --max-memory=16M solve room.gme
expect out 'room.gme: search exceeded its memory budget of 16 MiB (N states held)'
run 2 "$klevel" --max-memory=16M stats room.gme
expect out 'room.gme: more reachable positions than fit in 16 MiB (N held)'
# A state budget spent first is still the state budget's.
run 1 "$klevel" --max-memory=16M --max-states=1000 check room.gme
expect out "${room[@]}" '  unknown whether it can be won: search exceeded its budget of 1000 states'

if [ "$sanitized" != 1 ]; then
    limited=(sh -c 'ulimit -v 400000 && exec "$0" "$@"' "$klevel")
    run 2 "${limited[@]}" --max-memory=1G check room.gme small.gme
    expect out "${room[@]}" \
        'room.gme: error: out of memory before the memory budget of 1 GiB was spent; --max-memory=SIZE sets a smaller one' \
        "${small[@]}"
    expect err
    # Unless told, the budget is half of what the limit leaves: 400000 KiB, less a part of a MiB.
    run 2 "${limited[@]}" check room.gme
    expect out "${room[@]}" \
        '  unknown whether it can be won: search exceeded its memory budget of 195 MiB (N states held)'
    expect err
fi

# Values that are no count or no size are refused, named, on stderr alone.
for value in -1 18446744073709551616 +5 ' 5' 5x 0x10 1e9 0 ''; do
    run 2 "$klevel" "--max-states=$value" check small.gme
    expect out
    expect err "klevel: --max-states=$value: not a count of states from 1 to 18446744073709551615"
done
for value in -1 0 0K 2g 2GB 2Gi 1.5G ' 1' 16777216T 18446744073709551616 G; do
    run 2 "$klevel" "--max-memory=$value" check small.gme
    expect out
    expect err "klevel: --max-memory=$value: not a size from 1 byte to 16 EiB less a byte, such as 512M"
done
for option in --max-states=18446744073709551615 --max-memory=2G --max-memory=2GiB \
    --max-memory=16777215T --max-memory=1048576; do
    run 0 "$klevel" "$option" check small.gme
    expect out "${small[@]}"
done
run 2 "$klevel" --max-depth=3 check small.gme
grep -q '^usage: klevel' err || fail "an unknown option: $(cat err)"

echo "$failures failure(s)"
[ "$failures" = 0 ]
