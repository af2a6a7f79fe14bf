#include "printing/weekly_program_pdf_service.h"
#include "widgets/print_dialog_printer.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class PrintDialogPrinterTest : public QObject {
    Q_OBJECT

private slots:
    void printsEveryPageOfTheDocument()
    {
        DailyStudyPlan day;
        day.dayName = QStringLiteral("Pazartesi");
        const WeeklyStudyPlan plan(UserStudyProfile(), {day}, QString(), true);
        const QByteArray pdf = WeeklyProgramPdfService::buildDocument(plan, QStringLiteral("Ali"), QStringLiteral("LGS"),
                                                                      {QStringLiteral("Sans Serif"), QStringLiteral("Sans Serif"), false});
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        DialogPdfPrinter::renderPdf(printer, pdf);
        QFile out(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.size() > 1000);
    }

    void unreadableDocumentsFail()
    {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/tmp/never.pdf"));
        QVERIFY_THROWS_EXCEPTION(AppError, DialogPdfPrinter::renderPdf(printer, "not a pdf"));
    }
};

QTEST_MAIN(PrintDialogPrinterTest)
#include "print_dialog_printer_test.moc"
