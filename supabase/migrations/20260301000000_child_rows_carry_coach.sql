-- Every row of a student's table carries its coach, so that reading a coach's rows costs what that
-- coach's rows cost. Before this, each row's policy looked its student up, for every row of every
-- coach that a query touched: a coach's first load grew with the whole database.
--
-- coach_id on a child row is its student's coach, kept so by the database: it is filled from the
-- students for rows that exist, defaults to the signed-in coach for new ones (the app never writes
-- it), and a foreign key on (student_id, coach_id) refuses any row whose coach is not its
-- student's coach. Reads and deletes then need only coach_id, through its index; inserts and
-- updates are still checked against the student's ownership, so that a row pointing at another
-- coach's student is refused as a row-level security violation.

alter table public.students add constraint students_id_coach_id_key unique (id, coach_id);

do $$
declare
    t text;
begin
    foreach t in array array['net_records', 'exam_analyses', 'coach_notes', 'topic_progress', 'weekly_programs',
                             'appointments', 'student_resource_progress', 'preference_workspaces']
    loop
        -- Added without a default first: a default would be evaluated for every existing row, and
        -- there is no signed-in coach while a migration runs.
        execute format('alter table public.%I add column coach_id uuid', t);
        execute format('update public.%I c set coach_id = s.coach_id from public.students s where s.id = c.student_id', t);
        execute format('alter table public.%I alter column coach_id set default auth.uid(), '
                       'alter column coach_id set not null', t);
        execute format('create index %I on public.%I (coach_id)', t || '_coach_id_idx', t);
        execute format('alter table public.%I add constraint %I foreign key (student_id, coach_id) '
                       'references public.students (id, coach_id) on update cascade on delete cascade',
                       t, t || '_student_coach_fkey');
        execute format('drop policy %I on public.%I', t || '_own', t);
        execute format('create policy %I on public.%I for all to authenticated '
                       'using (coach_id = (select auth.uid())) '
                       'with check (coach_id = (select auth.uid()) and public.is_own_student(student_id))',
                       t || '_own', t);
    end loop;
end
$$;
