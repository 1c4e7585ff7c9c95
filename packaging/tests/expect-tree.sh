# Sourced by the install and package checks: expect_tree ROOT checks that the installed tree
# under ROOT (a prefix) holds everything a player and a desktop need. Uses the K_* variables
# that ctest sets from the build's install dirs.
expect_tree() {
    local root=$1 fault=0
    need() {
        [ -e "$root/$1" ] || { echo "missing: $1"; fault=1; }
    }
    need_exec() {
        [ -x "$root/$1" ] && [ -f "$root/$1" ] || { echo "not an executable: $1"; fault=1; }
    }
    need_exec "$K_BINDIR/k"
    need_exec "$K_BINDIR/klevel"
    need_exec "$K_GAME_DIR/k"
    [ "$(head -c 4 "$root/$K_GAME_DIR/k" | tail -c 3)" = ELF ] || { echo "the game is no ELF binary"; fault=1; }

    local data=$K_DATADIR/k
    for f in BackGround.sys ball.sys wall.sys selection.sys README.md; do
        need "$data/$f"
    done
    # Every level of the source tree ships, whatever their number.
    local level
    for level in "$K_SOURCE_DATA"/Fase*.gme; do
        [ -e "$level" ] && need "$data/$(basename "$level")"
    done

    local desktop=$K_DATADIR/applications/$K_APP_ID.desktop
    local metainfo=$K_DATADIR/metainfo/$K_APP_ID.metainfo.xml
    need "$desktop"
    need "$metainfo"
    for size in 16 32 48 64 128 256; do
        need "$K_DATADIR/icons/hicolor/${size}x${size}/apps/$K_APP_ID.png"
    done
    need "$K_DATADIR/icons/hicolor/scalable/apps/$K_APP_ID.svg"

    # The names that tie the files together must agree.
    if [ -e "$root/$desktop" ]; then
        grep -qx "Icon=$K_APP_ID" "$root/$desktop" || { echo "desktop Icon is not $K_APP_ID"; fault=1; }
        grep -qx "Exec=k" "$root/$desktop" || { echo "desktop Exec is not the launcher"; fault=1; }
    fi
    if [ -e "$root/$metainfo" ]; then
        grep -q "<launchable type=\"desktop-id\">$K_APP_ID.desktop</launchable>" "$root/$metainfo" ||
            { echo "metainfo launchable is not $K_APP_ID.desktop"; fault=1; }
        grep -q "<id>$K_APP_ID</id>" "$root/$metainfo" || { echo "metainfo id is not $K_APP_ID"; fault=1; }
    fi
    return $fault
}
