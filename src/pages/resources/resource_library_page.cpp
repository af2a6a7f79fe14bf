/*
 * Shows the resource library as four figures and a filtered list of rows, and carries out adding,
 * editing and archiving. All drawing starts from m_resources and m_filter: whatever changes one of
 * them calls refresh(), which leads to refreshMetrics() and refreshRows(). The body is built in
 * stages, so the filter widgets and the rows do not exist right after the constructor; setSearch,
 * selectExam and selectType finish the build first. A row's buttons just emit signals: the page
 * opens the dialog, waits in a coroutine and gives the new list to apply(), which redraws and
 * tells the owner.
 */
#include "pages/resources/resource_library_page.h"

#include "pages/resources/resource_editor_dialog.h"
#include "pages/resources/resource_widgets.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/app_info_banner.h"
#include "widgets/choice_dialog.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"
#include "widgets/panel_card.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"
#include "widgets/staged_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFiltersOneRowWidth = 760;
constexpr int kExamWidth = 150;
constexpr int kTypeWidth = 190;
constexpr int kButtonSide = 34;
constexpr int kButtonGap = 4;

// The search field and the two drop-downs: in one row from the threshold (the search stretching,
// the drop-downs at their widths), else the search above and the drop-downs sharing a row below.
class LibraryFiltersLayout final : public ThresholdLayout {
public:
    using ThresholdLayout::ThresholdLayout;

protected:
    // Gives the height needed for the width of `rect` and, with `apply` set, places the items by
    // the same sums, so measuring and placing agree. The items are known by the order they were
    // added in: search, exam, type. buildFilters() has to keep that order.
    int arrange(const QRect &rect, bool apply) const override
    {
        if (m_items.size() < 3)
            return 0;
        QLayoutItem *search = m_items[0];
        QLayoutItem *exam = m_items[1];
        QLayoutItem *type = m_items[2];
        if (isWide(rect.width())) {
            // At a width of 760 the search gets 760 - 150 - 190 - 2 * 12 = 396. The max keeps the
            // width from going negative.
            const int searchWidth = std::max(0, rect.width() - kExamWidth - kTypeWidth - 2 * kGap);
            const int h = std::max({itemHeightAt(search, searchWidth), itemHeightAt(exam, kExamWidth),
                                    itemHeightAt(type, kTypeWidth)});
            if (apply) {
                // The search field stands level with the drop-downs under their captions.
                const int searchHeight = search->sizeHint().height();
                search->setGeometry(QRect(rect.x(), rect.y() + h - searchHeight, searchWidth, searchHeight));
                exam->setGeometry(QRect(rect.x() + searchWidth + kGap, rect.y(), kExamWidth, h));
                // QRect::right() is x + width - 1, so the + 1 gives the real edge and the box ends
                // flush with it.
                type->setGeometry(QRect(rect.right() + 1 - kTypeWidth, rect.y(), kTypeWidth, h));
            }
            return h;
        }
        const int searchHeight = itemHeightAt(search, rect.width());
        // The division drops an odd pixel: a width of 401 gives halves of (401 - 12) / 2 = 194. As
        // the type box is placed from the right edge, that pixel ends up in the gap, which becomes
        // 13.
        const int half = std::max(0, (rect.width() - kGap) / 2);
        const int below = std::max(itemHeightAt(exam, half), itemHeightAt(type, half));
        if (apply) {
            search->setGeometry(QRect(rect.x(), rect.y(), rect.width(), searchHeight));
            const int y = rect.y() + searchHeight + kGap;
            exam->setGeometry(QRect(rect.x(), y, half, below));
            type->setGeometry(QRect(rect.right() + 1 - half, y, half, below));
        }
        return searchHeight + kGap + below;
    }

private:
    static constexpr int kGap = 12;
};

