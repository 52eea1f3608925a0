#!/usr/bin/env bash
# Every Apple function the macOS layer declares for the compile check must exist on the oldest macOS the
# bundle starts on: refuses a declaration whose INSTALLER_MACOS(version) is newer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
floor=${1:-10.15}
versions=$(grep -rhoE 'INSTALLER_MACOS\([0-9.]+\)' "$here/frameworks" | grep -oE '[0-9.]+')
newer=""
while read -r version; do
  [[ $(printf '%s\n%s\n' "$floor" "$version" | sort -V | tail -1) == "$floor" ]] || newer+=" $version"
done < <(sort -uV <<<"$versions")
if [[ -n $newer ]]; then
  echo "framework declarations newer than macOS $floor:$newer" >&2
  exit 1
fi
echo "$(wc -l <<<"$versions") framework declarations, all available on macOS $floor"
