#pragma once

#include "base/clock.h"
#include "pages/module_page.h"

class CoachFollowUpStrip;
class ExamAnalysisOverview;
class LessonPerformanceGrid;
class NoticeBox;
class PanelCard;
class QLabel;
class ScrollSurface;
class StagedBuild;
class TopicProgressPanel;
class TrendChart;

// The overview module, the first page a coach sees of a student: the last update, the most urgent
// coach note, the trend of total nets, the topic progress, each lesson's net against its maximum
// and a digest of the exam analyses. It changes data only through "Tamamla" of the follow-up
// strip; its other buttons open modules. Refreshing in place keeps the chart's and the topic
// table's scroll positions and the open analysis row.
class OverviewPage : public ModulePage {
    Q_OBJECT

public:
    OverviewPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, OpenModuleCallback onOpenModule,
                 QWidget *parent = nullptr, const Clock &clock = Clock::system());

    void setStudent(const CoachStudent &student) override;

    ScrollSurface *surface() const { return m_surface; }

private:
    void refresh();
    void refreshHeader();
    void refreshTrend();
    void refreshPerformance();
    void openModule(CoachModule module);

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    OpenModuleCallback m_onOpenModule;
    const Clock &m_clock;

    // The header and the follow-up strip come at once, each card's body in a stage of its own.
    StagedBuild *m_build = nullptr;
    ScrollSurface *m_surface = nullptr;
    QLabel *m_updatedAt = nullptr;
    CoachFollowUpStrip *m_followUp = nullptr;
    PanelCard *m_trendCard = nullptr;
    TrendChart *m_trend = nullptr;
    NoticeBox *m_noTrend = nullptr;
    TopicProgressPanel *m_topics = nullptr;
    LessonPerformanceGrid *m_performance = nullptr;
    NoticeBox *m_noLessons = nullptr;
    ExamAnalysisOverview *m_analyses = nullptr;
};
