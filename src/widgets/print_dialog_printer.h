#pragma once

#include "printing/pdf_printing.h"

#include <QPointer>
#include <QWidget>

class QPrinter;

// The system print dialog for a finished PDF: asks for the printer, then prints the document's pages
// at the printer's resolution. A cancelled dialog is no failure.
class DialogPdfPrinter final : public PdfPrinter {
public:
    explicit DialogPdfPrinter(QWidget *parent) : m_parent(parent) {}
    QCoro::Task<> layoutPdf(QString jobName, QByteArray document) override;

    // Prints every page of the document on the printer; fails with AppError when the document cannot
    // be read or the printer cannot be started.
    static void renderPdf(QPrinter &printer, const QByteArray &document);

private:
    QPointer<QWidget> m_parent;
};
