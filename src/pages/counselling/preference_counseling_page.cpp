#include "pages/counselling/preference_counseling_page.h"

#include "base/app_error.h"
#include "counselling/preference_list_editing.h"
#include "counselling/preference_pdf_service.h"
#include "pages/counselling/counselling_symbols.h"
#include "pages/counselling/filter_controls.h"
#include "pages/counselling/preference_list_view.h"
#include "pages/counselling/program_catalog_view.h"
#include "pages/counselling/program_detail_dialog.h"
#include "theme/app_icons.h"
#include "widgets/app_info_banner.h"
#include "widgets/choice_chip.h"
#include "widgets/column_grid.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/page_pieces.h"
#include "widgets/panel_card.h"
#include "widgets/print_dialog_printer.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kDark(0x0F, 0x17, 0x2A);
const QColor kGrey(0x64, 0x74, 0x8B);
const QColor kRed(0xD6, 0x45, 0x45);
constexpr int kCardGap = 14;
constexpr std::array<YksScoreType, 5> kScoreTypes{YksScoreType::tyt, YksScoreType::say, YksScoreType::ea,
                                                  YksScoreType::soz, YksScoreType::dil};
constexpr std::array<int, 4> kExamYears{2025, 2026, 2027, 2028};

int widgetHeightAt(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// The catalogue and list cards: three fifths and two fifths side by side, or stacked. The cards are
// made with this as their parent and handed over as they come (the list card a turn after the
// catalogue's).
class CounselingCards : public QWidget {
public:
    explicit CounselingCards(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setLeft(QWidget *left)
    {
        m_left = left;
        relayout();
    }
    void setRight(QWidget *right)
    {
        m_right = right;
        relayout();
    }
    QSize sizeHint() const override { return {width(), heightAt(width())}; }
    QSize minimumSizeHint() const override { return {0, heightAt(width())}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return heightAt(w); }
    void relayout()
    {
        updateGeometry();
        place();
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    static int heightOf(const QWidget *card, int width) { return card ? widgetHeightAt(card, width) : 0; }
    int heightAt(int w) const
    {
        if (counselingCardsSideBySide(w)) {
            const int leftWidth = (w - kCardGap) * 3 / 5;
            return std::max(heightOf(m_left, leftWidth), heightOf(m_right, w - kCardGap - leftWidth));
        }
        return heightOf(m_left, w) + (m_right ? kCardGap + heightOf(m_right, w) : 0);
    }
    void place()
    {
        const int w = width();
        if (counselingCardsSideBySide(w)) {
            const int leftWidth = (w - kCardGap) * 3 / 5;
            const int rightWidth = w - kCardGap - leftWidth;
            if (m_left)
                m_left->setGeometry(0, 0, leftWidth, heightOf(m_left, leftWidth));
            if (m_right)
                m_right->setGeometry(leftWidth + kCardGap, 0, rightWidth, heightOf(m_right, rightWidth));
        } else {
            const int leftHeight = heightOf(m_left, w);
            if (m_left)
                m_left->setGeometry(0, 0, w, leftHeight);
            if (m_right)
                m_right->setGeometry(0, leftHeight + kCardGap, w, heightOf(m_right, w));
        }
        setMinimumHeight(heightAt(w));
    }
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
};

QPushButton *textButton(const QString &name, const QString &text, const QIcon &icon, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

bool counselingCardsSideBySide(int availableWidth)
{
    return availableWidth >= kCounselingSideBySideWidth;
}

int rankFieldColumns(int cardWidth)
{
    return cardWidth > 900 ? 5 : 2;
}

PreferenceCounselingPage::PreferenceCounselingPage(const CoachStudent &student, const PreferenceWorkspace &workspace,
                                                   WorkspaceChangedCallback onWorkspaceChanged, QWidget *parent)
    : ModulePage(parent), m_student(student), m_workspace(workspace), m_onWorkspaceChanged(std::move(onWorkspaceChanged))
{
    setObjectName(u"preferenceCounselingPage"_s);
    // Every part is made in its place: a part moved in from elsewhere takes its look again.
    m_surface = new ScrollSurface(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    auto *body = new QWidget(m_surface->content());
    auto *column = pageColumn(body, kCardGap);
    buildLoadCard(body);
    column->addWidget(m_loadCard);
    m_content = new QWidget(body);
    m_content->setObjectName(u"counselingContent"_s);
    auto *contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(kCardGap);
    column->addWidget(m_content);
    column->addStretch(1);
    m_surface->setChild(body);

    m_catalogModel = new ProgramCatalogModel(this);
    m_catalogDelegate = new ProgramCatalogDelegate(this);
    // The content is made a card a turn while the catalogue loads, and shown once it is there.
    m_build = new StagedBuild(this);
    m_build->add([this, contentColumn] { buildHeader(contentColumn); }, [this] { refreshHeader(); });
    m_build->add([this, contentColumn] { contentColumn->addWidget(buildRanksCard(m_content)); },
                 [this] { refreshRanks(); });
    m_build->add(
        [this, contentColumn] {
            m_cards = new CounselingCards(m_content);
            static_cast<CounselingCards *>(m_cards)->setLeft(buildCatalogCard(m_cards));
            contentColumn->addWidget(m_cards);
        },
        [this] { refreshCatalog(); });
    m_build->add([this, contentColumn] { buildListCard(contentColumn); }, [this] { refreshList(); });
    refresh();
    loadCatalog();
}

PreferenceCounselingPage::~PreferenceCounselingPage() = default;

void PreferenceCounselingPage::buildLoadCard(QWidget *body)
{
    m_loadCard = new PanelCard(u"Tercih kataloğu hazırlanıyor"_s, u"2026 YKS tercih kataloğu yükleniyor..."_s, nullptr,
                               nullptr, body);
    m_loadCard->setObjectName(u"catalogLoadCard"_s);
    m_loadState = new QStackedWidget(m_loadCard);
    auto *loading = new QWidget(m_loadState);
    auto *loadingLayout = new QHBoxLayout(loading);
    loadingLayout->setContentsMargins(0, 4, 0, 4);
    auto *ring = new QProgressBar(loading);
    ring->setObjectName(u"catalogLoadProgress"_s);
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedSize(120, 6);
    loadingLayout->addWidget(ring);
    loadingLayout->addWidget(styledLabel(u"2026 YKS program verileri uygulama içinden okunuyor."_s, 13, QFont::Normal, kGrey, loading), 1);
    m_loadState->addWidget(loading);

    auto *failed = new QWidget(m_loadState);
    auto *failedLayout = new QHBoxLayout(failed);
    failedLayout->setContentsMargins(0, 4, 0, 4);
    failedLayout->setSpacing(10);
    auto *warning = new QLabel(failed);
    warning->setPixmap(appIcon(AppIcon::Warning, kRed).pixmap(24, 24));
    failedLayout->addWidget(warning);
    failedLayout->addWidget(
        styledLabel(u"Dosya okunamadı. Uygulamayı kapatıp açmadan tekrar deneyebilirsin."_s, 13, QFont::Normal, kDark, failed), 1);
    QPushButton *retry = textButton(u"catalogRetryButton"_s, u"Tekrar dene"_s, appIcon(AppIcon::Refresh, QColor(0x25, 0x63, 0xEB)), failed);
    failedLayout->addWidget(retry);
    m_loadState->addWidget(failed);
    connect(retry, &QPushButton::clicked, this, [this] { loadCatalog(); });
    m_loadCard->setChild(m_loadState);
}

void PreferenceCounselingPage::buildHeader(QVBoxLayout *column)
{
    m_pdfButton = textButton(u"pdfReportButton"_s, u"PDF Raporu"_s, counsellingIcon(CounsellingSymbol::Print, QColor(0x1D, 0x4E, 0xD8)), m_content);
    m_pdfButton->setStyleSheet(u"QPushButton { background: white; color: #1D4ED8; border: none; border-radius: 10px; padding: 8px 14px; font-weight: 700; }"
                               u"QPushButton:disabled { background: #C7D2FE; color: #64748B; }"_s);
    connect(m_pdfButton, &QPushButton::clicked, this, [this] { printReport(); });
    auto *banner = new AppInfoBanner(u"Tercih Danışmanlığı"_s,
                                     u"Öğrenci sıralamalarını gir, programları karşılaştır ve kural tabanlı risk dağılımını incele."_s,
                                     AppIcon::School, m_pdfButton, m_content);
    column->addWidget(banner);

    auto *strip = new QFrame(m_content);
    strip->setObjectName(u"sourceStrip"_s);
    setBoxStyle(strip, QColor(0xEC, 0xF8, 0xF4), QColor(0xB7, 0xE3, 0xD5), 12);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(14, 10, 14, 10);
    stripLayout->setSpacing(10);
    auto *shield = new QLabel(strip);
    shield->setPixmap(appIcon(AppIcon::Shield, QColor(0x16, 0x87, 0x6C)).pixmap(22, 22));
    stripLayout->addWidget(shield, 0, Qt::AlignTop);
    auto *stripTexts = new QVBoxLayout;
    stripTexts->setSpacing(2);
    m_sourceLine = styledLabel(QString(), 13, QFont::Bold, kDark, strip);
    m_sourceLine->setObjectName(u"sourceLine"_s);
    m_sourceLine->setWordWrap(true);
    stripTexts->addWidget(m_sourceLine);
    m_sourceNote = styledLabel(QString(), 12, QFont::Normal, QColor(0xD9, 0x77, 0x06), strip);
    m_sourceNote->setObjectName(u"sourceNote"_s);
    m_sourceNote->setWordWrap(true);
    stripTexts->addWidget(m_sourceNote);
    stripLayout->addLayout(stripTexts, 1);
    m_excluded = styledLabel(QString(), 12, QFont::Bold, kRed, strip);
    m_excluded->setObjectName(u"excludedRows"_s);
    stripLayout->addWidget(m_excluded, 0, Qt::AlignVCenter);
    column->addWidget(strip);
}

void PreferenceCounselingPage::buildListCard(QVBoxLayout *column)
{
    m_listCard = new PanelCard(QString(), QString(), nullptr, nullptr, m_cards);
    m_listCard->setObjectName(u"preferenceListCard"_s);
    m_listView = new PreferenceListView(m_listCard);
    m_listView->onRemove = [this](const QString &code) { removeProgram(code); };
    m_listView->onReorder = [this](int from, int to) { reorder(from, to); };
    m_listView->onDetails = [this](const QString &code) {
        if (m_catalog)
            if (auto program = m_catalog->programForCode(code))
                openProgramDetails(*program);
    };
    m_listCard->setChild(m_listView);
    static_cast<CounselingCards *>(m_cards)->setRight(m_listCard);

    auto *notice = new NoticeBox(u"Risk etiketleri danışmanlık desteğidir, yerleşme garantisi değildir. Özel koşullar tercih "
                                 u"öncesinde güncel ÖSYM kılavuzundan kontrol edilmelidir."_s,
                                 m_content);
    notice->setObjectName(u"counselingNotice"_s);
    column->addWidget(notice);
}

QWidget *PreferenceCounselingPage::buildRanksCard(QWidget *parent)
{
    auto *yearBox = new QWidget(parent);
    auto *yearLayout = new QHBoxLayout(yearBox);
    yearLayout->setContentsMargins(0, 0, 0, 0);
    yearLayout->addWidget(styledLabel(u"Sınav yılı"_s, 12, QFont::Bold, kGrey, yearBox));
    m_examYear = new QComboBox(yearBox);
    m_examYear->setObjectName(u"examYearBox"_s);
    m_examYear->setFixedWidth(132);
    m_examYear->setPlaceholderText(u"Sınav yılı"_s);
    m_examYear->setToolTip(u"Sınav yılı"_s);
    for (int year : kExamYears)
        m_examYear->addItem(QString::number(year), year);
    connect(m_examYear, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            updateExamYear(m_examYear->itemData(index).toInt());
    });
    yearLayout->addWidget(m_examYear);

    m_ranksCard = new PanelCard(u"Öğrenci Sıralamaları"_s, QString(), nullptr, yearBox, parent);
    m_ranksCard->setObjectName(u"ranksCard"_s);
    m_rankGrid = new QWidget(m_ranksCard);
    auto *grid = new ColumnGridLayout([](int width) { return rankFieldColumns(width); }, 10, 900, m_rankGrid);
    for (std::size_t i = 0; i < kScoreTypes.size(); ++i) {
        const YksScoreType type = kScoreTypes[i];
        QWidget *box = fieldCaptionBox(YksScoreTypeInfo::label(type) + u" başarı sırası"_s, m_rankGrid);
        auto *field = new QLineEdit(box);
        field->setObjectName(u"rankField_"_s + YksScoreTypeInfo::name(type));
        field->setPlaceholderText(YksScoreTypeInfo::label(type) + u" başarı sırası"_s);
        field->setToolTip(field->placeholderText());
        field->addAction(appIcon(AppIcon::Trophy, QColor(0xD9, 0x77, 0x06)), QLineEdit::LeadingPosition);
        // Digits only, at most nine: a longer number is refused, never cut or wrapped into another rank.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), field));
        field->setMaxLength(kRankFieldMaxDigits);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        if (const auto rank = m_workspace.profile.rankFor(type))
            field->setText(QString::number(*rank));
        connect(field, &QLineEdit::textEdited, this, [this, type](const QString &text) { updateRank(type, text); });
        box->layout()->addWidget(field);
        grid->addWidget(box);
        m_rankFields[i] = field;
    }
    m_ranksCard->setChild(m_rankGrid);
    return m_ranksCard;
}

QWidget *PreferenceCounselingPage::buildCatalogCard(QWidget *parent)
{
    m_catalogCard = new PanelCard(u"Program Kataloğu"_s, QString(), nullptr, nullptr, parent);
    m_catalogCard->setObjectName(u"catalogCard"_s);
    auto *body = new QWidget(m_catalogCard);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_search = new QLineEdit(body);
    m_search->setObjectName(u"catalogSearch"_s);
    m_search->setPlaceholderText(u"Üniversite, bölüm veya program kodu ara"_s);
    m_search->addAction(appIcon(AppIcon::Search, kGrey), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        CatalogFilter next = m_filter;
        next.query = text;
        setFilter(next);
    });
    layout->addWidget(m_search);

    auto *bar = new QWidget(body);
    bar->setObjectName(u"filterBar"_s);
    auto *flow = new FlowRowLayout(8, bar);
    auto multi = [&](const QString &name, int width, const QString &label, const QString &all,
                     std::optional<QString> hint) {
        auto *widget = new MultiSelectFilter(width, label, all, hint, bar);
        widget->setObjectName(name);
        flow->addWidget(widget);
        return widget;
    };
    m_scoreTypeFilter = std::make_unique<TypedMultiSelect<YksScoreType>>(
        multi(u"scoreTypeFilter"_s, 150, u"Puan türü"_s, u"Tüm puan türleri"_s, std::nullopt));
    m_levelFilter = std::make_unique<TypedMultiSelect<PreferenceProgramLevel>>(
        multi(u"levelFilter"_s, 150, u"Program türü"_s, u"Tüm programlar"_s, std::nullopt));
    m_cityFilter = std::make_unique<TypedMultiSelect<QString>>(
        multi(u"cityFilter"_s, 170, u"Şehir"_s, u"Tüm şehirler"_s, u"Şehir ara"_s));
    m_departmentFilter = std::make_unique<TypedMultiSelect<QString>>(
        multi(u"departmentFilter"_s, 220, u"Bölüm"_s, u"Tüm bölümler"_s, u"Bölüm ara"_s));
    m_universityTypeFilter = std::make_unique<TypedMultiSelect<UniversityType>>(
        multi(u"universityTypeFilter"_s, 165, u"Üniversite"_s, u"Tüm üniversiteler"_s, std::nullopt));
    m_languageFilter = new FilterMenu(135, u"Dil"_s, bar);
    m_languageFilter->setObjectName(u"languageFilter"_s);
    m_languageFilter->comboBox()->setObjectName(u"languageFilterBox"_s);
    flow->addWidget(m_languageFilter);
    m_scholarshipFilter = std::make_unique<TypedMultiSelect<QString>>(
        multi(u"scholarshipFilter"_s, 135, u"Burs"_s, u"Tüm burslar"_s, std::nullopt));

    m_scoreTypeFilter->setItems(QList<YksScoreType>(kScoreTypes.begin(), kScoreTypes.end()),
                                [](YksScoreType t) { return YksScoreTypeInfo::label(t); });
    m_levelFilter->setItems({PreferenceProgramLevel::associate, PreferenceProgramLevel::bachelor},
                            [](PreferenceProgramLevel l) { return PreferenceProgramLevelInfo::label(l); });
    m_universityTypeFilter->setItems(
        {UniversityType::state, UniversityType::foundation, UniversityType::kktc, UniversityType::abroad},
        [](UniversityType t) { return UniversityTypeInfo::label(t); });
    auto change = [this](auto apply) {
        CatalogFilter next = m_filter;
        apply(next);
        setFilter(next);
    };
    m_scoreTypeFilter->onChanged([change](const QSet<YksScoreType> &v) { change([&](CatalogFilter &f) { f.scoreTypes = v; }); });
    m_levelFilter->onChanged([change](const QSet<PreferenceProgramLevel> &v) { change([&](CatalogFilter &f) { f.levels = v; }); });
    m_cityFilter->onChanged([change](const QSet<QString> &v) { change([&](CatalogFilter &f) { f.cities = v; }); });
    m_departmentFilter->onChanged([change](const QSet<QString> &v) { change([&](CatalogFilter &f) { f.departments = v; }); });
    m_universityTypeFilter->onChanged(
        [change](const QSet<UniversityType> &v) { change([&](CatalogFilter &f) { f.universityTypes = v; }); });
    m_scholarshipFilter->onChanged([change](const QSet<QString> &v) { change([&](CatalogFilter &f) { f.scholarships = v; }); });
    m_languageFilter->onChanged = [change](const std::optional<QString> &v) { change([&](CatalogFilter &f) { f.language = v; }); };

    m_accredited = textButton(u"accreditedChip"_s, u"Akredite"_s, counsellingIcon(CounsellingSymbol::Verified, QColor(0x16, 0x87, 0x6C)), bar);
    m_accredited->setCheckable(true);
    m_accredited->setStyleSheet(u"QPushButton { border: 1px solid #CBD5E1; border-radius: 16px; padding: 6px 12px; background: white; color: #0F172A; font-weight: 700; }"
                                u"QPushButton:checked { background: #ECF8F4; border-color: #16876C; color: #16876C; }"_s);
    connect(m_accredited, &QPushButton::toggled, this, [change](bool on) { change([&](CatalogFilter &f) { f.accreditedOnly = on; }); });
    flow->addWidget(m_accredited);
    QPushButton *clear = textButton(u"clearFiltersButton"_s, u"Temizle"_s, counsellingIcon(CounsellingSymbol::FilterOff, kGrey), bar);
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, this, [this] { clearFilters(); });
    flow->addWidget(clear);
    layout->addWidget(bar);

    m_catalogStack = new QStackedWidget(body);
    m_catalogStack->setFixedHeight(520);
    m_catalogView = new QListView(m_catalogStack);
    m_catalogView->setObjectName(u"catalogList"_s);
    m_catalogView->setModel(m_catalogModel);
    m_catalogView->setItemDelegate(m_catalogDelegate);
    m_catalogView->setUniformItemSizes(true);
    m_catalogView->setFrameShape(QFrame::NoFrame);
    m_catalogView->setMouseTracking(true);
    m_catalogView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_catalogView->setSelectionMode(QAbstractItemView::NoSelection);
    m_catalogView->setStyleSheet(u"QListView { background: transparent; }"_s);
    m_catalogDelegate->onAdd = [this](int row) { addProgram(m_catalogModel->programAt(row)); };
    m_catalogDelegate->onDetails = [this](int row) { openProgramDetails(m_catalogModel->programAt(row)); };
    connect(m_catalogView, &QListView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            openProgramDetails(m_catalogModel->programAt(index.row()));
    });
    m_catalogStack->addWidget(m_catalogView);
    QLabel *empty = styledLabel(u"Bu filtrelerde program bulunamadı."_s, 13, QFont::Bold, kGrey, m_catalogStack);
    empty->setObjectName(u"catalogEmpty"_s);
    empty->setAlignment(Qt::AlignCenter);
    m_catalogStack->addWidget(empty);
    layout->addWidget(m_catalogStack);
    m_catalogCard->setChild(body);
    return m_catalogCard;
}

void PreferenceCounselingPage::setStudent(const CoachStudent &student)
{
    setInputs(student, m_workspace);
}

void PreferenceCounselingPage::setInputs(const CoachStudent &student, const PreferenceWorkspace &workspace)
{
    m_student = student;
    m_workspace = workspace;
    refresh();
}

QCoro::Task<> PreferenceCounselingPage::loadCatalog()
{
    if (m_loading)
        co_return;
    m_loading = true;
    QPointer<PreferenceCounselingPage> self(this);
    std::optional<CounselingCatalog> loaded;
    std::optional<QString> failure;
    try {
        CounselingCatalog catalog = co_await loadCounselingCatalog();
        loaded = std::move(catalog);
    } catch (const AppError &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (!self)
        co_return;
    m_loading = false;
    if (loaded) {
        m_catalog = std::move(loaded);
        m_loadError.reset();
        m_rowsShownFor.reset();
        m_listShownFor.reset();
        m_catalogModel->setCatalog(&*m_catalog);
    } else {
        m_loadError = u"Tercih kataloğu yüklenemedi: "_s + failure.value_or(QString());
    }
    refresh();
}

void PreferenceCounselingPage::handUp(const PreferenceWorkspace &workspace)
{
    m_workspace = workspace;
    if (m_onWorkspaceChanged)
        m_onWorkspaceChanged(workspace);
    refresh();
}

void PreferenceCounselingPage::updateRank(YksScoreType type, const QString &text)
{
    const PreferenceRankings rankings = rankingsWithText(m_workspace.profile.rankings, type, text);
    handUp(m_workspace.copyWith({m_workspace.profile.copyWith({std::nullopt, rankings}), std::nullopt}));
}

void PreferenceCounselingPage::updateExamYear(int year)
{
    handUp(m_workspace.copyWith({m_workspace.profile.copyWith({year, std::nullopt}), std::nullopt}));
}

void PreferenceCounselingPage::setFilter(const CatalogFilter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    // A keystroke or a filter touches only the catalogue card (which takes the filter when it is
    // made, if it is still to come).
    if (!m_catalog || !m_catalogCard)
        return;
    refreshFilters();
    refreshCatalogRows();
}

void PreferenceCounselingPage::clearFilters()
{
    if (m_search)
        m_search->clear();
    setFilter(CatalogFilter{});
}

void PreferenceCounselingPage::addProgram(const PreferenceProgram &program)
{
    const PreferenceAddResult result = addToPreferenceList(m_workspace.preferenceList.items, program.code);
    if (result.outcome == PreferenceAddOutcome::limitReached) {
        SnackBar::showMessage(this, u"Bir tercih listesinde en fazla 24 program olabilir."_s);
        return;
    }
    if (result.outcome == PreferenceAddOutcome::alreadyListed)
        return;
    handUp(m_workspace.copyWith({std::nullopt, m_workspace.preferenceList.copyWith(result.items)}));
}

void PreferenceCounselingPage::removeProgram(const QString &code)
{
    handUp(m_workspace.copyWith(
        {std::nullopt, m_workspace.preferenceList.copyWith(removeFromPreferenceList(m_workspace.preferenceList.items, code))}));
}

void PreferenceCounselingPage::reorder(int oldIndex, int newIndex)
{
    handUp(m_workspace.copyWith({std::nullopt, m_workspace.preferenceList.copyWith(reorderPreferenceList(
                                                   m_workspace.preferenceList.items, oldIndex, newIndex))}));
}

void PreferenceCounselingPage::openProgramDetails(const PreferenceProgram &program)
{
    if (!m_catalog)
        return;
    auto *dialog = new ProgramDetailDialog(program, *m_catalog, m_workspace.profile, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<> PreferenceCounselingPage::printReport()
{
    if (m_workspace.preferenceList.items.isEmpty())
        co_return;
    QPointer<PreferenceCounselingPage> self(this);
    // Copies, and a printer owned by this frame: the print outlives a page closed meanwhile.
    std::shared_ptr<PdfPrinter> printer = m_printer ? m_printer : std::make_shared<DialogPdfPrinter>(this);
    CoachStudent student = m_student;
    PreferenceWorkspace workspace = m_workspace;
    std::exception_ptr failure;
    try {
        QCoro::Task<> print = PreferencePdfService::printReport(student, workspace, *printer);
        co_await print;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure && isVisible())
        SnackBar::showMessage(this, u"Yazdırma başlatılamadı: "_s + describeFailure(failure));
}

QSet<QString> PreferenceCounselingPage::listedCodes() const
{
    QSet<QString> listed;
    for (const PreferenceListItem &item : m_workspace.preferenceList.items)
        listed.insert(item.programCode);
    return listed;
}

QList<PreferenceProgram> PreferenceCounselingPage::visiblePrograms() const
{
    QList<PreferenceProgram> out;
    if (!m_catalog)
        return out;
    for (qsizetype index : m_catalog->visible(m_filter, listedCodes()))
        out.append(m_catalog->programs().at(index));
    return out;
}

void PreferenceCounselingPage::refreshFilters()
{
    m_scoreTypeFilter->setSelected(m_filter.scoreTypes);
    m_levelFilter->setSelected(m_filter.levels);
    m_cityFilter->setItems(m_catalog->cities(), [](const QString &s) { return s; });
    m_cityFilter->setSelected(m_filter.cities);
    m_departmentFilter->setItems(m_catalog->departments(), [](const QString &s) { return s; });
    m_departmentFilter->setSelected(m_filter.departments);
    m_universityTypeFilter->setSelected(m_filter.universityTypes);
    m_scholarshipFilter->setItems(m_catalog->scholarships(), [](const QString &s) { return s; });
    m_scholarshipFilter->setSelected(m_filter.scholarships);
    m_languageFilter->setItems(m_catalog->languages());
    m_languageFilter->setValue(m_filter.language);
    const QSignalBlocker blocker(m_accredited);
    m_accredited->setChecked(m_filter.accreditedOnly);
}

void PreferenceCounselingPage::refreshCatalogRows()
{
    // The panel's redraw hands the same workspace again: the catalogue is searched only when the
    // filter or the listed programmes changed.
    const QSet<QString> listed = listedCodes();
    if (!m_rowsShownFor || m_rowsShownFor->filter != m_filter || m_rowsShownFor->listed != listed) {
        m_rowsShownFor = RowsShownFor{m_filter, listed};
        m_catalogModel->setRows(m_catalog->visible(m_filter, listed));
    }
    m_catalogModel->setProfile(m_workspace.profile);
    const int rows = m_catalogModel->rowCount();
    m_catalogCard->setSubtitle(QString::number(rows) + u" program gösteriliyor"_s);
    m_catalogStack->setCurrentIndex(rows == 0 ? 1 : 0);
}

void PreferenceCounselingPage::refresh()
{
    const bool loaded = m_catalog.has_value();
    m_loadCard->setVisible(!loaded);
    m_content->setVisible(loaded);
    if (!loaded) {
        m_loadCard->setTitle(m_loadError ? u"Katalog yüklenemedi"_s : u"Tercih kataloğu hazırlanıyor"_s);
        m_loadCard->setSubtitle(m_loadError.value_or(u"2026 YKS tercih kataloğu yükleniyor..."_s));
        m_loadState->setCurrentIndex(m_loadError ? 1 : 0);
        return;
    }
    m_build->refreshBuilt();
}

void PreferenceCounselingPage::refreshHeader()
{
    if (!m_catalog)
        return;
    const CounselingCatalog &catalog = *m_catalog;
    m_pdfButton->setEnabled(!m_workspace.preferenceList.items.isEmpty());
    m_sourceLine->setText(catalog.sourceLabel() + u" · "_s + QString::number(catalog.programs().size())
                          + u" doğrulanmış program · Başarı sırası "_s + QString::number(catalog.latestRankingYear()));
    m_sourceNote->setText(catalog.sourceNote());
    m_sourceNote->setVisible(!catalog.sourceNote().isEmpty());
    m_excluded->setText(QString::number(catalog.excludedCount()) + u" hatalı satır dışarıda bırakıldı"_s);
    m_excluded->setVisible(catalog.excludedCount() > 0);
}

void PreferenceCounselingPage::refreshRanks()
{
    if (!m_catalog)
        return;
    m_ranksCard->setSubtitle(m_student.name + u" için yerleştirme başarı sıralarını gir"_s);
    const int yearIndex = m_examYear->findData(m_workspace.profile.examYear);
    if (m_examYear->currentIndex() != yearIndex)
        m_examYear->setCurrentIndex(yearIndex);
}

void PreferenceCounselingPage::refreshCatalog()
{
    if (!m_catalog)
        return;
    refreshFilters();
    refreshCatalogRows();
    placeCards();
}

void PreferenceCounselingPage::refreshList()
{
    if (!m_catalog)
        return;
    const QList<PreferenceListItem> &items = m_workspace.preferenceList.items;
    m_listCard->setTitle(m_workspace.preferenceList.name);
    m_listCard->setSubtitle(QString::number(items.size()) + u" / 24 tercih · sürükleyerek sırala"_s);
    // Rows are made again only for another list or profile (the risk badges follow the ranks).
    if (!m_listShownFor || m_listShownFor->items != items || m_listShownFor->profile != m_workspace.profile) {
        m_listShownFor = ListShownFor{items, m_workspace.profile};
        m_listView->setEntries(items, *m_catalog, m_workspace.profile);
    }
    placeCards();
}

void PreferenceCounselingPage::placeCards()
{
    if (m_cards)
        static_cast<CounselingCards *>(m_cards)->relayout();
}

void PreferenceCounselingPage::resizeEvent(QResizeEvent *event)
{
    ModulePage::resizeEvent(event);
    placeCards();
}
