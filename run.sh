#!/usr/bin/env bash
# Set-up, build and test of the console on a Debian machine.
#   ./run.sh test      install the build's packages, build, run every test
#                      (release, then AddressSanitizer + UBSan, then the fuzzers)
#   ./run.sh build     configure and build the release tree only (build/release)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ clang pkg-config libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qtbase5-dev libqt5svg5-dev libqt5opengl5-dev qtmultimedia5-dev qttools5-dev qttools5-dev-tools
  libkml-dev libshp-dev libexpat1-dev libasound2-dev libegl-dev libgles-dev libgl-dev
  libegl-mesa0 libgl1-mesa-dri
  xvfb xauth poppler-utils socat
)
JOBS=$(nproc 2>/dev/null || echo 2)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
  fi
}

configure_build() { # dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

release() {
  configure_build build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON
}

run_tests() { # dir, ctest args...
  local dir=$1; shift
  (cd "$dir" && ctest -j "$JOBS" --output-on-failure --timeout 600 "$@")
}

cmd=${1:-test}
case "$cmd" in
  build)
    install_packages
    release
    ;;
  test)
    install_packages
    echo "== release build"
    release
    run_tests build/release
    echo "== address and undefined-behaviour sanitizers"
    configure_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON \
      -DORVANE_SANITIZE=address,undefined -DORVANE_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build/asan
    echo "== fuzzers (clang, libFuzzer)"
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF \
      -DORVANE_SANITIZE=address,undefined >/dev/null
    mapfile -t fuzzers < <(ninja -C build/fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
    if [ ${#fuzzers[@]} -gt 0 ]; then
      cmake --build build/fuzz -j "$JOBS" --target "${fuzzers[@]}"
      run_tests build/fuzz -L fuzz
    fi
    ;;
  *)
    echo "usage: $0 {test|build}" >&2
    exit 2
    ;;
esac
