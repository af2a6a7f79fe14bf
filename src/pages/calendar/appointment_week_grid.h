#pragma once

#include "pages/calendar/week_grid_painting.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollBar;

// What the grid reports; the page binds them to its editing flows.
struct WeekGridCallbacks {
    // A click on a block: the appointment, or the occurrence of a series, it shows.
    std::function<void(const CoachAppointment &)> onAppointmentClicked;
    // A press on a day's timeline outside the blocks: the half hour pressed on.
    std::function<void(const DateTime &start)> onSlotPressed;
    // The pointer entered a block (its appointment) or left the blocks (none).
    std::function<void(const std::optional<CoachAppointment> &)> onHoverChanged;
};

// The week of appointments as one painted view: the header row of the days, fixed at the top and
// moved only sideways, and below it the time labels and the seven day timelines, which scroll
// both ways. Each direction has a thin scroll bar of its own, shown while the grid does not fit.
// The grid changes nothing itself; gestures go to its callbacks.
class AppointmentWeekGrid : public QWidget {
    Q_OBJECT

public:
    explicit AppointmentWeekGrid(WeekGridCallbacks callbacks, QWidget *parent = nullptr);

    // The shown week, its visible appointments (sorted by start) and the students' names by id.
    // The scroll position stays; a hovered block that is no longer shown is dropped.
    void setWeek(const DateTime &weekStart, const QList<CoachAppointment> &appointments,
                 const QHash<QString, QString> &studentNames, const DateTime &now);
    void clearHover();

    const WeekGridScene &scene() const { return m_scene; }
    const week_grid::Layout &gridLayout() const { return m_scene.layout; }
    QScrollBar *horizontalBar() const { return m_horizontal; }
    QScrollBar *verticalBar() const { return m_vertical; }
    // Where a block of the appointment (its first, by day) stands in the widget, or an empty rect.
    QRectF blockRectInView(const QString &appointmentId) const;
    // The point of the widget that shows a grid point of the timeline.
    QPointF viewPointOf(const QPointF &gridPoint) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    void relayout();
    void scrolled();
    // The timeline point under a widget point, or none outside the day columns' body.
    std::optional<QPointF> gridPointAt(const QPointF &viewPoint) const;
    std::optional<PlacedBlock> blockUnder(const QPointF &viewPoint) const;
    void hoverAt(const std::optional<QPointF> &viewPoint);

    WeekGridCallbacks m_callbacks;
    WeekGridScene m_scene;
    QList<CoachAppointment> m_appointments;
    QScrollBar *m_horizontal = nullptr;
    QScrollBar *m_vertical = nullptr;
    QString m_pressedId;
};
