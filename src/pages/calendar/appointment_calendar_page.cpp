#include "pages/calendar/appointment_calendar_page.h"

#include "calendar/appointment_service.h"
#include "calendar/calendar_rules.h"
#include "pages/calendar/appointment_dialog.h"
#include "pages/calendar/appointment_week_grid.h"
#include "pages/calendar/calendar_toolbar.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/page_symbols.h"
#include "widgets/snack_bar.h"

#include <QFrame>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kNoStudentsMessage = u"Randevu eklemek için önce öğrenci kaydı oluştur."_s;

// The card's content without students: a round person symbol and two lines, at the top centre.
QWidget *calendarEmptyState(QWidget *parent)
{
    const AppColors &c = appColors();
    auto *box = new QWidget(parent);
    box->setObjectName(u"calendarEmptyState"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 48, 24, 24);
    layout->setSpacing(10);
    auto *symbol = new QLabel(box);
    symbol->setFixedSize(64, 64);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(pageSymbolPixmap(PageSymbol::PersonAdd, c.primary, 30, box->devicePixelRatioF()));
    symbol->setStyleSheet(u"background: %1; border-radius: 32px;"_s.arg(c.primaryContainer.name()));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *line = new QLabel(u"Takvim için öğrenci ekle"_s, box);
    line->setObjectName(u"emptyTitle"_s);
    line->setAlignment(Qt::AlignCenter);
    line->setStyleSheet(u"font-size: 16px; font-weight: 800; color: %1;"_s.arg(c.text.name()));
    layout->addWidget(line);
    auto *detail = new QLabel(u"Randevular öğrenci kayıtlarıyla ilişkilendirilir."_s, box);
    detail->setObjectName(u"emptyDetail"_s);
    detail->setAlignment(Qt::AlignCenter);
    detail->setStyleSheet(u"color: %1;"_s.arg(c.mutedText.name()));
    layout->addWidget(detail);
    layout->addStretch(1);
    return box;
}

// Clears the page's `deleting` mark when the Delete key's flow ends, however it ends.
struct DeletingMark {
    QPointer<AppointmentCalendarPage> page;
    bool &flag;
    ~DeletingMark()
    {
        if (page)
            flag = false;
    }
};

} // namespace

AppointmentCalendarPage::AppointmentCalendarPage(QList<CoachStudent> students, QList<CoachAppointment> appointments,
                                                 SaveAppointmentsCallback onSaveAppointments, QWidget *parent,
                                                 const Clock &clock)
    : QWidget(parent), m_students(std::move(students)), m_appointments(std::move(appointments)),
      m_onSaveAppointments(std::move(onSaveAppointments)), m_clock(clock),
      m_weekStart(AppointmentService::weekStart(clock.now()))
{
    setObjectName(u"appointmentCalendarPage"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->setSpacing(8);

    CalendarToolbarCallbacks toolbarCallbacks;
    toolbarCallbacks.onPreviousWeek = [this] { changeWeek(-1); };
    toolbarCallbacks.onToday = [this] { goToday(); };
    toolbarCallbacks.onNextWeek = [this] { changeWeek(1); };
    toolbarCallbacks.onAdd = [this] {
        const DateTime start = calendar_rules::defaultSuggestedStart(m_weekStart, m_clock);
        QCoro::Task<> editing = openAppointmentEditor(std::nullopt, start);
        Q_UNUSED(editing);
    };
    toolbarCallbacks.onFilterChanged = [this](const std::optional<QString> &id) { setStudentFilter(id); };
    m_toolbar = new CalendarToolbar(std::move(toolbarCallbacks), this);
    layout->addWidget(m_toolbar);

    auto *card = new QFrame(this);
    card->setObjectName(u"calendarCard"_s);
    card->setProperty(kThemeRoleProperty, u"card"_s);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    m_body = new QStackedWidget(card);
    m_emptyState = calendarEmptyState(m_body);
    WeekGridCallbacks gridCallbacks;
    gridCallbacks.onAppointmentClicked = [this](const CoachAppointment &appointment) {
        QCoro::Task<> editing = openAppointmentEditor(appointment, std::nullopt);
        Q_UNUSED(editing);
    };
    gridCallbacks.onSlotPressed = [this](const DateTime &start) {
        QCoro::Task<> editing = openAppointmentEditor(std::nullopt, start);
        Q_UNUSED(editing);
    };
    gridCallbacks.onHoverChanged = [this](const std::optional<CoachAppointment> &appointment) {
        setHoveredAppointment(appointment);
    };
    m_grid = new AppointmentWeekGrid(std::move(gridCallbacks), m_body);
    m_body->addWidget(m_emptyState);
    m_body->addWidget(m_grid);
    cardLayout->addWidget(m_body);
    layout->addWidget(card, 1);

    // Key repeat included: the `deleting` mark keeps a held key to one question.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        QCoro::Task<> deleting = deleteHoveredAppointment();
        Q_UNUSED(deleting);
    });

    m_toolbar->setStudents(m_students, m_studentFilterId);
    refresh();
}

