#!/usr/bin/env bash
# Builds the .deb from the build folder into a temporary folder, unpacks it there without
# installing it, and checks its files, its dependencies, its changelog and its AppStream data;
# then lintian, where it is installed, must report no error and no warning.
# Usage: deb.sh CPACK BUILD_DIR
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
fault=0
expect_tree "$work/root/usr" /usr || fault=1

[ "$(dpkg-deb -f "$deb" Package)" = k-game ] || { echo "package name is not k-game"; fault=1; }
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; fault=1; }
done

# The newest entry of the changelog and of the AppStream releases is the package's version.
version=$(dpkg-deb -f "$deb" Version)
gunzip -c "$work/root/usr/$K_DOC_DIR/changelog.gz" >"$work/changelog"
newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$newest" = "$version" ] || { echo "the changelog's newest entry is $newest, the package $version"; fault=1; }
release=$(grep -o -m1 '<release version="[^"]*"' "$work/root/usr/$K_DATADIR/metainfo/$K_APPSTREAM_ID.metainfo.xml")
[ "$release" = "<release version=\"$version\"" ] ||
    { echo "the AppStream data's newest release is not $version: $release"; fault=1; }

# The AppStream data with the desktop entry it names, as a software centre reads them.
appstreamcli validate-tree --pedantic --no-net --no-color "$work/root" >"$work/appstream.log" 2>&1 ||
    true
grep -q 'successful\.$' "$work/appstream.log" || { cat "$work/appstream.log"; fault=1; }
desktop-file-validate "$work/root/usr/$K_DATADIR/applications/$K_APP_ID.desktop" || fault=1

if command -v lintian >/dev/null; then
    # As root, lintian says on stderr that it would rather not be: that is no finding.
    if ! lintian --fail-on error,warning "$deb" 2>/dev/null; then
        echo "lintian finds errors or warnings"
        fault=1
    fi
else
    echo "lintian is not installed (scripts/install-deps test installs it): not run"
fi
exit $fault
