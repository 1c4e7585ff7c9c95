#!/usr/bin/env bash
# Input storms met by the real game on an X server of its own, driven by real X input: ten
# thousand key events within about a second in the middle of a slide, twenty thousand arrows and
# Tabs with clicks among them during long slides, and close requests in the middle of slides and
# of the largest loads, and of the widest and tallest boards. The game stays alive, answers F2
# and a close request at once, wins the next level, and ends with status 0 and no sanitizer
# report. Keys during a slide move no ball but the sliding one, and through no wall; after a
# burst of alternating keys the board comes to rest at once.
# Usage: storms.sh GAME CLOSEREQUEST WINDOWPICTURE DATA_DIR
set -u
game=$(realpath "$1")
closer=$(realpath "$2")
picturer=$(realpath "$3")
data=$(realpath "$4")
root=$(mktemp -d)
trap 'k_stop "${pid:-}"; k_x_stop; rm -rf "$root"' EXIT
. "$(dirname "$(readlink -f "$0")")/../../scripts/x11.sh"
k_x_start -screen 0 1280x1024x24 || exit 1

failures=0
export XDG_RUNTIME_DIR="$root/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The game ends by itself here, so a sanitizer build checks it for leaks; the one that the
# system's D-Bus library leaves at every exit is not the game's.
echo 'leak:libdbus-1.so' > "$root/leaks.supp"
export LSAN_OPTIONS="suppressions=$root/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The game answers in well under a second; the limit leaves room for a loaded machine and the
# sanitizer build, and is still far below what the faults took (minutes, or a crash).
limit=5

fail() { echo "FAIL [$scenario]: $*"; failures=$((failures + 1)); }
now() { date +%s%N; }
ms_since() { echo $((($(now) - $1) / 1000000)); }

# wait_for NAME-REGEX [SECONDS]: the game's visible window of that title; fails at once when the
# game has died, and ends the script when the window does not come in time (scripts/x11.sh).
wait_for() { k_wait_window "$pid" "$1" "" "${2:-10}"; }
gone() { k_window_gone "$pid" "$1"; }
press() { k_press "$@" || { fail "keys for a window that cannot be focused"; return 1; }; }
alive() { kill -0 "$pid" 2>/dev/null; }

# Level 1: a walled room of 7 cells; 2: a corridor of 2000 cells (a slide of 100 s); 3: won
# by one move right; 4: a 60 x 15 board of long runs, where no ball meets a door of its colour;
# 7: a green ball walled in with its door beyond the wall, and a red ball in a corridor; 8: the
# same after the red ball's slide to the left; 9: a corridor of 20 cells.
levels() {
    local row
    printf '%s\n' W0W0W0W0W0W0W0W0W0W0W0W0 'W0                  B1W0' W0W0W0W0W0W0W0W0W0W0W0W0 \
        'W0B2W0D2              W0' W0W0W0W0W0W0W0W0W0W0W0W0 > "$work/Fase7.gme"
    printf '%s\n' W0W0W0W0W0W0W0W0W0W0W0W0 'W0B1                  W0' W0W0W0W0W0W0W0W0W0W0W0W0 \
        'W0B2W0D2              W0' W0W0W0W0W0W0W0W0W0W0W0W0 > "$work/Fase8.gme"
    row=$(printf 'W0%.0s' $(seq 22))
    printf '%s\nW0B1%*sW0\n%s\n' "$row" 38 '' "$row" > "$work/Fase9.gme"
    printf 'W0W0W0W0W0W0W0W0W0\nW0B1            W0\nW0W0W0W0W0W0W0W0W0\n' > "$work/Fase1.gme"
    row=$(printf 'W0%.0s' $(seq 2002))
    { echo "$row"; printf 'W0B1%*sW0\n' $((2 * 1999)) ''; echo "$row"; } > "$work/Fase2.gme"
    printf 'W0W0W0W0W0\nW0B1  D1W0\nW0W0W0W0W0\n' > "$work/Fase3.gme"
    row=$(printf 'W0%.0s' $(seq 60))
    {
        echo "$row"
        for y in $(seq 13); do
            case $((y % 4)) in
                1) printf 'W0B%d%*sD9%*sW0\n' $((y % 5)) 50 '' 62 '' ;;
                2) printf 'W0%*sB%d%*sW0\n' 70 '' $((y % 5)) 44 '' ;;
                3) printf 'W0%*sW0%*sB9W0\n' 30 '' 82 '' ;;
                0) printf 'W0%*sW0\n' 116 '' ;;
            esac
        done
        echo "$row"
    } > "$work/Fase4.gme"
}

