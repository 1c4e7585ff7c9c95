#!/usr/bin/env bash
# Builds the .deb from the build folder into a temporary folder, unpacks it there without
# installing it, and checks its files and its dependencies. Usage: deb.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
here=$(dirname "$(readlink -f "$0")")
. "$here/expect-tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "expected one .deb, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}

dpkg-deb -x "$deb" "$work/root"
expect_tree "$work/root/usr"

fault=0
[ "$(dpkg-deb -f "$deb" Package)" = k-game ] || { echo "package name is not k-game"; fault=1; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; fault=1; }
done
exit $fault
