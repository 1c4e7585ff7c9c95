#!/usr/bin/env bash
# Starts the real game on an X server of its own in a temporary folder holding the shipped data,
# waits for its window titled "K ...", and closes it. Usage: starts.sh GAME DATA_DIR
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../../scripts/x11.sh"
game=$(realpath "$1")
data=$2
work=$(mktemp -d)
trap 'k_stop "${pid:-}"; k_x_stop; rm -rf "$work"' EXIT
cp "$data"/*.sys "$work"/
cp "$data"/Fase*.gme "$work"/ 2>/dev/null || true

k_x_start
cd "$work"
"$game" &
pid=$!
k_wait_window "$pid" '^K' >/dev/null
k_stop "$pid"
echo "window seen"
