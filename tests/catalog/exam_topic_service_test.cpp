#include "catalog/exam_config_service.h"
#include "catalog/exam_topic_service.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

int topicCount(const OrderedMap<QStringList> &table)
{
    int count = 0;
    for (const auto &[key, topics] : table)
        count += int(topics.size());
    return count;
}

// The exam and lesson of a table key ("AYT::Felsefe Grubu").
std::pair<QString, QString> splitKey(const QString &key)
{
    const auto at = key.indexOf(u"::"_s);
    return {key.left(at), key.mid(at + 2)};
}

const QStringList kGroupPrefixes{u"Tarih - "_s, u"Coğrafya - "_s, u"Felsefe - "_s, u"Din - "_s,
                                 u"Fizik - "_s, u"Kimya - "_s,    u"Biyoloji - "_s};

bool hasGroupPrefix(const QString &topic)
{
    for (const auto &prefix : kGroupPrefixes)
        if (topic.startsWith(prefix))
            return true;
    return false;
}

} // namespace

class ExamTopicServiceTest : public QObject {
    Q_OBJECT

private slots:
    void tablesHaveTheirStatedSizes()
    {
        const auto &current = ExamTopicService::currentTopicTable();
        const auto &maarif = NewCurriculumTopics::topicTable();
        QCOMPARE(current.size(), 27);
        QCOMPARE(topicCount(current), 431);
        QCOMPARE(maarif.size(), 21);
        QCOMPARE(topicCount(maarif), 316);
    }

    void maarifKeysAreTheCurrentKeysWithoutKpss()
    {
        QStringList withoutKpss;
        for (const auto &key : ExamTopicService::currentTopicTable().keys())
            if (!key.startsWith(u"KPSS::"_s))
                withoutKpss.append(key);
        QCOMPARE(NewCurriculumTopics::topicTable().keys(), withoutKpss);
    }

    // Every lesson of the catalogue has a current topic list, and no list names a lesson the
    // catalogue lacks; AYT philosophy is listed under its group name. The topic lists keep an
    // order of their own, so the keys are compared sorted.
    void currentKeysAreTheCatalogueLessons()
    {
        QStringList expected;
        for (const auto &exam : {u"LGS"_s, u"TYT"_s, u"AYT"_s, u"KPSS"_s}) {
            for (const auto &lesson : ExamConfigService::getLessonsForExam(exam)) {
                const QString name =
                    exam == u"AYT"_s && lesson.name == u"Felsefe"_s ? u"Felsefe Grubu"_s : lesson.name;
                expected.append(exam + u"::"_s + name);
            }
        }
        QStringList keys = ExamTopicService::currentTopicTable().keys();
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
    }