// A filter under its caption. The filter is made in the box (`makeField` gets the box as the
// parent): one moved in takes its look again, and a combo box taking its look makes its drop-down
// list at once, long before it is opened.
template <class MakeField> QWidget *captioned(const QString &caption, QWidget *parent, MakeField makeField)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(styledLabel(caption, 12, QFont::DemiBold, appColors().mutedText, box));
    // `makeField` also stores the new field in the page's member, so m_exam and m_type are set
    // once captioned() returns.
    layout->addWidget(makeField(box));
    return box;
}

// A fixed slot holding a tag at its left, so that tags of different lengths keep the columns. The
// tag is made in the slot (`makeTag` gets the slot as the parent): one moved in takes its look again.
template <class MakeTag> QWidget *tagSlot(int width, QWidget *parent, MakeTag makeTag)
{
    auto *slot = new QWidget(parent);
    QWidget *tag = makeTag(slot);
    // The width is a minimum: a tag of 160 in a slot of 140 widens the slot to 160 and is not cut,
    // though that row's columns then shift.
    slot->setFixedWidth(std::max(width, tag->sizeHint().width()));
    QHBoxLayout *layout = bareRow(slot, 0);
    layout->addWidget(tag, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    return slot;
}

// Publisher, type and edition year on one line. Blank parts are left out before joining, so no
// separator stands alone: without a year the third part is an empty string, which leaves two parts
// and one dot.
QString factsLine(const CoachResource &resource)
{
    QStringList parts;
    for (const QString &part :
         {resource.publisher, CoachResourceTypeInfo::label(resource.type),
          resource.editionYear ? QString::number(*resource.editionYear) + u" baskı"_s : QString()})
        if (!part.trimmed().isEmpty())
            parts.append(part);
    return parts.join(u" · "_s);
}

} // namespace

// A figure with its symbol and label. It reads 0 until refreshMetrics() sets the first value.
LibraryMetric::LibraryMetric(const QString &label, const QIcon &icon, const QColor &background,
                             QWidget *parent)
    : QFrame(parent)
{
    setProperty(kThemeRoleProperty, u"card"_s);
    QHBoxLayout *layout = bareRow(this, 14);
    layout->setContentsMargins(16, 14, 16, 14);
    auto *square = new QLabel(this);
    square->setObjectName(u"metricSymbol"_s);
    square->setFixedSize(44, 44);
    square->setAlignment(Qt::AlignCenter);
    // Drawn for the screen's pixel ratio to stay sharp: at a ratio of 2, the 22 by 22 symbol has
    // 44 by 44 real pixels.
    square->setPixmap(icon.pixmap(QSize(22, 22), devicePixelRatioF()));
    square->setStyleSheet(u"background: %1; border: none; border-radius: 12px;"_s.arg(background.name()));
    layout->addWidget(square);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_value = styledLabel(u"0"_s, 24, QFont::ExtraBold, resource_colors::dark, this);
    m_value->setObjectName(u"metricValue"_s);
    texts->addWidget(m_value);
    texts->addWidget(styledLabel(label, 12, QFont::DemiBold, appColors().mutedText, this));
    layout->addLayout(texts, 1);
}

void LibraryMetric::setValue(int value)
{
    m_value->setText(QString::number(value));
}
// Read back from the label, so it is the text on the screen and not a number stored beside it.
QString LibraryMetric::value() const
{
    return m_value->text();
}

