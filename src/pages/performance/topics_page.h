#pragma once

#include "pages/module_page.h"
#include "performance/topic_tracking_service.h"

#include <QList>
#include <QString>

#include <memory>

class ChoiceChip;
class NoticeBox;
class PanelCard;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class ScrollableWindow;
class TopicSummaryStrip;
class LessonProgressTile;
class TopicRow;
class ProgressLine;
class AppInfoBanner;
class StagedBuild;
class StagedList;

// The topic tracking module: a summary over all lessons, the lesson tiles and the selected lesson's
// topics with search, status filter, a status choice per topic and a bulk menu. Every change hands
// the whole changed student to the panel; the page redraws when setStudent brings it back and
// keeps its lesson, filter, search text and list positions meanwhile.
class TopicsPage : public ModulePage {
    Q_OBJECT

public:
    TopicsPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent = nullptr);
    ~TopicsPage() override;

    void setStudent(const CoachStudent &student) override;

    const CoachStudent &student() const { return m_student; }
    QString lessonName() const { return m_lessonName; }
    QString statusFilter() const { return m_statusFilter; }
    QString searchQuery() const { return m_searchQuery; }
    // The topics the list shows now (catalogue names).
    QStringList visibleTopics() const;

    // The page's own operations, also reached through its controls.
    void selectLesson(const QString &lessonName);
    void setStatusFilter(const QString &status);
    void setStatus(const QString &lessonName, const QString &topic, const QString &status);
    void setVisibleTopics(const QStringList &topics, const QString &status);
    void clearSearch();

private:
    void buildLessonBody();
    void buildTopicTools();
    void buildTopicList();
    void refresh();
    void refreshBanner();
    void refreshLessons(const QStringList &lessons);
    void refreshTopics();
    void showTopicRows(const QList<TopicListRow> &rows);

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    QString m_lessonName;
    QString m_statusFilter = topic_status::all;
    QString m_searchQuery;

    AppInfoBanner *m_banner = nullptr;
    TopicSummaryStrip *m_summary = nullptr;
    PanelCard *m_lessonCard = nullptr;
    NoticeBox *m_noLessons = nullptr;
    ScrollableWindow *m_lessonWindow = nullptr;
    QVBoxLayout *m_lessonList = nullptr;
    QList<LessonProgressTile *> m_tiles;

    PanelCard *m_topicCard = nullptr;
    QToolButton *m_bulkMenu = nullptr;
    NoticeBox *m_noTopics = nullptr;
    QWidget *m_topicBody = nullptr;
    QWidget *m_tools = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_badgePercent = nullptr;
    QLabel *m_badgeCount = nullptr;
    QList<ChoiceChip *> m_filterChips;
    ScrollableWindow *m_topicWindow = nullptr;
    QVBoxLayout *m_topicList = nullptr;
    NoticeBox *m_noMatches = nullptr;
    StagedBuild *m_build = nullptr;
    std::unique_ptr<StagedList> m_topicRowList;
    // The topic rows made so far, in their order.
    QList<TopicRow *> m_topicRows;
    QList<TopicListRow> m_shownRows;
};
