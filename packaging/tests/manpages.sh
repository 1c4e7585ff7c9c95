#!/usr/bin/env bash
# The manual pages against the programs: both format at 80 columns with no warning from man;
# every option and command that `klevel --help` names is in klevel's page; and each example
# there ("$ klevel ..." and the lines under it) is what klevel prints in the shipped levels'
# folder, the example's wrapping aside.
# Usage: manpages.sh KLEVEL DATA_DIR GAME_PAGE KLEVEL_PAGE
set -euo pipefail
klevel=$(readlink -f "$1")
data=$2
game_page=$3
klevel_page=$4
here=$(dirname "$(readlink -f "$0")")
. "$here/expect-tree.sh"

fault=0
manual_page_renders "$game_page" || fault=1
manual_page_renders "$klevel_page" || fault=1

# Wide enough that no line breaks, so that a name is never split.
text=$(MANWIDTH=1000 LC_ALL=C.UTF-8 MANPAGER=cat man -l "$klevel_page")
help=$("$klevel" --help 2>&1 || true)
options=$(grep -oE -- '--[A-Za-z0-9][A-Za-z0-9-]*' <<<"$help" | sort -u)
[ -n "$options" ] || { echo "klevel --help names no option:"; echo "$help"; fault=1; }
# The command is the word after the program's name and its bracketed options.
commands=$(sed -nE 's/.*klevel( \[[^]]*\])* ([a-z][a-z-]*).*/\2/p' <<<"$help" | sort -u)
[ -n "$commands" ] || { echo "klevel --help names no command:"; echo "$help"; fault=1; }
for word in $options $commands; do
    grep -qwF -- "$word" <<<"$text" || { echo "klevel --help names $word, its manual page does not"; fault=1; }
done

# The examples: in the EXAMPLES section, each "$ klevel" line and the lines under it up to the
# next such line or a blank one, whitespace squeezed so that the page may wrap what the program
# prints on one line.
squeeze() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
examples=$(sed -n '/^EXAMPLES/,/^[A-Z]/p' <<<"$text" | sed 's/^ *//')
count=0
while IFS= read -r -d '' example; do
    [[ $example == '$ klevel '* ]] || continue
    args=${example%%$'\n'*}
    args=${args#'$ klevel '}
    shown=$(tail -n +2 <<<"$example" | sed '/^$/q' | squeeze)
    read -r -a words <<<"$args"
    printed=$(cd "$data" && "$klevel" "${words[@]}" 2>&1 | squeeze) || true
    if [ "$shown" != "$printed" ]; then
        echo "the page's example 'klevel $args' shows:"; echo "$shown"
        echo "klevel prints:"; echo "$printed"
        fault=1
    fi
    count=$((count + 1))
done < <(awk -v RS='\n\\$ ' 'NR > 1 { printf "$ " } { printf "%s%c", $0, 0 }' <<<"$examples")
[ "$count" -gt 0 ] || { echo "no example found in klevel's page"; fault=1; }
exit $fault
