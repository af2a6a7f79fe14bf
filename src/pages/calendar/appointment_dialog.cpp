/*
 * Builds the modal appointment form and keeps its controls in step with m_form, which holds the
 * values being edited. A choice in a drop-down or date picker is written to m_form first, and
 * where it can affect other fields redraw() then shows the whole form again; title and note go the
 * other way only once, in save(). The pickers and the delete question are coroutines, so the
 * dialog can be gone when they resume, and each checks a QPointer before touching a member. save()
 * and confirmDelete() set m_result before closing, and ask() hands it to the caller; every other
 * way of closing leaves it empty.
 */
#include "pages/calendar/appointment_dialog.h"

#include "base/short_date.h"
#include "calendar/calendar_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/dialog_await.h"
#include "widgets/dialog_frame.h"
#include "widgets/page_pieces.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Width of the fields alone; buildContent adds the side margins and fitHeight takes the dialog's
// width from the result.
constexpr int kContentWidth = 640;

// Converts to local time before taking the parts, so the day is the one on the coach's calendar:
// 22:30 UTC on the 4th is already the 5th at UTC+3.
QDate dayOf(const DateTime &time)
{
    const DateTime local = time.toLocal();
    return QDate(local.year(), local.month(), local.day());
}

// Way back from a picked day to a DateTime. The day must be valid, which pickDay checks before
// calling.
DateTime midnightOf(QDate day)
{
    return DateTime::fromParts(day.year(), day.month(), day.day());
}

// Starts empty; redraw fills every box but the student one. The zero minimum width and the size
// policy keep a long entry from widening the box, so fields that share a row can stay equally
// wide.
QComboBox *dropDown(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(caption);
    box->setMinimumWidth(0);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// The entries of a drop-down as (text, value), rebuilt only when they differ, with the entry of
// `current` chosen (none when no entry has it). Changes made here are not reported as choices.
void showChoices(QComboBox *box, const QList<std::pair<QString, QVariant>> &entries, const QVariant &current)
{
    const QSignalBlocker blocker(box);
    bool same = box->count() == entries.size();
    // Differing counts leave `same` false and skip the loop, so entries[i] stays in range; the
    // first difference ends it.
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == entries[i].first && box->itemData(i) == entries[i].second;
    if (!same) {
        box->clear();
        for (const auto &[text, value] : entries)
            box->addItem(text, value);
    }
    // Runs even when the entries were kept, because the chosen value may have changed alone.
    box->setCurrentIndex(box->findData(current));
}

// Values are stored as int, so callers pass int(value) as the current choice for findData to
// match, and cast the chosen data back to the enum.
template <const auto &Table, class Enum> QList<std::pair<QString, QVariant>> enumChoices()
{
    QList<std::pair<QString, QVariant>> out;
    for (Enum value : EnumTableInfo<Table>::values())
        out.append({EnumTableInfo<Table>::label(value), int(value)});
    return out;
}

// The Ignored width policy makes the layout disregard the text, so the button takes just its
// stretch share of the row. Without autoDefault it does not take over the Enter key from the save
// button when focused.
QPushButton *fieldButton(const QString &objectName, QWidget *parent)
{
    const AppColors &c = appColors();
    auto *button = new QPushButton(appIcon(AppIcon::Calendar, c.primary), QString(), parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(0);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setStyleSheet(u"QPushButton { text-align: left; font-weight: 700; padding: 8px 12px; }"_s);
    return button;
}

} // namespace

// The initialiser of m_form reads m_students rather than `students`, which has been moved from by
// then. That relies on m_students being declared before m_form. The clock is kept by reference and
// must outlive the dialog.
AppointmentDialog::AppointmentDialog(QList<CoachStudent> students, std::optional<CoachAppointment> appointment,
                                     std::optional<DateTime> initialStart, QWidget *parent, const Clock &clock)
    : QDialog(parent), m_students(std::move(students)), m_clock(clock),
      m_form(std::move(appointment), initialStart, m_students.isEmpty() ? QString() : m_students.first().id, clock)
{
    setObjectName(u"appointmentDialog"_s);
    setModal(true);
    useDialogFrame(this);
    setWindowTitle(m_form.isNew() ? u"Randevu Ekle"_s : u"Randevuyu Düzenle"_s);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Needs the window title set above, since the heading inside the form copies it.
    m_content = buildContent();
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll);

    const AppColors &c = appColors();
    // The buttons sit outside the scroll area, so they stay in view when the form is taller than
    // the screen allows.
    auto *actions = new QWidget(this);
    actions->setObjectName(u"dialogActions"_s);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(28, 12, 28, 20);
    row->setSpacing(10);
    if (!m_form.isNew()) {
        auto *remove = new QPushButton(appIcon(AppIcon::Trash, state_colors::red), u"Sil"_s, actions);
        remove->setObjectName(u"deleteButton"_s);
        remove->setAutoDefault(false);
        remove->setFlat(true);
        remove->setStyleSheet(u"QPushButton { color: %1; font-weight: 700; border: none; background: transparent;"
                              " padding: 8px 10px; }"_s.arg(state_colors::red.name()));
        // The returned task is dropped: a QCoro task starts at once and runs on without its
        // handle. The same holds for the two date pickers.
        connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });
        row->addWidget(remove);
    }
    row->addStretch(1);
    auto *cancel = new QPushButton(u"Vazgeç"_s, actions);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    auto *saveButton = new QPushButton(appIcon(AppIcon::Save, c.onPrimary), u"Kaydet"_s, actions);
    saveButton->setObjectName(u"saveButton"_s);
    saveButton->setProperty(kThemeRoleProperty, u"primary"_s);
    // Enter in the title field presses this button; the other buttons give up autoDefault so that
    // it stays the only default.
    saveButton->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(saveButton);
    outer->addWidget(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &AppointmentDialog::save);

    // Fills the drop-downs and hides the unused rows, so it must come before the height is
    // measured. It does not call fitHeight itself here, as the dialog is not visible yet.
    redraw();
    fitHeight();
    m_title->setFocus();
}