// The labels are filled once, here. A row has no way to take another resource, so a changed one
// needs a new row; rebuildRows() compares resource() to find that out. The name and the exam share
// the free width 2 to 1, while the tags and the buttons have set widths, which lines the columns
// up from row to row.
ResourceLibraryRow::ResourceLibraryRow(const CoachResource &resource, QWidget *parent)
    : QWidget(parent), m_resource(resource)
{
    const AppColors &c = appColors();
    setObjectName(u"resourceLibraryRow"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty("resourceId", resource.id);
    QHBoxLayout *layout = bareRow(this, 14);
    layout->setContentsMargins(2, 12, 2, 12);

    const ResourceTypeVisual visual = resourceVisual(resource.type);
    auto *square = new QLabel(this);
    square->setObjectName(u"typeSymbol"_s);
    square->setFixedSize(42, 42);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(visual.icon().pixmap(QSize(22, 22), devicePixelRatioF()));
    square->setStyleSheet(
        u"background: %1; border: none; border-radius: 11px;"_s.arg(visual.background.name()));
    layout->addWidget(square);

    auto *texts = new QWidget(this);
    // Ignored takes the text's own width out of the sum, so a long name is shortened and does not
    // push the other columns aside.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(3);
    ElidedLabel *name = elidedText(resource.name, 14, QFont::Bold, resource_colors::dark, texts);
    name->setObjectName(u"resourceName"_s);
    textLayout->addWidget(name);
    ElidedLabel *facts = elidedText(factsLine(resource), 12, QFont::Normal, c.mutedText, texts);
    facts->setObjectName(u"resourceFacts"_s);
    textLayout->addWidget(facts);
    layout->addWidget(texts, 2, Qt::AlignVCenter);

    ElidedLabel *exam = elidedText(resource.examType + u" · "_s + resource.lessonName, 13, QFont::DemiBold,
                                   resource_colors::dark, this);
    exam->setObjectName(u"resourceExamLesson"_s);
    exam->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(exam, 1, Qt::AlignVCenter);

    // The lambda can hold `resource` by reference because tagSlot() runs it before returning; one
    // kept for later would need a copy.
    layout->addWidget(tagSlot(140, this, [&resource](QWidget *slot) {
        auto *total =
            new ResourceMetaTag(resource.totalLabel(), state_colors::grey, resource_colors::paleGrey, slot, 11);
        total->setObjectName(u"totalTag"_s);
        return total;
    }));
    layout->addWidget(tagSlot(136, this, [&resource](QWidget *slot) {
        auto *source = resource.isSystem ? new ResourceMetaTag(u"Vestrel Kataloğu"_s, state_colors::green,
                                                               resource_colors::paleGreen, slot, 11)
                                         : new ResourceMetaTag(u"Kişisel"_s, state_colors::purple,
                                                               resource_colors::palePurple, slot, 11);
        source->setObjectName(u"sourceTag"_s);
        return source;
    }));

    auto *actions = new QWidget(this);
    // 2 * 34 + 4 = 72, kept also when no button is added below, so that built-in and personal rows
    // have the same columns.
    actions->setFixedWidth(2 * kButtonSide + kButtonGap);
    QHBoxLayout *actionLayout = bareRow(actions, kButtonGap);
    // Built-in resources can be neither edited nor archived here, so their slot stays empty.
    if (!resource.isSystem) {
        QToolButton *edit = iconButton(appIcon(AppIcon::Pencil, c.primary), u"Kaynağı düzenle"_s,
                                       u"editResourceButton"_s, actions);
        QToolButton *archive = iconButton(pageSymbolIcon(PageSymbol::Archive, state_colors::red, 18),
                                          u"Kaynağı arşivle"_s, u"archiveResourceButton"_s, actions);
        // The row only passes the click on; the page connects these signals in rebuildRows() and
        // adds the resource.
        connect(edit, &QToolButton::clicked, this, &ResourceLibraryRow::editRequested);
        connect(archive, &QToolButton::clicked, this, &ResourceLibraryRow::archiveRequested);
        actionLayout->addWidget(edit);
        actionLayout->addWidget(archive);
    }
    layout->addWidget(actions);
}

void ResourceLibraryRow::setSeparated(bool separated)
{
    // Marked again each time the list grows: only a changed mark repaints, and only its line.
    if (m_separated == separated)
        return;
    m_separated = separated;
    update(QRect(0, 0, width(), 1));
}

// The line lies inside the 12 pixel top margin set in the constructor, so switching it on or off
// moves nothing in the row.
void ResourceLibraryRow::paintEvent(QPaintEvent *)
{
    if (!m_separated)
        return;
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), appColors().border);
}

