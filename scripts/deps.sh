#!/usr/bin/env bash
# Makes sure the tools that build and test vole are present. As root it installs what is missing
# with apt-get; otherwise it names the missing Debian packages and stops.
# Usage: scripts/deps.sh [test]   ("test" also checks what the test suite needs)
set -eu
need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need+=(cmake)
have ninja || need+=(ninja-build)
have g++ || need+=(g++)
have bison || need+=(bison)
if [ "${1:-}" = test ]; then
  have python3 || need+=(python3)
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  # The manual page checks, the installation and the Debian package.
  have groff || need+=(groff-base)
  have mandoc || need+=(mandoc)
  have man || need+=(man-db)
  have dpkg-shlibdeps || need+=(dpkg-dev)
  have file || need+=(file)
fi
[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ] && have apt-get; then
  echo "installing: ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y "${need[@]}" >/dev/null 2>&1 || { apt-get update >/dev/null 2>&1 && apt-get install -y "${need[@]}" >/dev/null; }
else
  echo "vole needs these Debian packages: ${need[*]}" >&2
  echo "install them with: sudo apt-get install ${need[*]}" >&2
  exit 1
fi
