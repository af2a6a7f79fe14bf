-- What every written row of a student's table costs. A save of many students writes tens of
-- thousands of child rows in a few statements, and two checks ran once for each row:
--
-- * The write check called public.is_own_student. A function with a search_path of its own is
--   never inlined: each row paid a function call, a query of its own and two more readings of the
--   request's claims. The same rule written into the policy is one probe of the students' primary
--   key per row, with the signed-in coach read once per statement. A row that points at another
--   coach's student is still refused by the policy, as a row-level security violation.
-- * Two foreign keys led to the students: one on student_id and one on (student_id, coach_id).
--   The second holds whatever the first holds (both columns are not null) and cascades deletes
--   the same way, so the first only doubled the lookups. Found by its definition, not by its name.

do $$
declare
    t text;
    single_key text;
begin
    foreach t in array array['net_records', 'exam_analyses', 'coach_notes', 'topic_progress', 'weekly_programs',
                             'appointments', 'student_resource_progress', 'preference_workspaces']
    loop
        execute format('drop policy %I on public.%I', t || '_own', t);
        execute format('create policy %I on public.%I for all to authenticated '
                       'using (coach_id = (select auth.uid())) '
                       'with check (coach_id = (select auth.uid()) and exists ('
                       'select 1 from public.students s where s.id = %I.student_id and s.coach_id = (select auth.uid())))',
                       t || '_own', t, t);

        for single_key in
            select c.conname from pg_constraint c
            where c.conrelid = format('public.%I', t)::regclass and c.contype = 'f'
              and c.confrelid = 'public.students'::regclass
              and c.conkey = array[(select a.attnum from pg_attribute a
                                    where a.attrelid = c.conrelid and a.attname = 'student_id')]
        loop
            execute format('alter table public.%I drop constraint %I', t, single_key);
        end loop;
    end loop;
end
$$;
