// The system print dialog as the pages reach it: through the print module, loaded at the first
// print. The module the build made opens the dialog; where no module can be loaded, the print fails
// with a Turkish message the page shows after "Yazdırma başlatılamadı: ".

#include "base/app_error.h"
#include "printing/pdf_printing.h"
#include "platform/module_loader.h"
#include "widgets/print_dialog_printer.h"

#include "support/await_task.h"
#include "support/test_support.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

PrintJob aJob()
{
    PrintJob job;
    job.name = u"program.pdf"_s;
    job.title = u"Program"_s;
    job.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    job.paint = [](QPagedPaintDevice &device) {
        QPainter painter(&device);
        painter.drawText(QPointF(20, 20), u"Pazartesi"_s);
    };
    return job;
}

// The print of a job, or of the finished document of the same job.
QCoro::Task<bool> printWith(DialogPdfPrinter &printer, bool document)
{
    if (!document) {
        QCoro::Task<bool> printing = printer.print(aJob());
        co_return co_await printing;
    }
    QCoro::Task<> laying = printer.layoutPdf(u"program.pdf"_s, pdfOf(aJob()));
    co_await laying;
    co_return false;
}

void bothKindsOfPrint()
{
    QTest::addColumn<bool>("document");
    QTest::newRow("a job painted onto the printer") << false;
    QTest::newRow("a finished document printed page by page") << true;
}

} // namespace

class PrintDialogPrinterTest : public QObject {
    Q_OBJECT

private slots:
    void theModuleOpensTheSystemDialogAndCancellingIsNoFailure_data() { bothKindsOfPrint(); }
    void theModuleOpensTheSystemDialogAndCancellingIsNoFailure()
    {
        QFETCH(bool, document);
        testing_support::useBuiltModules();
        QWidget page;
        page.show();
        DialogPdfPrinter printer(&page);
        QCoro::Task<bool> printing = printWith(printer, document);
        QPrintDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = page.findChild<QPrintDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"Yazdır"_s);
        dialog->reject();
        QVERIFY(!testing_support::awaitTask(std::move(printing)));
        QTRY_VERIFY(!page.findChild<QPrintDialog *>());
    }

    void withoutTheModuleThePrintFailsWithATurkishMessage_data() { bothKindsOfPrint(); }
    void withoutTheModuleThePrintFailsWithATurkishMessage()
    {
        QFETCH(bool, document);
        QTemporaryDir empty;
        platform::setModuleFolder(empty.path());
        QWidget page;
        DialogPdfPrinter printer(&page);
        try {
            testing_support::awaitTask(printWith(printer, document));
            QFAIL("printing without the print module succeeded");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), u"Yazdırma bileşeni yüklenemedi. Vestrel'i yeniden kurmayı deneyin."_s);
        }
        QVERIFY(!page.findChild<QPrintDialog *>());
    }
};

QTEST_MAIN(PrintDialogPrinterTest)
#include "print_dialog_printer_test.moc"
