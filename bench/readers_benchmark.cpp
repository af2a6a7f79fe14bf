// The first load's readers alone: the seeded coach's answers (bench/support/seeded_coach.h) are
// fetched once from the local backend with the store's own queries, then read into records again
// and again on this thread, each table on its own, without the network. Run by hand:
//   VESTREL_LOCAL_BACKEND_FACTS=<state>/facts.json build/bench/readers_benchmark
// Prints the thread's processor time per table (the child tables read in pieces of the size the
// client takes them), for the assembly of the students and for taking the records down. The figures
// are the load's decoding without the transport and the threads around it.

#include "backend/backend_client.h"
#include "base/json_stream.h"
#include "store/backend_rows.h"
#include "store/table_readers.h"
#include "support/seeded_coach.h"


#include <benchmark/benchmark.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace bench;
using tablereaders::ChildTable;

namespace {

// The size of the pieces the client hands its readers.
constexpr qsizetype kPieceBytes = 512 * 1024;

double threadCpuSeconds() { return threadCpuMs() / 1e3; }

struct Answers {
    QByteArray students;
    std::map<ChildTable, QByteArray> children;
};

const std::pair<ChildTable, const char *> kChildTables[] = {
    {ChildTable::netRecords, backendrows::kNetRecords},       {ChildTable::examAnalyses, backendrows::kExamAnalyses},
    {ChildTable::coachNotes, backendrows::kCoachNotes},       {ChildTable::weeklyPrograms, backendrows::kWeeklyPrograms},
    {ChildTable::topicProgress, backendrows::kTopicProgress},
};

// The answers of the first load's student tables, asked as the store asks them.
const Answers &answers()
{
    static const Answers fetched = [] {
        Coach &coach = seededCoach();
        Answers out;
        TableQuery students;
        students.select(backendrows::readColumns(backendrows::kStudents)).orderBy(u"updated_at"_s);
        out.students = run(coach.client->selectText(QString::fromLatin1(backendrows::kStudents), students));
        for (const auto &[table, name] : kChildTables) {
            TableQuery query;
            query.select(backendrows::readColumns(name));
            if (table == ChildTable::weeklyPrograms)
                query.eq(u"is_active"_s, u"true"_s);
            out.children[table] = run(coach.client->selectText(QString::fromLatin1(name), query));
        }
        return out;
    }();
    return fetched;
}

// The answer in pieces as the client takes them, each with the room its reader reads it in.
std::vector<QByteArray> pieces(const QByteArray &answer)
{
    std::vector<QByteArray> out;
    for (qsizetype at = 0; at < answer.size(); at += kPieceBytes) {
        const qsizetype length = std::min(kPieceBytes, answer.size() - at);
        QByteArray piece;
        piece.reserve(length + qsizetype(jsonio::kListPieceRoom));
        piece.append(answer.constData() + at, length);
        out.push_back(std::move(piece));
    }
    return out;
}

tablereaders::StudentChildren readChild(ChildTable table, const std::shared_ptr<const QSet<QString>> &ids,
                                        std::vector<QByteArray> parts)
{
    tablereaders::ChildTableStream stream(table, ids, Clock::system());
    for (QByteArray &part : parts)
        stream.append(std::move(part));
    return stream.finish();
}

void studentRows(benchmark::State &state)
{
    const QByteArray &answer = answers().students;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        tablereaders::StudentRows rows = tablereaders::studentRows(answer);
        state.SetIterationTime(threadCpuSeconds() - start);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["answer_mb"] = double(answer.size()) / 1e6;
}

void childTable(benchmark::State &state)
{
    const auto &[table, name] = kChildTables[state.range(0)];
    state.SetLabel(name);
    const QByteArray &answer = answers().children.at(table);
    const auto ids = std::make_shared<const QSet<QString>>(tablereaders::studentRows(answers().students).ids());
    for (auto _ : state) {
        // Cutting the answer into pieces is the transport's part, not the readers'.
        std::vector<QByteArray> parts = pieces(answer);
        const double start = threadCpuSeconds();
        tablereaders::StudentChildren children = readChild(table, ids, std::move(parts));
        state.SetIterationTime(threadCpuSeconds() - start);
        benchmark::DoNotOptimize(children);
    }
    state.counters["answer_mb"] = double(answer.size()) / 1e6;
}

// The students made from their rows and the children read, and the records taken down.
void assembly(benchmark::State &state)
{
    double downSeconds = 0;
    for (auto _ : state) {
        tablereaders::StudentRows rows = tablereaders::studentRows(answers().students);
        const auto ids = std::make_shared<const QSet<QString>>(rows.ids());
        tablereaders::StudentChildren children;
        for (const auto &[table, name] : kChildTables)
            children.merge(readChild(table, ids, pieces(answers().children.at(table))));
        const double start = threadCpuSeconds();
        QList<CoachStudent> students = tablereaders::students(std::move(rows), std::move(children), Clock::system());
        state.SetIterationTime(threadCpuSeconds() - start);
        const double down = threadCpuSeconds();
        students.clear();
        downSeconds += threadCpuSeconds() - down;
    }
    state.counters["take_down_ms"] = downSeconds * 1e3 / double(state.iterations());
}

} // namespace

BENCHMARK(studentRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(childTable)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(assembly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) { return runBenchmarks(argc, argv); }
