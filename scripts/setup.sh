#!/usr/bin/env bash
# Installs what the build needs (when missing), then configures and builds.
#   scripts/setup.sh            the normal build in build/
#   scripts/setup.sh --asan     also the sanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

want_asan=0
for a in "$@"; do
  case "$a" in
    --asan) want_asan=1 ;;
    *) echo "setup.sh: unknown option $a" >&2; exit 2 ;;
  esac
done

mapfile -t pkgs < <(grep -v '^#' scripts/packages.txt | sed '/^$/d')
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "setup: these packages are missing; run as root:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=${TAV_JOBS:-$(nproc)}
build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
build build

# The program's desktop menu entry and icon for this user (freedesktop).
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
if [ -f build/out/share/applications/tavrino-dashpoint.desktop ]; then
  install -D -m 0644 build/out/share/applications/tavrino-dashpoint.desktop \
    "$data_home/applications/tavrino-dashpoint.desktop"
  install -D -m 0644 build/out/share/icons/hicolor/48x48/apps/tavrino-dashpoint.png \
    "$data_home/icons/hicolor/48x48/apps/tavrino-dashpoint.png"
fi
if [ $want_asan -eq 1 ]; then
  build build-asan -DTAV_SANITIZE=ON -DTAV_BUILD_BENCH=OFF
fi
