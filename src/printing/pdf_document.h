#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// Device units fine enough that small type keeps its exact size and position: the PDF writer's
// resolution, and the one a printer is asked for.
inline constexpr int kPdfResolution = 720;

// A4 in landscape, in PDF points.
inline constexpr QSizeF kA4LandscapePoints{841.89, 595.28};

// Where a printed document paints its pages, one after another: a painter on a paged device (the
// PDF writer, or a printer) and the area inside the page's margins, in points from the painter's
// origin. The document paints the first page, calls newPage() before every further one, and never
// ends the painter.
struct PdfPages {
    QPainter &painter;
    QPagedPaintDevice &device;
    QRectF content;

    void newPage() const;
};

using PdfPagesPainter = std::function<void(const PdfPages &pages)>;

// Writes the pages that `paint` paints as a PDF of A4 landscape pages with `margin` points on every
// side, its fonts embedded, and returns the document's bytes. Fails with AppError when the writer
// cannot be painted on.
QByteArray writeA4LandscapePdf(const QString &title, double margin, const PdfPagesPainter &paint);
