#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the local backend with a demo coach
# and then the app against it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VESTREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
# The app and the local backend only: the tests are the test command's to build.
targets="vestrel"
[ -f "$root/localbackend/CMakeLists.txt" ] && targets="$targets vestrel_local_backend"
# The app carries the local backend's publishable key from its build: a build folder without one
# is configured with the demo's key, so that a first run builds once.
key_setting=()
if [ -x "$root/localbackend/scripts/demo.sh" ] \
    && ! grep -q '^VESTREL_BACKEND_KEY:[A-Z]*=.' "$build/CMakeCache.txt" 2>/dev/null; then
    key_setting=("-DVESTREL_BACKEND_KEY=$(bash "$root/localbackend/scripts/demo.sh" key "$build")")
fi
VESTREL_TARGETS="$targets" bash "$root/scripts/build.sh" "${key_setting[@]}"
if [ -x "$root/localbackend/scripts/demo.sh" ]; then
    exec bash "$root/localbackend/scripts/demo.sh" "$build/vestrel"
fi
exec "$build/vestrel"
