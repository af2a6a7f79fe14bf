#pragma once

class QDialog;

// A dialog's window without the system's title bar: every dialog opens with its own heading, so a
// title bar would say the title a second time, and a question or a form is not minimised or
// maximised on its own. The dialog gets a thin border in the theme's outline colour and is moved by
// dragging any spot of it that is not a control. Escape and the dialog's own buttons close it; the
// window title stays set, for the task switcher and assistive tools.
void useDialogFrame(QDialog *dialog);
