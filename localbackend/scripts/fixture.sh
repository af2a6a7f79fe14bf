#!/usr/bin/env bash
# The test fixture "local_backend": start = a fresh cluster and a server with the test hooks on,
#   facts for the live tests in <state>/facts.json; stop = everything ended and removed.
#   fixture.sh start <state-folder> <server-binary>
#   fixture.sh stop <state-folder>
set -euo pipefail
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

action="${1:?start or stop}"
state="${2:?state folder}"

case "$action" in
start)
    bin="${3:?server binary}"
    lb_stop_server "$state"
    lb_stop_db "$state" immediate
    if [ -f "$state/db.env" ]; then . "$state/db.env"; rm -rf "$DB_HOST"; fi
    rm -rf "$state"
    mkdir -p "$state"
    lb_secrets "$state"
    ( umask 077; lb_random 40 >"$state/secrets/control_token" )
    lb_start_db "$state" fast
    # No clock-skew allowance and a short reuse window: tests make tokens expire within seconds.
    lb_start_server "$state" "$bin" 0 --control-token-file "$state/secrets/control_token" --jwt-leeway 0 \
        --refresh-reuse 1
    port="$(cat "$state/server.port")"
    ( umask 077
      printf '{"base_url":"http://127.0.0.1:%s","apikey":"%s","control_token":"%s"}\n' \
          "$port" "$(cat "$state/secrets/api_key")" "$(cat "$state/secrets/control_token")" >"$state/facts.json" )
    echo "local backend at http://127.0.0.1:$port"
    ;;
stop)
    lb_stop_server "$state"
    lb_stop_db "$state" immediate
    if [ -f "$state/db.env" ]; then . "$state/db.env"; rm -rf "$DB_HOST"; fi
    rm -rf "$state/secrets" "$state/facts.json"
    ;;
*)
    lb_die "unknown action $action"
    ;;
esac