void AppointmentCalendarPage::setInputs(const QList<CoachStudent> &students, const QList<CoachAppointment> &appointments)
{
    m_students = students;
    m_appointments = appointments;
    if (m_studentFilterId && !studentFor(*m_studentFilterId))
        m_studentFilterId.reset();
    m_toolbar->setStudents(m_students, m_studentFilterId);
    refresh();
}

QList<CoachAppointment> AppointmentCalendarPage::visibleAppointments() const
{
    return AppointmentService::forWeek(m_appointments, m_weekStart, m_studentFilterId);
}

void AppointmentCalendarPage::changeWeek(int delta)
{
    m_weekStart = m_weekStart.addDays(delta * 7);
    setHoveredAppointment(std::nullopt);
    refresh();
}

void AppointmentCalendarPage::goToday()
{
    m_weekStart = AppointmentService::weekStart(m_clock.now());
    setHoveredAppointment(std::nullopt);
    refresh();
}

void AppointmentCalendarPage::setStudentFilter(const std::optional<QString> &studentId)
{
    m_studentFilterId = studentId;
    m_toolbar->setStudents(m_students, m_studentFilterId);
    setHoveredAppointment(std::nullopt);
    refresh();
}

void AppointmentCalendarPage::setHoveredAppointment(const std::optional<CoachAppointment> &appointment)
{
    if (!appointment && !m_hovered)
        return;
    if (appointment && m_hovered && appointment->id == m_hovered->id)
        return;
    m_hovered = appointment;
    if (!appointment)
        m_grid->clearHover();
}

std::optional<CoachStudent> AppointmentCalendarPage::studentFor(const QString &id) const
{
    for (const CoachStudent &student : m_students)
        if (student.id == id)
            return student;
    return std::nullopt;
}

void AppointmentCalendarPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
}

void AppointmentCalendarPage::refresh()
{
    m_toolbar->setWeekRange(calendar_rules::weekRange(m_weekStart, m_weekStart.addDays(6)));
    m_toolbar->setAddEnabled(!m_students.isEmpty());
    if (m_students.isEmpty()) {
        m_body->setCurrentWidget(m_emptyState);
        setHoveredAppointment(std::nullopt);
        return;
    }
    m_body->setCurrentWidget(m_grid);
    const QList<CoachAppointment> visible = visibleAppointments();
    if (m_hovered && !isShown(*m_hovered))
        setHoveredAppointment(std::nullopt);
    QHash<QString, QString> names;
    for (const CoachStudent &student : std::as_const(m_students))
        if (!names.contains(student.id))
            names.insert(student.id, student.name);
    m_grid->setWeek(m_weekStart, visible, names, m_clock.now());
}

bool AppointmentCalendarPage::isShown(const CoachAppointment &appointment) const
{
    if (m_students.isEmpty())
        return false;
    const QList<CoachAppointment> visible = visibleAppointments();
    return std::any_of(visible.begin(), visible.end(),
                       [&](const CoachAppointment &shown) { return shown.id == appointment.id; });
}

bool AppointmentCalendarPage::stillShown(const QPointer<AppointmentCalendarPage> &self) const
{
    return self && self->isVisible();
}

QCoro::Task<bool> AppointmentCalendarPage::save(QList<CoachAppointment> appointments)
{
    m_appointments = appointments;
    refresh();
    if (!m_onSaveAppointments)
        co_return false;
    auto saving = m_onSaveAppointments(appointments);
    const bool saved = co_await saving;
    co_return saved;
}

