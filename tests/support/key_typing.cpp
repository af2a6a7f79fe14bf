#include "key_typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

void key_typing::typeText(QWidget *widget, const QString &text)
{
    widget->setFocus(Qt::OtherFocusReason);
    for (const QChar ch : text) {
        if (ch.unicode() < 128 && ch != u'\n') {
            QTest::keyClick(widget, ch.toLatin1());
            continue;
        }
        const int key = ch == u'\n' ? int(Qt::Key_Return) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}
