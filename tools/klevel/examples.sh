#!/usr/bin/env bash
# Runs the klevel commands that a transcript shows and compares what klevel prints with what the
# transcript says it prints, so that neither the docs' examples nor the golden outputs can drift
# from the program. Usage: examples.sh KLEVEL DIR FILE...: each command runs in DIR.
#
# A transcript is a run of commands, each a line "$ klevel ..." followed by the lines it prints
# (stdout and stderr as they come, then "(exit N)" when it ends with N, not 0), up to the next
# command. In a Markdown file the transcripts are the fenced blocks (```) whose first line is
# such a command; any other file is one transcript.
#
# When klevel's output changes on purpose, K_UPDATE_EXAMPLES=1 rewrites the printed lines in
# place from what klevel prints now (commands and everything else are kept):
#     K_UPDATE_EXAMPLES=1 ctest -R 'klevel_(golden|doc_examples)' --test-dir build
# and `git diff` shows what changed.
set -uo pipefail
klevel=$(realpath "$1")
dir=$(realpath "$2")
shift 2
failures=0
commands=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run COMMAND: what the command prints in DIR, with the built klevel first on the PATH.
run() {
    local status=0
    (cd "$dir" && PATH="$(dirname "$klevel"):$PATH" bash -c "$1" 2>&1) || status=$?
    [ "$status" = 0 ] || echo "(exit $status)"
}

for file in "$@"; do
    # Where the line read stands: in a transcript, in a fenced block of something else, just
    # after an opening fence (the next line tells which), or outside any block.
    case $file in
        *.md) place=outside ;;
        *) place=transcript ;;
    esac
    mapfile -t lines < "$file"
    out=() # the file again, each command's printed lines as klevel prints them now
    examples=0
    command=
    expected=()
    # finish: compares (or rewrites) the printed lines of the command just read.
    finish() {
        [ -n "$command" ] || return 0
        local actual
        actual=$(run "${command#\$ }")
        commands=$((commands + 1))
        if [ "${K_UPDATE_EXAMPLES:-}" = 1 ]; then
            [ -z "$actual" ] || mapfile -t -O "${#out[@]}" out <<< "$actual"
        else
            if [ "$actual" != "$(printf '%s\n' "${expected[@]}")" ]; then
                fail "$file: $command prints otherwise (-: the file, +: klevel):"
                diff -u <(printf '%s\n' "${expected[@]}") <(echo "$actual") | tail -n +3
            fi
            out+=("${expected[@]}")
        fi
        command=
        expected=()
    }
    for line in "${lines[@]}"; do
        if [ "$place" = opened ] && [[ $line != '```'* ]]; then
            [[ $line == '$ '* ]] && place=transcript || place=block
        fi
        if [[ $file == *.md ]] && [[ $line == '```'* ]]; then
            finish
            [ "$place" = outside ] && place=opened || place=outside
            out+=("$line")
        elif [ "$place" = transcript ] && [[ $line == '$ '* ]]; then
            finish
            [[ $line == '$ klevel '* ]] || fail "$file: not a klevel command: $line"
            command=$line
            examples=$((examples + 1))
            out+=("$line")
        elif [ -n "$command" ]; then
            expected+=("$line")
        else
            out+=("$line")
        fi
    done
    finish
    [ "$examples" -gt 0 ] || fail "$file: no klevel command to run"
    if [ "${K_UPDATE_EXAMPLES:-}" = 1 ]; then
        printf '%s\n' "${out[@]}" > "$file"
    fi
done

echo "$commands command(s), $failures failure(s)"
[ "$failures" = 0 ]
