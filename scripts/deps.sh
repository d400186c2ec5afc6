#!/usr/bin/env bash
# Makes sure the tools that build and test vole are present. As root it installs what is missing
# with apt-get; otherwise it names the missing Debian packages and stops.
# Usage: scripts/deps.sh [test]
#   "test" also checks what the test suite needs, the libFuzzer harnesses' clang and fuzzer
#   runtime included.
set -eu
need=()
have() { command -v "$1" >/dev/null 2>&1; }
install_needed() {
  [ ${#need[@]} -eq 0 ] && return 0
  if [ "$(id -u)" = 0 ] && have apt-get; then
    echo "installing: ${need[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y "${need[@]}" >/dev/null 2>&1 || { apt-get update >/dev/null 2>&1 && apt-get install -y "${need[@]}" >/dev/null; }
  else
    echo "vole needs these Debian packages: ${need[*]}" >&2
    echo "install them with: sudo apt-get install ${need[*]}" >&2
    exit 1
  fi
  need=()
}
have cmake || need+=(cmake)
have ninja || need+=(ninja-build)
have g++ || need+=(g++)
have bison || need+=(bison)
if [ "${1:-}" = test ]; then
  have python3 || need+=(python3)
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  # The manual page checks, the installation and the Debian package and its lintian check.
  have groff || need+=(groff-base)
  have mandoc || need+=(mandoc)
  have man || need+=(man-db)
  have dpkg-shlibdeps || need+=(dpkg-dev)
  have file || need+=(file)
  have lintian || need+=(lintian)
  # GNU parallel, for the test that spreads one job over several processes with it (moreutils
  # has a command of the same name that is another program).
  parallel --version 2>/dev/null | grep -q '^GNU parallel' || need+=(parallel)
fi
if [ "${1:-}" = test ]; then have clang++ || need+=(clang); fi
install_needed
# The fuzzer runtime belongs to the installed clang's version (libclang-rt-14-dev for clang 14).
if [ "${1:-}" = test ]; then
  runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
  if [ ! -f "$runtime" ]; then
    major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
    need+=("libclang-rt-$major-dev")
    install_needed
  fi
fi
