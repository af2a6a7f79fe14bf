#pragma once

#include "base/clock.h"
#include "base/date_time.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class DateField;

// The date picker of the resource dialogs: opened on the field's date, or on today without one,
// over 1 January 2024 to 1 January 2035. The picked day at 00:00 local time, or none when the
// picker was closed without a choice (the field then keeps its date).
QCoro::Task<std::optional<DateTime>> pickResourceDate(QWidget *parent, std::optional<DateTime> current,
                                                      const Clock &clock = Clock::system());

// The two dates of an assignment side by side: "Kaynağı bitirme tarihi" (the target date) and
// "Koç kontrol tarihi" (the next check). A click on a field opens the picker, its clear button
// empties it; a stored date outside the picker's range stays as it is until one is picked.
class ResourceDateFields : public QWidget {
    Q_OBJECT

public:
    ResourceDateFields(std::optional<DateTime> targetDate, std::optional<DateTime> nextCheckDate,
                       QWidget *parent = nullptr, const Clock &clock = Clock::system());

    const std::optional<DateTime> &targetDate() const { return m_targetDate; }
    const std::optional<DateTime> &nextCheckDate() const { return m_nextCheckDate; }
    DateField *targetField() const { return m_targetField; }
    DateField *checkField() const { return m_checkField; }

    QCoro::Task<> pickDate(bool target);

private:
    void refresh();

    const Clock &m_clock;
    std::optional<DateTime> m_targetDate;
    std::optional<DateTime> m_nextCheckDate;
    bool m_picking = false;
    DateField *m_targetField = nullptr;
    DateField *m_checkField = nullptr;
};
