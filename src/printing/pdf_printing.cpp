#include "printing/pdf_printing.h"

#include <QBuffer>
#include <QPdfWriter>

QByteArray pdfOf(const PrintJob &job)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(job.resolution);
        writer.setCreator(QStringLiteral("Vestrel"));
        writer.setTitle(job.title);
        writer.setPageLayout(job.layout);
        job.paint(writer);
    }
    return bytes;
}

QCoro::Task<bool> PdfPrinter::print(PrintJob job)
{
    const QString name = job.name;
    const QByteArray document = pdfOf(job);
    QCoro::Task<> handing = layoutPdf(name, document);
    co_await handing;
    co_return true;
}
