#pragma once

// src/pages/performance: the student performance pages: nets, net analysis, exam analysis,
// topic tracking, smart analysis.

#include "base/clock.h"
#include "catalog/exam_lesson_config.h"
#include "pages/module_page.h"
#include "performance/net_entry_service.h"

#include <QMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class LessonCardStages;
class MetricLabel;
class NetHistoryList;
class NetLessonCard;
class PanelCard;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class StagedBuild;

// The net entry module: the correct and wrong answers of one trial exam per lesson, kept within
// each lesson's question count while typed, with blanks and nets at once; "Kaydet" puts a dated
// record in front of the student's records. Beside it the student's history, newest first.
// Typed counts are kept by lesson name for the page's life, also across exam switches.
class NetsPage : public ModulePage {
    Q_OBJECT

public:
    NetsPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, OpenModuleCallback onOpenModule,
             QWidget *parent = nullptr, const Clock &clock = Clock::system());
    ~NetsPage() override;

    void setStudent(const CoachStudent &student) override;

    const CoachStudent &student() const { return m_student; }
    QString activeExamType() const { return m_activeExamType; }
    // The entry's field: the student's field while "AYT" is entered, else none.
    std::optional<QString> field() const;
    const QList<ExamLessonConfig> &lessons() const { return m_lessons; }
    int wrongDivider() const { return NetEntryService::wrongDividerFor(m_activeExamType); }
    LessonNetResult resultForLesson(const ExamLessonConfig &lesson) const;
    double currentTotalNet() const;
    int currentTotalBlank() const;
    DateTime selectedDate() const { return m_selectedDate; }
    std::optional<QString> expandedRecordId() const { return m_expandedRecordId; }

    void setActiveExamType(const QString &examType);
    void saveRecord();

private:
    // The entry card's body: exam parts, date, figures, note and the window of lesson cards.
    void buildEntry();
    // Shows the cards of the active exam's lessons and has the missing ones made, a few per stage.
    void rebuildLessons();
    void makeLessonCard(const ExamLessonConfig &lesson);
    void showLessons();
    void refreshTotals();
    void refreshHistory();
    void normalizeLessonInputs(const QString &lessonName, bool correctEdited, bool fillEmpty = false);
    void toggleRecord(const QString &id);
    void applyStudent(const CoachStudent &student);
    QCoro::Task<> pickDate();
    QCoro::Task<> deleteRecord(QString id);
    QString initialExamType() const;

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    OpenModuleCallback m_onOpenModule;
    const Clock &m_clock;

    QString m_activeExamType;
    QList<ExamLessonConfig> m_lessons;
    DateTime m_selectedDate;
    std::optional<QString> m_expandedRecordId;
    // One card (with its pair of count fields) per lesson name ever shown.
    QMap<QString, NetLessonCard *> m_cards;
    std::unique_ptr<LessonCardStages> m_lessonCards;

    StagedBuild *m_build = nullptr;
    PanelCard *m_entryCard = nullptr;
    PanelCard *m_historyCard = nullptr;
    QWidget *m_segment = nullptr;
    QButtonGroup *m_segmentGroup = nullptr;
    QPushButton *m_dateButton = nullptr;
    QToolButton *m_analysisButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    MetricLabel *m_totalNet = nullptr;
    MetricLabel *m_totalBlank = nullptr;
    QLineEdit *m_note = nullptr;
    QWidget *m_grid = nullptr;
    NetHistoryList *m_history = nullptr;
};
