#include "performance/net_entry_service.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

class NetEntryServiceTest : public QObject {
    Q_OBJECT

private slots:
    void results_data()
    {
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("divider");
        QTest::addColumn<int>("expectedCorrect");
        QTest::addColumn<int>("expectedWrong");
        QTest::addColumn<int>("expectedBlank");
        QTest::addColumn<double>("net");
        QTest::newRow("a quarter per wrong answer") << u"10"_s << u"3"_s << 40 << 4 << 10 << 3 << 27 << 9.25;
        QTest::newRow("a third per wrong answer in LGS") << u"10"_s << u"3"_s << 20 << 3 << 10 << 3 << 7 << 9.0;
        QTest::newRow("LGS 17 correct 3 wrong") << u"17"_s << u"3"_s << 20 << 3 << 17 << 3 << 0 << 16.0;
        QTest::newRow("LGS thirds stay unrounded") << u"10"_s << u"2"_s << 20 << 3 << 10 << 2 << 8 << 10 - 2.0 / 3;
        QTest::newRow("TYT 30 correct 6 wrong") << u"30"_s << u"6"_s << 40 << 4 << 30 << 6 << 4 << 28.5;
        QTest::newRow("too many correct are cut to the questions") << u"45"_s << u"5"_s << 40 << 4 << 40 << 0 << 0 << 40.0;
        QTest::newRow("the wrong answers make room") << u"35"_s << u"10"_s << 40 << 4 << 35 << 5 << 0 << 33.75;
        QTest::newRow("empty fields count nothing") << QString() << QString() << 40 << 4 << 0 << 0 << 40 << 0.0;
        QTest::newRow("an unreadable long count is zero") << u"99999999999999999999999"_s << u"2"_s << 40 << 4 << 0 << 2 << 38 << -0.5;
    }
    void results()
    {
        QFETCH(QString, correct);
        QFETCH(QString, wrong);
        QFETCH(int, questions);
        QFETCH(int, divider);
        const LessonNetResult result = NetEntryService::resultForLesson(correct, wrong, questions, divider);
        QTEST(result.correct, "expectedCorrect");
        QTEST(result.wrong, "expectedWrong");
        QTEST(result.blank, "expectedBlank");
        QTEST(result.net, "net");
        QCOMPARE(result.questionCount, questions);
    }

    void normalizing_data()
    {
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<bool>("correctEdited");
        QTest::addColumn<bool>("fillEmpty");
        QTest::addColumn<QString>("writtenCorrect");
        QTest::addColumn<QString>("writtenWrong");
        QTest::newRow("typing 45 into D beside 5 wrong leaves 35") << u"45"_s << u"5"_s << true << false << u"35"_s << u"5"_s;
        QTest::newRow("typing 10 into Y beside 35 correct leaves 5") << u"35"_s << u"10"_s << false << false << u"35"_s << u"5"_s;
        QTest::newRow("a leading zero is dropped") << u"07"_s << u"0"_s << true << false << u"7"_s << u"0"_s;
        QTest::newRow("an emptied field stays empty") << QString() << u"3"_s << true << false << u"-"_s << u"3"_s;
        QTest::newRow("saving fills empty fields with 0") << QString() << u" "_s << false << true << u"0"_s << u"0"_s;
        QTest::newRow("a pasted overlong number becomes 0") << u"123456789012345678901234"_s << u"1"_s << true << false << u"0"_s << u"1"_s;
    }
    void normalizing()
    {
        QFETCH(QString, correct);
        QFETCH(QString, wrong);
        QFETCH(bool, correctEdited);
        QFETCH(bool, fillEmpty);
        const NormalizedCounts counts = NetEntryService::normalizeCounts(correct, wrong, 40, correctEdited, fillEmpty);
        const auto text = [](const std::optional<int> &count) { return count ? QString::number(*count) : u"-"_s; };
        QTEST(text(counts.correct), "writtenCorrect");
        QTEST(text(counts.wrong), "writtenWrong");
    }

    void dividerAndRule()
    {
        QCOMPARE(NetEntryService::wrongDividerFor(u"LGS"_s), 3);
        QCOMPARE(NetEntryService::wrongDividerFor(u"KPSS"_s), 4);
        QCOMPARE(NetEntryService::wrongRuleText(u"LGS"_s), u"3 yanlış 1 doğruyu götürür"_s);
        QCOMPARE(NetEntryService::wrongRuleText(u"TYT"_s), u"4 yanlış 1 doğruyu götürür"_s);
    }

    void recordCarriesTheFieldOnlyForAyt()
    {
        const FixedClock clock(at(2026, 3, 5, 10, 0, 0));
        const QList<LessonEntry> lessons{{u"Matematik"_s, LessonNetResult{30, 6, 4, 40, 28.5}}};
        const NetRecord ayt = NetEntryService::buildRecord(u"AYT"_s, u"Sayısal"_s, at(2026, 3, 5), lessons, u"  not  "_s, clock);
        QCOMPARE(ayt.id, QString::number(clock.now().epochMicros()));
        QCOMPARE(ayt.field, std::optional<QString>(u"Sayısal"_s));
        QCOMPARE(ayt.note, u"not"_s);
        QCOMPARE(ayt.scores.value(u"Matematik"_s), 28.5);
        QCOMPARE(ayt.details.value(u"Matematik"_s), (NetLessonResult{30, 6, 4, 28.5}));
        const NetRecord tyt = NetEntryService::buildRecord(u"TYT"_s, u"Sayısal"_s, at(2026, 3, 5), lessons, {}, clock);
        QCOMPARE(tyt.field, std::nullopt);
    }

    void lessonRowsOfARecord()
    {
        NetRecord record;
        record.examType = u"AYT"_s;
        record.field = u"Sayısal"_s;
        record.scores.insert(u"Astronomi"_s, 3);
        record.scores.insert(u"Fizik"_s, 5);
        record.details.insert(u"Kimya"_s, NetLessonResult{});
        record.details.insert(u"Gözlem"_s, NetLessonResult{});
        QCOMPARE(NetEntryService::lessonNamesForRecord(record),
                 (QStringList{u"Matematik"_s, u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s, u"Astronomi"_s, u"Gözlem"_s}));
    }

    void deleting()
    {
        NetRecord first;
        first.id = u"a"_s;
        first.examType = u"TYT"_s;
        first.date = at(2026, 3, 5, 14, 0);
        NetRecord second = first;
        second.id = u"b"_s;
        QCOMPARE(NetEntryService::deleteQuestion(first), u"TYT · 05.03.2026 net kaydı kalıcı olarak silinsin mi?"_s);
        const QList<NetRecord> kept = NetEntryService::withoutRecord({first, second, first}, u"a"_s);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().id, u"b"_s);
    }
};

QTEST_APPLESS_MAIN(NetEntryServiceTest)
#include "net_entry_service_test.moc"
