#include "programme/manual_program_builder.h"

#include "engine/weekly_plan_editor_service.h"
#include "models/record_json.h"
#include "support/page_test_support.h"
#include "support/weekly_program_test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using weekly_testing::manualBlock;
using namespace manual_program;

namespace {

const FixedClock kNow(DateTime::fromParts(2026, 12, 16, 11, 30));

CoachStudent studentWith(const QList<ManualProgramBlock> &blocks)
{
    CoachStudent student = page_testing::student(u"TYT"_s);
    student.manualBlocks = blocks;
    return student;
}

// "start-end title" of every block of a day, breaks marked with "*".
QStringList shape(const DailyStudyPlan &day)
{
    QStringList out;
    for (const StudyPlanBlock &block : day.blocks)
        out.append((block.isBreak ? u"*"_s : QString()) + block.startTime + u'-' + block.endTime + u' ' + block.title);
    return out;
}

const DailyStudyPlan &dayOf(const WeeklyStudyPlan &plan, const QString &name)
{
    for (const DailyStudyPlan &day : plan.days)
        if (day.dayName == name)
            return day;
    qFatal("no such day");
}

const QString none = u"<none>"_s;

} // namespace

Q_DECLARE_METATYPE(ManualProgramBlock)

class ManualProgramBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void typeFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("Turkish letters become Latin ones") << u"Soru çözümü"_s << u"soru cozumu"_s;
        QTest::newRow("a capital İ folds to a plain i") << u"İNKILAP"_s << u"inkilap"_s;
        QTest::newRow("circumflexed vowels lose the circumflex") << u"Hâlâ îmân ûmran"_s << u"hala iman umran"_s;
        QTest::newRow("white space runs become one blank and ends are trimmed")
            << u"  Paragraf \t\n çözümü "_s << u"paragraf cozumu"_s;
        QTest::newRow("text read in the wrong code page is left alone") << u"Ã¼"_s << u"ã¼"_s;
    }
    void typeFolding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(normalizeProgramType(text), folded);
    }

    void typeRules()
    {
        QVERIFY(typeAllowsQuestionTarget(u"SORU ÇÖZÜMÜ"_s));
        QVERIFY(typeAllowsQuestionTarget(u" paragraf  çözümü"_s));
        QVERIFY(!typeAllowsQuestionTarget(u"Konu anlatımı"_s));
        QVERIFY(isParagraphPracticeType(u"Paragraf çözümü"_s));
        QVERIFY(!isParagraphPracticeType(u"Soru çözümü"_s));
        QCOMPARE(findTurkishLesson({u"Matematik"_s, u"TYT Türkçe"_s, u"Türkçe"_s}), u"TYT Türkçe"_s);
        QCOMPARE(findTurkishLesson({u"Matematik"_s}), std::nullopt);
        QVERIFY(isGeneralExamBlock(manualBlock(u"1"_s, u"Cuma"_s, u"10:00"_s, 120, {}, u" Genel Deneme "_s)));
        QVERIFY(!isGeneralExamBlock(manualBlock(u"1"_s, u"Cuma"_s, u"10:00"_s, 120, {}, u"genel deneme"_s)));
    }

    void clockReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("a clock time") << u"09:45"_s << 585;
        QTest::newRow("no colon reads as 18:00") << u"0945"_s << 1080;
        QTest::newRow("three parts read as 18:00") << u"09:45:00"_s << 1080;
        QTest::newRow("an unreadable hour counts as 18") << u"xx:15"_s << 1095;
        QTest::newRow("an unreadable minute counts as 0") << u"07:yy"_s << 420;
        QTest::newRow("no range is checked") << u"25:70"_s << 1570;
    }
    void clockReading()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(parseClockMinutes(text), minutes);
    }

    void questionTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("target");
        QTest::newRow("a number with blanks around it") << u" 40 "_s << 40;
        QTest::newRow("zero is no target") << u"0"_s << -1;
        QTest::newRow("an empty field is no target") << QString() << -1;
        QTest::newRow("a negative number is no target") << u"-3"_s << -1;
        QTest::newRow("a decimal is no target") << u"2.5"_s << -1;
    }
    void questionTargets()
    {
        QFETCH(QString, text);
        QFETCH(int, target);
        QCOMPARE(optionalQuestionTarget(text).value_or(-1), target);
    }

    void titles_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("title");
        QTest::newRow("lesson, type and topic") << u"Matematik"_s << u"Soru çözümü"_s << u"Türev"_s
                                               << u"Matematik - Soru çözümü - Türev"_s;
        QTest::newRow("a grouped topic loses its subject prefix")
            << u"Fen Bilimleri"_s << u"Konu tekrarı"_s << u"Fizik - Kuvvet"_s << u"Fen Bilimleri - Konu tekrarı - Kuvvet"_s;
        QTest::newRow("no topic") << u" Matematik "_s << u" Konu anlatımı "_s << QString()
                                  << u"Matematik - Konu anlatımı"_s;
        QTest::newRow("no lesson gives the type") << QString() << u"Yanlış analizi"_s << u"Türev"_s << u"Yanlış analizi"_s;
        QTest::newRow("neither lesson nor type") << QString() << u"  "_s << QString() << u"Çalışma"_s;
    }
    void titles()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, type);
        QFETCH(QString, topic);
        QFETCH(QString, title);
        QCOMPARE(manualBlockTitle(manualBlock(u"1"_s, u"Pazartesi"_s, u"09:00"_s, 50, lesson, type, topic)), title);
    }

    void aStudyBlockCarriesNeitherTopicNorNote()
    {
        ManualProgramBlock block = manualBlock(u"1"_s, u"Salı"_s, u"23:30"_s, 60, u"Türkçe"_s, u"Soru çözümü"_s, u"Fiiller"_s);
        block.questionTarget = 40;
        block.note = u"kitap 3"_s;
        const StudyPlanBlock study = manualBlockToStudyPlanBlock(block);
        QCOMPARE(study.startTime, u"23:30"_s);
        QCOMPARE(study.endTime, u"00:30"_s);
        QCOMPARE(study.title, u"Türkçe - Soru çözümü - Fiiller"_s);
        QCOMPARE(study.studyType, u"Soru çözümü"_s);
        QCOMPARE(study.topicName, QString());
        QCOMPARE(study.durationMinutes, 60);
        QCOMPARE(study.questionTarget, 40);
        QVERIFY(!study.isBreak);

        block.studyType = u" Genel Deneme"_s;
        QCOMPARE(manualBlockToStudyPlanBlock(block).title, u"Genel Deneme"_s);
    }

    // The saved day with its breaks, and whether the weekly programme's editor can go on editing it.
    void savedDays_data()
    {
        QTest::addColumn<QList<ManualProgramBlock>>("blocks");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("refusal");
        const QString day = u"Salı"_s;
        QTest::newRow("a gap of 2 minutes gets no break and the editor lets it stand")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, day, u"09:00"_s, 50), manualBlock(u"2"_s, day, u"09:52"_s, 48)}
            << QStringList{u"09:00-09:50 Matematik - Konu anlatımı"_s, u"09:52-10:40 Matematik - Konu anlatımı"_s}
            << none;
        QTest::newRow("a gap of 5 minutes gets a break of 5")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, day, u"09:00"_s, 50), manualBlock(u"2"_s, day, u"09:55"_s, 45)}
            << QStringList{u"09:00-09:50 Matematik - Konu anlatımı"_s, u"*09:50-09:55 Mola"_s,
                           u"09:55-10:40 Matematik - Konu anlatımı"_s}
            << none;
        QTest::newRow("a gap of two hours gets a break of two hours")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, day, u"09:00"_s, 60), manualBlock(u"2"_s, day, u"12:00"_s, 60)}
            << QStringList{u"09:00-10:00 Matematik - Konu anlatımı"_s, u"*10:00-12:00 Mola"_s,
                           u"12:00-13:00 Matematik - Konu anlatımı"_s}
            << none;
        QTest::newRow("blocks are sorted by start, equal starts by id")
            << QList<ManualProgramBlock>{manualBlock(u"9"_s, day, u"18:00"_s, 50, u"Türkçe"_s),
                                         manualBlock(u"1"_s, day, u"08:00"_s, 50)}
            << QStringList{u"08:00-08:50 Matematik - Konu anlatımı"_s, u"*08:50-18:00 Mola"_s,
                           u"18:00-18:50 Türkçe - Konu anlatımı"_s}
            << none;
        QTest::newRow("23:30 and 60 minutes end at 00:30 and the editor could not edit the day")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, day, u"23:30"_s, 60)}
            << QStringList{u"23:30-00:30 Matematik - Konu anlatımı"_s} << u"Geçersiz saat veya süre bulundu."_s;
        QTest::newRow("a block ending at midnight reads as 00:00 and is refused too")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, day, u"23:00"_s, 60)}
            << QStringList{u"23:00-00:00 Matematik - Konu anlatımı"_s} << u"Geçersiz saat veya süre bulundu."_s;
        QTest::newRow("overlapping blocks get no break and are refused")
            << QList<ManualProgramBlock>{manualBlock(u"1"_s, day, u"19:00"_s, 60), manualBlock(u"2"_s, day, u"19:30"_s, 60)}
            << QStringList{u"19:00-20:00 Matematik - Konu anlatımı"_s, u"19:30-20:30 Matematik - Konu anlatımı"_s}
            << u"Ders saatleri birbiriyle çakışıyor."_s;
        QTest::newRow("two blocks at the same minute overlap")
            << QList<ManualProgramBlock>{manualBlock(u"2"_s, day, u"19:00"_s, 50, u"Türkçe"_s),
                                         manualBlock(u"1"_s, day, u"19:00"_s, 50)}
            << QStringList{u"19:00-19:50 Matematik - Konu anlatımı"_s, u"19:00-19:50 Türkçe - Konu anlatımı"_s}
            << u"Ders saatleri birbiriyle çakışıyor."_s;
    }
    void savedDays()
    {
        QFETCH(QList<ManualProgramBlock>, blocks);
        QFETCH(QStringList, saved);
        QFETCH(QString, refusal);
        const WeeklyStudyPlan plan = buildManualPlan(studentWith(blocks), kNow);
        QCOMPARE(shape(dayOf(plan, u"Salı"_s)), saved);
        const std::optional<RefusedDay> refused = firstRefusedDay(blocks);
        QCOMPARE(refused ? refused->reason : none, refusal);
        if (refused) {
            QCOMPARE(refused->dayName, u"Salı"_s);
            QCOMPARE(refused->message(), u"Program kaydedilmedi. Salı: "_s + refusal);
        }
    }

    void theFirstRefusedDayInWeekOrderIsNamed()
    {
        const QList<ManualProgramBlock> blocks{manualBlock(u"1"_s, u"Pazar"_s, u"23:30"_s, 60),
                                               manualBlock(u"2"_s, u"Perşembe"_s, u"10:00"_s, 60),
                                               manualBlock(u"3"_s, u"Perşembe"_s, u"10:30"_s, 30),
                                               manualBlock(u"4"_s, u"Bayram"_s, u"23:30"_s, 90)};
        QCOMPARE(firstRefusedDay(blocks), (RefusedDay{u"Perşembe"_s, u"Ders saatleri birbiriyle çakışıyor."_s}));
    }

    void theSavedPlanIsTheCoachsOwn()
    {
        CoachStudent student = studentWith({manualBlock(u"1"_s, u"Cuma"_s, u"10:00"_s, 120, {}, u"Genel Deneme"_s),
                                            manualBlock(u"2"_s, u"Bayram"_s, u"09:00"_s, 50)});
        student.dailyStudyHours = 4;
        const WeeklyStudyPlan plan = buildManualPlan(student, kNow);
        QStringList names;
        int blocks = 0;
        for (const DailyStudyPlan &day : plan.days) {
            names.append(day.dayName);
            blocks += int(day.blocks.size());
        }
        QCOMPARE(names, dayNames());
        QCOMPARE(blocks, 1);
        QCOMPARE(shape(dayOf(plan, u"Cuma"_s)), QStringList{u"10:00-12:00 Genel Deneme"_s});
        QCOMPARE(plan.whyText, u"Program Oluştur ekranında koç tarafından kaydedilen haftalık program."_s);
        QCOMPARE(plan.qualityScore, 100.0);
        QVERIFY(plan.coachEdited);
        QCOMPARE(plan.coachEditedAt, kNow.now());
        QVERIFY(plan.generalExamMayExceedDailyLimit);
        QCOMPARE(plan.createdAt, kNow.now());
        QCOMPARE(plan.id, jsonio::millisId(kNow.now()));
        QCOMPARE(plan.profile, student.toStudyProfile());
    }

    // The weekly programme's editor takes a saved manual plan as its own: adding, moving and
    // deleting all succeed on a day whose blocks stand 2 minutes apart with a 5-minute break.
    void aSavedPlanStaysEditable()
    {
        const QString day = u"Çarşamba"_s;
        const QList<ManualProgramBlock> blocks{manualBlock(u"1"_s, day, u"09:00"_s, 50),
                                               manualBlock(u"2"_s, day, u"09:52"_s, 48, u"Türkçe"_s),
                                               manualBlock(u"3"_s, day, u"10:45"_s, 45, u"Fen Bilimleri"_s)};
        QVERIFY(!firstRefusedDay(blocks));
        WeeklyStudyPlan plan = buildManualPlan(studentWith(blocks), kNow);
        QCOMPARE(dayOf(plan, day).blocks.size(), 4);

        const StudyPlanBlock added = WeeklyPlanEditorService::blockWithTiming(
            19 * 60, 50, u"Matematik - Soru çözümü"_s, u"Soru çözümü"_s, QString(), 30);
        WeeklyPlanEditResult result = WeeklyPlanEditorService::upsertBlock(added, plan, day);
        QVERIFY2(result.isSuccess(), qPrintable(result.message().value_or(QString())));
        plan = *result.plan();

        const StudyPlanBlock turkish = dayOf(plan, day).blocks.at(1);
        QCOMPARE(turkish.title, u"Türkçe - Konu anlatımı"_s);
        result = WeeklyPlanEditorService::moveBlock(plan, day, turkish.id(), u"Cuma"_s, ProgramTimePeriod::morning);
        QVERIFY2(result.isSuccess(), qPrintable(result.message().value_or(QString())));
        plan = *result.plan();
        QCOMPARE(shape(dayOf(plan, u"Cuma"_s)), QStringList{u"09:52-10:40 Türkçe - Konu anlatımı"_s});

        const StudyPlanBlock science = WeeklyPlanEditorService::studyBlocks(dayOf(plan, day)).at(1);
        result = WeeklyPlanEditorService::deleteBlock(plan, day, science.id());
        QVERIFY2(result.isSuccess(), qPrintable(result.message().value_or(QString())));
        plan = *result.plan();
        QCOMPARE(shape(dayOf(plan, day)),
                 (QStringList{u"09:00-09:50 Matematik - Konu anlatımı"_s, u"19:00-19:50 Matematik - Soru çözümü"_s}));

        // A later edit of the same day still succeeds.
        const StudyPlanBlock another = WeeklyPlanEditorService::blockWithTiming(
            14 * 60, 40, u"Fen Bilimleri - Konu tekrarı"_s, u"Konu tekrarı"_s, QString(), std::nullopt);
        QVERIFY(WeeklyPlanEditorService::upsertBlock(another, plan, day).isSuccess());
    }

    void aNewFormForATytStudent()
    {
        const CoachStudent student = page_testing::student(u"TYT"_s);
        const Form form = openingForm(student);
        QCOMPARE(form.dayName, u"Pazartesi"_s);
        QCOMPARE(form.studyType, u"Konu anlatımı"_s);
        QCOMPARE(form.lessonName, u"Türkçe"_s);
        QCOMPARE(form.topicName, u"Sözcükte Anlam"_s);
        QCOMPARE(selectedStartTime(form), u"18:00"_s);
        QCOMPARE(form.durationMinutes, 50);
        QVERIFY(canAdd(form));
    }

    void formRules()
    {
        const CoachStudent student = page_testing::student(u"TYT"_s);
        Form form = openingForm(student);
        chooseLesson(form, student, u"Matematik"_s);
        QCOMPARE(form.topicName, u"Temel Kavramlar"_s);
        form.topicName = u"Sayı Basamakları"_s;

        // Paragraph practice takes Turkish and resets a topic Turkish does not have.
        QVERIFY(!chooseType(form, student, u"Paragraf çözümü"_s));
        QCOMPARE(form.lessonName, u"Türkçe"_s);
        QCOMPARE(form.topicName, u"Sözcükte Anlam"_s);
        QVERIFY(lessonLocked(form, student));
        // ... and keeps one it has.
        form.topicName = u"Paragrafta Yapı"_s;
        QVERIFY(!chooseType(form, student, u"Soru çözümü"_s));
        QVERIFY(!lessonLocked(form, student));
        QVERIFY(!chooseType(form, student, u"Paragraf çözümü"_s));
        QCOMPARE(form.topicName, u"Paragrafta Yapı"_s);
        // A type without a target empties the question field.
        QVERIFY(chooseType(form, student, u"Konu tekrarı"_s));

        // An AYT Sayısal student has no Turkish lesson: paragraph practice locks nothing.
        const CoachStudent numerical = page_testing::student(u"AYT"_s, u"Sayısal"_s);
        Form other = openingForm(numerical);
        chooseType(other, numerical, u"Paragraf çözümü"_s);
        QCOMPARE(other.lessonName, u"Matematik"_s);
        QVERIFY(!lessonLocked(other, numerical));

        // A general exam keeps what it has when the student comes back changed.
        Form exam = openingForm(student);
        chooseType(exam, student, u"Genel Deneme"_s);
        followStudent(exam, numerical);
        QCOMPARE(exam.lessonName, u"Türkçe"_s);
        // Any other type follows the student's new lessons.
        followStudent(form, numerical);
        QCOMPARE(form.lessonName, u"Matematik"_s);
    }

    void steppersWrap()
    {
        QCOMPARE(steppedHour(23, 1), 0);
        QCOMPARE(steppedHour(0, -1), 23);
        QCOMPARE(steppedMinute(45, 1), 0);
        QCOMPARE(steppedMinute(0, -1), 45);
        QCOMPARE(steppedMinute(15, 1), 30);
        QCOMPARE(steppedDuration(120, 1), 30);
        QCOMPARE(steppedDuration(30, -1), 120);
        QCOMPARE(steppedDuration(50, 1), 60);
    }

    void blocksFromTheForm()
    {
        const CoachStudent student = page_testing::student(u"TYT"_s);
        Form form = openingForm(student);
        chooseType(form, student, u"Soru çözümü"_s);
        form.topicName = u"not a Turkish topic"_s;
        form.dayName = u"Cuma"_s;
        form.hour = 7;
        form.minute = 45;
        const ManualProgramBlock block = blockFromForm(form, student, u"25"_s, u"  deneme kitabı "_s, kNow);
        QCOMPARE(block.id, jsonio::microsId(kNow.now()));
        QCOMPARE(block.dayName, u"Cuma"_s);
        QCOMPARE(block.startTime, u"07:45"_s);
        QCOMPARE(block.lessonName, u"Türkçe"_s);
        QCOMPARE(block.topicName, u"Sözcükte Anlam"_s);
        QCOMPARE(block.questionTarget, 25);
        QCOMPARE(block.note, u"deneme kitabı"_s);

        chooseType(form, student, u"Genel Deneme"_s);
        const ManualProgramBlock exam = blockFromForm(form, student, u"25"_s, QString(), kNow);
        QCOMPARE(exam.lessonName, QString());
        QCOMPARE(exam.topicName, QString());
        QCOMPARE(exam.questionTarget, std::nullopt);
        QCOMPARE(exam.studyType, u"Genel Deneme"_s);
    }
};

QTEST_GUILESS_MAIN(ManualProgramBuilderTest)
#include "manual_program_builder_test.moc"
