# bash completion for vantorim-cli. The commands and each command's options
# are read from the program's own --help texts, so they never fall behind.

_vantorim_cli() {
  local cur prev words cword
  if declare -F _init_completion >/dev/null; then
    _init_completion || return
  else
    cur=${COMP_WORDS[COMP_CWORD]} words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
  fi
  local cli=${words[0]}
  if [[ $cword -eq 1 ]]; then
    local commands
    commands=$("$cli" --help 2>/dev/null | sed -n 's/^  \([a-z0-9][a-z0-9-]*\) .*/\1/p')
    mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
    return
  fi
  if [[ $cur == -* ]]; then
    local options
    options=$("$cli" "${words[1]}" --help 2>/dev/null | grep -oE '^ +-[-A-Za-z0-9]*(, --[-A-Za-z0-9]+)?' | tr -s ', ' '\n\n')
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  if declare -F _filedir >/dev/null; then
    _filedir
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _vantorim_cli vantorim-cli
