#pragma once

#include "models/coach_student.h"

#include <QComboBox>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

// The student filter of the calendar: "Tüm öğrenciler" first, then one entry per student, each
// name on one line cut with an ellipsis.
class StudentFilter : public QComboBox {
    Q_OBJECT

public:
    explicit StudentFilter(QWidget *parent = nullptr);

    // The students as entries (rebuilt only when their ids or names change) with `selectedId`
    // chosen, "Tüm öğrenciler" for none. Changes made here are not reported.
    void setStudents(const QList<CoachStudent> &students, const std::optional<QString> &selectedId);
    // The chosen student's id; none for "Tüm öğrenciler".
    std::optional<QString> selectedId() const;

    // As wide as 14 characters and an icon, within the bounds the filter is given: asking a
    // combo box to size itself so makes its drop-down list at once, long before it is opened.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kContentsLength = 14;

protected:
    void paintEvent(QPaintEvent *event) override;
};

struct CalendarToolbarCallbacks {
    std::function<void()> onPreviousWeek;
    std::function<void()> onToday;
    std::function<void()> onNextWeek;
    std::function<void()> onAdd;
    std::function<void(const std::optional<QString> &studentId)> onFilterChanged;
};

// The calendar's toolbar: the title and the week's range, then the week buttons, the student
// filter and "Randevu Ekle". From a width of 980 it is one row, else the title stands above the
// controls; the controls wrap when they do not fit.
class CalendarToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kOneRowWidth = 980;

    explicit CalendarToolbar(CalendarToolbarCallbacks callbacks, QWidget *parent = nullptr);

    void setWeekRange(const QString &text);
    QString weekRangeText() const;
    void setStudents(const QList<CoachStudent> &students, const std::optional<QString> &selectedId);
    void setAddEnabled(bool enabled);
    bool isOneRow() const;
    StudentFilter *filter() const { return m_filter; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CalendarToolbarCallbacks m_callbacks;
    QBoxLayout *m_layout = nullptr;
    QLabel *m_range = nullptr;
    StudentFilter *m_filter = nullptr;
    QPushButton *m_add = nullptr;
};
