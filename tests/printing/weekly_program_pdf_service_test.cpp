#include "printing/weekly_program_pdf_service.h"
#include "support/async_support.h"
#include "support/pdf_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

using namespace pdf_testing;

namespace {

const QStringList kDays{QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"),
                        QStringLiteral("Perşembe"), QStringLiteral("Cuma"), QStringLiteral("Cumartesi"),
                        QStringLiteral("Pazar")};

StudyPlanBlock block(const QString &start, const QString &end, const QString &title, const QString &type, int minutes,
                     std::optional<int> target = std::nullopt, bool isBreak = false)
{
    StudyPlanBlock b;
    b.startTime = start;
    b.endTime = end;
    b.title = title;
    b.studyType = type;
    b.durationMinutes = minutes;
    b.questionTarget = target;
    b.isBreak = isBreak;
    return b;
}

// A week whose Monday has `mondayBlocks` blocks and whose other days hold a typical evening.
WeeklyStudyPlan week(int mondayBlocks)
{
    QList<DailyStudyPlan> days;
    for (const QString &name : kDays) {
        DailyStudyPlan day;
        day.dayName = name;
        if (name == kDays.first()) {
            for (int i = 0; i < mondayBlocks; ++i)
                day.blocks.append(block(QStringLiteral("19:00"), QStringLiteral("19:30"), QStringLiteral("Türkçe - Paragraf"),
                                        QStringLiteral("Paragraf çözümü"), 30, 20, i % 2 == 1));
        } else if (name != kDays.last()) {
            day.blocks = {block(QStringLiteral("09:00"), QStringLiteral("09:50"), QStringLiteral("Matematik - Soru çözümü"),
                                QStringLiteral("Soru çözümü"), 50, 40),
                          block(QStringLiteral("09:50"), QStringLiteral("10:00"), QStringLiteral("Mola"), QStringLiteral("Mola"), 10,
                                std::nullopt, true),
                          block(QStringLiteral("14:00"), QStringLiteral("15:00"), QStringLiteral("Fizik - Konu anlatımı"),
                                QStringLiteral("Konu anlatımı"), 60, 30),
                          block(QStringLiteral("19:00"), QStringLiteral("20:30"), QStringLiteral("Tarih - Konu tekrarı"),
                                QStringLiteral("Konu tekrarı"), 90)};
        } else {
            day.blocks = {block(QStringLiteral("10:00"), QStringLiteral("12:45"), QStringLiteral("Genel deneme"),
                                QStringLiteral("Genel deneme"), 165)};
        }
        days.append(day);
    }
    WeeklyStudyPlan::Extras extras;
    extras.createdAt = DateTime::fromParts(2026, 3, 5, 10, 0);
    return WeeklyStudyPlan(UserStudyProfile(), days, QString(), true, extras);
}

PdfFonts dejaVu()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), true};
}

} // namespace