// Creates the controls and connects them to m_form; most stay without entries or text until the
// first redraw. The widget has no parent until m_scroll->setWidget takes ownership of it.
QWidget *AppointmentDialog::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(u"appointmentForm"_s);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 24, 28, 4);
    layout->setSpacing(11);
    // 56 is the left and right margin of 28 each, giving 696 in all. The width is fixed because
    // the horizontal scroll bar is switched off.
    content->setFixedWidth(kContentWidth + 56);

    auto *heading = new QLabel(windowTitle(), content);
    heading->setObjectName(u"dialogTitle"_s);
    heading->setStyleSheet(u"font-size: 20px; font-weight: 700;"_s);
    layout->addWidget(heading);

    m_scope = dropDown(u"scopeField"_s, u"Değişiklik kapsamı"_s, content);
    m_scopeBox = captionedField(u"Değişiklik kapsamı"_s, m_scope, content);
    // Decided once, here; redraw refreshes the entries but never the visibility of this field.
    m_scopeBox->setVisible(m_form.editingSeries());
    layout->addWidget(m_scopeBox);
    // `activated` is sent only for the user's own choice, so the index changes made in redraw
    // cannot come back into this handler or the ones below.
    connect(m_scope, &QComboBox::activated, this, [this] {
        m_form.editScope = static_cast<SeriesEditScope>(m_scope->currentData().toInt());
        redraw();
    });

    m_student = dropDown(u"studentField"_s, u"Öğrenci"_s, content);
    for (const CoachStudent &student : std::as_const(m_students))
        m_student->addItem(student.name, student.id);
    layout->addWidget(captionedField(u"Öğrenci"_s, m_student, content));
    // Student, week count and status are only stored: their boxes already show the choice, so no
    // redraw follows.
    connect(m_student, &QComboBox::activated, this, [this] {
        m_form.studentId = m_student->currentData().toString();
    });

    // Filled from the form only here. redraw leaves the title and the note alone, so text typed so
    // far survives a change in another field.
    m_title = new QLineEdit(m_form.title, content);
    m_title->setObjectName(u"titleField"_s);
    m_title->setAccessibleName(u"Görüşme konusu"_s);
    layout->addWidget(captionedField(u"Görüşme konusu"_s, m_title, content));

    auto *when = new QWidget(content);
    auto *whenRow = new QHBoxLayout(when);
    whenRow->setContentsMargins(0, 0, 0, 0);
    whenRow->setSpacing(10);
    m_date = fieldButton(u"dateButton"_s, when);
    m_date->setAccessibleName(u"Tarih"_s);
    m_start = dropDown(u"startField"_s, u"Başlangıç"_s, when);
    m_duration = dropDown(u"durationField"_s, u"Süre"_s, when);
    whenRow->addWidget(captionedField(u"Tarih"_s, m_date, when), 1);
    whenRow->addWidget(captionedField(u"Başlangıç"_s, m_start, when), 1);
    whenRow->addWidget(captionedField(u"Süre"_s, m_duration, when), 1);
    layout->addWidget(when);
    connect(m_date, &QPushButton::clicked, this, [this] { pickDate(); });
    // The form takes the new start first, then redraw asks it again for the durations on offer.
    connect(m_start, &QComboBox::activated, this, [this] {
        m_form.chooseStart(m_start->currentData().toInt());
        redraw();
    });
    connect(m_duration, &QComboBox::activated, this, [this] {
        m_form.chooseDuration(m_duration->currentData().toInt());
        redraw();
    });

    // Wraps all the repeat fields so redraw can hide them together; the row for the series end is
    // nested in it and can also be hidden alone.
    m_repeatBox = new QWidget(content);
    auto *repeatLayout = new QVBoxLayout(m_repeatBox);
    repeatLayout->setContentsMargins(0, 0, 0, 0);
    repeatLayout->setSpacing(11);
    m_repeat = dropDown(u"repeatField"_s, u"Tekrar"_s, m_repeatBox);
    repeatLayout->addWidget(captionedField(u"Tekrar"_s, m_repeat, m_repeatBox));
    m_repeatEndRow = new QWidget(m_repeatBox);
    auto *endRow = new QHBoxLayout(m_repeatEndRow);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    m_repeatEnd = dropDown(u"repeatEndField"_s, u"Tekrar bitişi"_s, m_repeatEndRow);
    m_weeks = dropDown(u"repeatWeeksField"_s, u"Kaç hafta"_s, m_repeatEndRow);
    m_until = fieldButton(u"repeatUntilButton"_s, m_repeatEndRow);
    m_until->setAccessibleName(u"Son tarih"_s);
    m_weeksBox = captionedField(u"Kaç hafta"_s, m_weeks, m_repeatEndRow);
    m_untilBox = captionedField(u"Son tarih"_s, m_until, m_repeatEndRow);
    endRow->addWidget(captionedField(u"Tekrar bitişi"_s, m_repeatEnd, m_repeatEndRow), 1);
    endRow->addWidget(m_weeksBox, 1);
    endRow->addWidget(m_untilBox, 1);
    // Holds the place of the hidden field of a series without end, so the row keeps its halves.
    m_endFiller = new QWidget(m_repeatEndRow);
    endRow->addWidget(m_endFiller, 1);
    repeatLayout->addWidget(m_repeatEndRow);
    layout->addWidget(m_repeatBox);
    connect(m_repeat, &QComboBox::activated, this, [this] {
        m_form.recurrence = static_cast<CoachAppointmentRecurrence>(m_repeat->currentData().toInt());
        redraw();
    });
    connect(m_repeatEnd, &QComboBox::activated, this, [this] {
        m_form.repeatEndMode = static_cast<RepeatEndMode>(m_repeatEnd->currentData().toInt());
        redraw();
    });
    connect(m_weeks, &QComboBox::activated, this, [this] { m_form.repeatWeeks = m_weeks->currentData().toInt(); });
    connect(m_until, &QPushButton::clicked, this, [this] { pickRepeatUntil(); });

    m_status = dropDown(u"statusField"_s, u"Randevu durumu"_s, content);
    layout->addWidget(captionedField(u"Randevu durumu"_s, m_status, content));
    connect(m_status, &QComboBox::activated, this, [this] {
        m_form.status = static_cast<CoachAppointmentStatus>(m_status->currentData().toInt());
    });

    m_note = new QPlainTextEdit(m_form.note, content);
    m_note->setObjectName(u"noteField"_s);
    m_note->setAccessibleName(u"Görüşme notu"_s);
    // Tab moves on to the next control instead of being typed into the note.
    m_note->setTabChangesFocus(true);
    // Room for two to four lines plus 20 pixels: with a line spacing of 16 the note is between 52
    // and 84 high, and longer text scrolls inside it.
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setMinimumHeight(line * 2 + 20);
    m_note->setMaximumHeight(line * 4 + 20);
    layout->addWidget(captionedField(u"Görüşme notu"_s, m_note, content));
    return content;
}

