# bash completion for romwriter and romwriter_tty: the long options as the
# program's --help lists them, the device names of the catalogue
# (--list-devices, run in the current folder, which holds ROM.CFG), and image
# files by their formats' extensions. Installed as
# share/bash-completion/completions/romwriter and .../romwriter_tty.

# The extensions a write file's name tells the format by (any case).
_romwriter_image_glob='@(bin|hex|ihx|ihex|h86|s19|s28|s37|srec|mot|s)'

# The long options of program $1, "--name=" for one that takes a joined value.
_romwriter_options() {
  "$1" --help </dev/null 2>/dev/null |
    sed -n 's/^ *\(--[a-z][a-z-]*\)\(=\)\{0,1\}.*/\1\2/p'
}

# The names --format takes, from the line under "--format=NAME" in --help.
_romwriter_formats() {
  "$1" --help </dev/null 2>/dev/null | sed -n '/--format=NAME/{n;s/,/ /g;p;}'
}

_romwriter_devices() {
  "$1" --list-devices </dev/null 2>/dev/null | awk '{ print $1 }'
}

# Files whose extension names an image format, and folders to go into.
_romwriter_images() {
  local cur=$1 f
  local -a out=()
  local old_extglob old_nocase
  old_extglob=$(shopt -p extglob)
  old_nocase=$(shopt -p nocasematch)
  shopt -s extglob nocasematch
  while IFS= read -r f; do
    if [[ -d $f ]]; then
      out+=("$f/")
    elif [[ $f == *.$_romwriter_image_glob ]]; then
      out+=("$f")
    fi
  done < <(compgen -f -- "$cur")
  eval "$old_extglob"
  eval "$old_nocase"
  printf '%s\n' "${out[@]}"
}

_romwriter() {
  local prog=${COMP_WORDS[0]}
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]:-}
  local option="" value=""
  # "--device=27C2" as one word, or split at "=" (COMP_WORDBREAKS holds it
  # by default): "--device" "=" "27C2", or "--device" "=" at the "=".
  if [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    value=${cur#*=}
  elif [[ $cur == = ]]; then
    option=$prev
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
    value=$cur
  elif [[ $prev == --@(device|write|read|verify|copy|format|log|lang|list-devices) ]]; then
    option=$prev
    value=$cur
  elif [[ $COMP_CWORD -ge 2 && ${COMP_WORDS[COMP_CWORD - 2]} == --copy ]]; then
    option=--copy
    value=$cur
  fi
  # The prefix the candidates need: the whole word when it was not split.
  local head=""
  [[ $cur == --*=* ]] && head="$option="

  local -a found=()
  case $option in
    --device | --list-devices)
      mapfile -t found < <(compgen -W "$(_romwriter_devices "$prog")" -- "${value^^}")
      ;;
    --write | --read | --verify | --copy | --log)
      compopt -o filenames 2>/dev/null || :
      mapfile -t found < <(_romwriter_images "$value")
      ;;
    --format)
      mapfile -t found < <(compgen -W "$(_romwriter_formats "$prog")" -- "$value")
      ;;
    --lang)
      mapfile -t found < <(compgen -W "ja en" -- "$value")
      ;;
    "")
      if [[ $cur == -* ]]; then
        mapfile -t found < <(compgen -W "$(_romwriter_options "$prog")" -- "$cur")
        [[ ${#found[@]} -eq 1 && ${found[0]} == *= ]] && compopt -o nospace 2>/dev/null || :
      else
        compopt -o filenames 2>/dev/null || :
        mapfile -t found < <(_romwriter_images "$cur")
      fi
      ;;
  esac
  COMPREPLY=()
  local f
  for f in "${found[@]}"; do COMPREPLY+=("$head$f"); done
}

complete -F _romwriter romwriter romwriter_tty
