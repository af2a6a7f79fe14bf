/*
 * Checks the records behind a student's preference workspace: the profile with its rankings, the
 * preference list, programs with yearly statistics, and the labels of the enums. Most slots parse
 * a JSON text under a fixed clock, since ids, years, list names and creation times fall back to
 * the clock when the input lacks them. Unlike a strict reader, fromJson is expected to replace or
 * skip what it cannot use, down to an entirely empty workspace. The later slots cover copying, the
 * order of rankings, the choice of the latest statistic and the order of risk levels.
 */
#include "models/preference_records.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::dump;
using testing_support::json;

namespace {

// The one instant used by the whole class. Its year explains the 2026 in the expected default
// years and list names.
const DateTime kNow = DateTime::fromParts(2026, 12, 16, 9, 30, 0, 0, 17);

// The id a newly made list gets at kNow. A list that was really read keeps its own id, so
// comparing with this text tells the two apart.
QString freshListId()
{
    return u"preference-"_s + QString::number(kNow.epochMicros());
}

// Sets just the year and the rank. The rank serves as a marker that shows which entry was picked.
YearlyProgramStat statOf(int year, int rank)
{
    YearlyProgramStat out;
    out.year = year;
    out.successRank = rank;
    return out;
}

} // namespace

class PreferenceRecordsTest : public QObject {
    Q_OBJECT

private slots:
    // These texts are complete, so nothing is filled in and the output must match to the last
    // character, including key order and spacing.
    void workspaceReadsBackByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        // The ranks and items have to come back in the order given, and the empty note of the
        // second choice must still be written.
        QTest::newRow("ranks in entry order and two choices")
            << uR"({"profile":{"studentId":"s1","examYear":2027,"rankings":{"say":12000,"tyt":45000}},"preferenceList":{"id":"preference-1765874400000000","studentId":"s1","name":"2027 Tercih Listesi","createdAt":"2026-12-01T10:00:00.000","items":[{"programCode":"102710123","note":"İlk tercih"},{"programCode":"203910044","note":""}]}})"_s;
        // Empty containers are written as {} and [] and not left out. The creation time keeps its
        // UTC mark, while the row above has none and must not gain one.
        QTest::newRow("no ranks and no choices")
            << uR"({"profile":{"studentId":"s2","examYear":2026,"rankings":{}},"preferenceList":{"id":"p","studentId":"s2","name":"Liste","createdAt":"2026-12-01T07:00:00.000Z","items":[]}})"_s;
    }
    void workspaceReadsBackByteForByte()
    {
        QFETCH(QString, text);
        const FixedClock clock(kNow);
        const auto read = PreferenceWorkspace::fromJson(json(text.toUtf8().constData()), clock);
        QCOMPARE(dump(read.toJson()), text);
        // Equal text alone could hide a difference in the values, so the record read from its own
        // output is compared as well.
        QCOMPARE(PreferenceWorkspace::fromJson(read.toJson(), clock), read);
    }

    // The id, the year, the list name and the creation time all come from the clock. They must
    // agree with each other, since separate readings around New Year could name the list for
    // another year than the profile.
    void emptyWorkspaceUsesOneReadingOfTheClock()
    {
        const auto fresh = PreferenceWorkspace::empty(u"s1"_s, FixedClock(kNow));
        QCOMPARE(fresh.profile.studentId, u"s1"_s);
        QCOMPARE(fresh.profile.examYear, 2026);
        QVERIFY(fresh.profile.rankings.isEmpty());
        QCOMPARE(fresh.preferenceList.id, freshListId());
        QCOMPARE(fresh.preferenceList.studentId, u"s1"_s);
        QCOMPARE(fresh.preferenceList.name, u"2026 Tercih Listesi"_s);
        QCOMPARE(fresh.preferenceList.createdAt, kNow);
        QVERIFY(fresh.preferenceList.items.isEmpty());
    }

    // The profile decides which student the workspace belongs to, and the list is asked only if
    // there is no profile object. The columns after the input say whose workspace results, how
    // many ranks and items survive, and whether the list was newly made.
    void workspaceTakesItsStudentFromTheProfileFirst_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("studentId");
        QTest::addColumn<int>("ranks");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("freshList");
        // Without an owner nothing can be assigned, so even well-formed ranks and items are
        // dropped.
        QTest::newRow("no student id anywhere gives an empty workspace, ranks and items dropped")
            << uR"({"profile":{"rankings":{"say":100}},"preferenceList":{"id":"x","items":[{"programCode":"1"}]}})"_s
            << QString() << 0 << 0 << true;
        // The profile is an object, so its missing student id is final. The list's s9 is not used
        // and its item is lost.
        QTest::newRow("a profile without student id hides the list's id")
            << uR"({"profile":{"examYear":2027},"preferenceList":{"studentId":"s9","items":[{"programCode":"1"}]}})"_s
            << QString() << 0 << 0 << true;
        // The profile keeps its one rank. Only the list is new, and it is made for the same
        // student.
        QTest::newRow("a profile with a student id and no list gets a new list of that student")
            << uR"({"profile":{"studentId":"s1","rankings":{"ea":5}}})"_s << u"s1"_s << 1 << 0 << true;
        // A text is no profile, so the list supplies s2 and keeps its own id and item. The profile
        // is then made for s2 without ranks.
        QTest::newRow("a profile that is no object leaves the student id to the list")
            << uR"({"profile":"bozuk","preferenceList":{"id":"x","studentId":"s2","items":[{"programCode":"1"}]}})"_s
            << u"s2"_s << 0 << 1 << false;
        QTest::newRow("nothing at all gives an empty workspace") << uR"({})"_s << QString() << 0 << 0 << true;
        QTest::newRow("a workspace that is no object gives an empty workspace")
            << uR"([1,2])"_s << QString() << 0 << 0 << true;
    }
    void workspaceTakesItsStudentFromTheProfileFirst()
    {
        QFETCH(QString, input);
        QFETCH(QString, studentId);
        QFETCH(int, ranks);
        QFETCH(int, items);
        QFETCH(bool, freshList);
        const auto read = PreferenceWorkspace::fromJson(json(input.toUtf8().constData()), FixedClock(kNow));
        QCOMPARE(read.profile.studentId, studentId);
        // Profile and list must name the same student in every case, whichever of them supplied
        // the id.
        QCOMPARE(read.preferenceList.studentId, studentId);
        QCOMPARE(read.profile.rankings.size(), ranks);
        QCOMPARE(read.preferenceList.items.size(), items);
        QCOMPARE(read.preferenceList.id == freshListId(), freshList);
        // A new list must match in full what empty() makes for that student, not only in its id.
        if (freshList)
            QCOMPARE(read.preferenceList,
                     PreferenceWorkspace::empty(studentId, FixedClock(kNow)).preferenceList);
    }

    // Three of the seven entries survive. "Say" fails on its capital, fen is no known type, and
    // words and null are no numbers. The text "34500" is read as a number, and 2500.8 is cut to
    // 2500.
    void ranksNeedAnExactNameAndAWholeNumber()
    {
        const auto profile = PreferenceStudentProfile::fromJson(
            json(
                R"({"studentId":"s","rankings":{"say":12000,"Say":5,"ea":"34500","soz":"on bin","dil":null,"tyt":2500.8,"fen":1}})"),
            FixedClock(kNow));
        QCOMPARE(profile.rankings,
                 (PreferenceRankings{
                     {YksScoreType::say, 12000}, {YksScoreType::ea, 34500}, {YksScoreType::tyt, 2500}}));
        QCOMPARE(profile.rankFor(YksScoreType::ea), std::optional<int>(34500));
        // A dropped entry gives no rank at all, not zero, so callers can tell an unknown rank from
        // a real one.
        QVERIFY(!profile.rankFor(YksScoreType::soz));
        QVERIFY(!profile.rankFor(YksScoreType::dil));
        // A list in place of the map gives no rankings instead of an error. No clock is passed, so
        // only the rankings are checked here.
        QVERIFY(PreferenceStudentProfile::fromJson(json(R"({"rankings":[1,2]})")).rankings.isEmpty());
    }

    void examYearFallsBackToThisYear_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("year");
        QTest::newRow("a whole number") << uR"({"examYear":2027})"_s << 2027;
        QTest::newRow("the text of a year") << uR"({"examYear":"2028"})"_s << 2028;
        QTest::newRow("missing") << uR"({})"_s << 2026;
        QTest::newRow("text without digits") << uR"({"examYear":"gelecek yıl"})"_s << 2026;
        // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. It has to
        // count as unreadable and not wrap round to some other year.
        QTest::newRow("a year far beyond any count") << uR"({"examYear":99999999999})"_s << 2026;
    }
    void examYearFallsBackToThisYear()
    {
        QFETCH(QString, input);
        QFETCH(int, year);
        QCOMPARE(
            PreferenceStudentProfile::fromJson(json(input.toUtf8().constData()), FixedClock(kNow)).examYear,
            year);
    }

    // Covers a list without id, name or creation time, whose items are a mix of usable and
    // unusable entries.
    void listFillsWhatIsMissing()
    {
        // The number, the text and the null are skipped because they are no objects. Both objects
        // stay: the numeric code becomes text, and the entry with only a note is kept without a
        // code.
        const auto list = StudentPreferenceList::fromJson(
            json(R"({"items":[12,{"programCode":102710123},"x",{"note":"yedek"},null]})"), FixedClock(kNow));
        QCOMPARE(list.id, freshListId());
        QCOMPARE(list.name, u"2026 Tercih Listesi"_s);
        QCOMPARE(list.createdAt, kNow);
        // A null QString equals an empty one in Qt, so this comparison does not tell a missing
        // text from an empty one.
        QCOMPARE(list.items,
                 (QList<PreferenceListItem>{{u"102710123"_s, QString()}, {QString(), u"yedek"_s}}));
        QVERIFY(StudentPreferenceList::fromJson(json(R"({"items":{"programCode":"1"}})")).items.isEmpty());
    }

    // In the change structs an empty optional means "keep". The list's copyWith differs: it takes
    // the new items directly and keeps the rest.
    void copiesKeepWhatTheyAreNotGiven()
    {
        const auto fresh = PreferenceWorkspace::empty(u"s1"_s, FixedClock(kNow));
        const auto list = fresh.preferenceList.copyWith({{u"1"_s, u"a"_s}});
        QCOMPARE(list.id, fresh.preferenceList.id);
        QCOMPARE(list.createdAt, fresh.preferenceList.createdAt);
        QCOMPARE(list.items.size(), 1);

        const auto profile = fresh.profile.copyWith({.examYear = 2028, .rankings = std::nullopt});
        QCOMPARE(profile.examYear, 2028);
        QCOMPARE(profile.studentId, u"s1"_s);
        // Starts from the changed profile, so the year 2028 has to carry over while only the
        // rankings are replaced.
        const auto ranked = profile.copyWith(
            {.examYear = std::nullopt, .rankings = PreferenceRankings{{YksScoreType::say, 9}}});
        QCOMPARE(ranked.examYear, 2028);
        QCOMPARE(ranked.rankFor(YksScoreType::say), std::optional<int>(9));

        // Replaces the list alone, and the profile must come through equal.
        const auto changed = fresh.copyWith({.profile = std::nullopt, .preferenceList = list});
        QCOMPARE(changed.profile, fresh.profile);
        QCOMPARE(changed.preferenceList, list);
    }

    // The rankings act as a map that remembers the order of entry, which the written text depends
    // on.
    void rankingsKeepEntryOrderAndReplaceInPlace()
    {
        PreferenceRankings ranks{{YksScoreType::ea, 3}, {YksScoreType::tyt, 1}};
        // The key exists already, so 3 becomes 7 without a second entry. The key say is new and
        // goes to the end.
        ranks.insert(YksScoreType::ea, 7);
        ranks.insert(YksScoreType::say, 2);
        QCOMPARE(ranks,
                 (PreferenceRankings{{YksScoreType::ea, 7}, {YksScoreType::tyt, 1}, {YksScoreType::say, 2}}));
        ranks.remove(YksScoreType::tyt);
        QCOMPARE(ranks, (PreferenceRankings{{YksScoreType::ea, 7}, {YksScoreType::say, 2}}));
    }

    // The latest statistic is found by its year, not by its place in the list.
    void latestStatIsTheHighestYear()
    {
        PreferenceProgram program;
        // With no statistics there is nothing to return, so callers must test the result before
        // using it, as the lines below can do without only because stats is filled first.
        QVERIFY(!program.latestStat());
        // The highest year sits in the middle, so taking the first or the last entry would give
        // the wrong rank.
        program.stats = {statOf(2023, 1), statOf(2025, 2), statOf(2024, 3)};
        QCOMPARE(program.latestStat()->successRank, std::optional<int>(2));
        // Two entries now share 2025. The earlier one wins, so the rank stays 2 and does not
        // become 4.
        program.stats.append(statOf(2025, 4));
        QCOMPARE(program.latestStat()->successRank, std::optional<int>(2));
    }

    void labelsAndOrder()
    {
        QCOMPARE(YksScoreTypeInfo::label(YksScoreType::soz), u"SÖZ"_s);
        // The label has the dotted Turkish capital İ, which plain upper-casing of "dil" outside a
        // Turkish locale would not give.
        QCOMPARE(YksScoreTypeInfo::label(YksScoreType::dil), u"DİL"_s);
        // Names must match in case, the same rule that drops "Say" from the rankings.
        QCOMPARE(YksScoreTypeInfo::fromName(u"Soz"_s), std::nullopt);
        QCOMPARE(UniversityTypeInfo::label(UniversityType::abroad), u"Yurt Dışı"_s);
        QCOMPARE(PreferenceProgramLevelInfo::label(PreferenceProgramLevel::associate), u"Ön lisans"_s);
        QCOMPARE(PreferenceRiskLevelInfo::label(PreferenceRiskLevel::insufficient), u"Hesaplanamadı"_s);
        QCOMPARE(PreferenceRiskLevelInfo::values().first(), PreferenceRiskLevel::veryRisky);
        // Levels are compared by their order in the enum, which runs from the riskiest upward.
        // Reordering the enumerators would change the outcome of such comparisons.
        QVERIFY(PreferenceRiskLevel::risky < PreferenceRiskLevel::safe);
        // A result that nobody has filled in reports that no risk could be worked out, and does
        // not pass for a real level.
        QCOMPARE(PreferenceRiskResult().level, PreferenceRiskLevel::insufficient);
    }
};

QTEST_GUILESS_MAIN(PreferenceRecordsTest)
#include "preference_records_test.moc"
