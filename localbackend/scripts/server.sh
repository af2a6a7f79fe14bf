#!/usr/bin/env bash
# Starts or stops the local backend server of a state folder (its database must be running).
#   server.sh start <state-folder> <server-binary> [port]    (port 0 or none: any free one)
#   server.sh stop <state-folder>
set -euo pipefail
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
case "${1:-}" in
start)
    state="${2:?state folder}"
    lb_secrets "$state"
    lb_start_server "$state" "${3:?server binary}" "${4:-0}"
    echo "local backend at http://127.0.0.1:$(cat "$state/server.port")"
    ;;
stop) lb_stop_server "${2:?state folder}" ;;
*) lb_die "usage: server.sh start <state-folder> <server-binary> [port] | stop <state-folder>" ;;
esac
