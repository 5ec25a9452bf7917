#!/usr/bin/env bash
# Installs every Debian 12 package the project builds and tests with.
# Idempotent: packages already present are left alone. Runs as root or via sudo.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

native=(
  build-essential cmake ninja-build ccache pkg-config git python3
  clang-16 libclang-rt-16-dev unicode-data
  libgrpc++-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler
  # the static archives the Release build links: gRPC, upb, abseil, c-ares
  libgrpc-dev libabsl-dev libc-ares-dev
  libzstd-dev zstd libpcre2-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libvulkan-dev mesa-vulkan-drivers
  libsdl2-dev
  tmux libvterm-dev
)
# i386 targets of the two C deliverables, run under qemu-user.
cross=(
  gcc-i686-linux-gnu g++-i686-linux-gnu libc6-dev-i386-cross qemu-user libgtest-dev:i386
  libvulkan-dev:i386 libvulkan1:i386 mesa-vulkan-drivers:i386
  libsdl2-dev:i386
)

missing=()
for p in "${native[@]}" "${cross[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
