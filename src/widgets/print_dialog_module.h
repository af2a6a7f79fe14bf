#pragma once

#include "printing/pdf_printing.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// The print module (src/modules/print, loaded at the first print through platform::loadModule):
// the system print dialog, Qt PrintSupport and Qt PDF, which nothing before the first print needs.

// What became of one print.
struct PrintAnswer {
    // The coach chose a printer and the document went onto it; false when the dialog was cancelled.
    bool printed = false;
    // Why the print could not be done, for the coach; empty when nothing failed.
    QString failure;
};

class PrintDialogModule {
public:
    virtual ~PrintDialogModule() = default;
    // Asks for a printer in the system print dialog over `parent`, then paints the job straight
    // onto it. A failure of the job's own painting passes through as it was thrown.
    virtual QCoro::Task<PrintAnswer> printJob(QWidget *parent, PrintJob job) = 0;
    // Asks for a printer, then prints the finished PDF's pages on A4 landscape paper.
    virtual QCoro::Task<PrintAnswer> printDocument(QWidget *parent, QString jobName, QByteArray document) = 0;
};

#define VESTREL_PRINT_DIALOG_MODULE_IID "app.vestrel.PrintDialogModule/1"
Q_DECLARE_INTERFACE(PrintDialogModule, VESTREL_PRINT_DIALOG_MODULE_IID)

// The module's file name, without the platform's prefix and suffix.
inline QString printDialogModuleName()
{
    return QStringLiteral("vestrel_print");
}