ResourceLibraryPage::ResourceLibraryPage(const QList<CoachResource> &resources,
                                         ResourcesChangedCallback onResourcesChanged, QWidget *parent,
                                         const Clock &clock)
    : QWidget(parent), m_resources(resources), m_onResourcesChanged(std::move(onResourcesChanged)),
      m_clock(clock)
{
    setObjectName(u"resourceLibraryPage"_s);
    const AppColors &c = appColors();
    m_build = new StagedBuild(this);
    QWidget *body = nullptr;
    QVBoxLayout *layout = nullptr;
    // `body` and `layout` go in as null and are set by this call; the rest of the page is built on
    // them.
    m_surface = startResourcePage(this, u"resourceLibraryBody"_s, body, layout);

    auto *add = new QPushButton(appIcon(AppIcon::Plus, c.banner), u"Yeni Kaynak"_s, body);
    add->setObjectName(u"newResourceButton"_s);
    add->setCursor(Qt::PointingHandCursor);
    // The task that openEditor() returns is dropped: a QCoro task starts at once and runs on
    // without its handle.
    connect(add, &QPushButton::clicked, this, [this] { openEditor(); });
    auto *banner = new AppInfoBanner(u"Kaynak Kütüphanesi"_s,
                                     u"Ortak katalogdan kaynak seç veya kendi özel kaynağını oluştur."_s,
                                     AppIcon::Library, add, body);
    layout->addWidget(banner);

    // Starts with its title alone. buildCardBody() gives it a child and refreshRows() a subtitle.
    m_card = new PanelCard(u"Kaynaklar"_s, QString(), nullptr, nullptr, body);
    m_card->setObjectName(u"libraryCard"_s);
    layout->addWidget(m_card);

    finishResourcePage(m_surface, body, layout,
                       u"Kişisel kaynaklar ve kaynak düzenlemeleri Vestrel bulut hesabına kaydedilir."_s);
    // The banner and the card's title come at once; the figures and the card's body (its filters,
    // then its rows a few at a time) each in a stage of their own, as together they hold the window
    // for more than a frame.
    m_build->add([this, body, layout] { buildMetrics(body, layout); }, [this] { refreshMetrics(); });
    m_build->add([this] { buildCardBody(); }, [this] { refreshRows(); });
}

void ResourceLibraryPage::buildMetrics(QWidget *body, QVBoxLayout *layout)
{
    auto *metrics = new QWidget(body);
    metrics->setObjectName(u"libraryMetrics"_s);
    // Four columns from 900, two from 440, else one: a width of 600 gives two rows of two. Three
    // are left out, as they would put the fourth figure in a row by itself.
    auto *grid = new ColumnGridLayout([](int width) { return width >= 900   ? 4
                                                             : width >= 440 ? 2
                                                                            : 1; }, 12,
                                      900, metrics);
    grid->setContentsMargins(0, 0, 0, 0);
    struct MetricSpec {
        QString name;
        QString label;
        QIcon icon;
        QColor background;
    };
    // The order matters: refreshMetrics() fills the figures by position, as total, built-in,
    // personal and trial sets.
    const QList<MetricSpec> specs{
        {u"totalMetric"_s, u"Toplam Kaynak"_s, appIcon(AppIcon::Book, state_colors::blue),
         resource_colors::paleBlue},
        {u"builtInMetric"_s, u"Ortak Katalog"_s, pageSymbolIcon(PageSymbol::Verified, state_colors::green),
         resource_colors::paleGreen},
        {u"personalMetric"_s, u"Kişisel Kaynak"_s, appIcon(AppIcon::User, state_colors::purple),
         resource_colors::palePurple},
        {u"trialSetMetric"_s, u"Deneme Seti"_s, pageSymbolIcon(PageSymbol::Checklist, state_colors::amber),
         resource_colors::paleAmber},
    };
    for (const MetricSpec &spec : specs) {
        auto *metric = new LibraryMetric(spec.label, spec.icon, spec.background, metrics);
        metric->setObjectName(spec.name);
        grid->addWidget(metric);
        m_metrics.append(metric);
    }
    // Under the banner.
    layout->insertWidget(1, metrics);
}