QCoro::Task<> AppointmentCalendarPage::openAppointmentEditor(std::optional<CoachAppointment> initial,
                                                             std::optional<DateTime> suggestedStart)
{
    if (m_students.isEmpty()) {
        SnackBar::showMessage(this, kNoStudentsMessage);
        co_return;
    }
    QPointer<AppointmentCalendarPage> self(this);
    auto asking = AppointmentDialog::ask(this, m_students, initial, suggestedStart, m_clock);
    const std::optional<AppointmentDialogResult> result = co_await asking;
    if (!stillShown(self) || !result)
        co_return;
    if (result->deleteRequested) {
        if (initial) {
            auto deleting = deleteAppointment(*initial, result->scope);
            co_await deleting;
        }
        co_return;
    }
    if (!result->appointment)
        co_return;

    // Built on the list as it is now, which already holds any change made while the dialog was open.
    const appointment_edits::EditOutcome outcome =
        appointment_edits::applyEdit(m_appointments, initial, *result->appointment, result->scope, m_clock);
    if (outcome.conflict) {
        const std::optional<CoachStudent> other = studentFor(outcome.conflict->studentId);
        const QString title = u"Saat çakışması"_s;
        const QString text = calendar_rules::conflictText(
            *outcome.conflict, other ? std::optional(other->name) : std::nullopt);
        QList<DialogChoice> choices{DialogChoice{u"Tamam"_s, false, true}};
        auto telling = ChoiceDialog::ask(this, title, text, choices);
        co_await telling;
        co_return;
    }
    auto saving = save(outcome.appointments);
    const bool saved = co_await saving;
    if (saved && stillShown(self))
        SnackBar::showMessage(this, initial ? u"Randevu güncellendi"_s : u"Randevu eklendi"_s);
}

QCoro::Task<> AppointmentCalendarPage::deleteHoveredAppointment()
{
    if (!m_hovered || m_deleting)
        co_return;
    // Only a block that is shown now can be deleted with the key.
    if (!isShown(*m_hovered)) {
        setHoveredAppointment(std::nullopt);
        co_return;
    }
    const CoachAppointment target = *m_hovered;
    m_deleting = true;
    QPointer<AppointmentCalendarPage> self(this);
    const DeletingMark mark{self, m_deleting};

    const QString title = u"Randevuyu sil"_s;
    std::optional<SeriesEditScope> scope;
    if (appointment_edits::isSeriesOccurrence(target)) {
        const QString text = u"Bu randevu tekrarlı bir seriye ait. Hangileri silinsin?"_s;
        QList<DialogChoice> choices{DialogChoice{u"Vazgeç"_s}, DialogChoice{u"Yalnızca Bu"_s},
                                    DialogChoice{u"Bu ve Sonrası"_s, true}};
        auto asking = ChoiceDialog::ask(this, title, text, choices);
        const std::optional<int> answer = co_await asking;
        if (answer == 1)
            scope = SeriesEditScope::onlyThis;
        else if (answer == 2)
            scope = SeriesEditScope::thisAndFuture;
    } else {
        const std::optional<CoachStudent> student = studentFor(target.studentId);
        const QString text =
            calendar_rules::singleDeleteQuestion(target, student ? std::optional(student->name) : std::nullopt);
        QList<DialogChoice> choices{DialogChoice{u"Vazgeç"_s}, DialogChoice{u"Sil"_s, true}};
        auto asking = ChoiceDialog::ask(this, title, text, choices);
        const std::optional<int> answer = co_await asking;
        if (answer == 1)
            scope = SeriesEditScope::onlyThis;
    }
    // Checked again: the appointment may have gone while the question was open.
    if (!stillShown(self) || !scope || !isShown(target))
        co_return;
    auto deleting = deleteAppointment(target, *scope);
    co_await deleting;
}

QCoro::Task<> AppointmentCalendarPage::deleteAppointment(CoachAppointment appointment, SeriesEditScope scope)
{
    QPointer<AppointmentCalendarPage> self(this);
    const QList<CoachAppointment> changed =
        appointment_edits::applyDeletion(m_appointments, appointment, scope, m_clock);
    auto saving = save(changed);
    const bool saved = co_await saving;
    if (!stillShown(self))
        co_return;
    setHoveredAppointment(std::nullopt);
    if (!saved)
        co_return;
    const bool rest = appointment_edits::isSeriesOccurrence(appointment) && scope == SeriesEditScope::thisAndFuture;
    SnackBar::showMessage(this, rest ? u"Bu ve sonraki randevular silindi"_s : u"Randevu silindi"_s);
}
