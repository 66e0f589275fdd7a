#!/usr/bin/env bash
# Set-up, build and test of the console on a Debian machine.
#   ./run.sh test      install the build's packages, build, run every test
#                      (release, then AddressSanitizer + UBSan, then the fuzzers:
#                      each replays its seeds and regression inputs and makes a
#                      fixed number of runs from seed 1, so one commit always
#                      gives the same answer)
#   ./run.sh build     configure and build the release tree only (build/release)
#   ./run.sh fuzz [s]  exploratory fuzzing by hand: every target for s seconds
#                      (default 60) from a fresh random seed, on a corpus kept in
#                      build/fuzz/explore/; what fails is saved under
#                      build/fuzz/found/<target>/: mend it and move the input
#                      into fuzz/<lib>/regressions/<Name>/
#   ./run.sh console [--fresh] [--field [field options]] [orvane options]
#                      the console on the board stand-ins (release build): the
#                      board root is kept in build/console/board (--fresh
#                      starts a new one); on $DISPLAY, else on a private Xvfb
#                      pictured in build/console/pictures/screen.png every 5 s;
#                      Ctrl-C ends it (tools/orvane/README.md). --field:
#                      the whole board instead (panelhost's display at
#                      --screen WxH, the receiver set up by rxsetup, the
#                      daemons), the vehicle on --path FILE at --speedup K;
#                      Ctrl-C or the power switch ends it
# Jobs for the builds and for CTest: the cores (nproc), or ORVANE_JOBS. Each
# stage of "test" ends with a line of its wall and CPU times.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ clang lld pkg-config libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qtbase5-dev libqt5svg5-dev libqt5opengl5-dev qtmultimedia5-dev qttools5-dev qttools5-dev-tools
  libkml-dev libshp-dev libexpat1-dev libasound2-dev libegl-dev libgles-dev libgl-dev
  libegl-mesa0 libgl1-mesa-dri
  xvfb xauth xdotool x11-utils x11-apps poppler-utils socat locales gdal-bin fonts-dejavu-core
)
JOBS=${ORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}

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

# A stage of the run, then its wall time and the CPU time of all it ran.
stage() { # name, command...
  local name=$1; shift
  local TIMEFORMAT="-- $name: %0R s wall, %0U s user + %0S s system"
  time "$@"
}

# The clang tree of the libFuzzer targets, only they and what they link;
# their names into the array fuzzers.
fuzzers=()
fuzz_build() {
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON -DORVANE_BENCH=OFF -DORVANE_WERROR=ON \
    -DORVANE_SANITIZE=address,undefined >/dev/null
  mapfile -t fuzzers < <(ninja -C build/fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
  if [ ${#fuzzers[@]} -gt 0 ]; then
    cmake --build build/fuzz -j "$JOBS" --target "${fuzzers[@]}"
  fi
}

# fuzz_<lib>_<Name> for the given seconds each from a fresh seed.
explore() { # seconds
  local seconds=$1 failed=() target lib name exe inputs
  fuzz_build >&2
  for target in "${fuzzers[@]}"; do
    lib=${target#fuzz_}; lib=${lib%%_*}
    name=${target#fuzz_"$lib"_}
    exe=$(find build/fuzz/fuzz/"$lib" -maxdepth 1 -name "$target" -type f | head -n 1)
    [ -n "$exe" ] || continue
    mkdir -p build/fuzz/explore/"$target" build/fuzz/found/"$target"
    inputs=()
    for dir in fuzz/"$lib"/seeds/"$name" fuzz/"$lib"/regressions/"$name"; do
      [ -d "$dir" ] && inputs+=("$dir")
    done
    echo "== $target (${seconds} s)"
    if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=60 -print_final_stats=1 \
      -artifact_prefix=build/fuzz/found/"$target"/ build/fuzz/explore/"$target" "${inputs[@]}" \
      >build/fuzz/found/"$target".log 2>&1; then
      failed+=("$target")
      tail -n 30 build/fuzz/found/"$target".log
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]} (inputs under build/fuzz/found/)" >&2
    return 1
  fi
  echo "no target failed"
}

# ./run.sh console --field: the whole board as the field run test sets it up
# (tools/orvane/launch.sh field): the launcher's field options first, then
# the console's.
console_field() {
  local options=()
  while [ $# -gt 0 ]; do
    case $1 in
      --screen | --path | --speed | --speedup | --family) options+=("$1" "$2"); shift 2 ;;
      *) break ;;
    esac
  done
  cmake --build build/release -j "$JOBS" --target orvane orvane_sounds boardsim canmuxd modulesim fieldsim \
    fixrelay settingctl rxsetup steerpost speedcast keywatch panelhost xwdpng
  exec tools/orvane/launch.sh --build build/release --root build/console/board \
    --pictures build/console/pictures "${fresh[@]}" ${options[@]+"${options[@]}"} field "$@"
}

cmd=${1:-test}
case "$cmd" in
  build)
    install_packages
    release
    ;;
  test)
    install_packages
    echo "== release build ($JOBS jobs)"
    stage "release build" release
    stage "release tests" run_tests build/release
    echo "== address and undefined-behaviour sanitizers"
    stage "sanitizer build" configure_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON \
      -DORVANE_SANITIZE=address,undefined -DORVANE_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      stage "sanitizer tests" run_tests build/asan
    echo "== fuzzers (clang, libFuzzer; seeds, regressions, then fixed runs from seed 1)"
    stage "fuzz build" fuzz_build
    if [ ${#fuzzers[@]} -gt 0 ]; then
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        stage "fuzz tests" run_tests build/fuzz -L fuzz
    fi
    ;;
  fuzz)
    install_packages
    explore "${2:-60}"
    ;;
  console)
    shift
    fresh=()
    if [ "${1:-}" = "--fresh" ]; then
      fresh=(--fresh)
      shift
    fi
    install_packages
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON >/dev/null
    if [ "${1:-}" = "--field" ]; then
      shift
      console_field "$@"
    fi
    cmake --build build/release -j "$JOBS" --target orvane boardsim canmuxd modulesim fieldsim fixrelay \
      settingctl xwdpng
    exec tools/orvane/launch.sh --build build/release --root build/console/board \
      --pictures build/console/pictures "${fresh[@]}" run "$@"
    ;;
  *)
    echo "usage: $0 {test|build|fuzz [seconds]|console [--fresh] [orvane options]}" >&2
    exit 2
    ;;
esac
