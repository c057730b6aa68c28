#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

# Checks the project's own sources: clang-format leaves every C++ file as it
# is, clang-tidy (.clang-tidy) finds nothing, the committed icon is what
# hexagram-make-icon (tools/) makes with the program's SVG writer, and reuse finds the copyright and licence of
# every file (in its SPDX lines or in .reuse/dep5).
#
#   scripts/lint.sh BUILD_DIR
#
# BUILD_DIR is a finished build: clang-tidy reads its compile_commands.json
# and needs the moc output the build generates. LINT_JOBS (default: the
# number of processors) sets how many clang-tidy runs go at once.
set -eu

cd "$(dirname "$0")/.."
build_dir="${1:?usage: scripts/lint.sh BUILD_DIR}"
jobs="${LINT_JOBS:-$(nproc 2>/dev/null || echo 2)}"
database="$build_dir/compile_commands.json"

fail() {
    echo "lint: $*" >&2
    exit 1
}

for tool in clang-format clang-tidy reuse; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool not found (scripts/install-deps.sh --lint installs it)"
done
[ -f "$database" ] || fail "no $database: configure and build there first"

sources=$(find src tests bench tools -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)

echo "lint: clang-format"
# shellcheck disable=SC2086 # one word per file; the names have no spaces
clang-format --dry-run --Werror $sources || fail "clang-format would change the files above: run clang-format -i on them"

echo "lint: icon"
icon_tool="$build_dir/tools/hexagram-make-icon"
[ -x "$icon_tool" ] || fail "no $icon_tool: build $build_dir first"
"$icon_tool" - | cmp -s - data/org.hexagram.Hexagram.svg \
    || fail "data/org.hexagram.Hexagram.svg is not what $icon_tool makes: run it on that file and commit the result"

echo "lint: reuse"
# reuse skips what git ignores; its report names each file it finds wanting.
reuse lint >"$build_dir/reuse.log" 2>&1 || { cat "$build_dir/reuse.log"; fail "reuse lint: files above lack a copyright or licence"; }

# clang-tidy checks the sources the build compiles, headers through them;
# a source of a part this build leaves out cannot be checked.
units=""
for file in $sources; do
    case "$file" in *.cpp) ;; *) continue ;; esac
    if grep -qF "\"file\": \"$PWD/$file\"" "$database"; then
        units="$units $file"
    else
        echo "lint: $file is not built in $build_dir, not checked by clang-tidy"
    fi
done
[ -n "$units" ] || fail "$database lists none of the project's sources"

echo "lint: clang-tidy on$units"
log="$build_dir/clang-tidy.log"
status=0
# shellcheck disable=SC2086
printf '%s\n' $units | xargs -P "$jobs" -n 1 clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' \
    >"$log" 2>&1 || status=$?
# Each run counts the warnings it filtered out of Qt's headers; only ours matter.
grep -v '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' "$log" || true
[ "$status" -eq 0 ] || fail "clang-tidy found problems (above)"
echo "lint: all clean"
