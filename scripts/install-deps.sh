#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run. Quiet when all is present.
# --server: only what the platform core, the server and their tests need (no SDL2, no fontconfig).
set -euo pipefail

# What the server needs; the game needs these and the rest.
server=(
  build-essential cmake ninja-build pkg-config ccache
  nlohmann-json3-dev libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev
  libsqlite3-dev libenet-dev
  libgtest-dev libgmock-dev
)
game=(
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core libfontconfig-dev
  libbenchmark-dev
)

case "${1:-}" in
  "") packages=("${server[@]}" "${game[@]}") ;;
  --server) packages=("${server[@]}") ;;
  *) echo "usage: $0 [--server]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
