#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test through CTest, then runs each
# fuzz target for a short while (VESTREL_FUZZ_SECONDS, default 30).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VESTREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "${VESTREL_TEST_JOBS:-$(nproc)}" --timeout 600
bash "$root/scripts/fuzz.sh" --time "${VESTREL_FUZZ_SECONDS:-30}"
