-- The coaching workspace's tables. Every row belongs to one coach: directly through coach_id, or
-- through the student it refers to. Row-level security confines each signed-in coach to the
-- coach's own rows; the app never filters by coach itself.
--
-- Date-times are the device's local wall-clock time, so they are kept without a zone.
-- Runs unchanged on a hosted project (where the auth schema and the API roles already exist) and
-- on the local backend (where localbackend/sql provides them first).

create table public.students (
    id uuid primary key,
    coach_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    name text default '',
    exam_type text default 'TYT',
    exam_year integer,
    curriculum_version text,
    selected_field text,
    grade text default '',
    note text default '',
    target_net double precision default 0,
    tyt_target_net double precision,
    ayt_target_net double precision,
    daily_study_hours double precision default 3,
    available_times jsonb default '[]'::jsonb,
    smart_analysis_nets jsonb default '{}'::jsonb,
    topic_statuses jsonb default '{}'::jsonb,
    generated_plan jsonb,
    created_at timestamp without time zone,
    updated_at timestamp without time zone
);
create index students_coach_id_idx on public.students (coach_id);

create table public.net_records (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    exam_type text,
    selected_field text,
    exam_date timestamp without time zone,
    scores jsonb default '{}'::jsonb,
    details jsonb default '{}'::jsonb,
    total_net double precision,
    note text default ''
);
create index net_records_student_id_idx on public.net_records (student_id);

create table public.exam_analyses (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    exam_type text,
    selected_field text,
    analysis_date timestamp without time zone,
    lessons jsonb default '[]'::jsonb,
    selected_topic_count integer,
    total_issue_count integer
);
create index exam_analyses_student_id_idx on public.exam_analyses (student_id);

create table public.coach_notes (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    title text default '',
    description text default '',
    category text,
    priority text,
    reminder_at timestamp without time zone,
    repeat_type text,
    completed_at timestamp without time zone,
    created_at timestamp without time zone,
    updated_at timestamp without time zone
);
create index coach_notes_student_id_idx on public.coach_notes (student_id);

-- Rewritten as a whole with each save of the student; the rows carry no id of the app's own.
create table public.topic_progress (
    id uuid primary key default gen_random_uuid(),
    student_id uuid not null references public.students (id) on delete cascade,
    lesson_name text not null,
    topic_name text not null,
    status text default 'not_started'
);
create index topic_progress_student_id_idx on public.topic_progress (student_id);

create table public.weekly_programs (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    program_type text,
    title text,
    program_data jsonb default '{}'::jsonb,
    is_active boolean default true
);
create index weekly_programs_student_id_idx on public.weekly_programs (student_id);

create table public.appointments (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    title text default '',
    note text default '',
    start_at timestamp without time zone,
    end_at timestamp without time zone,
    status text,
    recurrence text,
    recurrence_end_date timestamp without time zone,
    recurrence_exceptions jsonb default '[]'::jsonb,
    created_at timestamp without time zone,
    updated_at timestamp without time zone
);
create index appointments_student_id_idx on public.appointments (student_id);

create table public.coach_resources (
    id uuid primary key,
    coach_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
    name text default '',
    publisher text default '',
    exam_type text,
    lesson_name text,
    resource_type text,
    unit_type text,
    total_units integer,
    edition_year integer,
    archived boolean default false,
    updated_at timestamp without time zone
);
create index coach_resources_coach_id_idx on public.coach_resources (coach_id);

-- resource_id is a resource of the coach's own (a UUID) or a built-in one (a text id that has no
-- row), so it is text and not a reference.
create table public.student_resource_progress (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    resource_id text not null,
    completed_units integer default 0,
    status text,
    weekly_target_start integer,
    weekly_target_end integer,
    target_date timestamp without time zone,
    next_check_date timestamp without time zone,
    note text default '',
    archived boolean default false,
    created_at timestamp without time zone,
    updated_at timestamp without time zone
);
create index student_resource_progress_student_id_idx on public.student_resource_progress (student_id);

create table public.preference_workspaces (
    id uuid primary key,
    student_id uuid not null references public.students (id) on delete cascade,
    profile_data jsonb default '{}'::jsonb,
    list_data jsonb default '{}'::jsonb,
    updated_at timestamp without time zone
);
create index preference_workspaces_student_id_idx on public.preference_workspaces (student_id);

-- Access: only signed-in coaches, only their own rows. A hosted project grants everything on every
-- new table to anon and authenticated by default (TRUNCATE among it, which no policy stops), so
-- all of it is taken back before the four row operations are granted.
do $$
declare
    t text;
begin
    foreach t in array array['students', 'net_records', 'exam_analyses', 'coach_notes', 'topic_progress',
                             'weekly_programs', 'appointments', 'coach_resources',
                             'student_resource_progress', 'preference_workspaces']
    loop
        execute format('alter table public.%I enable row level security', t);
        execute format('revoke all on table public.%I from public, anon, authenticated', t);
        execute format('grant select, insert, update, delete on table public.%I to authenticated', t);
    end loop;
end
$$;

create policy students_own on public.students for all to authenticated
    using (coach_id = (select auth.uid()))
    with check (coach_id = (select auth.uid()));

create policy coach_resources_own on public.coach_resources for all to authenticated
    using (coach_id = (select auth.uid()))
    with check (coach_id = (select auth.uid()));

-- Rows without a coach column belong to the coach of their student.
create function public.is_own_student(student uuid) returns boolean
    language sql stable security invoker set search_path = ''
as $$
    select exists (select 1 from public.students s where s.id = student and s.coach_id = (select auth.uid()))
$$;
revoke all on function public.is_own_student(uuid) from public, anon;
grant execute on function public.is_own_student(uuid) to authenticated;

do $$
declare
    t text;
begin
    foreach t in array array['net_records', 'exam_analyses', 'coach_notes', 'topic_progress', 'weekly_programs',
                             'appointments', 'student_resource_progress', 'preference_workspaces']
    loop
        execute format('create policy %I on public.%I for all to authenticated '
                       'using (public.is_own_student(student_id)) with check (public.is_own_student(student_id))',
                       t || '_own', t);
    end loop;
end
$$;
