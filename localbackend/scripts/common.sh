#!/usr/bin/env bash
# Shared pieces of the local backend scripts: PostgreSQL in a folder of its own, run as a
# non-root user, reachable only through a unix socket inside its data folder; and our server.
# Sourced, not run.

LB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
LB_DB_USER="${VESTREL_PG_USER:-vestrel-pg}"

lb_die() { echo "localbackend: $*" >&2; exit 1; }

lb_pg_bin() {
    local dir
    for dir in "$(pg_config --bindir 2>/dev/null)" /usr/lib/postgresql/*/bin; do
        [ -x "$dir/initdb" ] && { echo "$dir"; return 0; }
    done
    lb_die "PostgreSQL server programs (initdb) not found; install the postgresql package"
}

# A secret of letters and digits from the kernel's random source.
lb_random() {
    local text
    text="$(head -c 2048 /dev/urandom | tr -dc 'A-Za-z0-9')"
    printf '%s' "${text:0:${1:-32}}"
}

# PostgreSQL refuses to run as root, so root hands the cluster to a dedicated system user.
lb_as_db_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$LB_DB_USER" -- "$@"
    else
        "$@"
    fi
}

lb_ensure_db_user() {
    [ "$(id -u)" -eq 0 ] || return 0
    if ! id -u "$LB_DB_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$LB_DB_USER" \
            || lb_die "cannot create the system user $LB_DB_USER"
    fi
}

# A port nobody listens on, from a random start so that parallel runs rarely meet.
lb_free_port() {
    local port tries
    for tries in $(seq 1 200); do
        port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    lb_die "no free port found"
}

# The data folder of the state folder's cluster. The database user must be able to reach it and
# the socket path must stay short, otherwise it lives under /var/tmp.
lb_pgdata_for() {
    local state="$1" pgdata="$1/pgdata"
    if [ "${#pgdata}" -gt 80 ] || { [ "$(id -u)" -eq 0 ] && ! runuser -u "$LB_DB_USER" -- test -x "$state"; }; then
        pgdata="/var/tmp/vestrel-pg-$(echo "$state" | md5sum | cut -c1-12)"
    fi
    echo "$pgdata"
}

lb_psql() {
    # shellcheck disable=SC1091
    . "$LB_STATE/db.env"
    psql -X -q -v ON_ERROR_STOP=1 -h "$DB_HOST" -p "$DB_PORT" -U postgres "$@"
}

# Starts (creating on first use) the cluster of state folder $1; $2 = "fast" trades durability for
# speed (tests).
lb_start_db() {
    LB_STATE="$1"
    local mode="${2:-}" bin pgdata port
    bin="$(lb_pg_bin)"
    lb_ensure_db_user
    mkdir -p "$LB_STATE"
    chmod 755 "$LB_STATE"
    pgdata="$(lb_pgdata_for "$LB_STATE")"
    local fresh=0
    if [ ! -f "$pgdata/PG_VERSION" ]; then
        fresh=1
        rm -rf "$pgdata"
        mkdir -p "$pgdata"
        chmod 700 "$pgdata"
        [ "$(id -u)" -eq 0 ] && chown "$LB_DB_USER" "$pgdata"
        lb_as_db_user "$bin/initdb" -D "$pgdata" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
            --no-sync --no-instructions >"$LB_STATE/initdb.log" 2>&1 \
            || { cat "$LB_STATE/initdb.log" >&2; lb_die "initdb failed"; }
        # No TCP at all: the socket sits in the private data folder, so trust reaches only the
        # folder's owner (and root).
        {
            echo "listen_addresses = ''"
            echo "unix_socket_directories = '$pgdata'"
            echo "unix_socket_permissions = 0700"
            echo "max_connections = 60"
            if [ "$mode" = fast ]; then
                echo "fsync = off"
                echo "synchronous_commit = off"
                echo "full_page_writes = off"
            fi
        } | lb_as_db_user tee -a "$pgdata/postgresql.conf" >/dev/null
    fi
    port="$(lb_free_port)"
    printf 'DB_HOST=%s\nDB_PORT=%s\n' "$pgdata" "$port" >"$LB_STATE/db.env"
    lb_as_db_user "$bin/pg_ctl" -D "$pgdata" -l "$pgdata/postgres.log" -w -t 60 -o "-p $port" start >/dev/null \
        || { cat "$pgdata/postgres.log" >&2; lb_die "PostgreSQL did not start"; }
    if [ "$fresh" -eq 1 ]; then
        lb_psql -d postgres -c "create database vestrel" >/dev/null
        lb_psql -d vestrel --single-transaction -f "$LB_ROOT/localbackend/sql/auth_shim.sql" >/dev/null
        local migration
        for migration in "$LB_ROOT"/supabase/migrations/*.sql; do
            lb_psql -d vestrel --single-transaction -f "$migration" >/dev/null
        done
    fi
}

lb_stop_db() {
    LB_STATE="$1"
    local bin pgdata
    [ -f "$LB_STATE/db.env" ] || return 0
    bin="$(lb_pg_bin)"
    # shellcheck disable=SC1091
    . "$LB_STATE/db.env"
    pgdata="$DB_HOST"
    if [ -f "$pgdata/postmaster.pid" ]; then
        lb_as_db_user "$bin/pg_ctl" -D "$pgdata" -m "${2:-fast}" -w stop >/dev/null || true
    fi
}

# Makes the secrets of a state folder that do not exist yet (readable by the owner only).
lb_secrets() {
    local state="$1"
    mkdir -p "$state/secrets"
    chmod 700 "$state/secrets"
    ( umask 077
      [ -s "$state/secrets/jwt_secret" ] || lb_random 48 >"$state/secrets/jwt_secret"
      [ -s "$state/secrets/api_key" ] || echo "sb_publishable_$(lb_random 31)" >"$state/secrets/api_key"
    )
}

# Starts the server of state folder $1 with binary $2 on port $3 (0 = any); extra arguments go to
# the server. Waits until it listens; the port ends up in $1/server.port.
lb_start_server() {
    local state="$1" bin="$2" port="$3"
    shift 3
    # shellcheck disable=SC1091
    . "$state/db.env"
    rm -f "$state/server.port"
    "$bin" serve --db-host "$DB_HOST" --db-port "$DB_PORT" --db-name vestrel --port "$port" \
        --api-key-file "$state/secrets/api_key" --jwt-secret-file "$state/secrets/jwt_secret" \
        --ready-file "$state/server.port" "$@" </dev/null >>"$state/server.log" 2>&1 &
    echo $! >"$state/server.pid"
    local i
    for i in $(seq 1 100); do
        [ -s "$state/server.port" ] && return 0
        lb_alive "$(cat "$state/server.pid")" || { cat "$state/server.log" >&2; lb_die "the server stopped at start"; }
        sleep 0.05
    done
    lb_die "the server did not start listening"
}

# Whether a process still runs (a zombie left for a parent that no longer waits does not count).
lb_alive() {
    local pid="$1" state
    [ -r "/proc/$pid/stat" ] || return 1
    state="$(sed 's/.*) //' "/proc/$pid/stat" | cut -c1)"
    [ "$state" != Z ]
}

lb_stop_server() {
    local state="$1" pid
    [ -f "$state/server.pid" ] || return 0
    pid="$(cat "$state/server.pid")"
    if lb_alive "$pid"; then
        kill "$pid"
        local i
        for i in $(seq 1 50); do lb_alive "$pid" || break; sleep 0.05; done
    fi
    rm -f "$state/server.pid" "$state/server.port"
}

# Creates (or gives a new password to) the account $3 with password $4, using binary $2.
lb_create_coach() {
    local state="$1" bin="$2" email="$3" password="$4"
    # shellcheck disable=SC1091
    . "$state/db.env"
    printf '%s\n' "$password" | "$bin" create-coach --db-host "$DB_HOST" --db-port "$DB_PORT" --db-name vestrel --email "$email"
}
