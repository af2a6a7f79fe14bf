#include "engine/study_profile_adapter.h"
#include "support/record_test_support.h"

#include <QTest>

using record_testing::readingClock;
using testing_support::at;
using namespace Qt::StringLiterals;

namespace {

struct RecordSpec {
    const char *exam;
    const char *field; // nullptr for none
    int day;           // of March 2026
    double net;
};

// A student whose net records are given newest first by day, each with one lesson "L" at the net.
CoachStudent studentWith(const QString &examType, std::optional<QString> field,
                         std::initializer_list<RecordSpec> specs)
{
    CoachStudent out = CoachStudent::empty(readingClock());
    out.examType = examType;
    out.selectedField = std::move(field);
    out.targetNet = 80;
    out.dailyStudyHours = 4;
    out.availableTimes = {u"Akşam"_s};
    out.studyStyle = u"Yoğun"_s;
    int index = 0;
    for (const RecordSpec &spec : specs) {
        NetRecord record;
        record.id = QString::number(index++);
        record.examType = QString::fromUtf8(spec.exam);
        if (spec.field)
            record.field = QString::fromUtf8(spec.field);
        record.date = at(2026, 3, spec.day);
        record.scores.insert(u"L"_s, spec.net);
        out.netRecords.append(record);
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(CoachStudent)

class StudyProfileAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void previousProfile_data()
    {
        QTest::addColumn<CoachStudent>("student");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("nets"); // "lesson=net;..." in order
        const auto sayisal = std::optional(u"Sayısal"_s);
        QTest::newRow("combined: three TYT and one AYT give only the second TYT")
            << studentWith(u"TYT + AYT"_s, sayisal,
                           {{"TYT", nullptr, 9, 30},
                            {"AYT", "Sayısal", 8, 10},
                            {"TYT", nullptr, 7, 25},
                            {"TYT", nullptr, 1, 20}})
            << true << u"TYT L=25"_s;
        QTest::newRow("combined: one TYT and one AYT give none")
            << studentWith(u"TYT + AYT"_s, sayisal, {{"TYT", nullptr, 9, 30}, {"AYT", "Sayısal", 8, 10}})
            << false << QString();
        QTest::newRow("combined: AYT records of another field give no AYT nets")
            << studentWith(u"TYT + AYT"_s, sayisal,
                           {{"TYT", nullptr, 9, 30},
                            {"AYT", "Sözel", 8, 10},
                            {"TYT", nullptr, 7, 25},
                            {"AYT", "Sözel", 2, 9}})
            << true << u"TYT L=25"_s;
        QTest::newRow("combined: both parts in TYT then AYT order") << studentWith(u"TYT + AYT"_s, sayisal,
                                                                                   {{"AYT", "Sayısal", 9, 12},
                                                                                    {"AYT", "Sayısal", 8, 11},
                                                                                    {"TYT", nullptr, 7, 25},
                                                                                    {"TYT", nullptr, 6, 24}})
                                                                    << true << u"TYT L=24;AYT L=11"_s;
        QTest::newRow("combined: the date orders the records, not the list")
            << studentWith(u"TYT + AYT"_s, sayisal,
                           {{"TYT", nullptr, 1, 20}, {"TYT", nullptr, 9, 30}, {"TYT", nullptr, 5, 25}})
            << true << u"TYT L=25"_s;
        QTest::newRow("AYT: the second newest of another field gives none")
            << studentWith(u"AYT"_s, sayisal,
                           {{"AYT", "Sayısal", 9, 12}, {"AYT", "Sözel", 8, 11}, {"AYT", "Sayısal", 1, 10}})
            << false << QString();
        QTest::newRow("AYT: the second newest of the field")
            << studentWith(u"AYT"_s, sayisal, {{"AYT", "Sayısal", 9, 12}, {"AYT", "Sayısal", 8, 11}}) << true
            << u"L=11"_s;
        QTest::newRow("LGS: a TYT record second newest gives none, even with an older LGS one")
            << studentWith(u"LGS"_s, std::nullopt,
                           {{"LGS", nullptr, 9, 70}, {"TYT", nullptr, 8, 30}, {"LGS", nullptr, 1, 60}})
            << false << QString();
        QTest::newRow("LGS: fields are not compared outside AYT")
            << studentWith(u"LGS"_s, std::nullopt, {{"LGS", nullptr, 9, 70}, {"LGS", "Sayısal", 8, 65}})
            << true << u"L=65"_s;
        QTest::newRow("a single record gives none")
            << studentWith(u"TYT"_s, std::nullopt, {{"TYT", nullptr, 9, 30}}) << false << QString();
    }
    void previousProfile()
    {
        QFETCH(CoachStudent, student);
        QFETCH(bool, exists);
        QFETCH(QString, nets);
        const auto profile = previousProfileForStudent(student);
        QCOMPARE(profile.has_value(), exists);
        if (!profile)
            return;
        QStringList entries;
        for (const auto &[lesson, net] : profile->currentNets)
            entries.append(lesson + u'=' + QString::number(net));
        QCOMPARE(entries.join(u';'), nets);
        // Everything but the nets is the student's own.
        const UserStudyProfile own = student.toStudyProfile();
        QCOMPARE(profile->targetNet, own.targetNet);
        QCOMPARE(profile->studyStyle, own.studyStyle);
        QCOMPARE(profile->availableTimes, own.availableTimes);
        QCOMPARE(profile->lessonTopicsCompleted, own.lessonTopicsCompleted);
    }

    void profileToPlanForTakesTheFormValues()
    {
        const CoachStudent student = studentWith(u"AYT"_s, u"Sözel"_s, {{"AYT", "Sözel", 9, 12}});
        const OrderedMap<double> typed{{u"Edebiyat"_s, 18.5}, {u"Tarih-1"_s, 6}};
        const UserStudyProfile profile =
            studyProfileForStudent(student, {u"Sabah"_s, u"Öğleden sonra"_s}, typed, 2.5, 95);
        QCOMPARE(profile.examType, u"AYT"_s);
        QCOMPARE(profile.selectedField, std::optional(u"Sözel"_s));
        QCOMPARE(profile.studyStyle, u"Orta bloklar"_s);
        QCOMPARE(profile.currentNets, typed);
        QCOMPARE(profile.dailyStudyHours, 2.5);
        QCOMPARE(profile.targetNet, 95.0);
        QCOMPARE(profile.availableTimes, (QStringList{u"Sabah"_s, u"Öğleden sonra"_s}));
        QCOMPARE(profile.lessonTopicsCompleted, student.lessonTopicsCompleted());
    }
};

QTEST_GUILESS_MAIN(StudyProfileAdapterTest)
#include "study_profile_adapter_test.moc"
