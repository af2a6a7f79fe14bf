#pragma once

#include "widgets/print_dialog_module.h"

#include <QObject>

// The print module's root object: the system print dialog, then the job or the document onto the
// chosen printer.
class PrintDialogPlugin final : public QObject, public PrintDialogModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VESTREL_PRINT_DIALOG_MODULE_IID)
    Q_INTERFACES(PrintDialogModule)

public:
    QCoro::Task<PrintAnswer> printJob(QWidget *parent, PrintJob job) override;
    QCoro::Task<PrintAnswer> printDocument(QWidget *parent, QString jobName, QByteArray document) override;
};
