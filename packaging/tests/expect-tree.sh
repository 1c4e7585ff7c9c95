# Sourced by the install and package checks: expect_tree ROOT PREFIX checks that the installed
# tree under ROOT holds everything a player and a desktop need, for a system that sees ROOT as
# PREFIX (the two differ for a staged or unpacked tree). Uses the K_* variables that ctest sets
# from the build's install dirs.

# manual_page_renders PAGE: man formats it at 80 columns with no warning.
manual_page_renders() {
    local out
    out=$(MANWIDTH=80 LC_ALL=C.UTF-8 MANPAGER=cat man --warnings -l "$1" 2>&1 >/dev/null) ||
        { echo "man cannot format $1: $out"; return 1; }
    [ -z "$out" ] || { echo "man warns on $1:"; echo "$out"; return 1; }
}

# desktop_command ENTRY: the Exec line's command as a shell would get it, one word a line. The
# line's quoting follows a shell's double quotes, once the file's own escaping is undone.
desktop_command() {
    local exec
    exec=$(sed -n 's/^Exec=//p' "$1")
    exec=${exec//\\\\/\\}
    eval "set -- $exec"
    printf '%s\n' "$@"
}

expect_tree() {
    local root=$1 prefix=$2 fault=0
    need() {
        [ -e "$root/$1" ] || { echo "missing: $1"; fault=1; }
    }
    need_exec() {
        [ -x "$root/$1" ] && [ -f "$root/$1" ] || { echo "not an executable: $1"; fault=1; }
    }
    need_exec "$K_GAMES_BINDIR/k"
    need_exec "$K_BINDIR/klevel"
    need_exec "$K_GAME_DIR/k"
    [ "$(head -c 4 "$root/$K_GAME_DIR/k" | tail -c 3)" = ELF ] || { echo "the game is no ELF binary"; fault=1; }

    for f in BackGround.sys ball.sys wall.sys selection.sys README.md; do
        need "$K_DATA_DIR/$f"
    done
    # Every level of the source tree ships, whatever their number.
    local level
    for level in "$K_SOURCE_DATA"/Fase*.gme; do
        [ -e "$level" ] && need "$K_DATA_DIR/$(basename "$level")"
    done

    local page
    for page in man6/k.6.gz man1/klevel.1.gz; do
        need "$K_MANDIR/$page"
        [ -e "$root/$K_MANDIR/$page" ] && { manual_page_renders "$root/$K_MANDIR/$page" || fault=1; }
    done
    need "$K_DOC_DIR/changelog.gz"
    need "$K_DOC_DIR/copyright"

    local desktop=$K_DATADIR/applications/$K_APP_ID.desktop
    local metainfo=$K_DATADIR/metainfo/$K_APPSTREAM_ID.metainfo.xml
    need "$desktop"
    need "$metainfo"
    for size in 16 32 48 64 128 256; do
        need "$K_DATADIR/icons/hicolor/${size}x${size}/apps/$K_APP_ID.png"
    done
    need "$K_DATADIR/icons/hicolor/scalable/apps/$K_APP_ID.svg"

    # The names that tie the files together must agree, and the menu starts the command.
    if [ -e "$root/$desktop" ]; then
        grep -qx "Icon=$K_APP_ID" "$root/$desktop" || { echo "desktop Icon is not $K_APP_ID"; fault=1; }
        local command
        command=$(desktop_command "$root/$desktop")
        [ "$command" = "$prefix/$K_GAMES_BINDIR/k" ] ||
            { echo "desktop Exec runs '$command', not $prefix/$K_GAMES_BINDIR/k"; fault=1; }
    fi
    if [ -e "$root/$metainfo" ]; then
        grep -q "<launchable type=\"desktop-id\">$K_APP_ID.desktop</launchable>" "$root/$metainfo" ||
            { echo "metainfo launchable is not $K_APP_ID.desktop"; fault=1; }
        grep -q "<id>$K_APPSTREAM_ID</id>" "$root/$metainfo" || { echo "metainfo id is not $K_APPSTREAM_ID"; fault=1; }
    fi
    return $fault
}
