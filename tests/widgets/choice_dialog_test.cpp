#include "widgets/choice_dialog.h"

#include "support/async_support.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QList<DialogChoice> kChoices{{u"Vazgeç"_s}, {u"Sil"_s, true}};

// Answers the dialog that `parent` shows once it is open.
void answerWhenShown(QWidget *parent, const std::function<void(QDialog *)> &answer)
{
    auto *poll = new QTimer(parent);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, parent, [parent, poll, answer] {
        auto *dialog = parent->findChild<QDialog *>();
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

} // namespace

class ChoiceDialogTest : public QObject {
    Q_OBJECT

private slots:
    void aClickedChoiceIsTheAnswer()
    {
        QWidget window;
        window.show();
        answerWhenShown(&window, [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"choice1"_s), Qt::LeftButton);
        });
        const std::optional<int> answer =
            testing_support::await(ChoiceDialog::ask(&window, u"Öğrenciyi sil"_s, u"Ali kaydı silinsin mi?"_s, kChoices), 5000);
        QCOMPARE(answer, std::optional<int>(1));
    }

    void aDismissedDialogHasNoAnswer()
    {
        QWidget window;
        window.show();
        answerWhenShown(&window, [](QDialog *dialog) { dialog->reject(); });
        QCOMPARE(testing_support::await(ChoiceDialog::ask(&window, u"Soru"_s, u"Metin"_s, kChoices), 5000), std::nullopt);
    }

    void confirmIsTrueOnlyForTheConfirmingButton()
    {
        QWidget window;
        window.show();
        answerWhenShown(&window, [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"choice0"_s), Qt::LeftButton);
        });
        QVERIFY(!testing_support::await(ChoiceDialog::confirm(&window, u"Soru"_s, u"Metin"_s, u"Arşivle"_s), 5000));
    }
};

QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
