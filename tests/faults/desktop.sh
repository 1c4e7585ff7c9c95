#!/usr/bin/env bash
# What the desktop around the real game may throw at it, on an X server of its own: no display
# at all, scale settings beyond reason, its main window destroyed by another client, and keys
# typed while a failing level loads, with a window manager giving the focus back as a desktop
# does. The game ends with status 1 and one line without a display, shows its window within
# bounds of memory whatever the scale asked for (one line on stderr names what it ignored),
# ends when its window is destroyed, and shows the error box before anything the keys would
# have done. Usage: desktop.sh GAME DATA_DIR
set -u
game=$(realpath "$1")
data=$(realpath "$2")
root=$(mktemp -d)
trap 'k_stop "${pid:-}"; k_wm_stop; k_x_stop; rm -rf "$root"' EXIT
. "$(dirname "$(readlink -f "$0")")/../../scripts/x11.sh"

failures=0
export XDG_RUNTIME_DIR="$root/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A run that ends by itself is checked for leaks in a sanitizer build; the one that the system's
# D-Bus library leaves at every exit is not the game's.
echo 'leak:libdbus-1.so' > "$root/leaks.supp"
export LSAN_OPTIONS="suppressions=$root/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fail() { echo "FAIL [$scenario]: $*"; failures=$((failures + 1)); }
# The sanitizer build keeps twice the memory for its own checks.
asan=1
ldd "$game" | grep -q libasan && asan=2

work="$root/work"
mkdir -p "$work"
cp "$data"/*.sys "$work"/
printf 'W0W0W0W0W0\nW0B1  D1W0\nW0W0W0W0W0\n' > "$work/Fase1.gme"

# No display: one line that says so and names what was read, and status 1, not Qt's abort.
no_display() { # no_display SCENARIO EXPECTED-IN-THE-LINE ENV-ARGUMENTS...
    scenario=$1
    local expected=$2 status lines
    shift 2
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$game") \
        > "$root/out" 2> "$root/err"
    status=$?
    [ "$status" = 1 ] || fail "status $status, not 1"
    lines=$(grep -v -c -E '^(==|$)' "$root/err")
    [ "$lines" = 1 ] || fail "$lines lines on stderr: $(head -3 "$root/err")"
    grep -q "^K needs a graphical display; none could be opened with .*$expected" "$root/err" ||
        fail "stderr: $(head -1 "$root/err")"
    echo "[$scenario] $(head -1 "$root/err")"
}
no_display no-display "DISPLAY unset"
no_display garbage-display "DISPLAY=garbage" DISPLAY=garbage
no_display display-without-server "DISPLAY=:7919" DISPLAY=:7919
no_display no-such-platform "QT_QPA_PLATFORM=nosuch" QT_QPA_PLATFORM=nosuch
no_display wayland-without-compositor "WAYLAND_DISPLAY unset" QT_QPA_PLATFORM=wayland

k_x_start -screen 0 1280x1024x24 || exit 1
k_wm_start || exit 1

run() { # run SCENARIO [ENV-ARGUMENTS...]: the game, until its main window shows
    scenario=$1
    shift
    (cd "$work" && exec env "$@" "$game") 2> "$root/err" &
    pid=$!
    main=$(k_wait_window "$pid" '^K' "" 15) || { fail "no main window within 15 s"; return 1; }
}
finish() {
    k_stop "$pid"
    pid=
}

# Each setting beyond the bounds once asked for gigabytes of window, or for one so large that
# none came: now the window comes as at a scale of 1, within 512 MiB, and one line on stderr
# says what was ignored.
bounded() { # bounded SCENARIO IGNORED [ENV-ARGUMENTS...]
    local ignored=$2 size peak
    run "$1" "${@:3}" || return
    size=$(xwininfo -id "$main" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
    [ "$size" = 300x300 ] || fail "the main window is $size, not 300x300"
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    [ "$peak" -lt $((512 * 1024 * asan)) ] || fail "peak memory $peak kB"
    grep -q "^$ignored.* ignored" "$root/err" || fail "no line saying $ignored was ignored"
    echo "[$scenario] ${size}, peak ${peak} kB: $(grep -m 1 ignored "$root/err")"
    finish
}
bounded screen-factor-1000 QT_SCREEN_SCALE_FACTORS=1000 QT_SCREEN_SCALE_FACTORS=1000
bounded screen-factor-1e9 QT_SCREEN_SCALE_FACTORS=1e9 QT_SCREEN_SCALE_FACTORS=1e9
bounded screen-factor-inf QT_SCREEN_SCALE_FACTORS=inf QT_SCREEN_SCALE_FACTORS=inf
bounded font-dpi-5000 QT_FONT_DPI=5000 QT_FONT_DPI=5000
bounded font-dpi-100000 QT_FONT_DPI=100000 QT_FONT_DPI=100000
# The desktop's own DPI is known only once the display is open: the game starts again, once.
for dpi in 100000 1e9; do
    k_x_resources "Xft.dpi:	$dpi"
    bounded "xft-dpi-$dpi" "Xft.dpi of" QT_SCALE_FACTOR=1
    bounded "xft-dpi-$dpi-without-scaling" "Xft.dpi of" QT_ENABLE_HIGHDPI_SCALING=0
done
k_x_resources "Xft.dpi:	96"

# Another client destroys the main window (xdotool windowclose): the run ends, status 0.
run window-destroyed && {
    xdotool windowclose "$main"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "still running 5 s after its window was destroyed"
        finish
    else
        wait "$pid"
        status=$?
        [ "$status" = 0 ] || fail "ended with status $status: $(grep -v XDG_RUNTIME "$root/err" | head -3)"
        echo "[$scenario] ended, status $status"
        pid=
    fi
}

# A level that fails on its last cell, after 99,900 walls: F2 typed right after the level's
# number is a key pressed during the load. The error box must come first, and no level choice
# with it or after it; the F1 that follows shows that F2 was let go.
printf 'W0B1          W0%s\nDx\n' "$(printf 'W0%.0s' $(seq 99900))" > "$work/Fase2.gme"
run keys-during-a-failing-load && {
    k_press "$main" F2 || fail "cannot focus the main window"
    dialog=$(k_wait_window "$pid" '^Selecione a fase$') || fail "no level choice"
    k_press "$dialog" ctrl+a 2 Return Tab Right F2
    seen=$(k_wait_either "$pid" '^Error$' '^Selecione a fase$') || fail "neither box nor choice"
    case $seen in
        second*) fail "the level choice came before the error box" ;;
        first*)
            box=${seen#first }
            [ -z "$(k_windows "$pid" '^Selecione a fase$')" ] || fail "a level choice beside the box"
            k_press "$box" Return
            k_window_gone "$pid" '^Error$' || fail "the error box stays open"
            k_press "$main" F1
            seen=$(k_wait_either "$pid" '^Selecione a fase$' '^Ajuda do K$') ||
                fail "neither the help nor a level choice after F1"
            case $seen in
                first*) fail "the F2 typed during the load opened the level choice" ;;
                second*) echo "[$scenario] the error box came first, and the keys were let go" ;;
            esac
            ;;
    esac
    finish
}

echo "$failures failure(s)"
[ "$failures" = 0 ]
