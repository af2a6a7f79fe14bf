#include "modules/print/print_dialog_plugin.h"

#include "modules/print/dialog_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <qcoro/qcorosignal.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The system print dialog for the printer; true when the coach chose to print.
QCoro::Task<bool> askToPrint(QPrinter *printer, QWidget *parent)
{
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer, parent);
    dialog->setWindowTitle(u"Yazdır"_s);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Deleted only after the wait: a dialog deleted as it closes takes the waiting caller's
    // resumption with it.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace

QCoro::Task<PrintAnswer> PrintDialogPlugin::printJob(QWidget *parent, PrintJob job)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(job.name);
    printer->setPageLayout(job.layout);
    QCoro::Task<bool> asking = askToPrint(printer.get(), parent);
    PrintAnswer answer;
    answer.printed = co_await asking;
    if (answer.printed)
        print_dialog::paintJob(*printer, job);
    co_return answer;
}

QCoro::Task<PrintAnswer> PrintDialogPlugin::printDocument(QWidget *parent, QString jobName, QByteArray document)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    printer->setFullPage(true);
    QCoro::Task<bool> asking = askToPrint(printer.get(), parent);
    PrintAnswer answer;
    answer.printed = co_await asking;
    if (answer.printed)
        answer.failure = print_dialog::renderPdf(*printer, document);
    co_return answer;
}