    void everyListHoldsItsStatedTopics_data()
    {
        QTest::addColumn<bool>("maarif");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("current LGS::Türkçe")
            << false << u"LGS::Türkçe"_s << 16 << u"Sözcükte Anlam"_s << u"Sözel Mantık"_s;
        QTest::newRow("current LGS::Matematik")
            << false << u"LGS::Matematik"_s << 14 << u"Çarpanlar ve Katlar"_s
            << u"Mantık ve Muhakeme Problemleri"_s;
        QTest::newRow("current LGS::Fen Bilimleri")
            << false << u"LGS::Fen Bilimleri"_s << 19 << u"Mevsimler ve İklim"_s << u"Elektrik Enerjisi"_s;
        QTest::newRow("current LGS::İnkılap Tarihi")
            << false << u"LGS::İnkılap Tarihi"_s << 12 << u"Bir Kahraman Doğuyor"_s << u"İnkılaplar"_s;
        QTest::newRow("current LGS::Din Kültürü")
            << false << u"LGS::Din Kültürü"_s << 8 << u"Kader İnancı"_s << u"İbadet Bilinci"_s;
        QTest::newRow("current LGS::İngilizce")
            << false << u"LGS::İngilizce"_s << 13 << u"Friendship"_s << u"Dialogue Completion"_s;
        QTest::newRow("current TYT::Türkçe")
            << false << u"TYT::Türkçe"_s << 17 << u"Sözcükte Anlam"_s << u"Sözel Mantık"_s;
        QTest::newRow("current TYT::Matematik")
            << false << u"TYT::Matematik"_s << 32 << u"Temel Kavramlar"_s << u"Katı Cisimler"_s;
        QTest::newRow("current TYT::Sosyal Bilimler") << false << u"TYT::Sosyal Bilimler"_s << 23
                                                      << u"Tarih Bilimine Giriş"_s << u"Ahlak ve Değerler"_s;
        QTest::newRow("current TYT::Fen Bilimleri")
            << false << u"TYT::Fen Bilimleri"_s << 24 << u"Fizik Bilimine Giriş"_s << u"Ekosistem"_s;
        QTest::newRow("current AYT::Matematik")
            << false << u"AYT::Matematik"_s << 21 << u"Fonksiyonlar"_s << u"Olasılık"_s;
        QTest::newRow("current AYT::Fizik")
            << false << u"AYT::Fizik"_s << 21 << u"Vektörler"_s << u"Modern Fizik"_s;
        QTest::newRow("current AYT::Kimya")
            << false << u"AYT::Kimya"_s << 18 << u"Modern Atom Teorisi"_s << u"Esterler"_s;
        QTest::newRow("current AYT::Biyoloji")
            << false << u"AYT::Biyoloji"_s << 20 << u"Sinir Sistemi"_s << u"Canlılar ve Çevre"_s;
        QTest::newRow("current AYT::Edebiyat")
            << false << u"AYT::Edebiyat"_s << 17 << u"Güzel Sanatlar ve Edebiyat"_s << u"Edebi Akımlar"_s;
        QTest::newRow("current AYT::Tarih-1")
            << false << u"AYT::Tarih-1"_s << 13 << u"Tarih ve Zaman"_s << u"Atatürkçülük"_s;
        QTest::newRow("current AYT::Coğrafya-1")
            << false << u"AYT::Coğrafya-1"_s << 9 << u"Doğal Sistemler"_s << u"Çevre ve Toplum"_s;
        QTest::newRow("current AYT::Tarih-2")
            << false << u"AYT::Tarih-2"_s << 11 << u"Devrimler Çağında Değişen Devlet Toplum İlişkileri"_s
            << u"Türk Dış Politikası"_s;
        QTest::newRow("current AYT::Coğrafya-2")
            << false << u"AYT::Coğrafya-2"_s << 13 << u"Ekstrem Doğa Olayları"_s << u"Çevre Sorunları"_s;
        QTest::newRow("current AYT::Felsefe Grubu")
            << false << u"AYT::Felsefe Grubu"_s << 18 << u"Felsefeye Giriş"_s << u"Toplumsal Değişme"_s;
        QTest::newRow("current AYT::Din Kültürü")
            << false << u"AYT::Din Kültürü"_s << 8 << u"İslam ve Bilim"_s << u"Hz. Muhammed’in Örnekliği"_s;
        QTest::newRow("current KPSS::Türkçe")
            << false << u"KPSS::Türkçe"_s << 15 << u"Sözcükte Anlam"_s << u"Sözel Mantık"_s;
        QTest::newRow("current KPSS::Matematik")
            << false << u"KPSS::Matematik"_s << 21 << u"Temel Kavramlar"_s << u"Geometri"_s;
        QTest::newRow("current KPSS::Tarih")
            << false << u"KPSS::Tarih"_s << 16 << u"İslamiyet Öncesi Türk Tarihi"_s
            << u"Çağdaş Türk ve Dünya Tarihi"_s;
        QTest::newRow("current KPSS::Coğrafya")
            << false << u"KPSS::Coğrafya"_s << 14 << u"Türkiye’nin Coğrafi Konumu"_s
            << u"Bölgeler Coğrafyası"_s;
        QTest::newRow("current KPSS::Vatandaşlık")
            << false << u"KPSS::Vatandaşlık"_s << 9 << u"Hukukun Temel Kavramları"_s
            << u"Güncel Anayasa Bilgisi"_s;
        QTest::newRow("current KPSS::Güncel Bilgiler")
            << false << u"KPSS::Güncel Bilgiler"_s << 9 << u"Türkiye Gündemi"_s << u"Önemli Güncel Olaylar"_s;
        QTest::newRow("2028 LGS::Türkçe")
            << true << u"LGS::Türkçe"_s << 16 << u"Sözcükte ve Söz Gruplarında Anlam"_s
            << u"Sözel Mantık ve Muhakeme"_s;
        QTest::newRow("2028 LGS::Matematik") << true << u"LGS::Matematik"_s << 15 << u"Üslü İfadeler"_s
                                             << u"Öznel, Deneysel ve Teorik Olasılık"_s;
        QTest::newRow("2028 LGS::Fen Bilimleri")
            << true << u"LGS::Fen Bilimleri"_s << 17 << u"Mevsimlerin Oluşumu"_s
            << u"Küresel İklim Değişikliği"_s;
        QTest::newRow("2028 LGS::İnkılap Tarihi") << true << u"LGS::İnkılap Tarihi"_s << 12
                                                  << u"Osmanlı Devleti ve Dünya"_s << u"Atatürk İlkeleri"_s;
        QTest::newRow("2028 LGS::Din Kültürü")
            << true << u"LGS::Din Kültürü"_s << 12 << u"Kader ve Kaza"_s << u"Müslüman Bilim İnsanları"_s;
        QTest::newRow("2028 LGS::İngilizce")
            << true << u"LGS::İngilizce"_s << 8 << u"School Events, Environment and National Days"_s
            << u"Future Transport and Vehicles"_s;
        QTest::newRow("2028 TYT::Türkçe")
            << true << u"TYT::Türkçe"_s << 17 << u"Sözcükte Anlam"_s << u"Sözel Mantık"_s;
        QTest::newRow("2028 TYT::Matematik")
            << true << u"TYT::Matematik"_s << 26 << u"Sayı Kümeleri ve İşlem Özellikleri"_s
            << u"Nokta ve Doğrunun Analitiği"_s;
        QTest::newRow("2028 TYT::Sosyal Bilimler") << true << u"TYT::Sosyal Bilimler"_s << 27
                                                   << u"Tarih - Tarihin Doğası ve Tarihsel Bilginin Üretimi"_s
                                                   << u"Din - İslam’ın Evrensel Mesajları ve Dinî Yorumlar"_s;
        QTest::newRow("2028 TYT::Fen Bilimleri")
            << true << u"TYT::Fen Bilimleri"_s << 24 << u"Fizik - Fizik Bilimi ve Ölçme"_s
            << u"Biyoloji - Ekolojik Sürdürülebilirlik"_s;
        QTest::newRow("2028 AYT::Matematik")
            << true << u"AYT::Matematik"_s << 16 << u"Trigonometrik Fonksiyonlar ve Denklemler"_s
            << u"İstatistiksel Problem Çözme"_s;
        QTest::newRow("2028 AYT::Fizik") << true << u"AYT::Fizik"_s << 15 << u"Newton Hareket Yasaları"_s
                                         << u"Standart Model ve Nükleer Enerji"_s;
        QTest::newRow("2028 AYT::Kimya")
            << true << u"AYT::Kimya"_s << 14 << u"Kimyasal Tepkimelerde Enerji ve Entalpi"_s
            << u"Nanobilim, Yeşil Kimya ve Sürdürülebilirlik"_s;
        QTest::newRow("2028 AYT::Biyoloji")
            << true << u"AYT::Biyoloji"_s << 14 << u"Bitkilerde Hormonlar ve Tepki"_s
            << u"Biyoteknoloji ve Genetik Uygulamalar"_s;
        QTest::newRow("2028 AYT::Edebiyat")
            << true << u"AYT::Edebiyat"_s << 17 << u"Güzel Sanatlar, Edebiyat ve Metin Tahlili"_s
            << u"Edebî Akımlar"_s;
        QTest::newRow("2028 AYT::Tarih-1")
            << true << u"AYT::Tarih-1"_s << 12 << u"Tarih ve Tarihsel Bilginin Üretimi"_s
            << u"Millî Mücadele ve Atatürkçülük"_s;
        QTest::newRow("2028 AYT::Coğrafya-1")
            << true << u"AYT::Coğrafya-1"_s << 9 << u"Doğal Sistemler ve Yeryüzü Şekilleri"_s
            << u"Küresel İklim Değişikliği"_s;
        QTest::newRow("2028 AYT::Tarih-2")
            << true << u"AYT::Tarih-2"_s << 11 << u"1683-1789 Osmanlı Siyasi ve Askerî Gelişmeleri"_s
            << u"Soğuk Savaş ve Demokratikleşme Süreci"_s;
        QTest::newRow("2028 AYT::Coğrafya-2")
            << true << u"AYT::Coğrafya-2"_s << 12 << u"CBS, Uzaktan Algılama ve Tematik Haritalar"_s
            << u"Uluslararası Birliktelik ve Anlaşmazlıklar"_s;
        QTest::newRow("2028 AYT::Felsefe Grubu")
            << true << u"AYT::Felsefe Grubu"_s << 14 << u"Felsefeye Giriş ve Argümantasyon"_s
            << u"Toplumsal Değişme"_s;
        QTest::newRow("2028 AYT::Din Kültürü")
            << true << u"AYT::Din Kültürü"_s << 8 << u"İnsan, Kader, İrade ve Sorumluluk"_s
            << u"Tasavvufi Yorumlar ve Uzak Doğu Dinleri"_s;
    }
    void everyListHoldsItsStatedTopics()
    {
        QFETCH(bool, maarif);
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const auto [exam, lesson] = splitKey(key);
        const QStringList topics = maarif ? NewCurriculumTopics::getTopics(exam, lesson)
                                          : ExamTopicService::getTopics(exam, lesson, false);
        QCOMPARE(topics.size(), count);
        QCOMPARE(topics.first(), first);
        QCOMPARE(topics.last(), last);
        // A topic that stood twice in one list would share one status key with its twin.
        QCOMPARE(QSet<QString>(topics.begin(), topics.end()).size(), topics.size());
        if (maarif)
            QCOMPARE(ExamTopicService::getTopics(exam, lesson, true), topics);
    }

