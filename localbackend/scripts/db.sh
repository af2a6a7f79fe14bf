#!/usr/bin/env bash
# Starts or stops the PostgreSQL cluster of a state folder (created with the schema on first start).
#   db.sh start <state-folder>
#   db.sh stop <state-folder>
set -euo pipefail
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
case "${1:-}" in
start) lb_start_db "${2:?state folder}" ;;
stop) lb_stop_db "${2:?state folder}" ;;
*) lb_die "usage: db.sh start|stop <state-folder>" ;;
esac