class WeeklyProgramPdfServiceTest : public QObject {
    Q_OBJECT

private slots:
    void densityFollowsTheBusiestDay_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<double>("titleSize");
        QTest::newRow("17 blocks are roomy") << 17 << 6.8;
        QTest::newRow("18 blocks are medium") << 18 << 6.2;
        QTest::newRow("25 blocks are medium") << 25 << 6.2;
        QTest::newRow("26 blocks are dense") << 26 << 5.4;
    }
    void densityFollowsTheBusiestDay()
    {
        QFETCH(int, blocks);
        QFETCH(double, titleSize);
        QCOMPARE(WeeklyProgramPdfService::densityFor(week(blocks)).titleSize, titleSize);
    }

    void blocksFallIntoPartsOfTheDay()
    {
        DailyStudyPlan day;
        for (const char *start : {"07:30", "11:59", "12:00", "17:45", "18:00", "abc:00"})
            day.blocks.append(block(QString::fromLatin1(start), QStringLiteral("x"), QString::fromLatin1(start), QString(), 30));
        const QList<PrintSection> sections = WeeklyProgramPdfService::timeSections(day);
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].title, QStringLiteral("Sabah"));
        QCOMPARE(sections[0].blocks.size(), 2);
        QCOMPARE(sections[1].blocks.size(), 2);
        QCOMPARE(sections[2].title, QStringLiteral("Akşam"));
        QCOMPARE(sections[2].blocks.last().title, QStringLiteral("abc:00"));
        QVERIFY(WeeklyProgramPdfService::timeSections(DailyStudyPlan()).isEmpty());
    }

    void tonesComeFromTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("background");
        QTest::newRow("a trial exam is orange even when it names a lesson") << QStringLiteral("Matematik Branş Denemesi")
                                                                            << QStringLiteral("#fff7ed");
        QTest::newRow("geometry is blue") << QStringLiteral("Geometri - Soru çözümü") << QStringLiteral("#eff6ff");
        QTest::newRow("Turkish folds before matching") << QStringLiteral("TÜRKÇE - Paragraf") << QStringLiteral("#fdf2f8");
        QTest::newRow("din anywhere is violet") << QStringLiteral("Din Kültürü") << QStringLiteral("#f5f3ff");
        QTest::newRow("an empty title is slate") << QString() << QStringLiteral("#f8fafc");
    }
    void tonesComeFromTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, background);
        QCOMPARE(WeeklyProgramPdfService::toneFor(title).background.name(), background);
    }

    void detailLineShowsTargetsOnlyForQuestionWork()
    {
        QCOMPARE(WeeklyProgramPdfService::blockDetail(block(QStringLiteral("09:00"), QStringLiteral("09:50"), QStringLiteral("M"),
                                                            QStringLiteral("Soru çözümü"), 50, 40)),
                 QStringLiteral("09:00-09:50 | 50 dk | 40 soru"));
        QCOMPARE(WeeklyProgramPdfService::blockDetail(block(QStringLiteral("09:00"), QStringLiteral("11:30"), QStringLiteral("M"),
                                                            QStringLiteral("Konu anlatımı"), 150, 40)),
                 QStringLiteral("09:00-11:30 | 2 sa 30 dk"));
    }

    void jobNamesAreFileSafe_data()
    {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("job");
        QTest::newRow("Turkish letters fold") << QStringLiteral("Ayşe Yılmaz") << QStringLiteral("ayse_yilmaz_haftalik_ders_programi.pdf");
        QTest::newRow("nothing usable") << QStringLiteral("***") << QStringLiteral("ogrenci_haftalik_ders_programi.pdf");
        QTest::newRow("runs collapse") << QStringLiteral("  Çağrı -- Öz 2 ") << QStringLiteral("cagri_oz_2_haftalik_ders_programi.pdf");
    }
    void jobNamesAreFileSafe()
    {
        QFETCH(QString, student);
        QFETCH(QString, job);
        QCOMPARE(WeeklyProgramPdfService::jobName(student), job);
    }

    void documentIsOneA4LandscapePageWithItsTexts()
    {
        CapturingPdfPrinter printer;
        CoachStudent student = CoachStudent::empty();
        student.name = QStringLiteral("Ayşe Yılmaz");
        student.examType = QStringLiteral("AYT");
        student.selectedField = QStringLiteral("Sayısal");
        testing_support::await(WeeklyProgramPdfService::printPlan(week(6), student, printer));
        QCOMPARE(printer.jobNames, QStringList{QStringLiteral("ayse_yilmaz_haftalik_ders_programi.pdf")});
        // Without a font folder the built-in fall-back folds every text.
        const QString text = pageText(printer.documents.first());
        QVERIFY2(text.contains(QStringLiteral("ayse")) && text.contains(QStringLiteral("ilmaz")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("haftalikdersprogrami")));
        QVERIFY(text.contains(QStringLiteral("05.03.2026")));
        QVERIFY(text.contains(QStringLiteral("aytsayisal")));
        QVERIFY(!text.contains(QStringLiteral("Ayşe")));
    }

    void unicodeFontsKeepTurkishTextsAndAreEmbedded()
    {
        const QByteArray pdf = WeeklyProgramPdfService::buildDocument(week(26), QStringLiteral("Ayşe Yılmaz"),
                                                                      QStringLiteral("TYT + AYT Sayısal"), dejaVu());
        if (qEnvironmentVariableIsSet("VESTREL_SAVE_PICTURES"))
            PdfReadBack(pdf).render(0, QSize(1684, 1190)).save(QStringLiteral("/tmp/weekly_program_pdf.png"));
        QVERIFY(pdf.contains("/FontFile2"));
        const QString text = pageText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Ayşe")) && text.contains(QStringLiteral("ılmaz")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("HaftalıkDersProgramı")));
        QVERIFY(text.contains(QStringLiteral("Çarşamba")));
        QVERIFY(text.contains(QStringLiteral("09:00-09:50|50dk|40soru")));
    }

private:
    // The one page's text without white space, or what is wrong with the document.
    static QString pageText(const QByteArray &pdf)
    {
        const PdfReadBack document(pdf);
        if (!document.isReady())
            return QStringLiteral("<unreadable>");
        if (document.pageCount() != 1)
            return QStringLiteral("<%1 pages>").arg(document.pageCount());
        if (!document.isA4Landscape(0))
            return QStringLiteral("<page %1 x %2>").arg(document.pageSize(0).width()).arg(document.pageSize(0).height());
        return document.compactText(0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    WeeklyProgramPdfServiceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "weekly_program_pdf_service_test.moc"
