// What row-level security costs a coach as the database fills with other coaches: one coach's first
// load through the real client and store, first with the coach alone in the database, then among
// copies of the same size (1,000 coaches in all by default). Prints both times and their ratio.
// Run by hand on a local backend of its own, which it fills:
//   bash localbackend/scripts/fixture.sh start /tmp/rls-bench build/localbackend/vestrel_local_backend
//   build/bench/rls_benchmark /tmp/rls-bench [--coaches 1000] [--runs 5] [--with-first-policies]
//   bash localbackend/scripts/fixture.sh stop /tmp/rls-bench
// The other coaches are copies of the measured one made in SQL, straight in PostgreSQL: millions
// of rows in minutes instead of hours through the table interface. --with-first-policies measures
// once more with the policies that looked up each row's student, then puts the current ones back.

#include "store/supabase_coach_store.h"
#include "support/live_bench.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A coach's file as the benchmark sizes it: 200 students, each with a plan, records of every kind
// and a topic list, and the coach's appointments, resources, progress records and workspaces.
bench::FileShape coachShape()
{
    bench::FileShape shape;
    shape.students = 200;
    shape.netRecords = 10;
    shape.analyses = 5;
    shape.notes = 10;
    shape.topicStatuses = 40;
    shape.planBlocksPerDay = 4;
    shape.appointments = 400;
    shape.resources = 20;
    shape.progressPerStudent = 1;
    shape.workspaces = true;
    return shape;
}

const char *const kChildTables[] = {"net_records", "exam_analyses", "coach_notes", "topic_progress", "weekly_programs",
                                    "appointments", "student_resource_progress", "preference_workspaces"};

QString childTableArray()
{
    QStringList names;
    for (const char *table : kChildTables)
        names << u"'"_s + QString::fromLatin1(table) + u"'"_s;
    return u"array["_s + names.join(u", "_s) + u"]"_s;
}

// The PostgreSQL of a state folder, reached as its superuser through psql.
class Database {
public:
    explicit Database(const QString &state)
    {
        QFile env(state + u"/db.env"_s);
        if (!env.open(QIODevice::ReadOnly))
            qFatal("no db.env in %s", qPrintable(state));
        for (const QByteArray &line : env.readAll().split('\n')) {
            if (line.startsWith("DB_HOST="))
                m_host = QString::fromUtf8(line.mid(8));
            else if (line.startsWith("DB_PORT="))
                m_port = QString::fromUtf8(line.mid(8));
        }
    }

    // Runs a script; exits the program when psql reports an error.
    QString run(const QString &script) const
    {
        QProcess psql;
        psql.start(u"psql"_s, {u"-X"_s, u"-q"_s, u"-At"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-h"_s, m_host, u"-p"_s,
                               m_port, u"-U"_s, u"postgres"_s, u"-d"_s, u"vestrel"_s});
        psql.write((u"set client_min_messages = warning;\n"_s + script).toUtf8());
        psql.closeWriteChannel();
        psql.waitForFinished(-1);
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            qFatal("psql failed: %s", psql.readAllStandardError().constData());
        return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
    }

private:
    QString m_host;
    QString m_port;
};

// Makes `copies` more coaches, each with a copy of every row of `coachId` under ids of its own.
// Works on every version of the schema: a child table without its own coach column finds the
// coach's rows through the students. The copies are consistent by construction, so the foreign
// keys are not checked row by row, and the secondary indexes are built once at the end.
void copyCoach(const Database &db, const QString &coachId, int copies)
{
    db.run(uR"(
select set_config('bench.coach', '%1', false), set_config('bench.copies', '%2', false);
set session_replication_role = replica;
set maintenance_work_mem = '512MB';
do $$
declare
    coach uuid := current_setting('bench.coach')::uuid;
    copies int := current_setting('bench.copies')::int;
    tables text[] := array['students', 'coach_resources'] || %3;
    t text;
    cols text;
    vals text;
    owner text;
    secondary record;
begin
    create temp table bench_indexes on commit drop as
        select i.indexname, i.indexdef from pg_indexes i
        where i.schemaname = 'public' and i.tablename = any(tables)
          and not exists (select 1 from pg_constraint c where c.conname = i.indexname);
    for secondary in select * from bench_indexes loop
        execute format('drop index public.%I', secondary.indexname);
    end loop;
    insert into auth.users (id, email)
    select md5('bench-coach:' || g)::uuid, 'bench-copy-' || g || '@test.local' from generate_series(1, copies) g;
    foreach t in array tables loop
        select string_agg(quote_ident(column_name), ', ' order by ordinal_position),
               string_agg(case column_name
                              when 'id' then 'md5(x.id::text || '':'' || g)::uuid'
                              when 'student_id' then 'md5(x.student_id::text || '':'' || g)::uuid'
                              when 'coach_id' then 'md5(''bench-coach:'' || g)::uuid'
                              else 'x.' || quote_ident(column_name) end, ', ' order by ordinal_position),
               case when bool_or(column_name = 'coach_id') then 'x.coach_id = $1'
                    else 'x.student_id in (select s.id from public.students s where s.coach_id = $1)' end
          into cols, vals, owner
          from information_schema.columns where table_schema = 'public' and table_name = t;
        execute format('insert into public.%I (%s) select %s from generate_series(1, $2) g cross join public.%I x where %s',
                       t, cols, vals, t, owner)
            using coach, copies;
    end loop;
    for secondary in select * from bench_indexes loop
        execute secondary.indexdef;
    end loop;
end
$$;
analyze;
)"_s.arg(coachId, QString::number(copies), childTableArray()));
}

