/*
 * Opens a dialog, suspends the caller until it finishes, then schedules its deletion and passes on
 * the result code.
 */
#include "widgets/dialog_await.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

QCoro::Task<int> openAndWait(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    auto finished = qCoro(dialog, &QDialog::finished);
    const int result = co_await finished;
    if (guard)
        guard->deleteLater();
    co_return result;
}
