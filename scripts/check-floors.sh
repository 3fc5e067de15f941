#!/usr/bin/env bash
# Fails, naming the line, when a file under src/ includes a folder its own
# folder may not look into: each floor sees only the floors below it
# (docs/architecture.md), and the game and the menus never see each other.
set -euo pipefail
cd "$(dirname "$0")/../src"

# folder: the folders it may include besides itself
declare -A may_include=(
  [storage]=""
  [mp3]=""
  [platform]="storage"
  [desktop]="storage platform"
  [surfaces]="platform storage"
  [framework]="platform surfaces storage"
  [text]="platform surfaces framework storage"
  [music]="platform storage mp3"
  [charts]="platform music storage mp3"
  [steptext]=""
  [stepcursor]="platform music charts storage mp3"
  [stepfiles]="platform music charts storage mp3 stepcursor steptext"
  [scores]="platform music charts storage mp3"
  [library]="platform music charts stepfiles stepcursor steptext storage mp3"
  [session]="platform music charts stepfiles stepcursor steptext library storage mp3 scores"
  [pieces]="platform surfaces framework music charts storage mp3"
  [game]="platform surfaces framework text music charts stepfiles stepcursor steptext library session storage mp3 scores pieces"
  [menuparts]="platform surfaces framework text music charts stepfiles stepcursor steptext library session storage mp3 scores"
  [menus]="platform surfaces framework text music charts stepfiles stepcursor steptext library session storage mp3 scores menuparts"
  [simulation]="platform surfaces framework storage"
  [app]="platform surfaces framework text music charts stepfiles stepcursor steptext library session game menus storage mp3 desktop scores pieces menuparts"
)

status=0
for dir in */; do
  dir=${dir%/}
  if [ -z "${may_include[$dir]+set}" ]; then
    echo "src/$dir: a folder with no floor; give it one in scripts/check-floors.sh and docs/architecture.md" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    case $target in
      */*) folder=${target%%/*} ;;
      *) continue ;;  # a header of the file's own folder
    esac
    [ "$folder" = "$dir" ] && continue
    if [[ " ${may_include[$dir]} " != *" $folder "* ]]; then
      echo "src/$file:$line: $dir may not include $folder: $text" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
done
[ "$status" -eq 0 ] && echo "floors: every include looks downward"
exit "$status"
