#include "widgets/choice_dialog.h"

#include "theme/app_theme.h"
#include "widgets/dialog_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace {

struct Script {
    bool active = false;
    QList<std::optional<int>> answers;
    QStringList titles;
    QStringList texts;
};

Script &script()
{
    static Script s;
    return s;
}

} // namespace

void ChoiceDialog::scriptAnswers(const QList<std::optional<int>> &answers)
{
    script().active = true;
    script().answers = answers;
}
QStringList ChoiceDialog::askedTitles() { return script().titles; }
QStringList ChoiceDialog::askedTexts() { return script().texts; }
void ChoiceDialog::resetScript() { script() = Script(); }

QCoro::Task<std::optional<int>> ChoiceDialog::ask(QWidget *parent, QString title, QString text, QList<DialogChoice> choices)
{
    if (script().active) {
        script().titles.append(title);
        script().texts.append(text);
        if (script().answers.isEmpty())
            co_return std::nullopt;
        co_return script().answers.takeFirst();
    }

    // Not deleted on close: QCoro resumes a signal's awaiter through a queued call to the dialog,
    // which a dialog deleted on close would never receive.
    QPointer<QDialog> dialog = new QDialog(parent);
    useDialogFrame(dialog);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setMinimumWidth(380);
    dialog->setMaximumWidth(520);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 22, 24, 18);
    layout->setSpacing(14);
    auto *heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(QStringLiteral("choiceTitle"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    auto *body = new QLabel(text, dialog);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setObjectName(QStringLiteral("choiceText"));
    layout->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QPushButton(choices[i].text, dialog);
        button->setObjectName(QStringLiteral("choice%1").arg(i));
        button->setAutoDefault(false);
        // Filled: red for an action that destroys data, the primary colour for the proposed one.
        if (choices[i].destructive)
            button->setProperty(kThemeRoleProperty, QStringLiteral("destructive"));
        else if (choices[i].primary)
            button->setProperty(kThemeRoleProperty, QStringLiteral("primary"));
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, i] { dialog->done(100 + i); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Deleted only after the wait: a dialog deleted as it closes takes the waiting caller's
    // resumption with it, and the question never returns.
    if (dialog)
        dialog->deleteLater();
    if (result >= 100 && result - 100 < choices.size())
        co_return result - 100;
    co_return std::nullopt;
}

QCoro::Task<bool> ChoiceDialog::confirm(QWidget *parent, QString title, QString text, QString confirmText, bool destructive)
{
    // Arguments are built before co_await: GCC 12 cannot keep literal temporaries across it.
    QList<DialogChoice> choices;
    choices.append(DialogChoice{QStringLiteral("Vazgeç")});
    choices.append(DialogChoice{confirmText, destructive, !destructive});
    const auto answer = co_await ask(parent, title, text, choices);
    co_return answer == 1;
}
