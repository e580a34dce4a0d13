#!/usr/bin/env bash
# The bash, zsh and fish completions of skarbo-cli, each run by its own
# shell over the same command lines: commands, each command's options (less
# those given or excluded), folders or files where they are expected, and
# the ids of past frops after restore, read from a history that real frops
# wrote.
#
#   completion_test.sh SKARBO_CLI BASH_COMPLETION ZSH_COMPLETION FISH_COMPLETION
set -euo pipefail
cli=$1 bash_completion=$2 zsh_completion=$3 fish_completion=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A home whose history holds the frops of two applications. The
# completions run skarbo-cli as it is typed, so it goes on the PATH.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share LC_ALL=C.UTF-8
export PATH=$(dirname "$cli"):$PATH
for app in Example Other; do
  mkdir -p "$HOME/Applications/$app.app/Contents/MacOS" "$HOME/Library/Caches/org.example.$app"
  cat >"$HOME/Applications/$app.app/Contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundlePackageType</key><string>APPL</string>
<key>CFBundleName</key><string>$app</string>
<key>CFBundleIdentifier</key><string>org.example.$app</string>
<key>CFBundleExecutable</key><string>$app</string>
</dict></plist>
PLIST
  skarbo-cli frop "$HOME/Applications/$app.app" --yes >/dev/null
done
ids=$(skarbo-cli history --json | jq -r '.entries[].id' | sort)
[ "$(wc -l <<<"$ids")" -eq 2 ] || { echo "FAIL: the history holds no two frops: $ids" >&2; exit 1; }
first=$(head -n 1 <<<"$ids")
# Files and folders to complete.
files=$work/files
mkdir -p "$files/My App.app" "$files/Other.app" "$files/Library"
touch "$files/notes.txt"

# Each shell prints the candidates for a line, the cursor at its end, one a
# line; they are compared by their last component (zsh offers file names
# without their folder), without a folder's closing slash or a description.
complete_bash() {
  bash --norc --noprofile -c '
    . /usr/share/bash-completion/bash_completion
    . "$1"
    # The words as bash splits them: at spaces, and around "=".
    COMP_WORDS=()
    for word in $2; do
      while [[ $word == *=* ]]; do
        [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
        COMP_WORDS+=("=")
        word=${word#*=}
      done
      [[ -n $word ]] && COMP_WORDS+=("$word")
    done
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$2
    COMP_POINT=${#2}
    _skarbo_cli skarbo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' complete_bash "$bash_completion" "$1"
}
complete_zsh() {
  timeout 30 zsh -f "$here/complete.zsh" "$(dirname "$zsh_completion")" "$1"
}
complete_fish() {
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$fish_completion" "$1"
}

# line | the expected candidates, separated by ";". "@" stands for the
# folder of files, "ID" for the first frop's id.
cases=(
  "skarbo-cli h|history"
  "skarbo-cli fr|frop"
  "skarbo-cli --v|--version"
  "skarbo-cli x|"
  "skarbo-cli frop --dr|--dry-run"
  "skarbo-cli frop --|--all;--dry-run;--help;--json;--only;--yes"
  "skarbo-cli frop --all --json --|--dry-run;--help;--yes"
  "skarbo-cli frop --only @/notes.txt --|--dry-run;--help;--json;--only;--yes"
  "skarbo-cli frop --all @/n|notes.txt"
  "skarbo-cli scan @/O|Other.app"
  "skarbo-cli scan @/Other.app --|--help;--json;--verbose"
  "skarbo-cli apps --root @/|Library;My App.app;Other.app"
  "skarbo-cli apps --root=@/L|Library"
  "skarbo-cli history --s|--search"
  "skarbo-cli history --search |"
  "skarbo-cli restore |$(tr '\n' ';' <<<"$ids")"
  "skarbo-cli restore ${first:0:8}|ID"
  "skarbo-cli restore ID --|--dry-run;--help;--json;--only;--yes"
)
for shell in bash zsh fish; do
  for case in "${cases[@]}"; do
    line=${case%%|*}
    line=${line//ID/$first}
    line=${line//@/$files}
    expected=${case#*|}
    expected=$(tr ';' '\n' <<<"${expected//ID/$first}" | sed '/^$/d' | sort)
    actual=$(complete_$shell "$line" 2>"$work/stderr" | cut -f1 | sed -e 's|/$||' -e 's|.*/||' -e '/^$/d' | sort -u) ||
      fail "$shell: '$line' failed: $(cat "$work/stderr")"
    if [ "$expected" != "$actual" ]; then
      fail "$shell: '$line' completes to [$(tr '\n' ';' <<<"$actual")], expected [$(tr '\n' ';' <<<"$expected")]"
    fi
  done
done
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "completion in bash, zsh and fish: ok"
