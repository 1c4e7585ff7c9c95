#!/usr/bin/env bash
# klevel check names what a level's bytes hold that the game reads otherwise than its author may
# think, with the line and column: a UTF-8 byte-order mark (skipped, the first row kept), UTF-16
# text (an error) and a NUL byte (the text ends there). Usage: textnotes.sh KLEVEL
set -euo pipefail
klevel=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
level='W0W0W0W0W0\nW0B1  D1W0\nW0W0W0W0W0\n'

# check FILE STATUS LINE...: klevel check FILE exits with STATUS and prints these lines (the
# solver's count of states searched left out).
check() {
    local file=$1 want=$2 status=0
    shift 2
    "$klevel" check "$file" > raw 2> err || status=$?
    sed 's/ ([0-9]* states\? searched)$//' raw > out
    [ "$status" = "$want" ] || fail "$file: exit status $status, not $want"
    [ -s err ] && fail "$file: stderr: $(head -3 err)"
    printf '%s\n' "$@" > want
    diff -u want out > diff || fail "$file: the report differs: $(cat diff)"
}

printf "$level" > plain.gme
printf "\xEF\xBB\xBF$level" > bom.gme
printf "$level" | iconv -f ASCII -t UTF-16 > utf16.gme
printf 'W\0000\000' > utf16le.gme
printf 'W0W0W0W0W0\r\nW0B1  D1W0\r\nW0\000W0W0W0\n' > nul.gme

won=('  balls: red 1' '  doors: red 1' '  winnable in 1 move')
check plain.gme 0 'plain.gme: 5 x 3 cells' "${won[@]}"
check bom.gme 0 'bom.gme:1:1: warning: a UTF-8 byte-order mark: the game skips it' \
    'bom.gme: 5 x 3 cells' "${won[@]}"
utf16='error: UTF-16 text: the game reads a level as 8-bit text, which this is not; save it as ASCII'
check utf16.gme 1 "utf16.gme:1:1: $utf16"
check utf16le.gme 1 "utf16le.gme:1:1: $utf16"
check nul.gme 0 'nul.gme:3:3: warning: a NUL byte: the game reads nothing from here on' \
    'nul.gme: 5 x 3 cells' "${won[@]}"

echo "$failures failure(s)"
[ "$failures" = 0 ]
