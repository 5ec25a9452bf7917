#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs.
#   install-deps.sh        everything the project builds and tests with (tools/test.sh)
#   install-deps.sh demo   only what the optimised client and the demo daemon build and run with
#                          (tools/demo.sh): no test, benchmark or cross-build package, no
#                          foreign architecture
# Idempotent: packages already present are left alone. Runs as root or via sudo.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# What the demo's build (preset "demo" of CMakePresets.json) configures, compiles and links with.
demo=(
  build-essential cmake ninja-build pkg-config
  libgrpc++-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler
  # the static archives the Release build links: gRPC, upb, abseil, c-ares
  libgrpc-dev libabsl-dev libc-ares-dev
  libzstd-dev libpcre2-dev libcli11-dev libfmt-dev
)
# The rest of the native builds: tests, end-to-end tests, benchmarks, fuzzers, the C deliverables.
native=(
  ccache git python3
  clang-16 libclang-rt-16-dev unicode-data zstd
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
# armhf target of orbelin-tui: Debian's cross compiler and the multiarch armhf libraries it
# links (same versions as the amd64 ones, co-installable), run under qemu-arm. protoc and
# grpc_cpp_plugin stay the build machine's own.
cross_armhf=(
  g++-arm-linux-gnueabihf
  libgrpc++-dev:armhf libprotobuf-dev:armhf libzstd-dev:armhf libpcre2-dev:armhf libfmt-dev:armhf
  libgtest-dev:armhf libgmock-dev:armhf
)

case ${1:-all} in
  all)
    wanted=("${demo[@]}" "${native[@]}" "${cross[@]}" "${cross_armhf[@]}")
    architectures=(i386 armhf)
    ;;
  demo)
    wanted=("${demo[@]}")
    architectures=()
    ;;
  *) echo "install-deps: unknown set: $1 (demo, or nothing for all)" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

for arch in "${architectures[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $SUDO dpkg --add-architecture "$arch"
  fi
done
# Another package manager (an unattended upgrade, a software centre) may hold apt's lock for a
# while: wait for it rather than fail at once.
apt_get() { $SUDO apt-get -o DPkg::Lock::Timeout=300 "$@"; }
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
