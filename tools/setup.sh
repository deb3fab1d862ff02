#!/usr/bin/env bash
# Set-up for a fresh Debian 12 machine: installs the packages the game needs, builds it, then
#   tools/setup.sh play   starts the game
#   tools/setup.sh test   runs the whole test suite (plain, then under ASan+UBSan, then the fuzzers)
set -euo pipefail
mode=${1:-play}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libx11-dev glslang-dev glslang-tools libspirv-cross-c-shared-dev
  libassimp-dev libopenal-dev libsndfile1-dev libstb-dev libfreetype-dev fonts-dejavu-core
  libgl1-mesa-dri xvfb xauth xdotool x11-utils gdb
  googletest libgtest-dev libbenchmark-dev libtinyobjloader-dev libbullet-dev libirrlicht-dev
)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# Runs a command on the display there is, or on a virtual one when there is none.
on_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then "$@"; else xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; fi
}

build() {  # build <folder> [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
}

case "$mode" in
  play)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd build/run && on_display ./quarrowind
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_WERROR=ON
    # The game-binary tests start the real game and wait for its window on a machine loaded by
    # the rest of the suite; a failed test gets one more run, as under the sanitizers below.
    (cd build && on_display ctest --output-on-failure -j "$jobs" --repeat until-pass:2)

    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DQW_SANITIZE=ON -DQW_BENCH=OFF -DQW_WERROR=ON
    # LeakSanitizer's tracer now and then crashes while it stops the threads of a process that
    # used Mesa's software GL ("Tracer caught signal 11"), failing a test that passed; a failed
    # test gets one more run here.
    (cd build-asan && on_display ctest --output-on-failure -j "$jobs" --repeat until-pass:2)

    target=fuzzers build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DQW_FUZZ=ON -DQW_TESTS=ON -DQW_BENCH=OFF
    for f in build-fuzz/tests/fuzz_*; do
      [ -x "$f" ] || continue
      echo "fuzzing $(basename "$f") for 30 s"
      corpus=$(mktemp -d)
      "$f" -max_total_time=30 -rss_limit_mb=2048 -max_len=65536 "$corpus" 2>&1 | tail -n 3
      rm -rf "$corpus"
    done
    ;;
  *)
    echo "usage: tools/setup.sh play|test" >&2
    exit 2
    ;;
esac