void AppointmentDialog::redraw()
{
    // Comes before the lists are filled, because a duration missing from availableDurations()
    // would leave its box blank.
    m_form.keepDurationValid();

    showChoices(m_scope, enumChoices<kSeriesEditScopeTexts, SeriesEditScope>(), int(m_form.editScope));
    {
        // The student entries never change after buildContent, so only the selection is set. An id
        // without an entry gives index -1 and an empty box.
        const QSignalBlocker blocker(m_student);
        m_student->setCurrentIndex(m_student->findData(m_form.studentId));
    }
    m_date->setText(shortDate(m_form.date));

    QList<std::pair<QString, QVariant>> starts;
    for (int minute : m_form.startOptions())
        starts.append({calendar_rules::minuteClock(minute), minute});
    showChoices(m_start, starts, m_form.startMinute);
    QList<std::pair<QString, QVariant>> lengths;
    for (int minutes : m_form.availableDurations())
        lengths.append({calendar_rules::durationLabel(minutes), minutes});
    showChoices(m_duration, lengths, m_form.durationMinutes);

    const bool repeatShown = m_form.showsRepeat();
    const bool weekly = m_form.recurrence == CoachAppointmentRecurrence::weekly;
    // Compares the wanted state with the present one, so it must be worked out before the
    // setVisible calls below. isHidden is used because isVisible is false for every child until
    // the dialog itself is shown. When the repeat changes to weekly, the end row is still hidden
    // while !weekly is false; they differ, and the height is fitted again. It is true for a row
    // that disappears as well.
    const bool grows = m_repeatBox->isHidden() != !repeatShown || m_repeatEndRow->isHidden() != !weekly;
    m_repeatBox->setVisible(repeatShown);
    showChoices(m_repeat, enumChoices<kCoachAppointmentRecurrenceTexts, CoachAppointmentRecurrence>(),
                int(m_form.recurrence));
    m_repeatEndRow->setVisible(weekly);
    showChoices(m_repeatEnd, enumChoices<kRepeatEndModeTexts, RepeatEndMode>(), int(m_form.repeatEndMode));
    QList<std::pair<QString, QVariant>> weeks;
    for (int count : AppointmentForm::repeatWeekChoices())
        weeks.append({QString::number(count) + u" hafta"_s, count});
    showChoices(m_weeks, weeks, m_form.repeatWeeks);
    // These fields take each other's place within one row, so switching between them adds no row
    // and is left out of `grows`.
    m_weeksBox->setVisible(m_form.repeatEndMode == RepeatEndMode::weeks);
    m_untilBox->setVisible(m_form.repeatEndMode == RepeatEndMode::date);
    m_endFiller->setVisible(m_form.repeatEndMode == RepeatEndMode::indefinite);
    m_until->setText(shortDate(m_form.repeatUntil));

    showChoices(m_status, enumChoices<kCoachAppointmentStatusTexts, CoachAppointmentStatus>(), int(m_form.status));
    // Before the first show the constructor fits the height itself.
    if (grows && isVisible())
        fitHeight();
}

