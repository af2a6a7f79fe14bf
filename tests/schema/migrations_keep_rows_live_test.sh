#!/usr/bin/env bash
# The schema's later migrations apply to a database that already holds coaches' rows, and every
# coach still reads exactly the coach's own rows afterwards. Runs in the local backend fixture's
# cluster, in a database of its own that is dropped at the end.
#   migrations_keep_rows_live_test.sh <fixture-state-folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../../localbackend/scripts/common.sh
. "$root/localbackend/scripts/common.sh"
LB_STATE="${1:?fixture state folder}"
export PGOPTIONS="-c client_min_messages=warning"
db="migration_check_$(lb_random 8 | tr 'A-Z' 'a-z')"

fail() { echo "FAIL: $*" >&2; exit 1; }
sql() { lb_psql -d "$db" -At "$@"; }
cleanup() { lb_psql -d postgres -c "drop database if exists $db" >/dev/null 2>&1 || true; }
trap cleanup EXIT

mapfile -t migrations < <(ls "$root"/supabase/migrations/*.sql | sort)
[ "${#migrations[@]}" -ge 2 ] || { echo "only one migration: nothing to apply on top"; exit 0; }

lb_psql -d postgres -c "create database $db" >/dev/null
sql --single-transaction -f "$root/localbackend/sql/auth_shim.sql" >/dev/null
sql --single-transaction -f "${migrations[0]}" >/dev/null

# Two coaches as the first schema knows them: A with two students, B with one, one row of every
# table per student, one own resource each.
coach_a=11111111-1111-4111-8111-111111111111
coach_b=22222222-2222-4222-8222-222222222222
sql >/dev/null <<SQL
insert into auth.users (id, email) values ('$coach_a', 'a@test.local'), ('$coach_b', 'b@test.local');
insert into public.students (id, coach_id, name, updated_at)
select md5('student' || n)::uuid, case when n < 3 then '$coach_a'::uuid else '$coach_b'::uuid end,
       'Öğrenci ' || n, '2026-02-01T10:00:00'
from generate_series(1, 3) n;
insert into public.net_records (id, student_id, exam_type, scores, total_net)
select md5('net' || n)::uuid, md5('student' || n)::uuid, 'TYT', '{"Türkçe": 30.5}', 30.5 from generate_series(1, 3) n;
insert into public.exam_analyses (id, student_id, exam_type, lessons)
select md5('analysis' || n)::uuid, md5('student' || n)::uuid, 'TYT', '[]' from generate_series(1, 3) n;
insert into public.coach_notes (id, student_id, title)
select md5('note' || n)::uuid, md5('student' || n)::uuid, 'Veli görüşmesi' from generate_series(1, 3) n;
insert into public.topic_progress (student_id, lesson_name, topic_name, status)
select md5('student' || n)::uuid, 'Matematik', 'Türev', 'completed' from generate_series(1, 3) n;
insert into public.weekly_programs (id, student_id, program_type, program_data)
select md5('student' || n)::uuid, md5('student' || n)::uuid, 'smart', '{"manualBlocks": []}' from generate_series(1, 3) n;
insert into public.appointments (id, student_id, title, start_at)
select md5('appointment' || n)::uuid, md5('student' || n)::uuid, 'Görüşme', '2026-03-02T10:00:00' from generate_series(1, 3) n;
insert into public.student_resource_progress (id, student_id, resource_id, completed_units)
select md5('progress' || n)::uuid, md5('student' || n)::uuid, 'meb-dort-dortluk-1', n from generate_series(1, 3) n;
insert into public.preference_workspaces (id, student_id)
select md5('student' || n)::uuid, md5('student' || n)::uuid from generate_series(1, 3) n;
insert into public.coach_resources (id, coach_id, name)
values (md5('resource-a')::uuid, '$coach_a', 'Kaynak A'), (md5('resource-b')::uuid, '$coach_b', 'Kaynak B');
SQL

for migration in "${migrations[@]:1}"; do
    sql --single-transaction -f "$migration" >/dev/null || fail "$(basename "$migration") does not apply on existing rows"
done

tables=(students net_records exam_analyses coach_notes topic_progress weekly_programs appointments coach_resources
        student_resource_progress preference_workspaces)

# What a signed-in coach reads of each table, as the table server runs it: role and claims local
# to one transaction.
read_as() {
    local coach="$1" table="$2"
    sql -c "begin" -c "select set_config('role', 'authenticated', true), set_config('request.jwt.claims', '{\"sub\":\"$coach\",\"role\":\"authenticated\"}', true)" \
        -c "select count(*) || ' ' || coalesce(string_agg(id::text, ',' order by id), '') from public.$table" -c "commit" | tail -n 1
}
expected_as_superuser() {
    local coach="$1" table="$2" owner
    if [ "$table" = students ] || [ "$table" = coach_resources ]; then
        owner="t.coach_id"
    else
        owner="(select s.coach_id from public.students s where s.id = t.student_id)"
    fi
    sql -c "select count(*) || ' ' || coalesce(string_agg(id::text, ',' order by id), '') from public.$table t where $owner = '$coach'"
}

for table in "${tables[@]}"; do
    for coach in "$coach_a" "$coach_b"; do
        want="$(expected_as_superuser "$coach" "$table")"
        got="$(read_as "$coach" "$table")"
        [ "${want%% *}" != 0 ] || fail "$table: the seed gave coach $coach no rows"
        [ "$got" = "$want" ] || fail "$table: coach $coach reads '$got' after the migrations, owns '$want'"
    done
done

# Rows that carry their coach carry their student's coach.
for table in "${tables[@]}"; do
    [ "$table" = students ] || [ "$table" = coach_resources ] && continue
    has="$(sql -c "select count(*) from information_schema.columns where table_schema = 'public' and table_name = '$table' and column_name = 'coach_id'")"
    [ "$has" = 1 ] || continue
    wrong="$(sql -c "select count(*) from public.$table t join public.students s on s.id = t.student_id where t.coach_id is distinct from s.coach_id")"
    [ "$wrong" = 0 ] || fail "$table: $wrong rows carry a coach other than their student's"
done

echo "migrations keep existing rows: ${#tables[@]} tables, 2 coaches"
