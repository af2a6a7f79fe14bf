#!/usr/bin/env bash
# Creates a coach account in the database of a running state folder, or gives an existing one a new
# password. Without a password one is generated and printed.
#   create-coach.sh <state-folder> <server-binary> <email> [password]
set -euo pipefail
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
state="${1:?state folder}"
bin="${2:?server binary}"
email="${3:?email}"
password="${4:-}"
generated=0
if [ -z "$password" ]; then
    password="$(lb_random 16)"
    generated=1
fi
id="$(lb_create_coach "$state" "$bin" "$email" "$password")"
echo "coach $email ($id)"
if [ "$generated" -eq 1 ]; then echo "password: $password"; fi
