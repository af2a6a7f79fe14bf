#include "printing/pdf_document.h"

#include "base/app_error.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

void PdfPages::newPage() const { device.newPage(); }

QByteArray writeA4LandscapePdf(const QString &title, double margin, const PdfPagesPainter &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setCreator(u"Vestrel"_s);
        writer.setTitle(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer))
            throw AppError(u"PDF belgesi oluşturulamadı."_s);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF inside = writer.pageLayout().paintRect(QPageLayout::Point);
        paint(PdfPages{painter, writer, QRectF(QPointF(0, 0), inside.size())});
        painter.end();
    }
    return bytes;
}
