#pragma once

// src/printing: PDF fonts, the pages, boxes and texts every printed document paints with, the weekly
// programme PDF, and the bridge to a printer.

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QPagedPaintDevice;

// A document that paints itself onto a device prepared at `resolution` dots per inch with
// `layout`: a PDF writer or a printer alike, so text reaches a printer as text, not as a picture.
struct PrintJob {
    QString name;
    QString title;
    int resolution = 72;
    QPageLayout layout;
    // Paints every page; fails with AppError when the device cannot be painted on.
    std::function<void(QPagedPaintDevice &device)> paint;
};

// The job painted into the bytes of a PDF document.
QByteArray pdfOf(const PrintJob &job);

// The operating system's print dialog. The user interface supplies the real one; the document
// services only describe the document and hand it over.
class PdfPrinter {
public:
    virtual ~PdfPrinter() = default;
    // A finished PDF document. Returns when the dialog has been answered, printed or cancelled
    // alike; fails when the dialog cannot be used.
    virtual QCoro::Task<> layoutPdf(QString jobName, QByteArray document) = 0;
    // Asks for a printer and paints the job straight onto it. True when printing started, false
    // when the coach cancelled; fails when the printer cannot be used. By default the job goes
    // through layoutPdf as a PDF document.
    virtual QCoro::Task<bool> print(PrintJob job);
};
