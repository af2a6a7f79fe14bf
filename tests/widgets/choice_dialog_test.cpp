#include "widgets/choice_dialog.h"
#include "widgets/dialog_await.h"

#include "support/async_support.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The open question dialog under `parent` (the real one, no script), once it is shown.
QDialog *openQuestion(QWidget *parent)
{
    for (QDialog *dialog : parent->findChildren<QDialog *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

// The real dialogs, driven by clicks: a wait that never ends would hang the test, so every case
// answers through a timer and awaits with a time limit.
class ChoiceDialogTest : public QObject {
    Q_OBJECT

private slots:
    void clickedButtonIsTheAnswer()
    {
        QWidget parent;
        parent.show();
        QTimer::singleShot(0, &parent, [&parent] {
            QDialog *dialog = openQuestion(&parent);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"choice1"_s), Qt::LeftButton);
        });
        const bool confirmed = testing_support::await(
            ChoiceDialog::confirm(&parent, u"Notu sil"_s, u"Silinsin mi?"_s, u"Sil"_s, true), 3000);
        QVERIFY(confirmed);
        QTRY_VERIFY(!openQuestion(&parent) && parent.findChildren<QDialog *>().isEmpty());
    }

    void dismissedDialogAnswersNone()
    {
        QWidget parent;
        parent.show();
        QTimer::singleShot(0, &parent, [&parent] {
            QDialog *dialog = openQuestion(&parent);
            QVERIFY(dialog);
            dialog->reject();
        });
        QList<DialogChoice> choices{DialogChoice{u"Vazgeç"_s}, DialogChoice{u"Sil"_s, true}};
        const std::optional<int> answer =
            testing_support::await(ChoiceDialog::ask(&parent, u"Soru"_s, u"Metin"_s, choices), 3000);
        QVERIFY(!answer);
    }

    void openAndWaitGivesTheResultAndDeletesTheDialog()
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

QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
