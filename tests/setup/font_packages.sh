#!/usr/bin/env bash
# Every font the game ships is copied from a Debian package, and a new
# machine only has the packages scripts/setup.sh installs. A font manifest
# that names the wrong package still builds on a machine that happens to
# have the right one, so check both halves here: the package named in
# assets/fonts.txt owns the font's file, and setup installs that package.
#   font_packages.sh SOURCE-ROOT
set -u
root=${1:?usage: font_packages.sh SOURCE-ROOT}
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "no dpkg-query: not a Debian machine, nothing to check"
  exit 77
fi
installs=$("$root/scripts/setup.sh" --packages) || { echo "scripts/setup.sh --packages failed"; exit 1; }
failures=0
checked=0
while read -r line_no file package; do
  checked=$((checked + 1))
  where="assets/fonts.txt:$line_no"
  # "pkg-a, pkg-b: /path" when several packages ship one path.
  owners=$(dpkg-query -S "$file" 2>/dev/null | grep -v '^diversion' | sed 's/: .*//' | tr ',' '\n' | tr -d ' ')
  if [ -z "$owners" ]; then
    echo "$where: no installed package owns $file (the line names $package)"
    failures=$((failures + 1))
  elif ! grep -qx -- "$package" <<<"$owners"; then
    echo "$where: $file belongs to $(echo $owners), not to $package"
    failures=$((failures + 1))
  fi
  if ! grep -qx -- "$package" <<<"$installs"; then
    echo "$where: scripts/setup.sh does not install $package"
    failures=$((failures + 1))
  fi
done < <(awk '!/^[[:space:]]*(#|$)/ { print NR, $(NF-1), $NF }' "$root/assets/fonts.txt")
if [ "$checked" -eq 0 ]; then
  echo "assets/fonts.txt lists no font"
  exit 1
fi
echo "$checked fonts checked, $failures problems"
[ "$failures" -eq 0 ]
