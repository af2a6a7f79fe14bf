/*
 * Shows one student's resource assignments as a list of cards under a banner, a summary and a
 * filter menu, and runs the dialogs that change them. refresh() derives what is shown from the
 * student, the resources, the progress list and the filter; the setters change that state and then
 * call it. A change made here goes through apply(), which stores the new list, redraws and then
 * tells the owner. Cards are kept between redraws when nothing in them differs. At most one record
 * is open, remembered by its id and not by its card, so it stays open when the card is replaced.
 */
#include "pages/resources/student_resources_page.h"

#include "pages/resources/assign_resource_dialog.h"
#include "pages/resources/resource_progress_dialog.h"
#include "pages/resources/resource_summary_strip.h"
#include "pages/resources/resource_widgets.h"
#include "pages/resources/student_resource_row.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/app_info_banner.h"
#include "widgets/choice_dialog.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new filter
// without an icon. The archived case leaves the switch and takes the last return, which also gives
// every path a value.
QIcon filterIcon(ResourceViewFilter filter, const QColor &color)
{
    switch (filter) {
    case ResourceViewFilter::all:
        return pageSymbolIcon(PageSymbol::List, color, 18);
    case ResourceViewFilter::notStarted:
        return pageSymbolIcon(PageSymbol::EmptyCircle, color, 18);
    case ResourceViewFilter::inProgress:
        return pageSymbolIcon(PageSymbol::PlayCircle, color, 18);
    case ResourceViewFilter::completed:
        return pageSymbolIcon(PageSymbol::TickCircle, color, 18);
    case ResourceViewFilter::stopped:
        return pageSymbolIcon(PageSymbol::PauseCircle, color, 18);
    case ResourceViewFilter::overdue:
        return appIcon(AppIcon::Clock, color);
    case ResourceViewFilter::archived:
        break;
    }
    return pageSymbolIcon(PageSymbol::Archive, color, 18);
}

