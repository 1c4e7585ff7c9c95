# Sourced by the scripts that run the real game on an X server of their own (the tests under
# tests/ and packaging/tests, bench/startup/run, scripts/screenshot): one way to get a display,
# and one way to wait for the game's windows.
#
# A window that must come and does not within its time ends the script that waits for it, at
# once and failing, with a line naming the window: every later wait would take its whole time
# too (a renamed caption makes them all miss), and the test would end only at its timeout. The
# waits run in command substitutions, so they end the script by a signal to it, whose trap exits
# (and so runs the script's own EXIT trap, which stops the game and the server).
K_X_SCRIPT=$$
trap 'echo "FAIL: stopped: a window never came" >&2; exit 1' USR1

# k_x_start [Xvfb options...]: starts Xvfb and exports DISPLAY once it takes connections. The
# server picks a free display number itself (-displayfd), so scripts started at the same moment
# never race for one. It does not reset when the last client leaves, so that the next game can
# connect at once. Stop it with k_x_stop, e.g. from the script's EXIT trap.
k_x_start() {
    unset DISPLAY # a script whose server did not start must not drive the caller's desktop
    local numbers
    numbers=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$numbers" >/dev/null 2>&1 &
    K_XVFB_PID=$!
    for _ in $(seq 100); do
        if [ -s "$numbers" ] || ! kill -0 "$K_XVFB_PID" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    local display
    display=$(head -1 "$numbers")
    rm -f "$numbers"
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$display
    unset QT_QPA_PLATFORM
}

k_x_stop() {
    if [ -n "${K_XVFB_PID:-}" ]; then
        kill "$K_XVFB_PID" 2>/dev/null || true
    fi
    K_XVFB_PID=
}

# k_wm_start: starts openbox on the server of k_x_start, for the checks where focus matters: as
# on a desktop, a window that closes gives the focus back to the one below it. Stop it with
# k_wm_stop.
k_wm_start() {
    openbox >/dev/null 2>&1 &
    K_WM_PID=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$K_WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not start" >&2
    return 1
}

k_wm_stop() {
    if [ -n "${K_WM_PID:-}" ]; then
        kill "$K_WM_PID" 2>/dev/null || true
        wait "$K_WM_PID" 2>/dev/null || true
    fi
    K_WM_PID=
}

# k_x_resources TEXT: the server's X resources, as xrdb would load them; Qt reads Xft.dpi only with
# a tab after its colon, as xrdb writes it: "Xft.dpi:<tab>144".
k_x_resources() {
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1"$'\n'
}

# k_windows PID TITLE-REGEX: the ids of the visible windows of process PID whose title matches
# (xdotool ORs its conditions unless told --all, and succeeds also when it finds none).
k_windows() {
    xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null
}

# k_find_window PID TITLE-REGEX [EXCEPT-ID] [SECONDS]: prints the id of such a window other
# than EXCEPT-ID, within SECONDS (10); fails, saying so, when the process ends first or the time
# runs out. For a window that may not come; one that must comes through k_wait_window.
k_find_window() {
    local pid=$1 title=$2 except=${3:-} seconds=${4:-10} id
    for _ in $(seq $((seconds * 10))); do
        for id in $(k_windows "$pid" "$title"); do
            if [ "$id" != "$except" ]; then
                echo "$id"
                return 0
            fi
        done
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the game ended before a window titled '$title' showed" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window titled '$title' within $seconds s" >&2
    return 2
}

# k_wait_window PID TITLE-REGEX [EXCEPT-ID] [SECONDS]: the same for a window that must come:
# fails at once when the process ends first, and ends the script when the time runs out.
k_wait_window() {
    local status=0
    k_find_window "$@" || status=$?
    [ "$status" != 2 ] || k_window_never_came
    return "$status"
}

# k_wait_either PID FIRST-REGEX SECOND-REGEX [SECONDS]: whichever of the two windows shows
# first, within SECONDS (10): prints "first ID" or "second ID"; otherwise as k_wait_window. A
# check that a window does not come waits so for a window that must come after it, instead of
# for a time that a slow machine may not keep.
k_wait_either() {
    local pid=$1 first=$2 second=$3 seconds=${4:-10} id
    for _ in $(seq $((seconds * 10))); do
        id=$(k_windows "$pid" "$first" | head -1)
        [ -n "$id" ] && { echo "first $id"; return 0; }
        id=$(k_windows "$pid" "$second" | head -1)
        [ -n "$id" ] && { echo "second $id"; return 0; }
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the game ended before a window titled '$first' or '$second' showed" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window titled '$first' or '$second' within $seconds s" >&2
    k_window_never_came
}

k_window_never_came() {
    kill -s USR1 "$K_X_SCRIPT"
    return 2
}

# k_window_gone PID TITLE-REGEX: no such window is left within 5 s.
k_window_gone() {
    for _ in $(seq 50); do
        if [ -z "$(k_windows "$1" "$2")" ]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# k_press WINDOW KEY...: focuses the window and types the keys at it, a little apart. Fails,
# saying so and typing nothing, when the window cannot be focused within 5 s: keys typed then
# would go to whichever window has the focus.
k_press() {
    if ! timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null; then
        echo "cannot focus window $1" >&2
        return 1
    fi
    sleep 0.2 # Qt takes the focus change before the keys
    shift
    xdotool key --delay 30 "$@"
}

# k_stop PID: ends the process and waits for it.
k_stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
