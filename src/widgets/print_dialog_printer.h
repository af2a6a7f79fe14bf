#pragma once

#include "printing/pdf_printing.h"

#include <QPointer>
#include <QWidget>

class QPrinter;

// The system print dialog: asks for the printer, then paints a job straight onto it (text stays
// text), or prints a finished PDF's pages at the printer's resolution. A cancelled dialog is no
// failure.
class DialogPdfPrinter final : public PdfPrinter {
public:
    explicit DialogPdfPrinter(QWidget *parent) : m_parent(parent) {}
    QCoro::Task<> layoutPdf(QString jobName, QByteArray document) override;
    QCoro::Task<bool> print(PrintJob job) override;

    // Sets the printer to the job's resolution and paints the job onto it; fails with AppError when
    // the printer cannot be started.
    static void paintJob(QPrinter &printer, const PrintJob &job);

    // Prints every page of the document on the printer; fails with AppError when the document cannot
    // be read or the printer cannot be started.
    static void renderPdf(QPrinter &printer, const QByteArray &document);

private:
    QPointer<QWidget> m_parent;
};
