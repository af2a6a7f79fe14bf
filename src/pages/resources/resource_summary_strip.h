#pragma once

#include "resources/student_resource_views.h"

#include <QColor>
#include <QFrame>
#include <QString>

class CircularResourceProgress;
class QLabel;
class QWidget;

// One figure of the summary strip: a large number above its small grey label, 112 wide, set off
// by a thin line at its left.
class ResourceSummaryValue : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 112;
    ResourceSummaryValue(const QString &label, QWidget *parent = nullptr);
    void setValue(const QString &value, const QColor &color);
    QString value() const;
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_value = nullptr;
    QColor m_color;
};

// How far the student has come: the overall ring with its title, and the total, in-progress,
// completed and overdue counts. In one line from a width of 820, else the ring and its texts above
// a divider and the values below, wrapping as needed.
class ResourceSummaryStrip : public QFrame {
    Q_OBJECT

public:
    static constexpr int kOneLineWidth = 820;
    static constexpr int kRingSize = 58;

    explicit ResourceSummaryStrip(QWidget *parent = nullptr);

    void setValues(const StudentResourceCounts &counts, double overallProgress);
    CircularResourceProgress *ring() const { return m_ring; }
    ResourceSummaryValue *total() const { return m_total; }
    ResourceSummaryValue *inProgress() const { return m_inProgress; }
    ResourceSummaryValue *completed() const { return m_completed; }
    ResourceSummaryValue *overdue() const { return m_overdue; }
    bool isOneLine() const;

private:
    CircularResourceProgress *m_ring = nullptr;
    ResourceSummaryValue *m_total = nullptr;
    ResourceSummaryValue *m_inProgress = nullptr;
    ResourceSummaryValue *m_completed = nullptr;
    ResourceSummaryValue *m_overdue = nullptr;
};
