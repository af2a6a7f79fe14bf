/*
 * Builds a form from a progress record, reads it back on request and turns valid input into a
 * changed record. The constructor fills the widgets, form() collects them into a
 * ResourceProgressForm, and submit() passes that one form through the check and then through the
 * update. Failed checks keep the dialog open with their texts under the fields; success stores
 * m_result and accepts. ask() wraps the whole run as a coroutine and hands back m_result, which
 * stays empty unless submit() succeeded. The record given at the start is never changed.
 */
#include "pages/resources/resource_progress_dialog.h"

#include "pages/resources/resource_dates.h"
#include "pages/resources/resource_widgets.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialog_await.h"
#include "widgets/dialog_frame.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The record and the resource are copied, but the clock is kept as a reference, so the caller's
// clock must outlive the dialog.
ResourceProgressDialog::ResourceProgressDialog(const StudentResourceProgress &record,
                                               const CoachResource &resource, QWidget *parent,
                                               const Clock &clock)
    : QDialog(parent), m_record(record), m_resource(resource), m_clock(clock)
{
    const AppColors &c = appColors();
    // The texts and the status come from this form, whereas the two dates further down are taken
    // straight from the record.
    const ResourceProgressForm start = ResourceProgressForm::forRecord(record);
    const QString word = CoachResourceUnitInfo::labelLower(resource.unit);
    setObjectName(u"resourceProgressDialog"_s);
    setModal(true);
    useDialogFrame(this);
    setWindowTitle(u"Kaynak İlerlemesini Güncelle"_s);
    setFixedWidth(kWidth);

    // m_content is null until this call fills it in. The widgets below use it as their parent, so
    // the call has to stay ahead of them.
    QVBoxLayout *layout = scrollingDialogBody(this, m_content);
    layout->setSpacing(16);
    QLabel *title = styledLabel(windowTitle(), 20, QFont::Bold, c.text, m_content);
    title->setObjectName(u"dialogTitle"_s);
    layout->addWidget(title);

    auto *header = new QFrame(m_content);
    header->setObjectName(u"progressHeader"_s);
    // The selector with the object name keeps the border on this frame. QLabel is a QFrame too, so
    // a bare QFrame rule would also draw a box around the name and the facts.
    header->setStyleSheet(
        u"QFrame#progressHeader { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            resource_colors::paleBlue.name(), resource_colors::cardBorder.name()));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    headerLayout->setSpacing(4);
    QLabel *name = styledLabel(resource.name, 15, QFont::Bold, c.primary, header);
    name->setObjectName(u"progressResourceName"_s);
    name->setWordWrap(true);
    headerLayout->addWidget(name);
    QLabel *facts = styledLabel(resource.publisher + u" · "_s + resource.totalLabel(), 12, QFont::Normal,
                                c.mutedText, header);
    facts->setObjectName(u"progressResourceFacts"_s);
    facts->setWordWrap(true);
    headerLayout->addWidget(facts);
    layout->addWidget(header);

    auto *first = new QHBoxLayout;
    first->setSpacing(14);
    m_completed = numberField(u"completedField"_s, start.completed, m_content);
    FormField completed = formField(u"Tamamlanan "_s + word, m_completed, u"completedError"_s, m_content);
    m_completedError = completed.error;
    first->addWidget(completed.box, 1);
    m_status = new QComboBox(m_content);
    m_status->setObjectName(u"statusField"_s);
    // Each item carries its enum value as an int, which form() casts back. The choice therefore
    // depends neither on the order of the items nor on their labels.
    for (StudentResourceStatus status : StudentResourceStatusInfo::values())
        m_status->addItem(StudentResourceStatusInfo::label(status), int(status));
    // The record's status has to be among the listed values: findData gives -1 for an unknown one,
    // which leaves the box without a selection.
    m_status->setCurrentIndex(m_status->findData(int(start.status)));
    first->addWidget(formField(u"Durum"_s, m_status, u"statusError"_s, m_content).box, 1);
    layout->addLayout(first);

    auto *range = new QVBoxLayout;
    range->setSpacing(3);
    range->addWidget(styledLabel(u"Bu haftanın çalışma aralığı"_s, 14, QFont::Bold, c.text, m_content));
    // The 4 and the 8 are fixed sample numbers; only the unit word follows the resource.
    QLabel *example =
        styledLabel(u"Örnek: Bu hafta 4. "_s + word + u" ile 8. "_s + word + u" arasını çalışacak."_s, 12,
                    QFont::Normal, c.mutedText, m_content);
    example->setObjectName(u"rangeExample"_s);
    example->setWordWrap(true);
    range->addWidget(example);
    layout->addLayout(range);

    auto *weekly = new QHBoxLayout;
    weekly->setSpacing(14);
    m_weeklyStart = numberField(u"weeklyStartField"_s, start.weeklyStart, m_content);
    FormField startField = formField(u"İlk "_s + word, m_weeklyStart, u"weeklyStartError"_s, m_content);
    m_weeklyStartError = startField.error;
    weekly->addWidget(startField.box, 1);
    m_weeklyEnd = numberField(u"weeklyEndField"_s, start.weeklyEnd, m_content);
    FormField endField = formField(u"Son "_s + word, m_weeklyEnd, u"weeklyEndError"_s, m_content);
    m_weeklyEndError = endField.error;
    weekly->addWidget(endField.box, 1);
    layout->addLayout(weekly);

    m_dates = new ResourceDateFields(record.targetDate, record.nextCheckDate, m_content, m_clock);
    m_dates->setObjectName(u"progressDates"_s);
    layout->addWidget(m_dates);

    m_note = new QPlainTextEdit(start.note, m_content);
    m_note->setObjectName(u"noteField"_s);
    m_note->setPlaceholderText(u"Kaynakla ilgili kısa takip notu"_s);
    // Tab moves on to the next field; otherwise it would type a tab character into the note and
    // hold the keyboard there.
    m_note->setTabChangesFocus(true);
    // Room for three lines of text plus 22 pixels: a line spacing of 16 gives 16 * 3 + 22 = 70.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 3 + 22);
    layout->addWidget(formField(u"Koç notu"_s, m_note, u"noteError"_s, m_content).box);

    QPushButton *update = addDialogActions(this, layout, appIcon(AppIcon::Save, c.onPrimary), u"Güncelle"_s,
                                           u"updateButton"_s, m_content);
    connect(update, &QPushButton::clicked, this, &ResourceProgressDialog::submit);

    // Comes after the last field and the buttons, so that the height is fitted to the complete
    // content.
    fitDialogHeight(this, m_content, 0);
    m_completed->setFocus();
}

QLineEdit *ResourceProgressDialog::numberField(const QString &objectName, const QString &text,
                                               QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    // Only a hint for on-screen keyboards. Letters can still be typed or pasted, so the text has
    // to go through the check in submit().
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

// Reads the widgets without judging them. The numbers stay text, so empty or non-numeric input
// reaches validateResourceProgress as it was typed.
ResourceProgressForm ResourceProgressDialog::form() const
{
    ResourceProgressForm out;
    out.completed = m_completed->text();
    out.weeklyStart = m_weeklyStart->text();
    out.weeklyEnd = m_weeklyEnd->text();
    out.note = m_note->toPlainText();
    out.status = static_cast<StudentResourceStatus>(m_status->currentData().toInt());
    out.targetDate = m_dates->targetDate();
    out.nextCheckDate = m_dates->nextCheckDate();
    return out;
}

// Runs on every submit, also without errors, so a text left from an earlier attempt disappears
// once its field is right.
void ResourceProgressDialog::showErrors(const ResourceProgressErrors &errors)
{
    showFieldError(m_completedError, errors.completed);
    showFieldError(m_weeklyStartError, errors.weeklyStart);
    showFieldError(m_weeklyEndError, errors.weeklyEnd);
}

void ResourceProgressDialog::submit()
{
    const ResourceProgressForm current = form();
    const ResourceProgressErrors errors = validateResourceProgress(current, m_resource);
    showErrors(errors);
    // Focus goes to the first wrong field in form order: with errors in both weekly fields it
    // lands on the first unit, and on the last unit only if neither other field has one.
    if (errors.any()) {
        (errors.completed ? m_completed : errors.weeklyStart ? m_weeklyStart : m_weeklyEnd)->setFocus();
        return;
    }
    // The result must be stored before accept(), because closing ends the wait in ask(), which
    // then reads it.
    m_result = applyResourceProgress(m_record, current, m_resource, m_clock);
    accept();
}

// The record and the resource are taken by value, so they stay valid while the coroutine is
// suspended. The clock is a reference and must live until the dialog is gone.
QCoro::Task<std::optional<StudentResourceProgress>>
ResourceProgressDialog::ask(QWidget *parent, StudentResourceProgress record, CoachResource resource,
                            const Clock &clock)
{
    // The dialog can be destroyed together with its parent during the wait; the QPointer then
    // turns null instead of dangling.
    QPointer<ResourceProgressDialog> dialog = new ResourceProgressDialog(record, resource, parent, clock);
    auto closed = openAndWait(dialog);
    co_await closed;
    // A destroyed dialog and one closed without a valid update both give none.
    co_return dialog ? dialog->result() : std::nullopt;
}
