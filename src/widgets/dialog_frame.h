#pragma once

#include <QDialog>

// A dialog's window frame: a title bar with a close button only. A question or a form is not
// minimised or maximised on its own.
inline void useDialogFrame(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}
