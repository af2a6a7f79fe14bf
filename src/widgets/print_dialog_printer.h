#pragma once

#include "printing/pdf_printing.h"

#include <QPointer>
#include <QWidget>

// The system print dialog: asks for the printer, then paints a job straight onto it (text stays
// text), or prints a finished PDF's pages at the printer's resolution. A cancelled dialog is no
// failure. The dialog lives in the print module (widgets/print_dialog_module.h), loaded at the
// first print; a module that cannot be loaded fails the print with moduleMissingMessage().
class DialogPdfPrinter final : public PdfPrinter {
public:
    explicit DialogPdfPrinter(QWidget *parent) : m_parent(parent) {}
    QCoro::Task<> layoutPdf(QString jobName, QByteArray document) override;
    QCoro::Task<bool> print(PrintJob job) override;

    static QString moduleMissingMessage();

private:
    QPointer<QWidget> m_parent;
};
