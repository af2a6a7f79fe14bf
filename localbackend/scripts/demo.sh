#!/usr/bin/env bash
# The run command's last step: starts PostgreSQL and the local backend at the address the app was
# built for, makes a demo coach with a fresh password, prints how to sign in and starts the app.
# Everything started here stops when the app ends.
#   demo.sh <path-to-app-binary>
#   demo.sh key <build-folder>    prints the publishable key the demo's backend takes (made once),
#                                 so that the first build can carry it and need not be redone
set -euo pipefail
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" = key ]; then
    state="${2:?path to the build folder}/localbackend-demo"
    lb_secrets "$state"
    cat "$state/secrets/api_key"
    exit 0
fi

app="$(cd "$(dirname "${1:?path to the app binary}")" && pwd)/$(basename "$1")"
build="$(dirname "$app")"
bin="$build/localbackend/vestrel_local_backend"
[ -x "$bin" ] || lb_die "server binary $bin missing; build first"
state="$build/localbackend-demo"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" | head -n 1; }
url="$(cache_value VESTREL_BACKEND_URL)"
key="$(cache_value VESTREL_BACKEND_KEY)"
case "$url" in
http://127.0.0.1:*|http://localhost:*) ;;
*) lb_die "the app is built for $url, not for the local backend; reconfigure with -DVESTREL_BACKEND_URL=http://127.0.0.1:<port>" ;;
esac
port="${url##*:}"
port="${port%%/*}"

mkdir -p "$state"
lb_secrets "$state"
# The app carries its publishable key from the build (the run command builds with this folder's
# key). A build made without one gets the key here, once; later runs find it in the build settings.
if [ -z "$key" ]; then
    key="$(cat "$state/secrets/api_key")"
    echo "localbackend: building the app with the local backend's publishable key"
    cmake -S "$LB_ROOT" -B "$build" -DVESTREL_BACKEND_KEY="$key" >/dev/null
    cmake --build "$build" -j "${VESTREL_JOBS:-$(nproc)}" --target vestrel
elif [ "$key" != "$(cat "$state/secrets/api_key")" ]; then
    ( umask 077; printf '%s\n' "$key" >"$state/secrets/api_key" )
fi

cleanup() {
    # Whatever ended the run, stop everything; one failing step must not skip the next.
    set +e
    lb_stop_server "$state"
    lb_stop_db "$state"
}
trap cleanup EXIT
# Ctrl+C or a kill still stops the database and the server.
trap 'exit 130' INT TERM
lb_start_db "$state"
lb_stop_server "$state"
# Another program on the app's port would make the server stop at start with a socket error.
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    lb_die "port $port on 127.0.0.1 is already in use by another program; stop it, or build the app for another port with -DVESTREL_BACKEND_URL=http://127.0.0.1:<port>"
fi
lb_start_server "$state" "$bin" "$port"

email="demo@vestrel.local"
password="$(lb_random 16)"
lb_create_coach "$state" "$bin" "$email" "$password" >/dev/null

echo
echo "Vestrel local backend: http://127.0.0.1:$port"
echo "Sign in with"
echo "  E-posta: $email"
echo "  Şifre:   $password"
echo "(a new password is made at every run)"
echo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    echo "localbackend: no display; starting the app under xvfb-run"
    xvfb-run -a "$app"
else
    "$app"
fi
