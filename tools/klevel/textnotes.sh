#!/usr/bin/env bash
# klevel check names what a level's bytes hold that the game reads otherwise than its author may
# think, with the line and column: the leading UTF-8 byte-order mark (skipped, the first row
# kept) and every later one, every tab, every character or byte beyond ASCII, the first NUL (the
# text ends there), and UTF-16 or UTF-32 text (an error), known by its byte-order mark or by its
# NULs over the first line; a NUL beside one character alone is no such text. A FIFO is read
# once, as a file is. Usage: textnotes.sh KLEVEL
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

won=('  balls: red 1' '  doors: red 1' '  winnable in 1 move')
lost=('  balls: red 1' '  doors: none' '  no solution: there is no door for the red balls')
empty=('  balls: none' '  doors: none' '  no solution: the level has no balls, so it can never be won')
ascii='the game reads a level as 8-bit text, which this is not; save it as ASCII'
nul='warning: a NUL byte: the game reads nothing from here on'
bom='warning: a UTF-8 byte-order mark'
later_bom="$bom not at the start of the file: the game reads its 3 bytes as 3 characters of the line"

printf "$level" > plain.gme
check plain.gme 0 'plain.gme: 5 x 3 cells' "${won[@]}"

printf "\xEF\xBB\xBF$level" > bom.gme
check bom.gme 0 "bom.gme:1:1: $bom: the game skips it" 'bom.gme: 5 x 3 cells' "${won[@]}"
printf '\xEF\xBB\xBF\xEF\xBB\xBFB1D1\n' > twoboms.gme
check twoboms.gme 1 "twoboms.gme:1:1: $bom: the game skips it" "twoboms.gme:1:1: $later_bom" \
    'twoboms.gme: 3 x 1 cells' "${empty[@]}"
printf 'D1\n\xEF\xBB\xBFB1\n' > linebom.gme
check linebom.gme 1 "linebom.gme:2:1: $later_bom" 'linebom.gme: 2 x 2 cells' '  balls: none' \
    '  doors: red 1' '  no solution: the level has no balls, so it can never be won'

printf 'W0B1\tD1\n' > tab.gme
check tab.gme 1 'tab.gme:1:5: warning: a tab: the game reads it as 1 character, however wide an editor shows it' \
    'tab.gme: 3 x 1 cells' "${lost[@]}"
shift_by() { echo "the game reads its $1 bytes as $1 characters, which moves the rest of the line $2 to the right"; }
printf 'B1\xC2\xA0D1\n' > nbsp.gme
check nbsp.gme 0 "nbsp.gme:1:3: warning: U+00A0 in UTF-8: $(shift_by 2 '1 character')" \
    'nbsp.gme: 3 x 1 cells' "${won[@]}"
printf 'B1\xE2\x82\xAC\r\n\xF0\x9F\x98\x80D1' > utf8.gme
check utf8.gme 0 "utf8.gme:1:3: warning: U+20AC in UTF-8: $(shift_by 3 '2 characters')" \
    "utf8.gme:2:1: warning: U+1F600 in UTF-8: $(shift_by 4 '3 characters')" \
    'utf8.gme: 3 x 2 cells' '  balls: red 1' '  doors: red 1' '  winnable in 2 moves'
# Latin-1, an overlong form and a surrogate are no UTF-8: each byte is named.
byte() { echo "warning: byte 0x$1, neither ASCII nor UTF-8: the game reads it as 1 character"; }
printf 'B1\xE9\xC0\xAF\xED\xA0\x80' > latin1.gme
check latin1.gme 1 "latin1.gme:1:3: $(byte E9)" "latin1.gme:1:4: $(byte C0)" \
    "latin1.gme:1:5: $(byte AF)" "latin1.gme:1:6: $(byte ED)" "latin1.gme:1:7: $(byte A0)" \
    "latin1.gme:1:8: $(byte 80)" 'latin1.gme: 4 x 1 cells' "${lost[@]}"

printf 'W0W0W0W0W0\r\nW0B1  D1W0\r\nW0\000W0W0W0\n' > nul.gme
check nul.gme 0 "nul.gme:3:3: $nul" 'nul.gme: 5 x 3 cells' "${won[@]}"
# After the NUL nothing is looked at: neither the tab nor the byte beyond ASCII.
printf 'B1D1\r\000\t\xE9' > lateNul.gme
check lateNul.gme 0 "lateNul.gme:2:1: $nul" 'lateNul.gme: 2 x 1 cells' "${won[@]}"
printf '\000W0B1D1' > nulFirst.gme
check nulFirst.gme 1 "nulFirst.gme:1:1: $nul" 'nulFirst.gme: 1 x 1 cells' "${empty[@]}"
printf 'W\000' > nulSecond.gme
check nulSecond.gme 1 "nulSecond.gme:1:2: $nul" 'nulSecond.gme: 1 x 1 cells' "${empty[@]}"

for encoding in UTF-16 UTF-16LE UTF-16BE UTF-32 UTF-32LE UTF-32BE; do
    printf "$level" | iconv -f ASCII -t "$encoding" > "$encoding.gme"
    check "$encoding.gme" 1 "$encoding.gme:1:1: error: ${encoding:0:6} text: $ascii"
done
printf '\xFE\xFF\000W\0000' > utf16bom.gme
check utf16bom.gme 1 "utf16bom.gme:1:1: error: UTF-16 text: $ascii"
printf '\000\000\xFE\xFF' > utf32bom.gme
check utf32bom.gme 1 "utf32bom.gme:1:1: error: UTF-32 text: $ascii"
printf 'B\000\n\000' > shortline.gme
check shortline.gme 1 "shortline.gme:1:1: error: UTF-16 text: $ascii"

# A FIFO with a writer that has said its level and waits: read once, it is the level.
mkfifo fifo.gme
exec 3<> fifo.gme
printf 'B1D1' >&3
check fifo.gme 0 'fifo.gme: 2 x 1 cells' "${won[@]}"
exec 3>&-

echo "$failures failure(s)"
[ "$failures" = 0 ]
