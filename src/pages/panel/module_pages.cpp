#include "pages/panel/module_pages.h"

#include "pages/calendar/appointment_calendar_page.h"
#include "pages/counselling/preference_counseling_page.h"
#include "pages/notes/coach_notes_page.h"
#include "pages/performance/exam_analysis_page.h"
#include "pages/performance/net_analysis_page.h"
#include "pages/performance/nets_page.h"
#include "pages/performance/overview_page.h"
#include "pages/performance/smart_analysis_page.h"
#include "pages/performance/topics_page.h"
#include "pages/programme/manual_program_page.h"
#include "pages/programme/weekly_program_page.h"
#include "pages/resources/resource_library_page.h"
#include "pages/resources/student_resources_page.h"
#include "widgets/notice_box.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

template <class Inputs, class Callbacks>
PageFactory<Inputs, Callbacks> pendingFactory(const QString &title)
{
    return makePageFactory<PendingPage, Inputs, Callbacks>(
        [title](const Inputs &, const Callbacks &, QWidget *parent) { return new PendingPage(title, parent); },
        [](PendingPage &, const Inputs &) {});
}

} // namespace

// Each page replaces its pending entry here when it lands, e.g.
//   case CoachModule::nets:
//       return studentPageFactory<NetsPage>(
//           [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
//               return new NetsPage(in.student, cb.onStudentChanged, cb.onOpenModule, parent);
//           });
// A page with more inputs refreshes them all (see the student resources page below).
ModulePageFactory modulePageFactory(CoachModule module)
{
    switch (module) {
    case CoachModule::overview:
        return studentPageFactory<OverviewPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new OverviewPage(in.student, cb.onStudentChanged, cb.onOpenModule, parent);
            });
    case CoachModule::smartAnalysis:
        return studentPageFactory<SmartAnalysisPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new SmartAnalysisPage(in.student, cb.onStudentChanged, cb.onOpenModule, parent);
            });
    case CoachModule::nets:
        return studentPageFactory<NetsPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new NetsPage(in.student, cb.onStudentChanged, cb.onOpenModule, parent);
            });
    case CoachModule::weeklyProgram:
        return studentPageFactory<WeeklyProgramPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new WeeklyProgramPage(in.student, cb.onStudentChanged, cb.onOpenModule, parent);
            });
    case CoachModule::netAnalysis:
        return studentPageFactory<NetAnalysisPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new NetAnalysisPage(in.student, cb.onOpenModule, parent);
            });
    case CoachModule::topics:
        return studentPageFactory<TopicsPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new TopicsPage(in.student, cb.onStudentChanged, parent);
            });
    case CoachModule::examAnalysis:
        return studentPageFactory<ExamAnalysisPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new ExamAnalysisPage(in.student, cb.onStudentChanged, parent);
            });
    case CoachModule::manualProgram:
        return studentPageFactory<ManualProgramPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new ManualProgramPage(in.student, cb.onStudentChanged, parent);
            });
    case CoachModule::resources:
        return makePageFactory<StudentResourcesPage, ModulePageInputs, ModulePageCallbacks>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new StudentResourcesPage(in.student, in.resources, in.resourceProgress, cb.onProgressChanged,
                                                parent);
            },
            [](StudentResourcesPage &page, const ModulePageInputs &in) {
                page.setInputs(in.student, in.resources, in.resourceProgress);
            });
    case CoachModule::preferenceCounseling:
        return makePageFactory<PreferenceCounselingPage, ModulePageInputs, ModulePageCallbacks>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new PreferenceCounselingPage(in.student, in.workspace, cb.onWorkspaceChanged, parent);
            },
            [](PreferenceCounselingPage &page, const ModulePageInputs &in) { page.setInputs(in.student, in.workspace); });
    case CoachModule::coachNotes:
        return studentPageFactory<CoachNotesPage>(
            [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                return new CoachNotesPage(in.student, cb.onStudentChanged, parent);
            });
    }
    return pendingFactory<ModulePageInputs, ModulePageCallbacks>(CoachModuleInfo::label(module));
}

CalendarPageFactory calendarPageFactory()
{
    return makePageFactory<AppointmentCalendarPage, CalendarPageInputs, CalendarPageCallbacks>(
        [](const CalendarPageInputs &in, const CalendarPageCallbacks &cb, QWidget *parent) {
            return new AppointmentCalendarPage(in.students, in.appointments, cb.onSaveAppointments, parent);
        },
        [](AppointmentCalendarPage &page, const CalendarPageInputs &in) { page.setInputs(in.students, in.appointments); });
}

LibraryPageFactory libraryPageFactory()
{
    return makePageFactory<ResourceLibraryPage, LibraryPageInputs, LibraryPageCallbacks>(
        [](const LibraryPageInputs &in, const LibraryPageCallbacks &cb, QWidget *parent) {
            return new ResourceLibraryPage(in.resources, cb.onResourcesChanged, parent);
        },
        [](ResourceLibraryPage &page, const LibraryPageInputs &in) { page.setResources(in.resources); });
}

PendingPage::PendingPage(const QString &title, QWidget *parent) : ModulePage(parent)
{
    setObjectName(u"pendingPage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 26, 28, 26);
    layout->setSpacing(14);
    m_title = new QLabel(title, this);
    m_title->setObjectName(u"pendingPageTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(u"font-size: 20px; font-weight: 800;"_s);
    layout->addWidget(m_title);
    auto *notice = new NoticeBox(noticeText(), this);
    notice->setObjectName(u"pendingPageNotice"_s);
    layout->addWidget(notice);
    layout->addStretch(1);
}

QString PendingPage::title() const
{
    return m_title->text();
}

QString PendingPage::noticeText()
{
    return u"Bu bölüm hazırlanıyor."_s;
}