// The body is put together completely before the card receives it. refreshRows() relies on the
// members set here: m_rows, m_list and m_empty.
void ResourceLibraryPage::buildCardBody()
{
    auto *cardBody = new QWidget(m_card);
    auto *cardLayout = new QVBoxLayout(cardBody);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(12);
    cardLayout->addWidget(buildFilters(cardBody));
    m_list = new QWidget(cardBody);
    m_list->setObjectName(u"libraryRows"_s);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_rows = std::make_unique<StagedList>(m_build, m_listLayout, kRowsPerStage);
    // Set before the first setItems() call, which refreshRows() makes, so that the first rows get
    // their lines too.
    m_rows->onRowsChanged = [this] { markSeparators(); };
    cardLayout->addWidget(m_list);
    m_empty = new NoticeBox(u"Bu arama ve filtreler için kaynak bulunamadı."_s, cardBody);
    m_empty->setObjectName(u"libraryEmpty"_s);
    cardLayout->addWidget(m_empty);
    m_card->setChild(cardBody);
}

QWidget *ResourceLibraryPage::buildFilters(QWidget *parent)
{
    const AppColors &c = appColors();
    m_filters = new QWidget(parent);
    m_filters->setObjectName(u"libraryFilters"_s);
    auto *layout = new LibraryFiltersLayout(kFiltersOneRowWidth, m_filters);
    layout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(m_filters);
    m_search->setObjectName(u"librarySearch"_s);
    m_search->setPlaceholderText(u"Kaynak, yayınevi veya ders ara"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(appIcon(AppIcon::Search, c.mutedText), QLineEdit::LeadingPosition);
    // Runs on each change of the text, whether typed, cleared or set by setSearch(), so the field
    // and the filter hold the same text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter.search = text;
        refresh();
    });
    layout->addWidget(m_search);
    layout->addWidget(
        captioned(u"Sınav"_s, m_filters, [this](QWidget *box) { return m_exam = new QComboBox(box); }));
    m_exam->setObjectName(u"examFilter"_s);
    m_exam->setAccessibleName(u"Sınav"_s);
    // The entry for all exams carries its own text as data, so the filter holds that constant and
    // not an empty string when no exam is chosen.
    m_exam->addItem(kAllResourceExams.toString(), kAllResourceExams.toString());
    for (const QString &exam : resourceExamTypes())
        m_exam->addItem(exam, exam);
    // Connected after the entries are added: the first addItem() moves the current index from -1
    // to 0 and would otherwise call selectExam(), which finishes the build, in the middle of a
    // build stage.
    connect(m_exam, &QComboBox::currentIndexChanged, this,
            [this] { selectExam(m_exam->currentData().toString()); });
    layout->addWidget(
        captioned(u"Kaynak türü"_s, m_filters, [this](QWidget *box) { return m_type = new QComboBox(box); }));
    m_type->setObjectName(u"typeFilter"_s);
    m_type->setAccessibleName(u"Kaynak türü"_s);
    // -1 stands for no type filter, so it has to stay outside the values of CoachResourceType. The
    // handler below turns it back into nullopt.
    m_type->addItem(u"Tümü"_s, -1);
    for (CoachResourceType type : CoachResourceTypeInfo::values())
        m_type->addItem(CoachResourceTypeInfo::label(type), int(type));
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        const int value = m_type->currentData().toInt();
        selectType(value < 0 ? std::nullopt : std::optional(static_cast<CoachResourceType>(value)));
    });
    return m_filters;
}

// For a list coming from outside. The filter stays as it is, and m_onResourcesChanged is not
// called, so an owner that hands back the list it was just given starts no loop.
void ResourceLibraryPage::setResources(const QList<CoachResource> &resources)
{
    m_resources = resources;
    refresh();
}

void ResourceLibraryPage::setSearch(const QString &text)
{
    // The search field is made in the last stage, so the build has to be complete before it is
    // used. Setting the text it already has emits no change, and nothing is redrawn.
    m_build->finish();
    // Through the field: its change stores the text and redraws.
    m_search->setText(text);
}

