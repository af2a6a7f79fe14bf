#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// One button of a question dialog.
struct DialogChoice {
    QString text;
    bool destructive = false; // drawn red ("Sil", "Bu ve Sonrası")
    bool primary = false;     // drawn filled ("Değiştir", "Arşivle")
};

// Modal questions asked without a nested event loop: the dialog is opened with open() and the
// caller awaits its answer. Every confirmation of the app goes through here, so a test can script
// the answers instead of a human.
class ChoiceDialog {
public:
    // The index of the chosen button, or none when the dialog was dismissed (Escape, closed window).
    static QCoro::Task<std::optional<int>> ask(QWidget *parent, QString title, QString text, QList<DialogChoice> choices);
    // "Vazgeç" and the confirming button; true only when the confirming button was chosen.
    static QCoro::Task<bool> confirm(QWidget *parent, QString title, QString text, QString confirmText,
                                     bool destructive = false);

    // Tests: the answers the next questions get (an index, or none for a dismissal), in order, without
    // showing anything. The titles and texts of the questions asked are recorded.
    static void scriptAnswers(const QList<std::optional<int>> &answers);
    static QStringList askedTitles();
    static QStringList askedTexts();
    static void resetScript();
};
