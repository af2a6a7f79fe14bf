#include "widgets/print_dialog_printer.h"

#include "base/app_error.h"

#include <QBuffer>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <qcoro/qcorosignal.h>

#include <memory>

void DialogPdfPrinter::renderPdf(QPrinter &printer, const QByteArray &document)
{
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() == 0)
        throw AppError(QStringLiteral("Belge okunamadı."));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("Yazıcı başlatılamadı."));
    // Raster pages at the printer's resolution, at most 300 dpi, keep the size of a print job sane.
    const int dpi = qMin(printer.resolution(), 300);
    for (int page = 0; page < pdf.pageCount(); ++page) {
        if (page > 0)
            printer.newPage();
        const QSizeF points = pdf.pagePointSize(page);
        const QSize pixels = (points * dpi / 72.0).toSize();
        const QImage image = pdf.render(page, pixels);
        const QRect target = painter.viewport();
        const QSize fitted = image.size().scaled(target.size(), Qt::KeepAspectRatio);
        painter.setViewport(QRect(target.topLeft(), fitted));
        painter.setWindow(image.rect());
        painter.drawImage(0, 0, image);
        painter.setViewport(target);
        painter.setWindow(target);
    }
    painter.end();
}

void DialogPdfPrinter::paintJob(QPrinter &printer, const PrintJob &job)
{
    // The job lays itself out in its own device units; the print engine scales them to the
    // printer's real resolution.
    printer.setResolution(job.resolution);
    job.paint(printer);
}

namespace {

// The system print dialog for the printer; true when the coach chose to print.
QCoro::Task<bool> askToPrint(QPrinter *printer, QWidget *parent)
{
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer, parent);
    dialog->setWindowTitle(QStringLiteral("Yazdır"));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Deleted only after the wait: a dialog deleted as it closes takes the waiting caller's
    // resumption with it.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace

QCoro::Task<bool> DialogPdfPrinter::print(PrintJob job)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(job.name);
    printer->setPageLayout(job.layout);
    QCoro::Task<bool> asking = askToPrint(printer.get(), m_parent);
    const bool accepted = co_await asking;
    if (!accepted)
        co_return false;
    paintJob(*printer, job);
    co_return true;
}

QCoro::Task<> DialogPdfPrinter::layoutPdf(QString jobName, QByteArray document)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    printer->setFullPage(true);
    QCoro::Task<bool> asking = askToPrint(printer.get(), m_parent);
    const bool accepted = co_await asking;
    if (accepted)
        renderPdf(*printer, document);
}
