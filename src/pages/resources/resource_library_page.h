#pragma once

#include "base/clock.h"
#include "pages/module_page.h"
#include "resources/resource_library.h"
#include "widgets/staged_list.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppInfoBanner;
class PanelCard;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class NoticeBox;
class ScrollSurface;
class StagedBuild;

// One figure of the library: a coloured symbol square, a large number and a small label.
class LibraryMetric : public QFrame {
    Q_OBJECT

public:
    LibraryMetric(const QString &label, const QIcon &icon, const QColor &background,
                  QWidget *parent = nullptr);
    void setValue(int value);
    QString value() const;

private:
    QLabel *m_value = nullptr;
};

// One resource of the library: its type's symbol, name and facts, exam and lesson, total, source
// tag and, for a personal resource, the edit and archive buttons (a built-in row keeps their room
// empty, so the columns line up). Reports the buttons only.
class ResourceLibraryRow : public QWidget {
    Q_OBJECT

public:
    explicit ResourceLibraryRow(const CoachResource &resource, QWidget *parent = nullptr);
    const CoachResource &resource() const { return m_resource; }
    // Draws the thin line above the row (every row but the first).
    void setSeparated(bool separated);

Q_SIGNALS:
    void editRequested();
    void archiveRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CoachResource m_resource;
    bool m_separated = false;
};

// The coach's resource library, opened from the sidebar: the figures, a search with the exam and
// type filters, the built-in and personal resources that are not archived, and adding, editing
// and archiving personal ones. The page owns no list: every change hands the whole new list to
// onResourcesChanged. Search and filters survive setResources.
class ResourceLibraryPage : public QWidget {
    Q_OBJECT

public:
    ResourceLibraryPage(const QList<CoachResource> &resources, ResourcesChangedCallback onResourcesChanged,
                        QWidget *parent = nullptr, const Clock &clock = Clock::system());

    void setResources(const QList<CoachResource> &resources);
    const QList<CoachResource> &resources() const { return m_resources; }
    const ResourceLibraryFilter &filter() const { return m_filter; }
    // The filters: called before the page has made its filters, they have it made at once.
    void setSearch(const QString &text);
    void selectExam(const QString &exam);
    void selectType(std::optional<CoachResourceType> type);

    // The listed resources, in their order.
    QList<CoachResource> visibleResources() const;
    QList<ResourceLibraryRow *> rows() const;
    ResourceLibraryRow *row(const QString &id) const;
    LibraryMetric *metric(const QString &objectName) const;
    PanelCard *listCard() const { return m_card; }
    // Whether the search stands in one row with the two drop-downs.
    bool filtersInOneRow() const;

    // The editor for a new resource (none) or the given one; a duplicate is refused.
    QCoro::Task<> openEditor(std::optional<CoachResource> resource = std::nullopt);
    // Asks first; only "Arşivle" archives.
    QCoro::Task<> archive(CoachResource resource);

private:
    QWidget *buildFilters(QWidget *parent);
    void buildMetrics(QWidget *body, QVBoxLayout *layout);
    void buildCardBody();
    void refresh();
    void refreshMetrics();
    void refreshRows();
    void rebuildRows(const QList<CoachResource> &shown);
    void markSeparators();
    void apply(const QList<CoachResource> &resources);
    bool stillShown(const QPointer<ResourceLibraryPage> &self) const;

    QList<CoachResource> m_resources;
    ResourcesChangedCallback m_onResourcesChanged;
    const Clock &m_clock;
    ResourceLibraryFilter m_filter;

    ScrollSurface *m_surface = nullptr;
    QList<LibraryMetric *> m_metrics;
    PanelCard *m_card = nullptr;
    QWidget *m_filters = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_exam = nullptr;
    QComboBox *m_type = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    NoticeBox *m_empty = nullptr;
    // The rows of the listed resources are made a few per turn of the event loop.
    static constexpr int kRowsPerStage = 4;
    StagedBuild *m_build = nullptr;
    std::unique_ptr<StagedList> m_rows;
};
