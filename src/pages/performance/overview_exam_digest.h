#pragma once

#include "engine/exam_repetition_service.h"
#include "models/exam_analysis.h"
#include "performance/overview_service.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class NoticeBox;
class PanelSummaryStrip;
class PillBar;
class QLabel;
class QPropertyAnimation;
class QVBoxLayout;
class StagedBuild;
class StagedList;

// What the exam analysis digest keeps while the overview shows one student: the one open row.
struct ExamAnalysisOverviewState {
    std::optional<QString> expandedRecordId;

    // Opens the row of the id, or closes it when it is the open one.
    void toggle(const QString &id);
};

// One analysis of the digest's table: its date, exam, lesson count, wrong and blank counts and an
// arrow; a click anywhere on the line asks to open or close it. Its body, the analysis's lessons
// with their topics, opens and closes with a 180 ms size animation.
class ExamAnalysisTableRow : public QFrame {
    Q_OBJECT

public:
    ExamAnalysisTableRow(const ExamAnalysisRecord &record, bool expanded, QWidget *parent = nullptr);

    static constexpr int kAnimationMs = 180;

    const QString &recordId() const { return m_recordId; }
    bool isExpanded() const { return m_expanded; }
    // Opens or closes the body; without animation it takes its end size at once.
    void setExpanded(bool expanded, bool animate);
    QWidget *body() const { return m_body; }
    QPropertyAnimation *bodyAnimation() const { return m_animation; }

    std::function<void()> onTap;

private:
    QString m_recordId;
    bool m_expanded = false;
    // The lessons of the body until it first opens.
    QList<AnalysisLessonGroup> m_lessonGroups;
    QLabel *m_arrow = nullptr;
    QWidget *m_body = nullptr;
    QPropertyAnimation *m_animation = nullptr;
};

// The body of the "Deneme Analizi" card: totals of the relevant analyses, the wrong and blank
// distribution, the five newest analyses (each opening to its lessons), how many older ones the
// exam analysis page holds, and the three most pressing recurring topics.
class ExamAnalysisOverview : public QWidget {
    Q_OBJECT

public:
    // The table's rows are made a few per stage of `build`, the page's.
    ExamAnalysisOverview(StagedBuild *build, QWidget *parent = nullptr);
    ~ExamAnalysisOverview() override;

    // `records` newest first; `recurring` in the report's order. The open row survives.
    void setData(const QList<ExamAnalysisRecord> &records, const IssueOverview &totals,
                 const QList<ExamTopicRecurrence> &recurring);
    // The two halves of setData, for a page that fills the card in two steps.
    void setRecords(const QList<ExamAnalysisRecord> &records, const IssueOverview &totals);
    void setRecurring(const QList<ExamTopicRecurrence> &recurring);

    const ExamAnalysisOverviewState &state() const { return m_state; }
    // The rows made so far, in their order.
    QList<ExamAnalysisTableRow *> rows() const;
    PanelSummaryStrip *summary() const { return m_summary; }
    PillBar *distribution() const { return m_bar; }

private:
    void toggle(const QString &id);
    void showRows(const QList<ExamAnalysisRecord> &listed);
    void rebuildRecurring(const QList<ExamTopicRecurrence> &recurring);

    ExamAnalysisOverviewState m_state;
    QList<ExamAnalysisRecord> m_listed;
    QList<ExamTopicRecurrence> m_recurring;

    PanelSummaryStrip *m_summary = nullptr;
    QLabel *m_wrongLegend = nullptr;
    QLabel *m_blankLegend = nullptr;
    PillBar *m_bar = nullptr;
    NoticeBox *m_empty = nullptr;
    QVBoxLayout *m_rows = nullptr;
    std::unique_ptr<StagedList> m_rowList;
    QLabel *m_older = nullptr;
    QWidget *m_recurringBox = nullptr;
    QVBoxLayout *m_recurringLines = nullptr;
};
