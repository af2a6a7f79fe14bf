#include "support/live_panel.h"

#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/student_dialog.h"
#include "store/supabase_coach_store.h"
#include "support/async_support.h"
#include "widgets/snack_bar.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::await;

namespace {
const FixedClock &panelClock()
{
    static const FixedClock clock(DateTime::fromParts(2026, 12, 16, 10, 0));
    return clock;
}
} // namespace

LivePanel::LivePanel(const QList<CoachStudent> &students, const QList<CoachAppointment> &appointments,
                     const QList<StudentResourceProgress> &progress, const PreferenceWorkspaceMap &workspaces)
{
    SupabaseCoachStore seeding(*coach.client, coach.account.userId);
    await(seeding.saveStudents(students));
    await(seeding.saveAppointments(appointments));
    await(seeding.saveResourceProgress(progress));
    await(seeding.savePreferenceWorkspaces(workspaces));
}

void LivePanel::open(QSize size, PanelPageFactories pages)
{
    page.reset();
    store = std::make_shared<RecordingStore>(std::make_shared<SupabaseCoachStore>(*coach.client, coach.account.userId));
    page = std::make_unique<CoachPanelPage>(store, [this] { ++signOuts; }, nullptr, std::move(pages), panelClock());
    page->resize(size);
    page->show();
}

bool LivePanel::loaded() const
{
    // The list is drawn a few tiles at a time after the data arrived.
    return page && !state().loading() && page->currentView()->objectName() == u"panelFrame"_s &&
           !page->sidebar()->isFillingList();
}

void LivePanel::fail(int requests, testing_support::FaultMode mode, int delayMs) const
{
    testing_support::injectFault(coach.account.userId, mode, requests, u"rest"_s, 503, delayMs);
}

void LivePanel::heal() const
{
    testing_support::clearFaults(coach.account.userId);
}

QList<CoachStudent> LivePanel::cloudStudents() const
{
    SupabaseCoachStore reader(*coach.client, coach.account.userId);
    return await(reader.loadStudents());
}

QList<CoachAppointment> LivePanel::cloudAppointments() const
{
    SupabaseCoachStore reader(*coach.client, coach.account.userId);
    return await(reader.loadAppointments());
}

QList<StudentResourceProgress> LivePanel::cloudProgress() const
{
    SupabaseCoachStore reader(*coach.client, coach.account.userId);
    return await(reader.loadResourceProgress());
}

PreferenceWorkspaceMap LivePanel::cloudWorkspaces() const
{
    SupabaseCoachStore reader(*coach.client, coach.account.userId);
    return await(reader.loadPreferenceWorkspaces());
}

std::optional<CoachStudent> LivePanel::cloudStudent(const QString &id) const
{
    for (const CoachStudent &student : cloudStudents())
        if (student.id == id)
            return student;
    return std::nullopt;
}

QString LivePanel::cloudNoteOf(const QString &studentId) const
{
    const std::optional<CoachStudent> student = cloudStudent(studentId);
    return student ? student->note : u"<missing>"_s;
}

QString LivePanel::snackText() const
{
    SnackBar *bar = SnackBar::of(page.get());
    return bar && bar->isVisible() ? bar->text() : QString();
}

QStringList LivePanel::tileNames() const
{
    QStringList out;
    for (StudentTile *tile : page->sidebar()->tiles())
        out.append(tile->nameText());
    return out;
}

StudentTile *LivePanel::tile(const QString &name) const
{
    // The list makes its tiles a few at a time; on a slow machine a dialog the load opens can
    // show before the last of them is made.
    if (!QTest::qWaitFor([this] { return !page->sidebar()->isFillingList(); }, 5000))
        qWarning("the student list was still being filled after 5 s");
    for (StudentTile *tile : page->sidebar()->tiles())
        if (tile->nameText() == name)
            return tile;
    return nullptr;
}

StudentDialog *LivePanel::dialog() const
{
    return page->findChild<StudentDialog *>();
}
