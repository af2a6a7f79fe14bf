#pragma once

// src/modules/print: the print module, the one part of the program that links Qt PrintSupport and
// Qt PDF. Loaded at the first print by DialogPdfPrinter.

#include "printing/pdf_printing.h"

#include <QByteArray>
#include <QString>

class QPrinter;

namespace print_dialog {

// Sets the printer to the job's resolution and paints the job onto it. A failure of the job's
// painting passes through.
void paintJob(QPrinter &printer, const PrintJob &job);

// Prints every page of the document on the printer. Why it could not (the document cannot be read,
// the printer cannot be started), or empty when it did.
QString renderPdf(QPrinter &printer, const QByteArray &document);

} // namespace print_dialog
