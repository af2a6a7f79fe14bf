#include "performance/topic_tracking_service.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const FixedClock kClock(DateTime::fromParts(2026, 12, 16, 10, 0));
const FixedClock kLater(DateTime::fromParts(2026, 12, 16, 11, 30));
const QString kSocial = u"Sosyal Bilimler"_s;

CoachStudent student(const QString &examType = u"TYT"_s, std::optional<QString> field = std::nullopt)
{
    CoachStudent s = CoachStudent::empty(kClock);
    s.name = u"Deniz Kaya"_s;
    s.examType = examType;
    s.selectedField = std::move(field);
    return s;
}

} // namespace

class TopicTrackingServiceTest : public QObject {
    Q_OBJECT

private slots:
    void countsEveryStatusAndTreatsUnknownTextAsNotStarted()
    {
        CoachStudent s = student();
        const QStringList topics = s.topicsForLesson(kSocial);
        QVERIFY(topics.size() >= 5);
        s.topicStatuses.insert(topicStorageKey(kSocial, topics[0]), u"Tamamlandı"_s);
        s.topicStatuses.insert(topicStorageKey(kSocial, topics[1]), u"Tekrar"_s);
        s.topicStatuses.insert(topicStorageKey(kSocial, topics[2]), u"Çalışılıyor"_s);
        s.topicStatuses.insert(topicStorageKey(kSocial, topics[3]), u"Yarım"_s);
        // A status under another lesson's key must not count here.
        s.topicStatuses.insert(topicStorageKey(u"Türkçe"_s, topics[4]), u"Tamamlandı"_s);

        const LessonTopicStats stats = TopicTrackingService::statsForLesson(s, kSocial);
        QCOMPARE(stats.total, int(topics.size()));
        QCOMPARE(stats.done, 1);
        QCOMPARE(stats.repeat, 1);
        QCOMPARE(stats.working, 1);
        QCOMPARE(stats.notStarted, int(topics.size()) - 3);
        QCOMPARE(TopicTrackingService::statsForLesson(s, QString()), LessonTopicStats());

        const QStringList lessons = s.examLessonNames();
        LessonTopicStats sum;
        for (const QString &lesson : lessons)
            sum.total += int(s.topicsForLesson(lesson).size());
        QCOMPARE(TopicTrackingService::statsForLessons(s, lessons).total, sum.total);
        QCOMPARE(TopicTrackingService::statsForLessons(s, {}), LessonTopicStats());
    }

