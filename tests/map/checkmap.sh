#!/usr/bin/env bash
# The map's target graph (the fenced "targets" block in docs/design.md) against the graph that
# CMake draws of the tree: a link added, dropped or renamed on one side only fails here, naming
# it. The tree is configured afresh in a folder of its own, with every option on (the fuzzer's
# too when clang is there), so the build folder is never touched. No display is needed.
# Usage: checkmap.sh CMAKE SOURCE_DIR
set -u
cmake=$1
source=$(realpath "$2")
map="$source/docs/design.md"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

options=(-DK_TESTS=ON -DK_BENCHMARKS=ON -DK_PACKAGING_CHECKS=ON)
fuzz=yes
if command -v clang++ >/dev/null; then
    options+=(-DK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)
else
    fuzz=no
    echo "no clang++: fuzz_level is not configured, and its links on the map are not checked"
fi
# One graph for the whole tree, without the per-target files.
printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' \
    > "$root/CMakeGraphVizOptions.cmake"
if ! "$cmake" -S "$source" -B "$root" "${options[@]}" --graphviz="$root/deps.dot" \
    > "$root/configure.log" 2>&1; then
    cat "$root/configure.log"
    echo "FAIL: the tree does not configure"
    exit 1
fi

# The project's own targets are the nodes without "::" or a path in their names; an edge is
# kept when it starts at one of them. What Qt's resource compiler adds to its generated target
# is Qt's plumbing, and a test's link to itself is an artefact of test discovery.
awk '/ -> / && /\/\/ / { sub(/.*\/\/ /, ""); print }' "$root/deps.dot" |
    awk -F' -> ' '$1 !~ /::|\// && $1 !~ /_resources_[0-9]+$/ && $1 != $2 { print $1 " " $2 }' |
    sort -u > "$root/cmake.edges"
awk '/\[ label = / && !/ -> / { sub(/.*label = "/, ""); sub(/".*/, ""); print }' "$root/deps.dot" |
    grep -v -e '::' -e '/' -e '^Executable$' -e 'Library$' -e '^Custom Target$' |
    sort -u > "$root/cmake.nodes"

# The map: lines "target → link link ..." inside the block that opens with ```targets; a "#"
# starts a comment.
awk '/^```targets$/ { inside = 1; next } /^```/ { inside = 0 } inside' "$map" |
    sed 's/#.*//' | awk -F'→' 'NF == 2 {
        n = split($1, from, " "); m = split($2, to, " ")
        for (i = 1; i <= m; i++) print from[1] " " to[i]
    }' | sort -u > "$root/map.edges"
if [ ! -s "$root/map.edges" ]; then
    echo "FAIL: no \`\`\`targets block in $map"
    exit 1
fi
if [ "$fuzz" = no ]; then
    grep -v '^fuzz_level ' "$root/map.edges" > "$root/map.kept"
    mv "$root/map.kept" "$root/map.edges"
fi
awk '{ print $1; print $2 }' "$root/map.edges" | sort -u > "$root/map.nodes"

failures=0
while read -r from to; do
    echo "FAIL: CMake links $from → $to; the map does not"
    failures=$((failures + 1))
done < <(comm -23 "$root/cmake.edges" "$root/map.edges")
while read -r from to; do
    echo "FAIL: the map shows $from → $to; CMake does not link it"
    failures=$((failures + 1))
done < <(comm -13 "$root/cmake.edges" "$root/map.edges")
while read -r target; do
    echo "FAIL: target $target is not on the map"
    failures=$((failures + 1))
done < <(comm -23 "$root/cmake.nodes" "$root/map.nodes")

echo "$(wc -l < "$root/cmake.edges") links in CMake, $(wc -l < "$root/map.edges") on the map; $failures difference(s)"
[ "$failures" = 0 ]