// Swaps the child tables' policies for the form that looked up each row's student, and back.
void useFirstPolicies(const Database &db)
{
    db.run(uR"(
create schema if not exists bench;
drop table if exists bench.saved_policies;
create table bench.saved_policies as
    select tablename, policyname, qual, with_check from pg_policies
    where schemaname = 'public' and tablename = any(%1);
do $$
declare p record;
begin
    for p in select * from bench.saved_policies loop
        execute format('drop policy %I on public.%I', p.policyname, p.tablename);
        execute format('create policy %I on public.%I for all to authenticated '
                       'using (public.is_own_student(student_id)) with check (public.is_own_student(student_id))',
                       p.policyname, p.tablename);
    end loop;
end
$$;
)"_s.arg(childTableArray()));
}

void restorePolicies(const Database &db)
{
    db.run(uR"(
do $$
declare p record;
begin
    for p in select * from bench.saved_policies loop
        execute format('drop policy %I on public.%I', p.policyname, p.tablename);
        execute format('create policy %I on public.%I for all to authenticated using (%s) with check (%s)',
                       p.policyname, p.tablename, p.qual, p.with_check);
    end loop;
end
$$;
drop schema bench cascade;
)"_s);
}

// One first load of the coach's data through a new store: students with every child table,
// appointments, resources, progress and workspaces.
double firstLoadMs(testing_support::SignedInCoach &coach, qsizetype expectedStudents)
{
    const auto started = std::chrono::steady_clock::now();
    SupabaseCoachStore store(*coach.client, coach.account.userId);
    const QList<CoachStudent> students = bench::run(store.loadStudents());
    const auto ended = std::chrono::steady_clock::now();
    if (students.size() != expectedStudents)
        qFatal("the load gave %lld students instead of %lld", static_cast<long long>(students.size()),
               static_cast<long long>(expectedStudents));
    return std::chrono::duration<double, std::milli>(ended - started).count();
}

// The median of `runs` loads after one that warms the caches.
double medianLoadMs(testing_support::SignedInCoach &coach, qsizetype expectedStudents, int runs)
{
    firstLoadMs(coach, expectedStudents);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(firstLoadMs(coach, expectedStudents));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int optionValue(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(u'-'))
        qFatal("usage: rls_benchmark <state-folder> [--coaches N] [--runs N] [--with-first-policies]");
    const QString state = args.at(1);
    const int coaches = std::max(2, optionValue(args, u"--coaches"_s, 1000));
    const int runs = std::max(1, optionValue(args, u"--runs"_s, 5));

    const Database db(state);
    if (db.run(u"select count(*) from public.students"_s) != u"0"_s)
        qFatal("the database already holds students; start a fresh state folder");
    qputenv("VESTREL_LOCAL_BACKEND_FACTS", QFile::encodeName(state + u"/facts.json"_s));
    testing_support::SignedInCoach coach = testing_support::signInNewCoach();
    const bench::FileShape shape = coachShape();
    bench::seedFile(coach, shape);
    const QString rows = db.run(u"select count(*) from public.students"_s);

    const double alone = medianLoadMs(coach, shape.students, runs);
    std::printf("first load, the coach alone (%s students in the database): %.1f ms\n", qPrintable(rows), alone);
    std::fflush(stdout);

    const auto seedStarted = std::chrono::steady_clock::now();
    copyCoach(db, coach.account.userId, coaches - 1);
    const double seedSecs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - seedStarted).count();
    const QString totals = db.run(uR"(select (select count(*) from public.students) || ' students, ' ||
        ((select count(*) from public.students) + (select count(*) from public.net_records)
         + (select count(*) from public.exam_analyses) + (select count(*) from public.coach_notes)
         + (select count(*) from public.topic_progress) + (select count(*) from public.weekly_programs)
         + (select count(*) from public.appointments) + (select count(*) from public.coach_resources)
         + (select count(*) from public.student_resource_progress)
         + (select count(*) from public.preference_workspaces)) || ' rows')"_s);
    std::printf("seeded %d more coaches of the same size in %.0f s: %s\n", coaches - 1, seedSecs, qPrintable(totals));

    const double among = medianLoadMs(coach, shape.students, runs);
    std::printf("first load, the coach among %d coaches: %.1f ms\n", coaches, among);
    std::printf("ratio: %.2f (target: at most 1.20)\n", among / alone);
    std::fflush(stdout);

    if (args.contains(u"--with-first-policies"_s)) {
        useFirstPolicies(db);
        try {
            std::printf("first load among %d coaches, each row's student looked up by its policy: %.1f ms\n", coaches,
                        firstLoadMs(coach, shape.students));
        } catch (const std::exception &error) {
            std::printf("first load among %d coaches, each row's student looked up by its policy: failed (%s)\n",
                        coaches, error.what());
        }
        restorePolicies(db);
    }
    return 0;
}