// Sizes the dialog to its content plus 72 for the button row, at most the screen's free height
// less 60 and at least 240. A form of 700 wants 772; with 768 free it gets 708 and scrolls. The
// lower bound is applied last, so it wins on a very low screen. Without a screen there is no upper
// limit.
void AppointmentDialog::fitHeight()
{
    m_content->adjustSize();
    const int wanted = m_content->sizeHint().height() + 72;
    const QScreen *screen = this->screen();
    const int room = screen ? screen->availableGeometry().height() - 60 : wanted;
    resize(m_content->width() + 2, std::max(240, std::min(wanted, room)));
}

// The form answers with either a message or a finished result. With a message m_result stays
// untouched and the dialog open, so the coach can correct the entry and save again.
void AppointmentDialog::save()
{
    m_form.title = m_title->text();
    m_form.note = m_note->toPlainText();
    const auto outcome = m_form.save();
    if (const auto *message = std::get_if<QString>(&outcome)) {
        SnackBar::showMessage(this, *message);
        return;
    }
    // Set before accept(), because ask() reads it once the dialog has closed.
    m_result = std::get<AppointmentDialogResult>(outcome);
    accept();
}

// The texts are named locals so that they live in the coroutine's frame until the question is
// answered.
QCoro::Task<> AppointmentDialog::confirmDelete()
{
    QPointer<AppointmentDialog> self(this);
    const QString title = u"Randevuyu sil"_s;
    const QString question = m_form.deleteQuestion();
    const QString confirmText = u"Sil"_s;
    auto asking = ChoiceDialog::confirm(this, title, question, confirmText, true);
    const bool yes = co_await asking;
    // `self` is tested first, since isVisible() needs a living dialog. The visibility test covers
    // a dialog closed while the question was open: a late yes must not turn that into a deletion.
    if (!self || !yes || !isVisible())
        co_return;
    m_result = m_form.deletion();
    accept();
}

