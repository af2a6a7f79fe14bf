#pragma once

#include <QDialog>

#include <qcoro/qcorotask.h>

// Opens `dialog` with open() (no nested event loop) and waits until it is closed; gives its result
// code and deletes the dialog afterwards. The dialog must not delete itself on close
// (Qt::WA_DeleteOnClose): QCoro wakes the waiting coroutine through a queued call to the dialog,
// which a dialog deleted on close never receives, so the wait would never end. A dialog deleted
// by its parent while open ends the wait without resuming the caller.
QCoro::Task<int> openAndWait(QDialog *dialog);
