#pragma once

#include "pages/module_page.h"
#include "performance/net_analysis_service.h"

#include <QList>
#include <QWidget>

#include <functional>

class ChoiceChip;
class ElidedLabel;
class MiniLineChart;
class NoticeBox;
class PanelCard;
class QLabel;
class QPushButton;
class StagedBuild;
class StatCard;

// "İlk", "Ortalama" and "Son" of a chart's series in three equal pills.
class LessonValueSummary : public QWidget {
    Q_OBJECT

public:
    explicit LessonValueSummary(QWidget *parent = nullptr);
    void setSummary(const NetSeriesSummary &summary);
    // The three value texts, in order.
    QStringList values() const;

private:
    QList<ElidedLabel *> m_values;
};

// The lesson chart: a chip per lesson, the chosen lesson's net chart and its summary.
class CleanLessonChartPanel : public QWidget {
    Q_OBJECT

public:
    explicit CleanLessonChartPanel(std::function<void(const QString &)> onLessonSelected, QWidget *parent = nullptr);

    void setData(const QList<NetAnalysisLessonRow> &rows, const QList<NetRecord> &records,
                 const NetAnalysisLessonRow &chosen);
    MiniLineChart *chart() const { return m_chart; }
    QList<ChoiceChip *> chips() const { return m_chips; }

private:
    std::function<void(const QString &)> m_onLessonSelected;
    QWidget *m_chipArea = nullptr;
    QList<ChoiceChip *> m_chips;
    QList<NetAnalysisLessonRow> m_rows;
    MiniLineChart *m_chart = nullptr;
    LessonValueSummary *m_summary = nullptr;
};

// The net analysis module: figures, the total net chart and one lesson's chart for one exam at a
// time; a "TYT + AYT" student switches between the two parts. It changes no data.
class NetAnalysisPage : public ModulePage {
    Q_OBJECT

public:
    NetAnalysisPage(const CoachStudent &student, OpenModuleCallback onOpenModule, QWidget *parent = nullptr);

    void setStudent(const CoachStudent &student) override;

    const NetAnalysisPageState &state() const { return m_state; }
    void switchExam(const QString &examType);
    void selectLesson(const QString &lesson);

private:
    void refresh();
    // The exam part's segments; the figures and the charts' cards come in stages and refresh with them.
    void refreshSelector();
    void refreshFigures();
    void refreshTotal();
    void refreshLessons();

    CoachStudent m_student;
    OpenModuleCallback m_onOpenModule;
    NetAnalysisPageState m_state;

    StagedBuild *m_build = nullptr;
    QWidget *m_selector = nullptr;
    QList<QPushButton *> m_segments;
    StatCard *m_latest = nullptr;
    StatCard *m_change = nullptr;
    StatCard *m_count = nullptr;
    StatCard *m_maximum = nullptr;
    PanelCard *m_totalCard = nullptr;
    PanelCard *m_lessonCard = nullptr;
    MiniLineChart *m_totalChart = nullptr;
    LessonValueSummary *m_totalSummary = nullptr;
    CleanLessonChartPanel *m_lessonPanel = nullptr;
    NoticeBox *m_noLessonNets = nullptr;
};
