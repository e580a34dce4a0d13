# The candidates zsh's completion system offers for a command line, one a
# line: an interactive zsh on a pseudo-terminal, with compinit and the
# completion functions of FOLDER, is sent the line and a Tab. compadd is
# wrapped to print what each call offers.
#
#   zsh -f complete.zsh FOLDER LINE
zmodload zsh/zpty || exit 2
folder=$1 line=$2

zpty shell zsh -f -i
zpty -w shell "PS1= PROMPT= RPROMPT="
zpty -w shell "fpath=(${(q)folder} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'bindkey "^I" complete-word'
# Calls that only ask which words match (-O, -A, -D) go through. The others
# print their matches, each after a mark (unquoted: file names come
# quoted), and add them, so that the completion system takes them and
# tries nothing else.
zpty -w shell 'compadd() {
  local arg
  for arg in "$@"; do
    [[ $arg == (-|--) ]] && break
    if [[ $arg == -[OAD]* ]]; then builtin compadd "$@"; return; fi
  done
  local -a matches
  builtin compadd -O matches "$@"
  local match
  for match in $matches; do print -r -- "<mat""ch>${(Q)match}"; done
  builtin compadd "$@"
}'
zpty -w shell 'comppostfuncs=(_complete_done); _complete_done() { print -r -- "<do""ne>"; exit }'
# The marks are written apart so that the echo of a command is no mark.
zpty -w shell "print -r -- '<rea''dy>'"
zpty -r shell out '*<ready>*' || exit 2
zpty -w -n shell "$line"$'\t'
zpty -r shell out '*<done>*' || exit 2
zpty -d shell
# The first mark may share its line with the echo of the line typed.
for row in ${(f)out}; do
  row=${row%$'\r'}
  [[ $row == *'<match>'* ]] && print -r -- ${row##*'<match>'}
done
exit 0
