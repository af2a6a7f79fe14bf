#pragma once

// src/pages/counselling: the preference counselling page, its catalogue rows, filters, preference
// list, programme detail dialog and risk badge.

#include "counselling/counseling_catalog.h"
#include "pages/module_page.h"
#include "printing/pdf_printing.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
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
class QVBoxLayout;
class ScrollSurface;
class StagedBuild;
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
    PreferenceCounselingPage(const CoachStudent &student, const PreferenceWorkspace &workspace,
                             WorkspaceChangedCallback onWorkspaceChanged, QWidget *parent = nullptr);
    ~PreferenceCounselingPage() override;

    void setStudent(const CoachStudent &student) override;
    // The panel's redraw: the student and the workspace it holds now. Typed ranks are kept.
    void setInputs(const CoachStudent &student, const PreferenceWorkspace &workspace);
    // Tests: the print dialog the report is handed to (the system's by default).
    void setPrinter(std::shared_ptr<PdfPrinter> printer) { m_printer = std::move(printer); }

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
    // Prints the counselling report of the student and the workspace shown; a failure is shown in a
    // snack bar. A second press while a print runs starts a second, independent print.
    QCoro::Task<> printReport();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The load card is made at once; the content's parts come in stages, each with its refresh.
    void buildLoadCard(QWidget *body);
    void buildHeader(QVBoxLayout *column);
    QWidget *buildRanksCard(QWidget *parent);
    QWidget *buildCatalogCard(QWidget *parent);
    void buildListCard(QVBoxLayout *column);
    void handUp(const PreferenceWorkspace &workspace);
    QSet<QString> listedCodes() const;
    void refresh();
    void refreshHeader();
    void refreshRanks();
    void refreshCatalog();
    void refreshList();
    void refreshCatalogRows();
    void refreshFilters();
    void placeCards();

    // What the catalogue rows and the list's rows were last made for.
    struct RowsShownFor {
        CatalogFilter filter;
        QSet<QString> listed;
    };
    struct ListShownFor {
        QList<PreferenceListItem> items;
        PreferenceStudentProfile profile;
    };

    CoachStudent m_student;
    PreferenceWorkspace m_workspace;
    WorkspaceChangedCallback m_onWorkspaceChanged;
    std::shared_ptr<PdfPrinter> m_printer;
    std::optional<CounselingCatalog> m_catalog;
    std::optional<QString> m_loadError;
    CatalogFilter m_filter;
    bool m_loading = false;
    std::optional<RowsShownFor> m_rowsShownFor;
    std::optional<ListShownFor> m_listShownFor;

    StagedBuild *m_build = nullptr;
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
