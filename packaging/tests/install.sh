#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a space in its path), checks the tree, then starts
# the game on an X server of its own twice, from an unrelated folder each time: through a
# symlink to the installed launcher, and by the installed desktop entry's command. Each time
# it waits for the main window alone, with the game in its data folder.
# Usage: install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
here=$(dirname "$(readlink -f "$0")")
. "$here/expect-tree.sh"
. "$here/../../scripts/x11.sh"

work=$(mktemp -d)
trap 'k_stop "${pid:-}"; k_x_stop; rm -rf "$work"' EXIT
prefix="$work/a prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
expect_tree "$prefix" "$prefix"

mkdir "$work/elsewhere"
ln -s "$prefix/$K_GAMES_BINDIR/k" "$work/elsewhere/k-link"
data=$(readlink -f "$prefix/$K_DATA_DIR")
mapfile -t command < <(desktop_command "$prefix/$K_DATADIR/applications/$K_APP_ID.desktop")

k_x_start
cd "$work/elsewhere"
# The launcher execs the game, so the pid is the game's; its folder must be the data.
for how in symlink desktop; do
    if [ $how = symlink ]; then
        ./k-link &
    else
        "${command[@]}" &
    fi
    pid=$!
    k_wait_window "$pid" '^K' >/dev/null
    cwd=$(readlink "/proc/$pid/cwd")
    windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
    k_stop "$pid"
    pid=
    [ "$cwd" = "$data" ] || { echo "started by $how, the game runs in $cwd, not in $data"; exit 1; }
    # A second window would be an error box: a picture not found.
    [ "$windows" = 1 ] || { echo "started by $how: $windows windows instead of the main window alone"; exit 1; }
    echo "started by $how: window seen"
done
