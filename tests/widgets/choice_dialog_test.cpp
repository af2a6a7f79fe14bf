#include "widgets/choice_dialog.h"

#include "support/async_support.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Clicks the button of that text in the open question, once the event loop runs.
void answerWith(QObject *context, const QString &text)
{
    QTimer::singleShot(0, context, [text] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            for (auto *button : dialog->findChildren<QPushButton *>())
                if (button->text() == text)
                    button->click();
        }
    });
}

} // namespace

// The real dialog, not the scripted answers: its answer must come back to the awaiting caller.
class ChoiceDialogTest : public QObject {
    Q_OBJECT

private slots:
    void theClickedAnswerComesBack()
    {
        QWidget parent;
        parent.show();
        answerWith(&parent, QStringLiteral("Sil"));
        const bool confirmed = testing_support::await(
            ChoiceDialog::confirm(&parent, QStringLiteral("Net kaydını sil"), QStringLiteral("Silinsin mi?"),
                                  QStringLiteral("Sil"), true),
            5000);
        QVERIFY(confirmed);
    }

    void keepingThingsAsTheyAreIsNoConfirmation()
    {
        QWidget parent;
        parent.show();
        answerWith(&parent, QStringLiteral("Vazgeç"));
        const bool confirmed = testing_support::await(
            ChoiceDialog::confirm(&parent, QStringLiteral("Net kaydını sil"), QStringLiteral("Silinsin mi?"),
                                  QStringLiteral("Sil"), true),
            5000);
        QVERIFY(!confirmed);
    }
};

QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
