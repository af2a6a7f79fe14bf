#!/usr/bin/env bash
# The install step and the Windows installer script: `cmake --install` makes the application folder
# (program, its modules, Qt's Turkish translations, assets), and makensis builds Vestrel-Setup.exe
# from such a folder. Only a Windows build has the real program, so placeholders stand in for
# vestrel.exe and its module DLLs; what is checked is the install layout and that the script itself
# builds, warnings counted as errors, and refuses a folder without the modules.
#   windows_installer_test.sh <build-folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:?build folder}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v makensis >/dev/null || fail "makensis is missing (Debian package nsis)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

cmake --install "$build" --prefix "$work/app" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
[ -x "$work/app/vestrel" ] || [ -f "$work/app/vestrel.exe" ] || fail "the install has no program"
[ -s "$work/app/translations/qtbase_tr.qm" ] || fail "the install has no Qt Turkish translations"
for module in vestrel_print vestrel_keychain; do
    [ -f "$work/app/$module.so" ] || [ -f "$work/app/$module.dll" ] || fail "the install has no module $module beside the program"
done

mkdir -p "$work/payload"
cp -r "$work/app/translations" "$work/payload/"
[ -d "$work/app/assets" ] && cp -r "$work/app/assets" "$work/payload/"
printf 'placeholder for the Windows program\n' >"$work/payload/vestrel.exe"

# Without a module the installer is not built.
printf 'placeholder for the print module\n' >"$work/payload/vestrel_print.dll"
if makensis -WX -V2 -DVERSION="$version" -DPAYLOAD_DIR="$work/payload" -DOUTFILE="$work/Incomplete-Setup.exe" \
    "$root/installer/vestrel.nsi" >"$work/incomplete.log" 2>&1; then
    fail "makensis built an installer without the credential-store module"
fi
grep -q "no vestrel_keychain.dll" "$work/incomplete.log" || { cat "$work/incomplete.log" >&2; fail "makensis failed for another reason than the missing module"; }
printf 'placeholder for the credential-store module\n' >"$work/payload/vestrel_keychain.dll"

makensis -WX -V2 -DVERSION="$version" -DPAYLOAD_DIR="$work/payload" -DOUTFILE="$work/Vestrel-Setup.exe" \
    "$root/installer/vestrel.nsi" >"$work/makensis.log" 2>&1 || { cat "$work/makensis.log" >&2; fail "makensis failed"; }
[ "$(head -c 2 "$work/Vestrel-Setup.exe")" = MZ ] || fail "Vestrel-Setup.exe is no Windows program"
echo "Vestrel-Setup.exe $version built: $(stat -c %s "$work/Vestrel-Setup.exe") bytes"
