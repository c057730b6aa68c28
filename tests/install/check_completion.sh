#!/bin/sh
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT
#
# Checks the shell completion of hexagram-render as installed: the bash file
# where bash-completion looks, the zsh file where zsh's own completions are,
# each loaded by its shell and completing an option, a colour name and a
# format; the colour names are Qt's, and zsh's options are --help's.
#
#   check_completion.sh BUILD_DIR HEXAGRAM_RENDER COLOUR_NAMES
#
# COLOUR_NAMES lists Qt's colour names, one a line. Exits 77 (skipped) when
# bash-completion or zsh is not installed, except under CI.
set -eu
build_dir=$1
render=$2
colour_names=$3
# shellcheck source-path=SCRIPTDIR source=../shared/checklib.sh
. "$(dirname "$0")/../shared/checklib.sh"

need_tools bash zsh pkg-config
bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || skip "bash-completion is not installed (scripts/install-deps.sh --test installs it)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
install_tree "$build_dir" "$root"
bash_dir=$(pkg-config --variable=completionsdir bash-completion)
bash_file="$root$bash_dir/hexagram-render"
zsh_file="$root/usr/share/zsh/vendor-completions/_hexagram-render"
[ -f "$bash_file" ] || fail "no bash completion at $bash_dir/hexagram-render"
[ -f "$zsh_file" ] || fail "no zsh completion at /usr/share/zsh/vendor-completions/_hexagram-render"

# The words bash offers for the last word of "hexagram-render $*", one a line.
bash_offers() {
    PATH="$(dirname "$render"):$PATH" bash --norc --noprofile -c '
        . "$0"; . "$1"; shift
        COMP_WORDS=(hexagram-render "$@"); COMP_CWORD=$#
        COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
        _hexagram_render hexagram-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}"' "$bash_completion" "$bash_file" "$@"
}
expect_bash() {
    line=$1
    shift
    # shellcheck disable=SC2086 # the line is split into words as a shell does
    offered=$(bash_offers $line | sort | tr '\n' ' ')
    [ "$offered" = "$* " ] || fail "bash offers '$offered' for 'hexagram-render $line', not '$*'"
}
expect_bash "--sha" --shade
expect_bash "--frame" --frame-time
expect_bash "-c tea" teal
expect_bash "--background tr" transparent
expect_bash "--format p" pdf png
expect_bash "-o star.png --dp" --dpi

# The line zsh makes of "hexagram-render $1" and a tab, as a person types
# it, in an interactive zsh on a pseudo-terminal; within 30 s, or nothing.
zsh_completes() {
    timeout 30 zsh -f -c '
        zmodload zsh/zpty
        zpty z zsh -f -i
        zpty -w z "fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; hexagram-render() { }"
        zpty -w z "print -r -- \${(U):-ready}"
        zpty -r -m z out "*READY*" || exit 1
        zpty -w -n z "hexagram-render $2"$'"'"'\t'"'"'
        zpty -r -m z out "*hexagram-render $3*" || exit 1
        zpty -d z' zsh "$(dirname "$zsh_file")" "$1" "$2" >/dev/null 2>&1
}
zsh_completes "--sha" "--shade" || fail "zsh does not complete 'hexagram-render --sha' to --shade"
zsh_completes "--color tea" "--color teal" || fail "zsh does not complete '--color tea' to teal"
zsh_completes "--format=sv" "--format=svg" || fail "zsh does not complete '--format=sv' to svg"

# The colour names, as Qt knows them, in both files.
for file in "$bash_file" "$zsh_file"; do
    listed=$(awk '/^_hexagram_render_colours="$/ || /^colours=\($/ { on = 1; next }
        on && /"$/ { print; on = 0 } /^\)$/ { on = 0 } on' \
        "$file" | tr -d '"' | tr -s ' ' '\n' | grep -E '^[a-z]+$' | sort -u)
    [ "$listed" = "$(sort -u "$colour_names")" ] || fail "$(basename "$file") does not list Qt's colour names"
done

# Every option --help lists, as zsh completes it.
for option in $("$render" --help | sed -n 's/^  \(-.*\)/\1/p' | sed 's/  .*//' | grep -oE -- '--[a-z-]+'); do
    grep -q -- "$option[=[]" "$zsh_file" || grep -q -- ",$option[=[]\|,$option}" "$zsh_file" \
        || fail "the zsh completion does not offer $option"
done
echo "check_completion: bash and zsh complete options, colours and formats from where they are installed"
