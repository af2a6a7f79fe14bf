#include "widgets/print_dialog_printer.h"

#include "base/app_error.h"
#include "platform/module_loader.h"
#include "widgets/print_dialog_module.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPrinting, "vestrel.printing")

namespace {

// The print module; fails with AppError when it cannot be loaded.
PrintDialogModule &printModule()
{
    QString error;
    PrintDialogModule *module = platform::loadModuleInterface<PrintDialogModule>(printDialogModuleName(), &error);
    if (!module) {
        qCWarning(lcPrinting).noquote() << u"The print module could not be loaded: "_s + error;
        throw AppError(DialogPdfPrinter::moduleMissingMessage());
    }
    return *module;
}

bool settle(const PrintAnswer &answer)
{
    if (!answer.failure.isEmpty())
        throw AppError(answer.failure);
    return answer.printed;
}

} // namespace

QString DialogPdfPrinter::moduleMissingMessage()
{
    return u"Yazdırma bileşeni yüklenemedi. Vestrel'i yeniden kurmayı deneyin."_s;
}

QCoro::Task<bool> DialogPdfPrinter::print(PrintJob job)
{
    PrintDialogModule &module = printModule();
    QCoro::Task<PrintAnswer> printing = module.printJob(m_parent.data(), job);
    const PrintAnswer answer = co_await printing;
    co_return settle(answer);
}

QCoro::Task<> DialogPdfPrinter::layoutPdf(QString jobName, QByteArray document)
{
    PrintDialogModule &module = printModule();
    QCoro::Task<PrintAnswer> printing = module.printDocument(m_parent.data(), jobName, document);
    const PrintAnswer answer = co_await printing;
    settle(answer);
}