    void getTopicsFallsBackToTheCurrentLists_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("maarif");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("KPSS has no 2028 lists and keeps its current history")
            << u"KPSS"_s << u"Tarih"_s << true << 16 << u"İslamiyet Öncesi Türk Tarihi"_s;
        QTest::newRow("AYT philosophy is unknown under its lesson name")
            << u"AYT"_s << u"Felsefe"_s << false << 0 << QString();
        QTest::newRow("AYT philosophy is unknown under its lesson name in 2028 too")
            << u"AYT"_s << u"Felsefe"_s << true << 0 << QString();
        QTest::newRow("AYT philosophy is listed under its group")
            << u"AYT"_s << u"Felsefe Grubu"_s << false << 18 << u"Felsefeye Giriş"_s;
        QTest::newRow("the combined exam has no keys of its own")
            << u"TYT + AYT"_s << u"Matematik"_s << false << 0 << QString();
        QTest::newRow("the combined exam has no 2028 keys either")
            << u"TYT + AYT"_s << u"Matematik"_s << true << 0 << QString();
        QTest::newRow("prefixed lesson names are not keys")
            << u"TYT"_s << u"TYT Matematik"_s << false << 0 << QString();
        QTest::newRow("TYT social sciences in the current curriculum")
            << u"TYT"_s << u"Sosyal Bilimler"_s << false << 23 << u"Tarih Bilimine Giriş"_s;
        QTest::newRow("TYT social sciences in the 2028 curriculum")
            << u"TYT"_s << u"Sosyal Bilimler"_s << true << 27
            << u"Tarih - Tarihin Doğası ve Tarihsel Bilginin Üretimi"_s;
        QTest::newRow("TYT mathematics in the 2028 curriculum")
            << u"TYT"_s << u"Matematik"_s << true << 26 << u"Sayı Kümeleri ve İşlem Özellikleri"_s;
        QTest::newRow("lesson names are compared exactly")
            << u"TYT"_s << u"matematik"_s << true << 0 << QString();
    }
    void getTopicsFallsBackToTheCurrentLists()
    {
        QFETCH(QString, exam);
        QFETCH(QString, lesson);
        QFETCH(bool, maarif);
        QFETCH(int, count);
        QFETCH(QString, first);
        const QStringList topics = ExamTopicService::getTopics(exam, lesson, maarif);
        QCOMPARE(topics.size(), count);
        if (count > 0)
            QCOMPARE(topics.first(), first);
    }

    void onlyThe2028GroupedListsCarryGroupPrefixes()
    {
        const QStringList prefixed{u"TYT::Sosyal Bilimler"_s, u"TYT::Fen Bilimleri"_s};
        for (const auto *table :
             {&ExamTopicService::currentTopicTable(), &NewCurriculumTopics::topicTable()}) {
            const bool maarif = table == &NewCurriculumTopics::topicTable();
            for (const auto &[key, topics] : *table) {
                for (const auto &topic : topics)
                    QVERIFY2(hasGroupPrefix(topic) == (maarif && prefixed.contains(key)),
                             qPrintable(key + u": "_s + topic));
            }
        }
    }

    void topicNamesKeepTheTypographicApostrophe()
    {
        const QStringList topics = ExamTopicService::getTopics(u"KPSS"_s, u"Coğrafya"_s);
        QCOMPARE(topics.first(), u"Türkiye\u2019nin Coğrafi Konumu"_s);
        QVERIFY(!topics.contains(u"Türkiye'nin Coğrafi Konumu"_s));
    }

    void callersCannotChangeTheLists()
    {
        QStringList topics = ExamTopicService::getTopics(u"LGS"_s, u"İngilizce"_s);
        topics.clear();
        QCOMPARE(ExamTopicService::getTopics(u"LGS"_s, u"İngilizce"_s).size(), 13);
    }
};

QTEST_GUILESS_MAIN(ExamTopicServiceTest)
#include "exam_topic_service_test.moc"