// Reached both from the drop-down and from other code, and brings the filter and the drop-down
// into line in either case.
void ResourceLibraryPage::selectExam(const QString &exam)
{
    m_build->finish();
    m_filter.exam = exam;
    const int index = m_exam->findData(exam);
    // After a choice in the drop-down the index already matches. Otherwise it is set with signals
    // blocked, as its change would call selectExam() again and redraw the list twice.
    if (m_exam->currentIndex() != index) {
        const QSignalBlocker blocker(m_exam);
        m_exam->setCurrentIndex(index);
    }
    refresh();
}

// Works like selectExam(), with nullopt mapped to the entry whose data is -1: that is index 0, the
// first one added.
void ResourceLibraryPage::selectType(std::optional<CoachResourceType> type)
{
    m_build->finish();
    m_filter.type = type;
    const int index = m_type->findData(type ? int(*type) : -1);
    if (m_type->currentIndex() != index) {
        const QSignalBlocker blocker(m_type);
        m_type->setCurrentIndex(index);
    }
    refresh();
}

// Worked out from the list and the filter on each call, so it does not depend on the rows being
// built.
QList<CoachResource> ResourceLibraryPage::visibleResources() const
{
    return ResourceLibrary::visibleResources(m_resources, m_filter);
}

// Empty until buildCardBody() has made m_rows.
QList<ResourceLibraryRow *> ResourceLibraryPage::rows() const
{
    return m_rows ? m_rows->rows<ResourceLibraryRow>() : QList<ResourceLibraryRow *>();
}

ResourceLibraryRow *ResourceLibraryPage::row(const QString &id) const
{
    // The cast holds because the factory in rebuildRows() makes nothing but ResourceLibraryRow.
    return m_rows ? static_cast<ResourceLibraryRow *>(m_rows->row(id)) : nullptr;
}

// Null for an unknown name, and for every name until buildMetrics() has run.
LibraryMetric *ResourceLibraryPage::metric(const QString &objectName) const
{
    for (LibraryMetric *metric : m_metrics)
        if (metric->objectName() == objectName)
            return metric;
    return nullptr;
}

// To be called once the filters are built. The cast holds because buildFilters() gives m_filters a
// LibraryFiltersLayout, which is a ThresholdLayout.
bool ResourceLibraryPage::filtersInOneRow() const
{
    return static_cast<const ThresholdLayout *>(m_filters->layout())->isWideNow();
}

// Does no drawing itself: the work is in the redraw functions given to m_build in the constructor.
void ResourceLibraryPage::refresh()
{
    m_build->refreshBuilt();
}

void ResourceLibraryPage::refreshMetrics()
{
    // Counts the whole list and not the filtered one, so searching leaves the figures alone.
    const ResourceLibraryCounts counts = ResourceLibrary::counts(m_resources);
    const int figures[] = {counts.total, counts.builtIn, counts.personal, counts.trialSets};
    // The loop runs over m_metrics, so another metric in buildMetrics() needs another number in
    // `figures`, at the same position.
    for (qsizetype i = 0; i < m_metrics.size(); ++i)
        m_metrics[i]->setValue(figures[i]);
}

void ResourceLibraryPage::refreshRows()
{
    const QList<CoachResource> shown = visibleResources();
    // The number of matches, which can be ahead of the rows on the screen while those are still
    // being added in stages.
    m_card->setSubtitle(QString::number(shown.size()) + u" kaynak gösteriliyor"_s);
    rebuildRows(shown);
}

