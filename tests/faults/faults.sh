#!/usr/bin/env bash
# Broken data files met by the real game on an X server of its own, driven by real key presses:
# each one brings up an error box, the game goes on running, and after the box is closed and the
# file is right again, F2 and a valid level still play (the window takes the level's width). The game writes nothing: its
# folder and its HOME are compared before and after every run. The boxes' texts are checked by
# test_faults, offscreen. The bounds come from the game's code and the noise from a seed
# (K_FAULTS_SEED, printed), both through faultfiles. Usage: faults.sh GAME FAULTFILES DATA_DIR
set -u
game=$(realpath "$1")
files=$(realpath "$2")
data=$(realpath "$3")
root=$(mktemp -d)
trap 'k_stop "${pid:-}"; k_x_stop; rm -rf "$root"' EXIT
. "$(dirname "$(readlink -f "$0")")/../../scripts/x11.sh"
k_x_start -screen 0 1280x1024x24 || exit 1

failures=0
# max_file_bytes, max_board_cells, cell_pixels
eval "$("$files" limits)" || { echo "faultfiles limits failed"; exit 1; }
seed=${K_FAULTS_SEED:-20}
echo "noise with K_FAULTS_SEED=$seed"
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/config" XDG_CACHE_HOME="$root/home/cache"
export XDG_DATA_HOME="$root/home/data" XDG_RUNTIME_DIR="$root/home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Level 9 is 31 cells wide, and the window fits it exactly.
wide="W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0W0"
middle="W0B1                                                      D1W0"

fail() { echo "FAIL [$scenario]: $*"; failures=$((failures + 1)); }

# Every file and folder under the game's folder and HOME, with sizes, times and contents.
snap() {
    find "$work" "$HOME" -printf '%p %y %s %T@ %m\n' | sort
    find "$work" "$HOME" -type f -exec md5sum {} + 2>/dev/null | sort
}
# The test's own changes to the folder; what the game did before them must be nothing.
change() {
    snap > "$root/now"
    cmp -s "$root/before" "$root/now" || fail "the game wrote: $(diff "$root/before" "$root/now" | head -5)"
    "$@"
    snap > "$root/before"
}

wait_for() { k_wait_window "$pid" "$1"; }
gone() { k_window_gone "$pid" "$1"; }
press() { k_press "$@" || { fail "keys for a window that cannot be focused"; return 1; }; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the game is no longer running"; }
width() { xwininfo -id "$main" | awk '/Width:/ {print $2}'; }

# F2, the level's number and Return.
choose() {
    press "$main" F2
    local dialog
    dialog=$(wait_for '^Selecione a fase$') || { fail "no level choice after F2"; return 1; }
    press "$dialog" ctrl+a $(echo "$1" | sed 's/./& /g') Return
    gone '^Selecione a fase$' || fail "the level choice stays open"
}
# The error box comes up, Return closes it, and the game goes on.
expect_error() {
    local box
    box=$(wait_for '^Error$') || { fail "no error box"; return 1; }
    press "$box" Return
    gone '^Error$' || fail "the error box stays open"
    alive
}
# The game takes keys in order, so a window that a later key brings up shows that the earlier
# ones are done: what they did not bring up by then will not come. A check for a window that
# must not show waits so, never for a time that a slow machine may not keep.
#
# Without a board, F2 tries the start again: while the picture is still wrong, the same error
# box comes, not the level choice.
start_fails_again() {
    press "$main" F2 || return 1
    local seen
    seen=$(k_wait_either "$pid" '^Selecione a fase$' '^Error$') ||
        { fail "neither an error box nor the level choice after F2"; return 1; }
    case $seen in
        first*) fail "a level choice without a board" ;;
        second*) press "${seen#second }" Return && { gone '^Error$' || fail "the error box stays open"; } ;;
    esac
}
# after_f2: F2, then whichever comes first, an error box still due or the level choice, which is
# closed again; sets "after" to error or choice.
after_f2() {
    after=
    press "$main" F2 || return 1
    local seen
    seen=$(k_wait_either "$pid" '^Error$' '^Selecione a fase$') ||
        { fail "neither an error box nor the level choice after F2"; return 1; }
    case $seen in
        first*) after=error ;;
        second*) after=choice
                 press "${seen#second }" Escape && { gone '^Selecione a fase$' || fail "the level choice stays open"; } ;;
    esac
}
plays_on() {
    choose 9 || return
    for _ in $(seq 50); do [ "$(width)" = $((31 * cell_pixels)) ] && return; sleep 0.1; done
    fail "level 9 did not come up (window width $(width))"
}