start() { # start SCENARIO: the game in a fresh folder, until its main window shows
    scenario=$1
    work="$root/work-$scenario"
    rm -rf "$work" && mkdir -p "$work"
    cp "$data"/*.sys "$work"/
    levels
    (cd "$work" && exec "$game" 2> "$work/stderr") &
    pid=$!
    main=$(wait_for '^K') || { fail "no main window"; k_stop "$pid"; return 1; }
}
answer() { # answer DIALOG NUMBER: the level's number and Return
    local digits=() i
    for ((i = 0; i < ${#2}; i++)); do digits+=("${2:i:1}"); done
    press "$1" ctrl+a "${digits[@]}" Return
    gone '^Selecione a fase$' || fail "the level choice stays open"
}
choose() { # choose NUMBER: F2, then the level
    press "$main" F2
    local dialog
    dialog=$(wait_for '^Selecione a fase$') || { fail "no level choice after F2"; return 1; }
    answer "$dialog" "$1"
}

# After the storm: F2 brings the level choice up at once, and the next level can be won.
answers_and_wins() {
    local t dialog
    alive || { fail "the game died during the storm"; return 1; }
    t=$(now)
    xdotool key F2
    dialog=$(wait_for '^Selecione a fase$' "$limit") || { fail "F2 unanswered for $limit s"; return 1; }
    echo "[$scenario] F2 answered $(ms_since "$t") ms after the storm"
    answer "$dialog" 3
    # The slides that the new game cut short end first, one pause each, and may carry the ball
    # along; the win is tried again until the level choice comes up.
    sleep 3
    dialog=
    for _ in $(seq 5); do
        press "$main" Tab Right
        dialog=$(k_find_window "$pid" '^Selecione a fase$' "" 2) && break
    done
    [ -n "$dialog" ] || { fail "level 3 not won"; return 1; }
    press "$dialog" Escape
    gone '^Selecione a fase$' || fail "the level choice stays open"
}
# A close request as the window manager's close box sends it: the game ends within the limit,
# with status 0 and no sanitizer report.
closes() {
    local t status
    t=$(now)
    "$closer" "$main" || fail "the close request was not sent"
    for _ in $(seq $((limit * 20))); do
        alive || break
        sleep 0.05
    done
    if alive; then
        fail "still running $limit s after the close request"
        kill -9 "$pid"
    fi
    wait "$pid"
    status=$?
    echo "[$scenario] ended $(ms_since "$t") ms after the close request, status $status"
    [ "$status" = 0 ] || fail "ended with status $status"
    if grep -q -E 'Sanitizer|runtime error' "$work/stderr"; then
        fail "sanitizer report"
        grep -m 5 -E 'Sanitizer|runtime error|#[0-9]' "$work/stderr"
    fi
}
# picture: a fingerprint of what the main window shows.
picture() { "$picturer" "$main"; }
# settles SECONDS: watches the main window for that long, ten times a second, and prints how
# many ms after the start it last changed (0: never).
settles() {
    local t last seen changed=0
    t=$(now)
    last=$(picture)
    for _ in $(seq $(($1 * 10))); do
        sleep 0.1
        seen=$(picture)
        if [ "$seen" != "$last" ]; then
            changed=$(ms_since "$t")
            last=$seen
        fi
    done
    echo "$changed"
}

# storm STREAMS COUNT NAME...: COUNT keys, cycling through the names, sent by that many
# xdotool processes at once (one alone sends some 6,000 key events a second).
storm() {
    local streams=$1 count=$2 t keys=() senders=()
    shift 2
    for i in $(seq $((count / streams))); do keys+=("${@:$((i % $# + 1)):1}"); done
    t=$(now)
    for _ in $(seq "$streams"); do
        xdotool key --delay 0 "${keys[@]}" &
        senders+=($!)
    done
    wait "${senders[@]}"
    echo "[$scenario] $((2 * count)) key events in $(ms_since "$t") ms"
}

# Left and Right by turns in the small room, each released within the slide of the one before:
# unbounded, every one nested a slide inside the last until the stack ran out.
start room-burst && {
    choose 1
    press "$main" Tab
    storm 4 5000 Left Right
    answers_and_wins
    closes
}

# The green ball walled in: Tab and Left send the red ball along its corridor, and Tab selects
# the green ball on the way. The red ball reaches the corridor's end, and the board then shows
# exactly what the same level shows with the red ball read there and the green one selected:
# the green ball and its door where they were. (Once the green ball went through the wall.)
start walled-in && {
    choose 7
    press "$main" Tab Left
    sleep 0.15
    xdotool key Tab
    settles 2 > /dev/null
    played=$(picture)
    closes
}
start walled-in-expected && {
    choose 8
    press "$main" Tab Tab
    settles 1 > /dev/null
    expected=$(picture)
    closes
    [ "${played:-}" = "$expected" ] || fail "the board after the slide is not the expected one"
}

# Bursts of 100 and 2,000 keys, Right and Left by turns, 500 a second, in a corridor of 20 cells:
# the board is at rest within 2 s of the last key (within 1 s by the game's own count of
# pauses; the rest is room for a loaded machine). Unwinding the nested slides once paused again
# at every level and kept the ball moving for a minute.
start corridor-bursts && {
    choose 9
    press "$main" Tab
    for count in 100 2000; do
        keys=()
        for i in $(seq "$count"); do
            if ((i % 2)); then keys+=(Right); else keys+=(Left); fi
        done
        t=$(now)
        xdotool key --delay 2 "${keys[@]}"
        echo "[$scenario] $count keys in $(ms_since "$t") ms"
        still=$(settles 4)
        echo "[$scenario] the board last changed $still ms after the last of $count keys"
        [ "$still" -le 2000 ] || fail "the board still moved $still ms after $count keys"
    done
    answers_and_wins
    closes
}

# The close request in the middle of a 100-second slide, with slides nested in it.
start corridor-close && {
    choose 2
    press "$main" Tab Right
    sleep 1
    xdotool key --delay 20 Left Right Left Right Left Right
    sleep 0.5
    closes
}

# A close request while the most pieces a board may hold load (100,000 walls): sent as soon as
# the level choice has gone, it is answered once the load is done, well within the limit.
start largest-load-close && {
    yes "$(printf 'W0%.0s' $(seq 1000))" | head -n 100 > "$work/Fase5.gme"
    choose 5
    closes
}

# The same during the loads of the widest and the tallest boards the reader accepts, empty but
# for a ball and a door: sized cell by cell, such a board took seconds to load, a close request
# waiting all along.
start widest-load-close && {
    { printf 'B1D1'; head -c $((2 * (838860 - 2))) /dev/zero | tr '\0' ' '; echo; } > "$work/Fase11.gme"
    choose 11
    closes
}
start tallest-load-close && {
    { echo B1D1; yes '  ' | head -n $((838860 - 1)); } > "$work/Fase12.gme"
    choose 12
    closes
}

# The same during a load that is refused (the 64 MiB square of walls): the close request is let
# through before the error box, which then never shows; the box once held the game open.
start refused-load-close && {
    yes "$(printf 'W0%.0s' $(seq 5790))" | head -n 5790 > "$work/Fase6.gme"
    choose 6
    closes
}

# Arrows and Tabs by the ten thousand, with clicks all over the board, during long slides.
start mixed-storm && {
    choose 4
    press "$main" Tab Right
    RANDOM=12
    arrows=(Left Right Up Down Left Right Up Down Tab)
    keys=()
    for _ in $(seq 10000); do keys+=("${arrows[RANDOM % ${#arrows[@]}]}"); done
    clicks=()
    for _ in $(seq 1000); do
        clicks+=(mousemove --window "$main" $((RANDOM % 1200)) $((30 + RANDOM % 300)))
        clicks+=(mousedown 1 mouseup 1) # click would wait 100 ms after each
    done
    t=$(now)
    xdotool key --delay 0 "${keys[@]:0:5000}" &
    senders=($!)
    xdotool key --delay 0 "${keys[@]:5000}" &
    senders+=($!)
    xdotool "${clicks[@]}" &
    senders+=($!)
    wait "${senders[@]}"
    echo "[$scenario] 20000 key events and 1000 clicks in $(ms_since "$t") ms"
    answers_and_wins
    closes
}

echo "$failures failure(s)"
[ "$failures" = 0 ]
