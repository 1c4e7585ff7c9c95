#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a space in its path), checks the tree, then starts
# the installed launcher through a symlink from an unrelated folder under xvfb-run and waits for
# the main window. Usage: install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
here=$(dirname "$(readlink -f "$0")")
. "$here/expect-tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/a prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
expect_tree "$prefix"

mkdir "$work/elsewhere"
ln -s "$prefix/$K_BINDIR/k" "$work/elsewhere/k-link"
data=$(readlink -f "$prefix/$K_DATADIR/k")

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
set -u
cd "$work/elsewhere"
./k-link &
pid=\$!
for _ in \$(seq 100); do
    if xdotool search --onlyvisible --pid "\$pid" --name '^K' >/dev/null 2>&1; then
        # The launcher execs the game, so the pid is the game's; its folder must be the data.
        cwd=\$(readlink "/proc/\$pid/cwd")
        windows=\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | wc -l)
        kill "\$pid"
        wait "\$pid" 2>/dev/null
        [ "\$cwd" = "$data" ] || { echo "the game runs in \$cwd, not in $data"; exit 1; }
        # A second window would be an error box: a picture not found.
        [ "\$windows" = 1 ] || { echo "\$windows windows instead of the main window alone"; exit 1; }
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
