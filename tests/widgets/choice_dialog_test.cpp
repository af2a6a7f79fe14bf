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
    void theClickedAnswerComesBack_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Sil confirms") << QStringLiteral("Sil") << true;
        QTest::newRow("Vazgeç keeps things as they are") << QStringLiteral("Vazgeç") << false;
    }
    void theClickedAnswerComesBack()
    {
        QFETCH(QString, clicked);
        QWidget parent;
        parent.show();
        answerWith(&parent, clicked);
        const bool confirmed = testing_support::await(
            ChoiceDialog::confirm(&parent, QStringLiteral("Net kaydını sil"), QStringLiteral("Silinsin mi?"),
                                  QStringLiteral("Sil"), true),
            5000);
        QTEST(confirmed, "confirmed");
    }
};

QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
