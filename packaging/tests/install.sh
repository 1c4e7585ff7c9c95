#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a space in its path), checks the tree, then starts
# the installed launcher through a symlink from an unrelated folder on an X server of its own
# and waits for the main window. Usage: install.sh CMAKE BUILD_DIR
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
expect_tree "$prefix"

mkdir "$work/elsewhere"
ln -s "$prefix/$K_BINDIR/k" "$work/elsewhere/k-link"
data=$(readlink -f "$prefix/$K_DATADIR/k")

k_x_start
cd "$work/elsewhere"
./k-link &
pid=$!
k_wait_window "$pid" '^K' >/dev/null
# The launcher execs the game, so the pid is the game's; its folder must be the data.
cwd=$(readlink "/proc/$pid/cwd")
windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
k_stop "$pid"
[ "$cwd" = "$data" ] || { echo "the game runs in $cwd, not in $data"; exit 1; }
# A second window would be an error box: a picture not found.
[ "$windows" = 1 ] || { echo "$windows windows instead of the main window alone"; exit 1; }
echo "window seen"
