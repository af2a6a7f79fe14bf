#!/usr/bin/env bash
# Configures and builds Vestrel into build/ (optimised, without debug info unless VESTREL_BUILD_TYPE
# says otherwise). Extra arguments go to CMake; VESTREL_TARGETS names the targets to build (all
# when unset).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VESTREL_BUILD_DIR:-$root/build}"
jobs="${VESTREL_JOBS:-$(nproc)}"
type="${VESTREL_BUILD_TYPE:-Release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@"
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" ${VESTREL_TARGETS:+--target $VESTREL_TARGETS}
