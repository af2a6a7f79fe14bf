#include "modules/print/dialog_printing.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace print_dialog {

QString renderPdf(QPrinter &printer, const QByteArray &document)
{
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() == 0)
        return u"Belge okunamadı."_s;
    QPainter painter;
    if (!painter.begin(&printer))
        return u"Yazıcı başlatılamadı."_s;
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
    return {};
}

void paintJob(QPrinter &printer, const PrintJob &job)
{
    // The job lays itself out in its own device units; the print engine scales them to the
    // printer's real resolution.
    printer.setResolution(job.resolution);
    job.paint(printer);
}

} // namespace print_dialog
