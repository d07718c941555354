#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once as built for users,
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/instalar-dependencias.sh

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
trabajos=$(nproc)
# A test that does not end fails after this many seconds instead of holding CI to its own limit:
# some nine times the slowest test of either build (about 13 s, a demo song played to its end).
# Tests with a TIMEOUT of their own keep it.
limite=120

cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/normal -j "$trabajos"
ctest --test-dir build/normal --output-on-failure -j "$trabajos" --timeout "$limite"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOCALINDOREX_SANITIZE=ON -DVOCALINDOREX_BENCH=OFF
cmake --build build/asan -j "$trabajos"
ctest --test-dir build/asan --output-on-failure -j "$trabajos" --timeout "$limite"
