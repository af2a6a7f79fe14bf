#pragma once

// src/printing: PDF fonts, the pages, boxes and texts every printed document paints with, the weekly
// programme PDF, and the bridge to a printer.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

// The operating system's print dialog for a finished PDF document. The user interface supplies the
// real one; the document services only build the bytes and hand them over. Returns when the dialog
// has been answered, printed or cancelled alike; fails when the dialog cannot be used.
class PdfPrinter {
public:
    virtual ~PdfPrinter() = default;
    virtual QCoro::Task<> layoutPdf(QString jobName, QByteArray document) = 0;
};
