/*
 * Drives the choice dialog the way a user would and checks the answer that comes back. Each test
 * shows a window, arms answerWhenShown with a callback and only then awaits the ask or confirm
 * call. The callback runs from a timer while the test function waits; it reads or clicks the open
 * dialog and closes it, which lets the await return. What the callback saw is copied into locals
 * of the test and compared after the await.
 */
#include "widgets/choice_dialog.h"

#include "support/async_support.h"
#include "support/ui_test_support.h"
#include "theme/app_theme.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The tests find the buttons as choice0 and choice1, so the order here fixes which index comes
// back as the answer. The second entry sets the flag the first leaves at its default.
const QList<DialogChoice> kChoices{{u"Vazgeç"_s}, {u"Sil"_s, true}};

// Answers the dialog that `parent` shows once it is open.
void answerWhenShown(QWidget *parent, const std::function<void(QDialog *)> &answer)
{
    // Has to be armed before the dialog is asked for, as the test function then waits for the
    // answer. Being a child of the window, the timer goes with it if no dialog ever opens.
    auto *poll = new QTimer(parent);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, parent, [parent, poll, answer] {
        auto *dialog = parent->findChild<QDialog *>();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the answer runs, so that a later tick can't answer the same dialog again.
        // The timer is inside its own timeout signal here, so it is deleted later and not at once.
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
    void initTestCase() { ui_testing::applyTheme(); }

    void aDestructiveChoiceIsAFilledRedButtonUnderTheDialogsOnlyTitle()
    {
        QWidget window;
        window.show();
        QColor fill;
        QColor edge;
        Qt::WindowFlags flags;
        QStringList shownTitles;
        // Only values leave the callback, never the dialog's pointer: the comparisons run after
        // the dialog was closed. The captured locals outlive the callback because the test waits
        // below.
        answerWhenShown(&window, [&fill, &edge, &flags, &shownTitles](QDialog *dialog) {
            flags = dialog->windowFlags();
            const QImage whole = dialog->grab().toImage();
            // Column 0 at half height is the dialog's left edge, away from any corner.
            edge = whole.pixelColor(0, whole.height() / 2);
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->text() == dialog->windowTitle())
                    shownTitles.append(label->objectName());
            auto *remove = dialog->findChild<QPushButton *>(u"choice1"_s);
            const QImage picture = remove->grab().toImage();
            // Six pixels in from the left at half height lies past the button's border, on its
            // fill.
            fill = picture.pixelColor(6, picture.height() / 2);
            ui_testing::saveScreenshot(dialog, u"choice_dialog_destructive"_s);
            dialog->reject();
        });
        testing_support::await(ChoiceDialog::ask(&window, u"Net kaydını sil"_s, u"TYT · 05.03.2026 net kaydı kalıcı olarak silinsin mi?"_s, kChoices), 5000);
        QCOMPARE(fill.name(), u"#d64545"_s);
        // No system title bar (so no minimise, maximise or a second copy of the title): the heading
        // is the one place the title shows.
        QVERIFY(flags & Qt::FramelessWindowHint);
        QCOMPARE(shownTitles, QStringList{u"choiceTitle"_s});
        // Without the system's frame the dialog keeps an edge of its own.
        QCOMPARE(edge.name(), appColors().outline.name());
    }

    void aDialogIsMovedByDraggingItsHeading()
    {
        QWidget window;
        window.show();
        QPoint before;
        QPoint after;
        answerWhenShown(&window, [&before, &after](QDialog *dialog) {
            before = dialog->pos();
            auto *heading = dialog->findChild<QLabel *>(u"choiceTitle"_s);
            const QPoint grip = heading->rect().center();
            QTest::mousePress(heading, Qt::LeftButton, {}, grip);
            // Built by hand so that it carries both the held left button and the global position,
            // which is worked out before the dialog moves.
            QMouseEvent drag(QEvent::MouseMove, QPointF(grip + QPoint(40, 25)),
                             QPointF(heading->mapToGlobal(grip + QPoint(40, 25))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(heading, &drag);
            QTest::mouseRelease(heading, Qt::LeftButton, {}, grip + QPoint(40, 25));
            // Read before the dialog is rejected, while it still stands where the drag left it.
            after = dialog->pos();
            dialog->reject();
        });
        testing_support::await(ChoiceDialog::ask(&window, u"Öğrenciyi sil"_s, u"Ali kaydı silinsin mi?"_s, kChoices), 5000);
        // The dialog follows the pointer one to one: a drag of 40 right and 25 down moves it by
        // just that.
        QCOMPARE(after - before, QPoint(40, 25));
    }

    void aClickedChoiceIsTheAnswer()
    {
        QWidget window;
        window.show();
        answerWhenShown(&window, [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"choice1"_s), Qt::LeftButton);
        });
        const std::optional<int> answer =
            testing_support::await(ChoiceDialog::ask(&window, u"Öğrenciyi sil"_s, u"Ali kaydı silinsin mi?"_s, kChoices), 5000);
        // The answer is the index into kChoices, so the second button gives 1.
        QCOMPARE(answer, std::optional<int>(1));
    }

    void aDismissedDialogHasNoAnswer()
    {
        QWidget window;
        window.show();
        answerWhenShown(&window, [](QDialog *dialog) { dialog->reject(); });
        // Dismissing gives an empty optional, which a caller can tell from index 0, the first
        // choice.
        QCOMPARE(testing_support::await(ChoiceDialog::ask(&window, u"Soru"_s, u"Metin"_s, kChoices), 5000), std::nullopt);
    }

    void confirmIsTrueOnlyForTheConfirmingButton()
    {
        QWidget window;
        window.show();
        // The dialog is answered by a click and not dismissed, so the false below comes from which
        // button was clicked.
        answerWhenShown(&window, [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"choice0"_s), Qt::LeftButton);
        });
        QVERIFY(!testing_support::await(ChoiceDialog::confirm(&window, u"Soru"_s, u"Metin"_s, u"Arşivle"_s), 5000));
    }
};

QTEST_MAIN(ChoiceDialogTest)
#include "choice_dialog_test.moc"
