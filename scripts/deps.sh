#!/usr/bin/env bash
# Installs what building and testing tvk needs on Debian, as root or through
# sudo. Only missing packages are installed.
#   deps.sh          compiler, CMake, PCRE2, GoogleTest, xmllint, python3
#   deps.sh --ci     also what CI needs beyond that: Chromium (browser test);
#                    clang 14 with its run-time libraries and symbolizer (the
#                    fuzzers); the i386 cross compiler and the i386 C, C++ and
#                    PCRE2 libraries (the 32-bit deliverables); qemu-user, which
#                    runs them where the kernel cannot run 32-bit programs;
#                    file and binutils (checking what was built)
set -eu
PKGS="g++ cmake make libpcre2-dev libgtest-dev libxml2-utils python3"
CI=0
[ "${1:-}" = "--ci" ] && CI=1
if [ "$CI" = 1 ]; then
  PKGS="$PKGS chromium clang-14 libclang-rt-14-dev llvm-14 file binutils"
  PKGS="$PKGS g++-i686-linux-gnu libc6-dev-i386-cross libpcre2-dev:i386 libstdc++6:i386 qemu-user"
fi
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
MISSING=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || MISSING="$MISSING $p"
done
[ -z "$MISSING" ] && exit 0
if [ "$CI" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $MISSING
