#pragma once

#include "base/clock.h"
#include "models/exam_analysis.h"
#include "base/ordered_map.h"
#include "pages/module_page.h"
#include "engine/exam_repetition_service.h"
#include "widgets/staged_list.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

class AnalysisRangeToolbar;
class NoticeBox;
class PanelCard;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RepeatedTopicsPanel;
class ScrollSurface;
class StagedBuild;
class ScrollableWindow;
class TopicIssueRow;

// The module page on which the coach marks, after a trial exam, the topics answered wrongly or left
// blank, saves them as an analysis of the student, and reviews the saved analyses with the topics
// that recur in them. The page keeps its marks, date, open card, range and scroll position while the
// panel hands it new values of the same student.
class ExamAnalysisPage : public ModulePage {
    Q_OBJECT

public:
    ExamAnalysisPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent = nullptr,
                     const Clock &clock = Clock::system());

    void setStudent(const CoachStudent &student) override;

    // The marked topics of every visited lesson.
    int selectedTopicCount() const { return int(m_issues.size()); }
    int selectedCountForLesson(const QString &lessonName) const;
    QString lessonName() const { return m_lessonName; }
    DateTime analysisDate() const { return m_analysisDate; }
    std::optional<QString> expandedRecordId() const { return m_expandedRecordId; }
    ExamAnalysisRange range() const { return m_range; }

    // Sets one mark ("wrong" or "blank") of a topic of the selected lesson.
    void toggleIssue(const QString &topic, const QString &kind, bool value);

private:
    void buildEntryCard(QWidget *parent);
    void buildResultsCard(QWidget *parent);
    void refreshEntry();
    void refreshLessonChoice();
    void refreshTopicArea();
    // Adds the rows of `entries` (a topic, or a group's name with its topic count) from `from`,
    // a few per stage, while the rows of that `generation` are the shown ones.
    void addTopicRows(int generation, QWidget *content, QList<std::pair<QString, qsizetype>> entries, qsizetype from);
    void refreshRowMarks();
    void refreshResults();

    void chooseLesson(const QString &lessonName);
    QCoro::Task<> pickDate();
    void save();
    QCoro::Task<> deleteRecord(ExamAnalysisRecord record);
    void toggleRecord(const QString &id);
    void changeRange(ExamAnalysisRange range);

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    const Clock &m_clock;

    QString m_lessonName;
    OrderedMap<TopicIssue> m_issues;
    DateTime m_analysisDate;
    std::optional<QString> m_expandedRecordId;
    ExamAnalysisRange m_range = ExamAnalysisRange::all;

    ScrollSurface *m_surface = nullptr;
    PanelCard *m_entryCard = nullptr;
    PanelCard *m_resultsCard = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_dateButton = nullptr;
    QLabel *m_compactMetric = nullptr;
    QComboBox *m_lessonField = nullptr;
    QWidget *m_topicArea = nullptr;
    QString m_rowsLesson;
    QStringList m_rowsTopics;
    bool m_rowsBuilt = false;
    QLabel *m_topicPill = nullptr;
    QLabel *m_selectedPill = nullptr;
    QList<TopicIssueRow *> m_rows;
    bool m_picking = false;

    NoticeBox *m_noRecordsNotice = nullptr;
    AnalysisRangeToolbar *m_toolbar = nullptr;
    RepeatedTopicsPanel *m_repeatedPanel = nullptr;
    QWidget *m_recordsHost = nullptr;

    static constexpr int kTopicRowsPerStage = 1;
    static constexpr int kRecordCardsPerStage = 2;
    StagedBuild *m_build = nullptr;
    int m_rowsGeneration = 0;
    std::unique_ptr<StagedList> m_records;
    // What each analysis card shows: its analysis and whether it is open.
    QHash<QString, std::pair<ExamAnalysisRecord, bool>> m_recordCards;
};
