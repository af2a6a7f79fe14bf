#!/usr/bin/env bash
# Installs the Debian packages Vestrel needs, only those that are missing, and the conformance
# test's npm packages. Idempotent, no prompts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
# A Node.js that comes without npm (Debian's own) needs Debian's npm beside it.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(npm)
fi
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is installed"
elif [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run as root to install them" >&2
    exit 1
else
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q </dev/null
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi

# The conformance test's JavaScript client, exactly as its lock file pins it; installed again only
# when the lock file changed.
conformance="$here/../tests/conformance"
if [ -f "$conformance/package-lock.json" ]; then
    stamp="$conformance/node_modules/.vestrel-lock.sha256"
    wanted_lock="$(sha256sum "$conformance/package-lock.json" | cut -d' ' -f1)"
    if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted_lock" ]; then
        echo "setup: installing the conformance test's client (npm ci)"
        (cd "$conformance" && npm ci --no-audit --no-fund --loglevel=error </dev/null)
        echo "$wanted_lock" >"$stamp"
    fi
fi