// Shared by both date buttons. Cancelled, refused and invalid picks all give an empty result, so
// the callers simply leave the form as it is.
QCoro::Task<std::optional<DateTime>> AppointmentDialog::pickDay(DateTime initial, std::pair<DateTime, DateTime> range)
{
    // m_picking is set before the first suspension, so a second click on either date button ends
    // here instead of opening another picker.
    if (m_picking)
        co_return std::nullopt;
    m_picking = true;
    QPointer<AppointmentDialog> self(this);
    const QDate initialDay = dayOf(initial);
    const QDate firstDay = dayOf(range.first);
    const QDate lastDay = dayOf(range.second);
    auto picking = DatePickerDialog::pick(this, initialDay, firstDay, lastDay);
    const std::optional<QDate> picked = co_await picking;
    if (!self)
        co_return std::nullopt;
    // Cleared before the result is looked at, so a cancelled pick frees the buttons too. It comes
    // after the `self` test because it writes to a member.
    m_picking = false;
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return midnightOf(*picked);
}

QCoro::Task<> AppointmentDialog::pickDate()
{
    QPointer<AppointmentDialog> self(this);
    auto picking = pickDay(m_form.date, m_form.dateRange());
    const std::optional<DateTime> picked = co_await picking;
    if (!self || !picked)
        co_return;
    // Redrawn as a whole because the start times and durations on offer are asked from the form
    // anew.
    m_form.date = *picked;
    redraw();
}

// Works like pickDate, but the form names the day the picker opens on, which need not be the
// stored repeatUntil.
QCoro::Task<> AppointmentDialog::pickRepeatUntil()
{
    QPointer<AppointmentDialog> self(this);
    auto picking = pickDay(m_form.repeatUntilPickerStart(), m_form.repeatUntilRange());
    const std::optional<DateTime> picked = co_await picking;
    if (!self || !picked)
        co_return;
    m_form.repeatUntil = *picked;
    redraw();
}

// The lists are taken by value and moved into the dialog; the clock is only referenced and must
// live until the wait is over.
QCoro::Task<std::optional<AppointmentDialogResult>>
AppointmentDialog::ask(QWidget *parent, QList<CoachStudent> students, std::optional<CoachAppointment> appointment,
                       std::optional<DateTime> initialStart, const Clock &clock)
{
    QPointer<AppointmentDialog> dialog =
        new AppointmentDialog(std::move(students), std::move(appointment), initialStart, parent, clock);
    // The result is read before openAndWait's deleteLater has run.
    auto closed = openAndWait(dialog);
    co_await closed;
    // A dialog destroyed while open, for instance with its parent, counts as dismissed. result()
    // here is the dialog's own optional, which hides the int of QDialog::result().
    co_return dialog ? dialog->result() : std::nullopt;
}
