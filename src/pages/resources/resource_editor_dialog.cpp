/*
 * Builds the form for one resource and turns its fields into a finished CoachResource. The
 * constructor fills the widgets from a ResourceEditorInput and input() reads them back into the
 * same struct, so checking and building work on plain values. submit() is the gate: it stores
 * m_result and accepts the dialog when the fields give a resource that the library does not hold
 * yet. ask() wraps this in a coroutine that waits for the dialog to close and hands m_result on.
 */
#include "pages/resources/resource_editor_dialog.h"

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
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *textField(const QString &objectName, const QString &text, const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    return field;
}

} // namespace

// Use m_resource from here on, as the parameter has been moved from. m_clock is a reference, so
// the clock must outlive the dialog.
ResourceEditorDialog::ResourceEditorDialog(std::optional<CoachResource> resource,
                                           QList<CoachResource> library, QWidget *parent, const Clock &clock)
    : QDialog(parent), m_resource(std::move(resource)), m_library(std::move(library)), m_clock(clock)
{
    const AppColors &c = appColors();
    // The one source of starting values, for a new resource as for a stored one, so the widgets
    // below need no branch of their own.
    const ResourceEditorInput start = ResourceEditorInput::forResource(m_resource);
    setObjectName(u"resourceEditorDialog"_s);
    setModal(true);
    useDialogFrame(this);
    setWindowTitle(m_resource ? u"Kaynağı Düzenle"_s : u"Yeni Kaynak"_s);
    setFixedWidth(kWidth);

    // Sets m_content, the parent of the fields below, so it has to come before the first of them.
    QVBoxLayout *layout = scrollingDialogBody(this, m_content);
    layout->setSpacing(14);
    QLabel *title = styledLabel(windowTitle(), 20, QFont::Bold, c.text, m_content);
    title->setObjectName(u"dialogTitle"_s);
    layout->addWidget(title);

    m_name = textField(u"nameField"_s, start.name, QString(), m_content);
    // The box goes into the layout; the error label is kept for submit() to write to.
    FormField name = formField(u"Kaynak adı"_s, m_name, u"nameError"_s, m_content);
    m_nameError = name.error;
    layout->addWidget(name.box);

    auto *second = new QHBoxLayout;
    second->setSpacing(14);
    m_publisher = textField(u"publisherField"_s, start.publisher, QString(), m_content);
    FormField publisher = formField(u"Yayınevi"_s, m_publisher, u"publisherError"_s, m_content);
    m_publisherError = publisher.error;
    second->addWidget(publisher.box, 2);
    m_edition = textField(u"editionField"_s, start.edition, u"Örn. 2026"_s, m_content);
    // The hint steers on-screen keyboards but does not stop typed or pasted letters, so the year
    // is still checked in submit().
    m_edition->setInputMethodHints(Qt::ImhDigitsOnly);
    FormField edition = formField(u"Baskı yılı"_s, m_edition, u"editionError"_s, m_content);
    m_editionError = edition.error;
    second->addWidget(edition.box, 1);
    layout->addLayout(second);

    auto *third = new QHBoxLayout;
    third->setSpacing(14);
    m_exam = choice(u"examField"_s, m_content);
    for (const QString &exam : resourceExamTypes())
        m_exam->addItem(exam, exam);
    // A stored exam that is none of the five stays a choice of its own, so that saving the
    // resource unchanged keeps it.
    if (m_exam->findData(start.examType) < 0)
        m_exam->addItem(start.examType, start.examType);
    // The lookup finds an entry in either case: the exam is in the list or was added just above.
    m_exam->setCurrentIndex(m_exam->findData(start.examType));
    // The error label is not kept: submit() has no message for the drop-downs, whose values come
    // from their own entries.
    third->addWidget(formField(u"Sınav"_s, m_exam, u"examError"_s, m_content).box, 1);
    m_lesson = textField(u"lessonField"_s, start.lesson, QString(), m_content);
    FormField lesson = formField(u"Ders"_s, m_lesson, u"lessonError"_s, m_content);
    m_lessonError = lesson.error;
    third->addWidget(lesson.box, 2);
    layout->addLayout(third);

    auto *fourth = new QHBoxLayout;
    fourth->setSpacing(14);
    // The enum value travels as an int in the entry's data and input() casts it back, so the
    // visible label can change freely.
    m_type = choice(u"typeField"_s, m_content);
    for (CoachResourceType type : CoachResourceTypeInfo::values())
        m_type->addItem(CoachResourceTypeInfo::label(type), int(type));
    m_type->setCurrentIndex(m_type->findData(int(start.type)));
    fourth->addWidget(formField(u"Kaynak türü"_s, m_type, u"typeError"_s, m_content).box, 1);
    m_unit = choice(u"unitField"_s, m_content);
    for (CoachResourceUnit unit : CoachResourceUnitInfo::values())
        m_unit->addItem(CoachResourceUnitInfo::label(unit), int(unit));
    m_unit->setCurrentIndex(m_unit->findData(int(start.unit)));
    fourth->addWidget(formField(u"Takip birimi"_s, m_unit, u"unitError"_s, m_content).box, 1);
    m_total = textField(u"totalField"_s, start.total, u"Örn. 72"_s, m_content);
    m_total->setInputMethodHints(Qt::ImhDigitsOnly);
    FormField total = formField(u"Toplam miktar"_s, m_total, u"totalError"_s, m_content);
    m_totalError = total.error;
    fourth->addWidget(total.box, 1);
    layout->addLayout(fourth);

    // submit() shows and hides this frame through the label's parent; hiding the label alone would
    // leave an empty red box.
    auto *duplicateBox = new QFrame(m_content);
    duplicateBox->setObjectName(u"duplicateBox"_s);
    duplicateBox->setProperty(kThemeRoleProperty, u"errorBox"_s);
    auto *duplicateLayout = new QVBoxLayout(duplicateBox);
    duplicateLayout->setContentsMargins(14, 10, 14, 10);
    m_duplicate = new QLabel(ResourceLibrary::duplicateMessage(), duplicateBox);
    m_duplicate->setObjectName(u"duplicateError"_s);
    m_duplicate->setTextFormat(Qt::PlainText);
    m_duplicate->setWordWrap(true);
    duplicateLayout->addWidget(m_duplicate);
    duplicateBox->hide();
    layout->addWidget(duplicateBox);

    QPushButton *save = addDialogActions(this, layout, appIcon(AppIcon::Save, c.onPrimary), u"Kaydet"_s,
                                         u"saveButton"_s, m_content);
    // Goes to submit() and not to accept(), as the dialog has to stay open when the input is
    // refused.
    connect(save, &QPushButton::clicked, this, &ResourceEditorDialog::submit);

    fitDialogHeight(this, m_content, 0);
    m_name->setFocus();
}

