#include "widgets/dialog_await.h"

#include "support/async_support.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

class DialogAwaitTest : public QObject {
    Q_OBJECT

private slots:
    // A dialog set to delete itself on close would never wake its waiter; the wait turns that off.
    void givesTheResultAndDeletesTheDialogAfterwards()
    {
        QWidget parent;
        parent.show();
        auto *dialog = new QDialog(&parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [dialog] { dialog->done(7); });
        QCOMPARE(testing_support::await(openAndWait(dialog), 3000), 7);
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(DialogAwaitTest)
#include "dialog_await_test.moc"