QPushButton *plusButton(const QString &text, const QString &objectName, const QColor &iconColor,
                        QWidget *parent)
{
    auto *button = new QPushButton(appIcon(AppIcon::Plus, iconColor), text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The child widgets are made first and filled by the refresh() at the end. That call uses the
// banner, summary, card, filter button and menu, so it has to stay after all of them.
StudentResourcesPage::StudentResourcesPage(const CoachStudent &student, const QList<CoachResource> &resources,
                                           const QList<StudentResourceProgress> &progress,
                                           ProgressChangedCallback onProgressChanged, QWidget *parent,
                                           const Clock &clock)
    : ModulePage(parent), m_student(student), m_resources(resources),
      m_byId(StudentResourceViews::resourcesById(resources)), m_progress(progress),
      m_onProgressChanged(std::move(onProgressChanged)), m_clock(clock)
{
    setObjectName(u"studentResourcesPage"_s);
    const AppColors &c = appColors();
    // Both pointers are filled in by startResourcePage and are used as parent and layout for what
    // follows.
    QWidget *body = nullptr;
    QVBoxLayout *layout = nullptr;
    m_surface = startResourcePage(this, u"studentResourcesBody"_s, body, layout);

    QPushButton *assign = plusButton(u"Kaynak Ata"_s, u"assignResourceButton"_s, c.banner, body);
    connect(assign, &QPushButton::clicked, this, [this] { assignResource(); });
    m_banner = new AppInfoBanner(u"Kaynak Takibi"_s, QString(),
                                 pageSymbolIcon(PageSymbol::Bookmark, Qt::white), assign, body);
    layout->addWidget(m_banner);

    m_summary = new ResourceSummaryStrip(body);
    layout->addWidget(m_summary);

    m_list = new QWidget(body);
    m_list->setObjectName(u"resourceRows"_s);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    m_card = new PanelCard(u"Öğrenci Kaynakları"_s, QString(), m_list, buildFilterButton(body), body);
    m_card->setObjectName(u"studentResourcesCard"_s);
    layout->addWidget(m_card);

    finishResourcePage(
        m_surface, body, layout,
        u"Kaynak atamaları ve ilerleme değişiklikleri Vestrel bulut hesabına kaydedilir."_s);
    refresh();
}

// Also sets m_filterButton and m_filterMenu, which refresh() and refreshMenu() use without
// checking for null.
QWidget *StudentResourcesPage::buildFilterButton(QWidget *parent)
{
    const AppColors &c = appColors();
    m_filterButton = new QToolButton(parent);
    m_filterButton->setObjectName(u"filterButton"_s);
    m_filterButton->setToolTip(u"Kaynakları filtrele"_s);
    m_filterButton->setAccessibleName(u"Kaynakları filtrele"_s);
    m_filterButton->setIcon(pageSymbolIcon(PageSymbol::Filter, c.primary, 18));
    m_filterButton->setIconSize(QSize(18, 18));
    m_filterButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setCursor(Qt::PointingHandCursor);
    m_filterButton->setStyleSheet(
        u"QToolButton#filterButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
        " padding: 6px 24px 6px 10px; font-weight: 800; }"
        "QToolButton#filterButton:hover { background: %4; }"
        "QToolButton#filterButton::menu-indicator { image: url(:/assets/theme/chevron_down.png);"
        " subcontrol-position: right center; subcontrol-origin: padding; right: 8px; width: 12px; height: 12px; }"_s
            .arg(c.surface.name(), c.text.name(), c.outline.name(), c.primaryContainer.name()));
    m_filterMenu = new QMenu(m_filterButton);
    m_filterMenu->setObjectName(u"filterMenu"_s);
    for (ResourceViewFilter filter : ResourceViewFilterInfo::values()) {
        QAction *action =
            m_filterMenu->addAction(filterIcon(filter, c.text), ResourceViewFilterInfo::label(filter));
        action->setObjectName(u"filter-"_s + ResourceViewFilterInfo::name(filter));
        // The filter travels in the action as an int. refreshMenu() and the highlight below read
        // it back, so they do not depend on the order or the text of the entries.
        action->setData(int(filter));
        connect(action, &QAction::triggered, this, [this, filter] { selectFilter(filter); });
    }
    // The current view is the highlighted item when the menu opens; set once the menu is shown,
    // since opening it clears the highlight.
    connect(m_filterMenu, &QMenu::aboutToShow, this, [this] {
        // A delay of zero runs this once control is back in the event loop, after the menu has
        // opened. The menu is the context object, so the call is dropped if the menu is destroyed
        // first.
        QTimer::singleShot(0, m_filterMenu, [this] {
            for (QAction *action : m_filterMenu->actions())
                if (action->data().toInt() == int(m_filter))
                    m_filterMenu->setActiveAction(action);
        });
    });
    m_filterButton->setMenu(m_filterMenu);
    return m_filterButton;
}

// The filter and the open record's id are left as they are; cards whose records are not in the new
// student's list are removed by the redraw.
void StudentResourcesPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    refresh();
}

void StudentResourcesPage::setInputs(const CoachStudent &student, const QList<CoachResource> &resources,
                                     const QList<StudentResourceProgress> &progress)
{
    m_student = student;
    // The lookup by id is built from the resource list, so the two must change together. An
    // unchanged list skips that work.
    if (resources != m_resources) {
        m_resources = resources;
        m_byId = StudentResourceViews::resourcesById(resources);
    }
    m_progress = progress;
    refresh();
}

// Choosing a filter closes the open record, even when the same filter is chosen again. The id is
// cleared before the redraw, so a card that stays in the list is closed there without animation.
void StudentResourcesPage::selectFilter(ResourceViewFilter filter)
{
    m_filter = filter;
    m_expandedId.reset();
    refresh();
}

// Keeps at most one card open. With A open, a click on A closes it; a click on B closes A and
// opens B; with none open, the click just opens. The cards are animated directly, with no redraw
// of the page.
void StudentResourcesPage::toggle(const QString &recordId)
{
    // Copied before the change, since the old id is still needed to close its card.
    const std::optional<QString> previous = m_expandedId;
    if (previous == recordId)
        m_expandedId.reset();
    else
        m_expandedId = recordId;
    // The remembered id may belong to a record that is not in the current list, so the card is
    // looked up before it is used.
    if (previous && m_rows.contains(*previous))
        m_rows.value(*previous)->setExpanded(false);
    if (m_expandedId && m_rows.contains(*m_expandedId))
        m_rows.value(*m_expandedId)->setExpanded(true);
}

// Computed anew from the current state and time, not read from the cards on screen.
QList<StudentResourceProgress> StudentResourcesPage::studentRecords() const
{
    return StudentResourceViews::studentRecords(m_progress, m_student.id, m_byId, m_filter, m_clock);
}

// Goes through the layout because the hash of cards has no order. The cast skips the empty view,
// which stands in the same layout.
QList<StudentResourceRow *> StudentResourcesPage::rows() const
{
    QList<StudentResourceRow *> out;
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (auto *row = qobject_cast<StudentResourceRow *>(m_listLayout->itemAt(i)->widget()))
            out.append(row);
    return out;
}

// Gives null when no card with this id is shown.
StudentResourceRow *StudentResourcesPage::row(const QString &recordId) const
{
    return m_rows.value(recordId);
}

void StudentResourcesPage::refresh()
{
    // One moment for the whole redraw, so the figures, the order and the rows agree.
    const FixedClock moment(m_clock.now());
    m_banner->setMessage(m_student.name +
                         u" için kullanılan kaynakları, haftalık hedefleri ve ilerlemeyi takip et."_s);
    // The filter is not passed here or to the overall figure below, so the summary speaks of the
    // student's resources whatever view is chosen.
    const StudentResourceCounts counts =
        StudentResourceViews::counts(m_progress, m_student.id, m_byId, moment);
    const double overall = StudentResourceViews::overallProgress(
        StudentResourceViews::activeRecords(m_progress, m_student.id, m_byId), m_byId);
    m_summary->setValues(counts, overall);

    const QList<StudentResourceProgress> shown =
        StudentResourceViews::studentRecords(m_progress, m_student.id, m_byId, m_filter, moment);
    // The total does not include archived records, so they are added. With 5 in use and 2
    // archived, a view showing 3 passes 3 and 7 to the subtitle.
    const int all = counts.total + counts.archived;
    m_card->setSubtitle(StudentResourceViews::subtitle(int(shown.size()), all));
    m_filterButton->setText(ResourceViewFilterInfo::label(m_filter));
    refreshMenu(counts.archived);
    // The flag lets an empty list tell a student without records from a filter that matches none.
    rebuildList(shown, all > 0);
}

// Writes the labels again on each refresh, as their text can depend on the archived count.
void StudentResourcesPage::refreshMenu(int archivedCount)
{
    for (QAction *action : m_filterMenu->actions()) {
        const auto filter = static_cast<ResourceViewFilter>(action->data().toInt());
        action->setText(StudentResourceViews::menuLabel(filter, archivedCount));
    }
}

// Fills the list in the order given, reusing cards that still fit. Each card needed is taken out
// of m_rows, so what is left there after the loop is no longer shown. With cards A, B and C and
// the records C and A, B is left over and removed.
void StudentResourcesPage::rebuildList(const QList<StudentResourceProgress> &shown, bool anyRecord)
{
    // Remembered because emptying and refilling the layout can move the view; it is put back at
    // the end.
    QScrollBar *bar = m_surface ? m_surface->verticalScrollBar() : nullptr;
    const int scroll = bar ? bar->value() : 0;
    const FixedClock moment(m_clock.now());
    // takeAt hands over the layout item, which must be deleted here. The card inside is not
    // deleted with it and remains a child of m_list.
    while (QLayoutItem *item = m_listLayout->takeAt(0))
        delete item;
    if (m_empty) {
        // Later: its button may be the sender of the click that led here.
        m_empty->hide();
        m_empty->setParent(nullptr);
        m_empty->deleteLater();
        m_empty = nullptr;
    }

    QHash<QString, StudentResourceRow *> kept;
    for (const StudentResourceProgress &record : shown) {
        const CoachResource &resource = m_byId.value(record.resourceId);
        const bool expanded = m_expandedId == record.id;
        StudentResourceRow *row = m_rows.take(record.id);
        // A card draws its data once, when it is made, so any difference calls for a new one.
        // Overdue is compared separately because time alone can change it while record and
        // resource stay equal.
        if (row && (row->record() != record || row->resource() != resource ||
                    row->isOverdue() != record.isOverdue(moment))) {
            row->hide();
            row->setParent(nullptr);
            // Deleted later for the same reason as the empty view: the request may have come from
            // a button inside this card.
            row->deleteLater();
            row = nullptr;
        }
        if (!row) {
            // The open state goes to the constructor, so a card replaced after an edit appears
            // open at once and does not slide open again.
            row = new StudentResourceRow(record, resource, expanded, m_list, moment);
            const QString id = record.id;
            connect(row, &StudentResourceRow::toggleRequested, this, [this, id] { toggle(id); });
            // Data is read from the card at the moment of the click. The card is the sender, so
            // the connection ends with it and the captured pointer is not used after its deletion.
            connect(row, &StudentResourceRow::editRequested, this,
                    [this, row] { editProgress(row->record(), row->resource()); });
            connect(row, &StudentResourceRow::archiveRequested, this,
                    [this, row] { archiveProgress(row->record(), row->resource()); });
            connect(row, &StudentResourceRow::restoreRequested, this,
                    [this, row] { restoreProgress(row->record()); });
        } else if (row->isExpanded() != expanded) {
            // Without animation, since the list as a whole is being redrawn.
            row->setExpanded(expanded, false);
        }
        kept.insert(record.id, row);
        m_listLayout->addWidget(row);
        row->show();
    }
    // Rows no longer shown go; later, since one of them may be the sender of what led here.
    for (StudentResourceRow *gone : std::as_const(m_rows)) {
        gone->hide();
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    // From here on m_rows holds just the cards in the list, which toggle() and row() rely on.
    m_rows = kept;

    if (shown.isEmpty()) {
        // Remembered in m_empty, so that the next rebuild can remove it; it is not part of m_rows.
        m_empty = emptyView(anyRecord, m_list);
        m_listLayout->addWidget(m_empty);
        m_empty->show();
    }
    if (bar)
        bar->setValue(scroll);
}

// The text and the offer to assign a first resource both come from StudentResourceViews, based on
// the filter and on whether the student has records at all. The caller places the widget in the
// list.
QWidget *StudentResourcesPage::emptyView(bool anyRecord, QWidget *parent)
{
    const AppColors &c = appColors();
    const StudentResourceEmptyView view = StudentResourceViews::emptyView(m_filter, anyRecord);
    auto *box = new QWidget(parent);
    box->setObjectName(u"studentResourceEmpty"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 30, 24, 30);
    layout->setSpacing(12);
    auto *symbol = new QLabel(box);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(appIcon(AppIcon::Library, c.outline).pixmap(QSize(40, 40), devicePixelRatioF()));
    layout->addWidget(symbol);
    QLabel *text = styledLabel(view.text, 14, QFont::DemiBold, c.mutedText, box);
    text->setObjectName(u"emptyText"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (view.offersAssignment) {
        QPushButton *first = plusButton(u"İlk Kaynağı Ata"_s, u"firstAssignButton"_s, c.primary, box);
        connect(first, &QPushButton::clicked, this, [this] { assignResource(); });
        layout->addWidget(first, 0, Qt::AlignHCenter);
    }
    return box;
}

// The one way for this page's own changes to take effect. The state is stored and drawn before the
// callback runs, because the callback may lead back into setInputs. That second refresh finds
// equal records and keeps the cards.
void StudentResourcesPage::apply(const QList<StudentResourceProgress> &progress)
{
    // The page shows its own change at once; the panel's setInputs with the same list follows.
    m_progress = progress;
    refresh();
    // The callback may be empty. It gets the list that was passed in, not m_progress, which
    // setInputs may assign during the call.
    if (m_onProgressChanged)
        m_onProgressChanged(progress);
}

bool StudentResourcesPage::stillShown(const QPointer<StudentResourcesPage> &self) const
{
    return self && self->isVisible();
}

// Runs up to co_await, then gives control back to the event loop until the dialog is answered.
QCoro::Task<> StudentResourcesPage::assignResource()
{
    QPointer<StudentResourcesPage> self(this);
    const QList<CoachResource> offered =
        StudentResourceViews::offeredResources(m_resources, m_progress, m_student.id);
    // Like the offered list, this copy lives in the coroutine and stays valid for the dialog while
    // it waits, even if setStudent changes the page's student meanwhile.
    const CoachStudent student = m_student;
    auto task = AssignResourceDialog::ask(this, student, offered, m_clock);
    const std::optional<StudentResourceProgress> assigned = co_await task;
    // A cancelled dialog gives no value and nothing changes. An answer that comes while the page
    // is hidden is dropped too.
    if (!stillShown(self) || !assigned)
        co_return;
    // m_progress is read after the wait, so a list that arrived through setInputs while the dialog
    // was open is extended and not overwritten.
    apply(StudentResourceViews::appended(m_progress, *assigned));
}

// Record and resource are taken by value: the coroutine outlasts the click, and the card they came
// from may be replaced while the dialog is open.
QCoro::Task<> StudentResourcesPage::editProgress(StudentResourceProgress record, CoachResource resource)
{
    QPointer<StudentResourcesPage> self(this);
    auto task = ResourceProgressDialog::ask(this, record, resource, m_clock);
    const std::optional<StudentResourceProgress> updated = co_await task;
    if (!stillShown(self) || !updated)
        co_return;
    // Applied to the list as it is now. When replaced() gives nothing, there is neither a redraw
    // nor a callback.
    if (const auto changed = StudentResourceViews::replaced(m_progress, *updated))
        apply(*changed);
}

// Asks first, then sets the archive flag; the record stays in the list and moves to the archived
// view. As in editProgress, the arguments are copies that last through the wait.
QCoro::Task<> StudentResourcesPage::archiveProgress(StudentResourceProgress record, CoachResource resource)
{
    QPointer<StudentResourcesPage> self(this);
    const QString title = u"Kaynağı kaldır"_s;
    const QString text =
        resource.name + u" öğrenci kaynaklarından arşivlensin mi? İlerleme geçmişi silinmez."_s;
    const QString confirmText = u"Arşivle"_s;
    auto task = ChoiceDialog::confirm(this, title, text, confirmText);
    const bool confirmed = co_await task;
    if (!stillShown(self) || !confirmed)
        co_return;
    // Only the id of the copied record is used, so the flag goes onto the record in the current
    // list and other changes made to it meanwhile are kept.
    if (const auto changed = StudentResourceViews::withArchiveFlag(m_progress, record.id, true, m_clock))
        apply(*changed);
}

// Needs no question and no wait, so a reference is enough. It points into the card that asked, and
// is read before apply() replaces that card.
void StudentResourcesPage::restoreProgress(const StudentResourceProgress &record)
{
    if (const auto changed = StudentResourceViews::withArchiveFlag(m_progress, record.id, false, m_clock))
        apply(*changed);
}