start() { # start SCENARIO: a fresh folder with the shipped pictures and two small levels
    scenario=$1
    work="$root/work-$scenario"
    rm -rf "$work" && mkdir -p "$work"
    cp "$data"/*.sys "$work"/
    printf 'W0W0W0W0W0\nW0B1  D1W0\nW0W0W0W0W0\n' > "$work/Fase1.gme"
    printf '%s\n%s\n%s\n' "$wide" "$middle" "$wide" > "$work/Fase9.gme"
}
run() { # run [box]: the game in the folder, until its main window shows (after the error box)
    snap > "$root/before"
    (cd "$work" && exec "$game") &
    pid=$!
    [ $# = 0 ] || expect_error
    main=$(wait_for '^K') || { fail "no main window"; finish; return 1; }
}
finish() {
    alive
    change true
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "[$scenario] done"
}

damage() { # damage FILE HOW
    case $2 in
        missing) rm -f "$work/$1" ;;
        empty) : > "$work/$1" ;;
        truncated) head -c $(($(stat -c %s "$data/$1") / 2)) "$data/$1" > "$work/$1.part"
                   mv "$work/$1.part" "$work/$1" ;;
        text) printf 'W0W0W0\nW0B1D1\n' > "$work/$1" ;;
    esac
}

for how in missing empty truncated text; do
    # The board's own pictures are read while the window is made: the box comes first, then the
    # window without a board. F2 tries again, and plays once the picture is back.
    for file in BackGround.sys selection.sys; do
        start "$file-$how"
        damage "$file" "$how"
        run box || continue
        start_fails_again
        change cp "$data/$file" "$work/$file"
        plays_on
        finish
    done
    # The pieces' pictures: the level's load fails, and with the picture back play goes on.
    for file in wall.sys ball.sys; do
        start "$file-$how"
        damage "$file" "$how"
        run || continue
        choose 1 && expect_error
        change cp "$data/$file" "$work/$file"
        plays_on
        finish
    done
done

start level-is-a-directory
mkdir "$work/Fase2.gme"
run && { choose 2 && expect_error; plays_on; finish; }

# Permissions do not stop root; a link to itself cannot be opened by anyone.
start level-unreadable
if [ "$(id -u)" = 0 ]; then
    echo "running as root: a level that links to itself stands in for one without read permission"
    ln -s Fase2.gme "$work/Fase2.gme"
else
    cp "$work/Fase1.gme" "$work/Fase2.gme"
    chmod 000 "$work/Fase2.gme"
fi
run && { choose 2 && expect_error; plays_on; finish; }

start level-deleted-before-restart
run && {
    choose 1
    change rm "$work/Fase1.gme"
    press "$main" F5
    if confirm=$(wait_for '^Confirm$'); then
        press "$confirm" Return
        expect_error
    else
        fail "no confirmation after F5"
    fi
    plays_on
    finish
}

start level-of-50-MB-random-bytes
# Without NUL bytes, which would end the text early, all 50 MB are read and split into lines.
"$files" noise "$seed" $((50 * 1024 * 1024)) > "$work/Fase3.gme"
run && { choose 3 && expect_error; plays_on; finish; }

# Files that are no plain files, or too large. Reads never wait: a FIFO without a writer reads
# as empty, so a FIFO picture is an unknown image. /dev/zero's text ends at once, /dev/urandom's
# at its first NUL, and neither grows the game. Past max_file_bytes a file is refused, and so
# is a board wider than a widget holds (max_board_cells).
odd() { # odd FILE fifo|huge
    rm -f "$work/$1"
    case $2 in
        fifo) mkfifo "$work/$1" ;;
        huge) truncate -s $((max_file_bytes + 1)) "$work/$1" ;;
    esac
}
restore() { rm -f "$work/$1" && cp "$data/$1" "$work/$1"; }
# The sanitizer build keeps twice the memory for its own checks.
asan=1
ldd "$game" | grep -q libasan && asan=2
small() { # small [KiB]: the game's peak memory stays far below what reading on would have cost
    local peak limit=$((${1:-$((4 * max_file_bytes / 1024))} * asan))
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    [ "$peak" -lt "$limit" ] || fail "peak memory ${peak} kB, over $limit kB"
}
no_box() { after_f2 && [ "$after" = error ] && { fail "an error box"; expect_error; }; }
for how in fifo huge; do
    for file in BackGround.sys selection.sys; do
        start "$file-$how" && odd "$file" "$how"
        run box || continue
        start_fails_again
        change restore "$file"
        plays_on
        finish
    done
    for file in wall.sys ball.sys; do
        start "$file-$how" && odd "$file" "$how"
        run || continue
        choose 1 && expect_error
        change restore "$file"
        plays_on
        finish
    done
done
start level-is-a-fifo && mkfifo "$work/Fase2.gme"
run && { choose 2 && no_box; plays_on; finish; }
start level-is-dev-zero && ln -s /dev/zero "$work/Fase2.gme"
run && { choose 2 && no_box; small; plays_on; finish; }
start level-is-dev-urandom && ln -s /dev/urandom "$work/Fase2.gme"
# Random text up to its first NUL: an error box or a few pieces, whichever it holds.
run && {
    choose 2 && after_f2 && [ "$after" = error ] && expect_error
    small; plays_on; finish
}
start level-over-the-file-bound && odd Fase2.gme huge
run && { choose 2 && expect_error; plays_on; finish; }
start board-too-wide
# Blank cells up to the widest board, and one wall beyond.
{ head -c $((2 * max_board_cells)) /dev/zero | tr '\0' ' '; echo W0; } > "$work/Fase2.gme"
run && { choose 2 && expect_error; plays_on; finish; }

# The largest square of walls a 64 MiB file holds (5,790 lines of 5,790) is refused at its
# 100,001st piece, within the error box's wait and in some 150 MB; it once froze the game for
# minutes and took 11 GB. 64 MiB of line ends are an empty board, read in under 512 MiB.
start level-of-64-MiB-of-walls
yes "$(printf 'W0%.0s' $(seq 5790))" | head -n 5790 > "$work/Fase2.gme"
run && { choose 2 && expect_error; plays_on; small 524288; finish; }
start level-of-64-MiB-of-line-ends
head -c $((64 * 1024 * 1024)) /dev/zero | tr '\0' '\n' > "$work/Fase2.gme"
run && { choose 2 && no_box; plays_on; small 524288; finish; }

echo "$failures failure(s)"
[ "$failures" = 0 ]
