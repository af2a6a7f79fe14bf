#pragma once

#include "pages/module_page.h"

class QLabel;

// The pages the panel builds: one factory per module, and those of the calendar and the library.
// A page that has not been built yet is a PendingPage.
ModulePageFactory modulePageFactory(CoachModule module);
CalendarPageFactory calendarPageFactory();
LibraryPageFactory libraryPageFactory();

// The factories a panel uses; tests hand in pages of their own.
struct PanelPageFactories {
    std::function<ModulePageFactory(CoachModule)> module = modulePageFactory;
    std::function<CalendarPageFactory()> calendar = calendarPageFactory;
    std::function<LibraryPageFactory()> library = libraryPageFactory;
};

// Stands in for a page that is still being built: its title and a one-line notice, nothing that
// pretends to work.
class PendingPage : public ModulePage {
    Q_OBJECT

public:
    explicit PendingPage(const QString &title, QWidget *parent = nullptr);

    void setStudent(const CoachStudent &) override {}

    QString title() const;
    static QString noticeText();

private:
    QLabel *m_title = nullptr;
};