    void percentText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("no topic reads %0") << 0.0 << u"%0"_s;
        QTest::newRow("a half percent rounds away from zero") << 0.125 << u"%13"_s;
        QTest::newRow("just under a half rounds down") << 0.4449 << u"%44"_s;
        QTest::newRow("everything done") << 1.0 << u"%100"_s;
    }
    void percentText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(TopicTrackingService::percentText(rate), text);
        QCOMPARE(LessonTopicStats().completionRate(), 0.0);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the group name finds topics that lack the word")
            << u"Tümü"_s << u"  tarih "_s
            << QStringList{u"Tarih Bilimine Giriş"_s, u"İlk Çağ Uygarlıkları"_s, u"İslamiyet Öncesi Türk Tarihi"_s,
                           u"İslam Tarihi"_s, u"Türk İslam Tarihi"_s, u"Osmanlı Kuruluş"_s, u"Osmanlı Yükselme"_s,
                           u"Osmanlı Kültür ve Medeniyet"_s, u"Kurtuluş Savaşı"_s, u"Atatürk İlke ve İnkılapları"_s};
        QTest::newRow("a typed dotted i finds a capital İ") << u"Tümü"_s << u"iklim"_s << QStringList{u"İklim Bilgisi"_s};
        QTest::newRow("capital letters in the query match") << u"Tümü"_s << u"FELSEFE"_s
                                                            << QStringList{u"Felsefenin Konusu"_s, u"Bilgi Felsefesi"_s,
                                                                           u"Varlık Felsefesi"_s, u"Ahlak Felsefesi"_s};
        QTest::newRow("the status filter and the search both apply") << u"Tamamlandı"_s << u"osmanlı"_s
                                                                     << QStringList{u"Osmanlı Kuruluş"_s};
        QTest::newRow("an unknown stored status passes only Tümü") << u"Başlanmadı"_s << u"yükselme"_s << QStringList{};
        QTest::newRow("nothing matches") << u"Tümü"_s << u"integral"_s << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        CoachStudent s = student();
        s.topicStatuses.insert(topicStorageKey(kSocial, u"Osmanlı Kuruluş"_s), u"Tamamlandı"_s);
        s.topicStatuses.insert(topicStorageKey(kSocial, u"Osmanlı Yükselme"_s), u"Eski durum"_s);
        const QStringList topics = s.topicsForLesson(kSocial);
        QCOMPARE(TopicTrackingService::filteredTopics(s, kSocial, topics, filter, query), expected);
    }

    void emptyStatusesPassTheNotStartedFilter()
    {
        const CoachStudent s = student();
        const QStringList topics = s.topicsForLesson(kSocial);
        QCOMPARE(TopicTrackingService::filteredTopics(s, kSocial, topics, u"Başlanmadı"_s, QString()), topics);
        QCOMPARE(TopicTrackingService::filteredTopics(s, kSocial, topics, u"Tamamlandı"_s, QString()), QStringList());
    }

    void groupedLessonsGetHeadersWithVisibleCounts()
    {
        const QStringList visible{u"İklim Bilgisi"_s, u"Tarih Bilimine Giriş"_s, u"Bölgeler"_s};
        const QList<TopicListRow> rows = TopicTrackingService::buildTopicRows(u"TYT Sosyal Bilimler"_s, visible);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].kind, TopicListRow::Kind::groupHeader);
        QCOMPARE(rows[0].name, u"Coğrafya"_s);
        QCOMPARE(rows[0].count, 2);
        QCOMPARE(rows[1].name, u"İklim Bilgisi"_s);
        QCOMPARE(rows[2].name, u"Bölgeler"_s);
        QCOMPARE(rows[3].name, u"Tarih"_s);
        QCOMPARE(rows[3].count, 1);

        const QList<TopicListRow> plain = TopicTrackingService::buildTopicRows(u"Türkçe"_s, {u"Paragraf"_s});
        QCOMPARE(plain.size(), 1);
        QCOMPARE(plain[0].kind, TopicListRow::Kind::topic);
    }

    void prefixedGroupTopicsShowWithoutTheirGroup()
    {
        const QList<TopicListRow> rows =
            TopicTrackingService::buildTopicRows(kSocial, {u"Tarih - Osmanlı Devleti"_s});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, u"Tarih"_s);
        QCOMPARE(rows[1].name, u"Tarih - Osmanlı Devleti"_s);
        QCOMPARE(rows[1].displayName, u"Osmanlı Devleti"_s);
    }

    void statusChangesCopyTheMapAndStampTheUpdate()
    {
        CoachStudent s = student();
        s.topicStatuses.insert(topicStorageKey(kSocial, u"Bölgeler"_s), u"Tekrar"_s);
        const CoachStudent same = TopicTrackingService::withStatus(s, kSocial, u"Bölgeler"_s, u"Tekrar"_s, kLater);
        QCOMPARE(same.topicStatuses, s.topicStatuses);
        QCOMPARE(same.updatedAt, kLater.now());
        QCOMPARE(same.id, s.id);

        const CoachStudent reset = TopicTrackingService::withStatus(s, kSocial, u"Bölgeler"_s, u"Başlanmadı"_s, kLater);
        // "Başlanmadı" is stored like any status, not removed.
        QCOMPARE(reset.topicStatuses.value(topicStorageKey(kSocial, u"Bölgeler"_s)), u"Başlanmadı"_s);
        QCOMPARE(s.topicStatuses.value(topicStorageKey(kSocial, u"Bölgeler"_s)), u"Tekrar"_s);

        const auto bulk = TopicTrackingService::withStatusForTopics(s, kSocial, {u"Optik"_s, u"Bölgeler"_s},
                                                                    u"Tamamlandı"_s, kLater);
        QVERIFY(bulk);
        QCOMPARE(bulk->topicStatuses.size(), 2);
        QCOMPARE(bulk->topicStatus(kSocial, u"Optik"_s), u"Tamamlandı"_s);
        QVERIFY(!TopicTrackingService::withStatusForTopics(s, kSocial, {}, u"Tekrar"_s));
        QVERIFY(!TopicTrackingService::withStatusForTopics(s, QString(), {u"Optik"_s}, u"Tekrar"_s));
    }

    void lessonAfterChange()
    {
        CoachStudent s = student(u"TYT"_s);
        QCOMPARE(TopicTrackingService::lessonAfterChange(s, kSocial), kSocial);
        s.examType = u"TYT + AYT"_s;
        s.selectedField = u"Sayısal"_s;
        QCOMPARE(TopicTrackingService::lessonAfterChange(s, kSocial), s.examLessonNames().first());
        QVERIFY(s.examLessonNames().contains(u"TYT Sosyal Bilimler"_s));
    }
};

QTEST_GUILESS_MAIN(TopicTrackingServiceTest)
#include "topic_tracking_service_test.moc"