// The box comes back empty. Each entry the caller adds needs data, because input() reads the data
// and not the text.
QComboBox *ResourceEditorDialog::choice(const QString &objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    return box;
}

// Texts are passed on as typed; the year and the total stay text until they are checked and built.
ResourceEditorInput ResourceEditorDialog::input() const
{
    ResourceEditorInput out;
    out.name = m_name->text();
    out.publisher = m_publisher->text();
    out.edition = m_edition->text();
    out.lesson = m_lesson->text();
    out.total = m_total->text();
    out.examType = m_exam->currentData().toString();
    out.type = static_cast<CoachResourceType>(m_type->currentData().toInt());
    out.unit = static_cast<CoachResourceUnit>(m_unit->currentData().toInt());
    return out;
}

// Works on one snapshot of the fields, so the errors shown and the resource built belong together.
// All five errors are written on each press, which replaces those of an earlier try.
void ResourceEditorDialog::submit()
{
    const ResourceEditorInput current = input();
    const ResourceEditorErrors errors = validateResourceEditor(current);
    showFieldError(m_nameError, errors.name);
    showFieldError(m_publisherError, errors.publisher);
    showFieldError(m_editionError, errors.edition);
    showFieldError(m_lessonError, errors.lesson);
    showFieldError(m_totalError, errors.total);
    const std::optional<CoachResource> built = buildEditedResource(current, m_resource, m_clock);
    // The test of `built` comes first, as an empty one must not be dereferenced.
    const bool duplicate = built && ResourceLibrary::isDuplicate(m_library, *built);
    m_duplicate->parentWidget()->setVisible(duplicate);
    if (!built || duplicate) {
        // Error lines and the duplicate box change the height of the content.
        fitDialogHeight(this, m_content, 0);
        return;
    }
    // Stored before accept(), since ask() reads result() once the dialog has closed. Closed in
    // another way, the dialog leaves it empty.
    m_result = built;
    accept();
}

// The resource and the library are taken by value, so they live in the coroutine; the clock is a
// reference and must last until the dialog is closed.
QCoro::Task<std::optional<CoachResource>> ResourceEditorDialog::ask(QWidget *parent,
                                                                    std::optional<CoachResource> resource,
                                                                    QList<CoachResource> library,
                                                                    const Clock &clock)
{
    QPointer<ResourceEditorDialog> dialog =
        new ResourceEditorDialog(std::move(resource), std::move(library), parent, clock);
    auto closed = openAndWait(dialog);
    co_await closed;
    // The pointer is null if the dialog was deleted during the wait, for instance with its parent;
    // that counts as closed without saving.
    co_return dialog ? dialog->result() : std::nullopt;
}
