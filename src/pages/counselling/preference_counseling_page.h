#pragma once

// src/pages/counselling: the preference counselling page, its catalogue rows, filters, preference
// list, programme detail dialog and risk badge.

#include "counselling/counseling_catalog.h"
#include "pages/module_page.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class AppInfoBanner;
class FilterMenu;
class MultiSelectFilter;
class NoticeBox;
class PanelCard;
class PreferenceListView;
class ProgramCatalogDelegate;
class ProgramCatalogModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class ScrollSurface;
template <class T> class TypedMultiSelect;

// Where the catalogue and list cards stand: side by side (three fifths and two fifths, 14 apart)
// from an available width of 1080, else stacked, the catalogue first.
inline constexpr int kCounselingSideBySideWidth = 1080;
bool counselingCardsSideBySide(int availableWidth);
// The rank fields stand five in a row in a card wider than 900, else two.
int rankFieldColumns(int cardWidth);

// The page of the preference counselling module: loads and checks the programme catalogue, takes
// the student's exam year and ranks, searches and filters the catalogue with a risk level on every
// programme, and builds the ordered preference list. Every change hands a whole new workspace up
// through onWorkspaceChanged; nothing is saved here.
class PreferenceCounselingPage : public ModulePage {
    Q_OBJECT

public:
    // Prints the counselling report of the student and workspace; fails when the print fails.
    using ReportPrinter = std::function<QCoro::Task<>(CoachStudent, PreferenceWorkspace)>;

    PreferenceCounselingPage(const CoachStudent &student, const PreferenceWorkspace &workspace,
                             WorkspaceChangedCallback onWorkspaceChanged, QWidget *parent = nullptr);
    ~PreferenceCounselingPage() override;

    void setStudent(const CoachStudent &student) override;
    // The panel's redraw: the student and the workspace it holds now. Typed ranks are kept.
    void setInputs(const CoachStudent &student, const PreferenceWorkspace &workspace);
    // The report behind "PDF Raporu"; without one the button says that the report is not ready.
    void setReportPrinter(ReportPrinter printer) { m_reportPrinter = std::move(printer); }

    const PreferenceWorkspace &workspace() const { return m_workspace; }
    const std::optional<CounselingCatalog> &catalog() const { return m_catalog; }
    const std::optional<QString> &loadError() const { return m_loadError; }
    const CatalogFilter &filter() const { return m_filter; }
    // The programmes the catalogue card lists now.
    QList<PreferenceProgram> visiblePrograms() const;
    QListView *catalogView() const { return m_catalogView; }
    PreferenceListView *listView() const { return m_listView; }

    QCoro::Task<> loadCatalog();
    void updateRank(YksScoreType type, const QString &text);
    void updateExamYear(int year);
    void setFilter(const CatalogFilter &filter);
    void clearFilters();
    void addProgram(const PreferenceProgram &program);
    void removeProgram(const QString &code);
    void reorder(int oldIndex, int newIndex);
    void openProgramDetails(const PreferenceProgram &program);
    QCoro::Task<> printReport();

    static QString reportNotReadyText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLoadCard(QWidget *body);
    void buildContent(QWidget *body);
    QWidget *buildRanksCard(QWidget *parent);
    QWidget *buildCatalogCard(QWidget *parent);
    void handUp(const PreferenceWorkspace &workspace);
    void refresh();
    void refreshCatalogRows();
    void refreshFilters();
    void placeCards();

    CoachStudent m_student;
    PreferenceWorkspace m_workspace;
    WorkspaceChangedCallback m_onWorkspaceChanged;
    ReportPrinter m_reportPrinter;
    std::optional<CounselingCatalog> m_catalog;
    std::optional<QString> m_loadError;
    CatalogFilter m_filter;
    bool m_loading = false;

    ScrollSurface *m_surface = nullptr;
    PanelCard *m_loadCard = nullptr;
    QStackedWidget *m_loadState = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_pdfButton = nullptr;
    QLabel *m_sourceLine = nullptr;
    QLabel *m_sourceNote = nullptr;
    QLabel *m_excluded = nullptr;
    PanelCard *m_ranksCard = nullptr;
    QComboBox *m_examYear = nullptr;
    std::array<QLineEdit *, 5> m_rankFields{};
    QWidget *m_rankGrid = nullptr;
    QWidget *m_cards = nullptr;
    PanelCard *m_catalogCard = nullptr;
    PanelCard *m_listCard = nullptr;
    QLineEdit *m_search = nullptr;
    std::unique_ptr<TypedMultiSelect<YksScoreType>> m_scoreTypeFilter;
    std::unique_ptr<TypedMultiSelect<PreferenceProgramLevel>> m_levelFilter;
    std::unique_ptr<TypedMultiSelect<QString>> m_cityFilter;
    std::unique_ptr<TypedMultiSelect<QString>> m_departmentFilter;
    std::unique_ptr<TypedMultiSelect<UniversityType>> m_universityTypeFilter;
    std::unique_ptr<TypedMultiSelect<QString>> m_scholarshipFilter;
    FilterMenu *m_languageFilter = nullptr;
    QPushButton *m_accredited = nullptr;
    QStackedWidget *m_catalogStack = nullptr;
    QListView *m_catalogView = nullptr;
    ProgramCatalogModel *m_catalogModel = nullptr;
    ProgramCatalogDelegate *m_catalogDelegate = nullptr;
    PreferenceListView *m_listView = nullptr;
};