// Gives the list to m_rows as ids and two functions: one tells whether an existing row still shows
// the resource at a position, the other makes a new row.
void ResourceLibraryPage::rebuildRows(const QList<CoachResource> &shown)
{
    QScrollBar *bar = m_surface ? m_surface->verticalScrollBar() : nullptr;
    // Read before the rows change, because a shorter page can push the bar back. It is set again
    // at the end, within the range the bar has then: 800 becomes 500 if that is the new maximum.
    const int scroll = bar ? bar->value() : 0;
    QStringList keys;
    keys.reserve(shown.size());
    for (const CoachResource &resource : shown)
        keys.append(resource.id);
    // The functions hold `shown` by value, as rows can be made in later stages, after this call
    // has returned. QList shares its data, so the copies are cheap.
    m_rows->setItems(
        keys,
        [shown](QWidget *row, qsizetype i) { return static_cast<ResourceLibraryRow *>(row)->resource() == shown.at(i); },
        [this, shown](qsizetype i) -> QWidget * {
            auto *row = new ResourceLibraryRow(shown.at(i), m_list);
            // The resource is read from the row at the click and handed over by value, so the
            // dialog does not depend on the row, which may be replaced while it is open.
            connect(row, &ResourceLibraryRow::editRequested, this, [this, row] { openEditor(row->resource()); });
            connect(row, &ResourceLibraryRow::archiveRequested, this, [this, row] { archive(row->resource()); });
            return row;
        });
    // Either the list or the notice is visible, not both.
    m_list->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
    if (bar)
        bar->setValue(scroll);
}

// Called through onRowsChanged, so a row that loses or gains the first place gets the right mark.
// `i` counts layout items: one that is not a row is passed over but still counts.
void ResourceLibraryPage::markSeparators()
{
    // The thin line above every row but the first.
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (auto *row = qobject_cast<ResourceLibraryRow *>(m_listLayout->itemAt(i)->widget()))
            row->setSeparated(i > 0);
}

void ResourceLibraryPage::apply(const QList<CoachResource> &resources)
{
    // The page shows its own change at once; the panel's setResources with the same list follows.
    m_resources = resources;
    refresh();
    // Comes last, because the callback may lead straight back into setResources(), and the page
    // then already holds the new list. Without a callback the change stays in the page.
    if (m_onResourcesChanged)
        m_onResourcesChanged(resources);
}

// Asked when a dialog has closed. A page that is merely hidden fails as well, so an answer that
// arrives after the user has moved on is dropped.
bool ResourceLibraryPage::stillShown(const QPointer<ResourceLibraryPage> &self) const
{
    return self && self->isVisible();
}

// Adds a resource when called without one, else changes the given one. Nothing is altered until
// the dialog returns a resource.
QCoro::Task<> ResourceLibraryPage::openEditor(std::optional<CoachResource> resource)
{
    QPointer<ResourceLibraryPage> self(this);
    // The state of the list at opening, which the editor checks for duplicates. It can be out of
    // date after the wait, so the code below goes back to m_resources.
    const QList<CoachResource> library = m_resources;
    auto task = ResourceEditorDialog::ask(this, std::move(resource), library, m_clock);
    const std::optional<CoachResource> saved = co_await task;
    if (!stillShown(self) || !saved)
        co_return;
    // The editor refuses duplicates while it is open; the list may have changed meanwhile.
    if (ResourceLibrary::isDuplicate(m_resources, *saved)) {
        SnackBar::showMessage(this, ResourceLibrary::duplicateMessage());
        co_return;
    }
    // Put into the list as it is now and not into `library`, which would undo changes that arrived
    // during the wait.
    apply(ResourceLibrary::withResource(m_resources, *saved));
}

// Takes its own copy of the resource, as the row it came from may be gone by the time the question
// is answered.
QCoro::Task<> ResourceLibraryPage::archive(CoachResource resource)
{
    QPointer<ResourceLibraryPage> self(this);
    const QString title = u"Kaynağı arşivle"_s;
    const QString text = resource.name + u" kişisel kütüphaneden arşivlensin mi?"_s;
    const QString confirmText = u"Arşivle"_s;
    auto task = ChoiceDialog::confirm(this, title, text, confirmText);
    const bool confirmed = co_await task;
    if (!stillShown(self) || !confirmed)
        co_return;
    // Goes by the id in the current list, so edits that arrived while the question was open are
    // not overwritten by the older copy.
    apply(ResourceLibrary::withArchived(m_resources, resource.id));
}
