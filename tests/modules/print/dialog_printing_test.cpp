// The print module's printing onto a printer, without the dialog: a job painted straight onto the
// printer and a finished PDF printed page after page.

#include "modules/print/dialog_printing.h"
#include "printing/weekly_program_pdf_service.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class DialogPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void printsEveryPageOfTheDocument()
    {
        DailyStudyPlan day;
        day.dayName = QStringLiteral("Pazartesi");
        const WeeklyStudyPlan plan(UserStudyProfile(), {day}, QString(), true);
        const QByteArray pdf = WeeklyProgramPdfService::buildDocument(plan, QStringLiteral("Ali"), QStringLiteral("LGS"),
                                                                      {QStringLiteral("Sans Serif"), QStringLiteral("Sans Serif"), false});
        // Declared before the printer, so the folder is removed only after the printer is gone.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        // PDF output sends the pages to a file, so the test needs no real printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        // renderPdf reports through its return value: an empty string means success, other text is
        // the error message.
        QCOMPARE(print_dialog::renderPdf(printer, pdf), QString());
        QFile out(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.size() > 1000);
    }

    void aJobReachesThePrinterAsTextOnOneLandscapePage()
    {
        DailyStudyPlan day;
        day.dayName = QStringLiteral("Pazartesi");
        const WeeklyStudyPlan plan(UserStudyProfile(), {day}, QString(), true);
        const PrintJob job = WeeklyProgramPdfService::printJob(
            plan, QStringLiteral("Ali Veli"), QStringLiteral("LGS"),
            {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), true});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        // A printer of the platform's own resolution, as the dialog hands it over.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The page layout belongs to the job and must be on the printer before painting begins,
        // since painting opens the first page.
        printer.setPageLayout(job.layout);
        print_dialog::paintJob(printer, job);

        // Keeps the page for viewing, as the temporary folder is deleted at the end. QFile::copy
        // does not overwrite, so an earlier picture has to be removed to get a new one.
        if (qEnvironmentVariableIsSet("VESTREL_SAVE_PICTURES"))
            QFile::copy(path, QStringLiteral("/tmp/weekly_program_printed.pdf"));
        QPdfDocument printed;
        // Loading needs a finished PDF, so paintJob must have ended its painting by the time it
        // returns, even though the printer still exists.
        QCOMPARE(printed.load(path), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 1);
        const QSizeF size = printed.pagePointSize(0);
        // A4 on its side is 297 by 210 mm, which is about 841.9 by 595.3 points of 1/72 inch.
        QCOMPARE(qRound(size.width()), 842);
        QCOMPARE(qRound(size.height()), 595);
        const QString text = printed.getAllText(0).text();
        // The words can be found only if they reached the page as text, not as a picture. On
        // failure the message shows what was extracted.
        QVERIFY2(text.contains(QStringLiteral("Veli")) && text.contains(QStringLiteral("Haftalık Ders Programı"))
                     && text.contains(QStringLiteral("Pazartesi")), qPrintable(text));
        // Painted straight onto the printer, the same layout as the saved document: its text lies
        // where the document's does.
        QPdfDocument saved;
        QBuffer bytes;
        // QBuffer takes new data only while it is closed, so this comes before open.
        bytes.setData(pdfOf(job));
        bytes.open(QIODevice::ReadOnly);
        saved.load(&bytes);
        const QRectF printedBox = printed.getAllText(0).boundingRectangle();
        const QRectF savedBox = saved.getAllText(0).boundingRectangle();
        // Two empty boxes would agree in every measure and pass the next check without proving
        // anything.
        QVERIFY(!printedBox.isEmpty());
        // One point is about 0.35 mm, which leaves room for rounding between the two resolutions.
        QVERIFY2(qAbs(printedBox.left() - savedBox.left()) < 1.0 && qAbs(printedBox.top() - savedBox.top()) < 1.0
                     && qAbs(printedBox.width() - savedBox.width()) < 1.0,
                 qPrintable(QStringLiteral("%1,%2 %3 vs %4,%5 %6").arg(printedBox.left()).arg(printedBox.top())
                                .arg(printedBox.width()).arg(savedBox.left()).arg(savedBox.top()).arg(savedBox.width())));
        QVERIFY(QFileInfo(path).size() < 200'000);
    }

    void unreadableDocumentsFail()
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/tmp/never.pdf"));
        // Bytes that are no PDF must come back as this exact message, which is written in Turkish.
        QCOMPARE(print_dialog::renderPdf(printer, "not a pdf"), QStringLiteral("Belge okunamadı."));
    }
};

// Unlike a GUI-less main, this one creates an application object that provides fonts, which
// painting text requires.
QTEST_MAIN(DialogPrintingTest)
#include "dialog_printing_test.moc"
