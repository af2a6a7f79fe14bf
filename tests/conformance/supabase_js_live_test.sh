#!/usr/bin/env bash
# The conformance test: the official JavaScript client (@supabase/supabase-js, pinned in
# package-lock.json and installed by scripts/setup.sh) against the local backend fixture.
#   supabase_js_live_test.sh <fixture-state-folder>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
state="${1:?fixture state folder}"
if [ ! -d "$here/node_modules/@supabase/supabase-js" ]; then
    echo "FAIL: the client is not installed; run scripts/setup.sh (npm ci in tests/conformance)" >&2
    exit 1
fi
cd "$here"
VESTREL_LOCAL_BACKEND_FACTS="$state/facts.json" exec node --test --test-reporter=spec supabase_js.test.mjs
