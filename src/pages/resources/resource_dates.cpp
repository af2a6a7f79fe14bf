/*
 * Lets the coach set, change and clear two optional resource dates. The widget's members hold the
 * dates and the fields only display them: a change is stored first, then refresh copies both to
 * the fields. A tap starts pickDate, which awaits the picker in pickResourceDate.
 */
#include "pages/resources/resource_dates.h"

#include "resources/resource_progress_form.h"
#include "widgets/date_field.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/layout_support.h"

#include <QHBoxLayout>
#include <QPointer>

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<DateTime>> pickResourceDate(QWidget *parent, std::optional<DateTime> current,
                                                      const Clock &clock)
{
    // The picker works in calendar days, so the moment is read in local time: 22:30 UTC is already
    // the next day three hours further east. Without a date the picker starts at the clock's
    // today.
    const DateTime start = (current ? *current : clock.now()).toLocal();
    const QDate initial(start.year(), start.month(), start.day());
    const QDate first = firstResourceDay();
    const QDate last = lastResourceDay();
    auto task = DatePickerDialog::pick(parent, initial, first, last);
    const std::optional<QDate> picked = co_await task;
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return DateTime::fromParts(picked->year(), picked->month(), picked->day());
}

// Keeps the clock by reference for later picks, so it must outlive the widget.
ResourceDateFields::ResourceDateFields(std::optional<DateTime> targetDate,
                                       std::optional<DateTime> nextCheckDate, QWidget *parent,
                                       const Clock &clock)
    : QWidget(parent), m_clock(clock), m_targetDate(targetDate), m_nextCheckDate(nextCheckDate)
{
    QHBoxLayout *layout = bareRow(this, 14);
    m_targetField =
        new DateField(u"Kaynağı bitirme tarihi"_s, u"Kaynağın tamamlanmasının planlandığı tarih"_s, this);
    m_targetField->setObjectName(u"targetDateField"_s);
    m_checkField = new DateField(u"Koç kontrol tarihi"_s, u"İlerlemenin yeniden inceleneceği tarih"_s, this);
    m_checkField->setObjectName(u"nextCheckDateField"_s);
    connect(m_targetField, &DateField::tapped, this, [this] { pickDate(true); });
    connect(m_checkField, &DateField::tapped, this, [this] { pickDate(false); });
    connect(m_targetField, &DateField::cleared, this, [this] {
        m_targetDate.reset();
        refresh();
    });
    connect(m_checkField, &DateField::cleared, this, [this] {
        m_nextCheckDate.reset();
        refresh();
    });
    layout->addWidget(m_targetField, 1, Qt::AlignTop);
    layout->addWidget(m_checkField, 1, Qt::AlignTop);
    refresh();
}

void ResourceDateFields::refresh()
{
    m_targetField->setDate(m_targetDate);
    m_checkField->setDate(m_nextCheckDate);
}

QCoro::Task<> ResourceDateFields::pickDate(bool target)
{
    // One flag covers both fields, so a second tap while a picker is open does nothing.
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<ResourceDateFields> self(this);
    const std::optional<DateTime> current = target ? m_targetDate : m_nextCheckDate;
    auto task = pickResourceDate(this, current, m_clock);
    const std::optional<DateTime> picked = co_await task;
    // The widget may be gone after the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    // Reset before the cancel check below, or one cancelled pick would block both fields for good.
    m_picking = false;
    // Cancelling keeps the former date; removing it is left to the field's cleared signal.
    if (!picked)
        co_return;
    (target ? m_targetDate : m_nextCheckDate) = picked;
    refresh();
}
