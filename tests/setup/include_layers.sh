#!/usr/bin/env bash
# The game's folders are floors: each may include its own floor and those
# below it, never one above, and a scene group never includes another group.
#   helpers < scenes/shell < scenes/kit < scene groups < SceneTable < startup
# The shell may see the route table's interface (SceneTable.h) to open a
# scene by number.
#   include_layers.sh SOURCE-ROOT
set -u
root=${1:?usage: include_layers.sh SOURCE-ROOT}
cd "$root" || exit 1

floor() {  # the floor of a path under game/, and its group name
  case "$1" in
    game/helpers/*) echo "0 helpers" ;;
    game/scenes/shell/*) echo "1 shell" ;;
    game/scenes/kit/*) echo "2 kit" ;;
    game/scenes/*/*) local g=${1#game/scenes/}; echo "3 ${g%%/*}" ;;
    game/SceneTable.*) echo "4 table" ;;
    game/startup/*) echo "5 startup" ;;
    *) echo "? ?" ;;
  esac
}

problems=0
checked=0
while IFS= read -r file; do
  read -r from_floor from_group <<<"$(floor "$file")"
  if [ "$from_floor" = "?" ]; then
    echo "$file: a folder with no floor"
    problems=$((problems + 1))
    continue
  fi
  while IFS=: read -r line target; do
    checked=$((checked + 1))
    read -r to_floor to_group <<<"$(floor "$target")"
    if [ "$to_floor" = "?" ]; then
      echo "$file:$line: includes $target, which is in no floor"
      problems=$((problems + 1))
    elif [ "$to_floor" -gt "$from_floor" ]; then
      if [ "$from_group" = "shell" ] && [ "$target" = "game/SceneTable.h" ]; then continue; fi
      echo "$file:$line: $from_group includes $target, a floor above it"
      problems=$((problems + 1))
    elif [ "$to_floor" = 3 ] && [ "$from_floor" = 3 ] && [ "$to_group" != "$from_group" ]; then
      echo "$file:$line: scene group $from_group includes $target of group $to_group"
      problems=$((problems + 1))
    fi
  done < <(grep -n -o '^#include "game/[^"]*"' "$file" | sed 's/#include "\(.*\)"/\1/')
done < <(find game -name '*.cpp' -o -name '*.h' | sort)
if [ "$checked" -eq 0 ]; then
  echo "no game includes found under $root/game"
  exit 1
fi
echo "$checked includes checked, $problems problems"
[ "$problems" -eq 0 ]
