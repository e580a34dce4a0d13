#!/usr/bin/env bash
# The bash completion of skarbo-cli: commands first, then paths.
#
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
# shellcheck source=../../resources/skarbo-cli.bash-completion
. "$1"

complete -p skarbo-cli | grep -q -- '-F _skarbo_cli' || { echo "FAIL: skarbo-cli has no completion" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/My App.app" "$work/Other.app" "$work/Library"
touch "$work/notes.txt"
failures=0

# complete LINE: the candidates bash would offer for LINE (the cursor at its
# end), one per line, sorted.
complete_line() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1
  COMP_POINT=${#1}
  _skarbo_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

# line (no spaces inside a word) | the expected candidates, separated by
# ";"; "@" stands for the temporary folder.
cases=(
  "skarbo-cli |--help;--version;apps;frop;history;restore;scan"
  "skarbo-cli h|history"
  "skarbo-cli fr|frop"
  "skarbo-cli --v|--version"
  "skarbo-cli sc|scan"
  "skarbo-cli x|"
  "skarbo-cli frop --|--help"
  "skarbo-cli scan @/O|@/Other.app"
  "skarbo-cli frop --all @/|@/Library;@/My App.app;@/Other.app;@/notes.txt"
  "skarbo-cli apps --root @/L|@/Library"
  "skarbo-cli scan @/n|@/notes.txt"
)
for case in "${cases[@]}"; do
  line=${case%%|*}
  line=${line//@/$work}
  expected=${case#*|}
  expected=$(tr ';' '\n' <<<"${expected//@/$work}" | sed '/^$/d' | sort)
  actual=$(complete_line "$line" | sed '/^$/d')
  if [ "$expected" != "$actual" ]; then
    echo "FAIL: '$line' completes to [$actual], expected [$expected]" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "completion: ok"
