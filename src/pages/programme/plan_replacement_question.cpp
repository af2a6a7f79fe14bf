/*
 * Shows a two-button question and turns the index of the chosen button into a yes or no for the
 * awaiting caller.
 */
#include "pages/programme/plan_replacement_question.h"

#include "widgets/choice_dialog.h"

using namespace Qt::StringLiterals;

QCoro::Task<bool> confirmReplacingCoachEditedPlan(QWidget *parent)
{
    const QString title = u"Programı yeniden oluştur"_s;
    const QString text =
        u"Koç tarafından yapılan düzenlemeler yeni program kaydedildiğinde değiştirilecek. Devam edilsin mi?"_s;
    QList<DialogChoice> choices;
    choices.append(DialogChoice{u"Vazgeç"_s});
    choices.append(DialogChoice{u"Devam Et"_s, false, true});
    const std::optional<int> answer = co_await ChoiceDialog::ask(parent, title, text, choices);
    // Index 1 is the second choice appended above, so their order matters here; an empty answer
    // never equals 1.
    co_return answer == 1;
}
