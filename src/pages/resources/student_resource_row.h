#pragma once

#include "base/clock.h"
#include "models/coach_resource.h"

#include <QFrame>
#include <QWidget>

class CircularResourceProgress;
class QLabel;
class QToolButton;
class QVariantAnimation;
class StatusTag;

// The details under an opened record: five tiles (progress, this week's range, the two dates,
// the resource type), the note, and the record's actions. Reports the actions only.
class InlineResourceDetails : public QWidget {
    Q_OBJECT

public:
    // Where the details' content begins, so that it stands under the row's texts.
    static constexpr int kIndent = 77;

    InlineResourceDetails(const StudentResourceProgress &record, const CoachResource &resource,
                          QWidget *parent = nullptr);

Q_SIGNALS:
    void editRequested();
    void archiveRequested();
    void restoreRequested();
};

// One assignment of a resource to the student as a card: the progress ring, the resource's name,
// tags and units, this week's range, the next check, the status tag, an arrow and the actions menu;
// opened, the details follow inside the card. A click on the row asks to open or close it; the
// card changes nothing itself. Its look follows archived before overdue before status.
class StudentResourceRow : public QFrame {
    Q_OBJECT

public:
    static constexpr int kRingSize = 47;
    static constexpr int kMinRowHeight = 88;
    static constexpr int kStatusSlot = 118;
    static constexpr int kExpandMs = 180;

    StudentResourceRow(const StudentResourceProgress &record, const CoachResource &resource, bool expanded,
                       QWidget *parent = nullptr, const Clock &clock = Clock::system());

    const StudentResourceProgress &record() const { return m_record; }
    const CoachResource &resource() const { return m_resource; }
    bool isOverdue() const { return m_overdue; }
    bool isExpanded() const { return m_expanded; }
    // Opens or closes the details, with the 180 ms size animation when `animated`.
    void setExpanded(bool expanded, bool animated = true);
    bool isAnimating() const;

    CircularResourceProgress *ring() const { return m_ring; }
    StatusTag *statusTag() const { return m_status; }
    QToolButton *menuButton() const { return m_menu; }
    InlineResourceDetails *details() const { return m_details; }
    // The row's own background: grey for an archived record, warm for an overdue one, else white.
    QColor rowBackground() const;
    QColor borderColor() const;

Q_SIGNALS:
    void toggleRequested();
    void editRequested();
    void archiveRequested();
    void restoreRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildRow();
    void buildMenu();
    void ensureDetails();
    void finishAnimation();

    StudentResourceProgress m_record;
    CoachResource m_resource;
    bool m_overdue = false;
    bool m_expanded = false;

    QWidget *m_row = nullptr;
    CircularResourceProgress *m_ring = nullptr;
    StatusTag *m_status = nullptr;
    QLabel *m_arrow = nullptr;
    QToolButton *m_menu = nullptr;
    QWidget *m_detailsHost = nullptr;
    InlineResourceDetails *m_details = nullptr;
    QVariantAnimation *m_animation = nullptr;
};
