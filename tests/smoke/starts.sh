#!/usr/bin/env bash
# Starts the real game under xvfb-run in a temporary folder holding the shipped data, waits for
# its window titled "K ...", and closes it by its pid. Usage: starts.sh GAME DATA_DIR
set -euo pipefail
game=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data"/*.sys "$work"/
cp "$data"/Fase*.gme "$work"/ 2>/dev/null || true

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
cd "$work"
"$game" &
pid=\$!
for _ in \$(seq 100); do
    if xdotool search --pid "\$pid" --name '^K' >/dev/null 2>&1; then
        kill "\$pid"
        wait "\$pid" 2>/dev/null
        echo "window seen"
        exit 0
    fi
    kill -0 "\$pid" 2>/dev/null || { echo "the game ended on its own"; exit 1; }
    sleep 0.1
done
kill "\$pid"
echo "no window titled K within 10 s"
exit 1
SESSION
chmod +x "$work/session.sh"
env -u QT_QPA_PLATFORM xvfb-run -a "$work/session.sh"
