#pragma once

// src/pages/resources: the resource library and student resources pages, their editor, assignment
// and progress dialogs, the record row with its progress ring, and their pieces.

#include "base/clock.h"
#include "pages/module_page.h"
#include "resources/student_resource_views.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

class AppInfoBanner;
class PanelCard;
class QMenu;
class QToolButton;
class QVBoxLayout;
class ResourceSummaryStrip;
class ScrollSurface;
class StudentResourceRow;

// The selected student's resources ("Kaynak Takibi"): the summary of their progress, the seven
// views, one row per assignment with at most one opened, and assigning, updating, archiving and
// restoring assignments. The page owns no data: every change hands the whole new progress list of
// all students to onProgressChanged. Records whose resource is unknown are never shown but carried
// along untouched. The view and the opened row survive setInputs.
class StudentResourcesPage : public ModulePage {
    Q_OBJECT

public:
    StudentResourcesPage(const CoachStudent &student, const QList<CoachResource> &resources,
                         const QList<StudentResourceProgress> &progress,
                         ProgressChangedCallback onProgressChanged, QWidget *parent = nullptr,
                         const Clock &clock = Clock::system());

    void setStudent(const CoachStudent &student) override;
    void setInputs(const CoachStudent &student, const QList<CoachResource> &resources,
                   const QList<StudentResourceProgress> &progress);

    const CoachStudent &student() const { return m_student; }
    const QList<StudentResourceProgress> &progress() const { return m_progress; }
    ResourceViewFilter filter() const { return m_filter; }
    const std::optional<QString> &expandedId() const { return m_expandedId; }

    // Chooses a view (also the current one) and closes the opened row.
    void selectFilter(ResourceViewFilter filter);
    // Opens the record's row, or closes it when it is the opened one.
    void toggle(const QString &recordId);

    // The shown records, in their order.
    QList<StudentResourceProgress> studentRecords() const;
    QList<StudentResourceRow *> rows() const;
    StudentResourceRow *row(const QString &recordId) const;
    ResourceSummaryStrip *summary() const { return m_summary; }
    PanelCard *listCard() const { return m_card; }
    QToolButton *filterButton() const { return m_filterButton; }

    QCoro::Task<> assignResource();
    QCoro::Task<> editProgress(StudentResourceProgress record, CoachResource resource);
    // Asks first; only "Arşivle" archives.
    QCoro::Task<> archiveProgress(StudentResourceProgress record, CoachResource resource);
    void restoreProgress(const StudentResourceProgress &record);

private:
    QWidget *buildFilterButton(QWidget *parent);
    void refresh();
    void rebuildList(const QList<StudentResourceProgress> &shown, bool anyRecord);
    QWidget *emptyView(bool anyRecord, QWidget *parent);
    void refreshMenu(int archivedCount);
    void apply(const QList<StudentResourceProgress> &progress);
    bool stillShown(const QPointer<StudentResourcesPage> &self) const;

    CoachStudent m_student;
    QList<CoachResource> m_resources;
    ResourcesById m_byId;
    QList<StudentResourceProgress> m_progress;
    ProgressChangedCallback m_onProgressChanged;
    const Clock &m_clock;
    ResourceViewFilter m_filter = ResourceViewFilter::all;
    std::optional<QString> m_expandedId;

    ScrollSurface *m_surface = nullptr;
    AppInfoBanner *m_banner = nullptr;
    ResourceSummaryStrip *m_summary = nullptr;
    PanelCard *m_card = nullptr;
    QToolButton *m_filterButton = nullptr;
    QMenu *m_filterMenu = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_empty = nullptr;
    QHash<QString, StudentResourceRow *> m_rows;
};
