#!/usr/bin/env bash
# klevel reads levels with nothing of a desktop: no display, no XDG_RUNTIME_DIR, no Qt Gui or
# Widgets among its libraries. It prints its report and nothing else, on stderr nothing, and
# writes nothing (its HOME and TMPDIR stay empty). Usage: nodisplay.sh KLEVEL DATA_DIR
set -euo pipefail
klevel=$(realpath "$1")
data=$(realpath "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/home" "$root/tmp" "$root/work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ldd "$klevel" | grep -E 'libQt6(Gui|Widgets)'; then
    fail "klevel links Qt Gui or Widgets"
fi

cp "$data/Fase1.gme" "$data/Fase2.gme" "$root/work/"
printf 'W0W0\nW0B1Dx\n' > "$root/work/bad.gme"
cd "$root/work"
status=0
env -i PATH=/usr/bin:/bin HOME="$root/home" TMPDIR="$root/tmp" \
    "$klevel" check Fase1.gme Fase2.gme bad.gme > "$root/out" 2> "$root/err" || status=$?
[ "$status" = 1 ] || fail "exit status $status, not 1 for a broken level"
[ -s "$root/err" ] && fail "stderr: $(head -3 "$root/err")"
grep -qx 'Fase1.gme: .* cells' "$root/out" || fail "no report for Fase1.gme: $(head -3 "$root/out")"
grep -qx 'Fase2.gme: .* cells' "$root/out" || fail "no report for Fase2.gme"
grep -qx "bad.gme:2:6: error: 'x' is not a valid integer value" "$root/out" ||
    fail "the broken level's report: $(grep bad.gme "$root/out")"
written=$(find "$root/home" "$root/tmp" -mindepth 1)
[ -z "$written" ] || fail "klevel wrote: $written"
[ "$(ls -A "$root/work" | sort | tr '\n' ' ')" = "Fase1.gme Fase2.gme bad.gme " ] ||
    fail "klevel wrote in its folder: $(ls -A "$root/work")"

echo "$failures failure(s)"
[ "$failures" = 0 ]
