#include "catalog/exam_topic_service.h"
#include "catalog/topic_presentation_service.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "Group:count" for each group in order, so a row states the whole grouping in one line.
QStringList groupSizes(const OrderedMap<QStringList> &groups)
{
    QStringList out;
    for (const auto &[group, topics] : groups)
        out.append(group + u':' + QString::number(topics.size()));
    return out;
}

} // namespace

class TopicPresentationServiceTest : public QObject {
    Q_OBJECT

private slots:
    void groupedLessons_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("social sciences") << u"Sosyal Bilimler"_s << true;
        QTest::newRow("natural sciences") << u"Fen Bilimleri"_s << true;
        QTest::newRow("a combined student's TYT social sciences") << u"TYT Sosyal Bilimler"_s << true;
        QTest::newRow("only the TYT prefix is removed") << u"AYT Fen Bilimleri"_s << false;
        QTest::newRow("AYT philosophy") << u"AYT Felsefe"_s << false;
        QTest::newRow("TYT Turkish") << u"TYT Türkçe"_s << false;
        QTest::newRow("names are compared exactly") << u"sosyal bilimler"_s << false;
    }
    void groupedLessons()
    {
        QFETCH(QString, lesson);
        QFETCH(bool, grouped);
        QCOMPARE(TopicPresentationService::isGroupedLesson(lesson), grouped);
    }

    void topicListsGroupIntoTheirSubjects_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("maarif");
        QTest::addColumn<QString>("askedAs");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("2028 social sciences by their prefixes")
            << u"TYT"_s << u"Sosyal Bilimler"_s << true << u"Sosyal Bilimler"_s
            << QStringList{u"Tarih:6"_s, u"Coğrafya:9"_s, u"Felsefe:7"_s, u"Din:5"_s};
        QTest::newRow("2028 natural sciences by their prefixes")
            << u"TYT"_s << u"Fen Bilimleri"_s << true << u"TYT Fen Bilimleri"_s
            << QStringList{u"Fizik:8"_s, u"Kimya:8"_s, u"Biyoloji:8"_s};
        QTest::newRow("current natural sciences by the fixed map")
            << u"TYT"_s << u"Fen Bilimleri"_s << false << u"Fen Bilimleri"_s
            << QStringList{u"Fizik:10"_s, u"Kimya:7"_s, u"Biyoloji:7"_s};
        QTest::newRow("current social sciences by the fixed map")
            << u"TYT"_s << u"Sosyal Bilimler"_s << false << u"TYT Sosyal Bilimler"_s
            << QStringList{u"Tarih:10"_s, u"Coğrafya:6"_s, u"Felsefe:4"_s, u"Din:3"_s};
        QTest::newRow("LGS science shares only two TYT topics")
            << u"LGS"_s << u"Fen Bilimleri"_s << false << u"Fen Bilimleri"_s
            << QStringList{u"Diğer:17"_s, u"Biyoloji:1"_s, u"Fizik:1"_s};
        QTest::newRow("a lesson that is not grouped has one group")
            << u"TYT"_s << u"Matematik"_s << false << u"Matematik"_s << QStringList{u"Diğer:32"_s};
        QTest::newRow("AYT lessons are never grouped")
            << u"AYT"_s << u"Felsefe Grubu"_s << false << u"AYT Felsefe Grubu"_s
            << QStringList{u"Diğer:18"_s};
    }
    void topicListsGroupIntoTheirSubjects()
    {
        QFETCH(QString, exam);
        QFETCH(QString, lesson);
        QFETCH(bool, maarif);
        QFETCH(QString, askedAs);
        QFETCH(QStringList, groups);
        const QStringList topics = ExamTopicService::getTopics(exam, lesson, maarif);
        const auto grouped = TopicPresentationService::groupedTopics(askedAs, topics);
        QCOMPARE(groupSizes(grouped), groups);
        // Grouping only sorts: joined again in group order, no topic is lost, added or renamed.
        QStringList joined;
        for (const auto &[group, members] : grouped)
            joined += members;
        QCOMPARE(joined.size(), topics.size());
        for (const auto &topic : topics)
            QVERIFY(joined.contains(topic));
    }

    void groupsKeepTheGivenOrder()
    {
        const QStringList topics{u"Hücre"_s, u"Optik"_s, u"Kendi konum"_s, u"Basınç"_s, u"Kalıtım"_s};
        const auto grouped = TopicPresentationService::groupedTopics(u"Fen Bilimleri"_s, topics);
        QCOMPARE(grouped.keys(), (QStringList{u"Biyoloji"_s, u"Fizik"_s, u"Diğer"_s}));
        QCOMPARE(grouped.value(u"Biyoloji"_s), (QStringList{u"Hücre"_s, u"Kalıtım"_s}));
        QCOMPARE(grouped.value(u"Fizik"_s), (QStringList{u"Optik"_s, u"Basınç"_s}));
        QCOMPARE(grouped.value(u"Diğer"_s), QStringList{u"Kendi konum"_s});
    }

    void anEmptyListGivesNoGroups()
    {
        QVERIFY(TopicPresentationService::groupedTopics(u"Sosyal Bilimler"_s, {}).isEmpty());
        QVERIFY(TopicPresentationService::groupedTopics(u"Matematik"_s, {}).isEmpty());
    }

    void groupAndDisplayNameOfATopic_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("display");
        QTest::newRow("a prefixed topic loses its prefix")
            << u"Sosyal Bilimler"_s << u"Tarih - Eski Çağ Medeniyetleri"_s << u"Tarih"_s
            << u"Eski Çağ Medeniyetleri"_s;
        QTest::newRow("prefixes work for a combined student's lesson")
            << u"TYT Fen Bilimleri"_s << u"Kimya - Gazlar"_s << u"Kimya"_s << u"Gazlar"_s;
        QTest::newRow("a mapped topic keeps its name")
            << u"Fen Bilimleri"_s << u"Hücre Bölünmeleri"_s << u"Biyoloji"_s << u"Hücre Bölünmeleri"_s;
        QTest::newRow("mapped topics keep the typographic apostrophe")
            << u"Sosyal Bilimler"_s << u"Türkiye\u2019nin Yer Şekilleri"_s << u"Coğrafya"_s
            << u"Türkiye\u2019nin Yer Şekilleri"_s;
        QTest::newRow("a coach's own topic has no group")
            << u"Sosyal Bilimler"_s << u"Kendi konum"_s << QString() << u"Kendi konum"_s;
        QTest::newRow("another lesson's prefix is no group")
            << u"Fen Bilimleri"_s << u"Tarih - Osmanlı"_s << QString() << u"Tarih - Osmanlı"_s;
        QTest::newRow("another lesson's mapped topic is no group")
            << u"Fen Bilimleri"_s << u"Harita Bilgisi"_s << QString() << u"Harita Bilgisi"_s;
        QTest::newRow("a prefix needs its blanks")
            << u"Sosyal Bilimler"_s << u"Tarih-Osmanlı"_s << QString() << u"Tarih-Osmanlı"_s;
        QTest::newRow("a word that only begins like a group is no prefix")
            << u"Sosyal Bilimler"_s << u"Dinamik - Konu"_s << QString() << u"Dinamik - Konu"_s;
        QTest::newRow("a lesson that is not grouped keeps every name")
            << u"Matematik"_s << u"Tarih - Osmanlı"_s << QString() << u"Tarih - Osmanlı"_s;
        QTest::newRow("an AYT lesson is not grouped")
            << u"AYT Fen Bilimleri"_s << u"Fizik - Optik"_s << QString() << u"Fizik - Optik"_s;
        QTest::newRow("the prefix is cut only once")
            << u"Sosyal Bilimler"_s << u"Din - Din - Ahlak"_s << u"Din"_s << u"Din - Ahlak"_s;
    }
    void groupAndDisplayNameOfATopic()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, topic);
        QFETCH(QString, group);
        QFETCH(QString, display);
        const auto found = TopicPresentationService::groupFor(lesson, topic);
        QCOMPARE(found.value_or(QString()), group);
        QCOMPARE(found.has_value(), !group.isEmpty());
        QCOMPARE(TopicPresentationService::displayName(lesson, topic), display);
    }
};

QTEST_GUILESS_MAIN(TopicPresentationServiceTest)
#include "topic_presentation_service_test.moc"
