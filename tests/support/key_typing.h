#pragma once

#include <QString>

class QWidget;

namespace key_typing {

// Types `text` into the focused-to widget one key press per character, as a keyboard does,
// also for letters QTest::keyClicks cannot send ("ş", "ğ", "İ", "“").
void typeText(QWidget *widget, const QString &text);

} // namespace key_typing
