// The coach panel with 200 full students loaded from the local backend (bench/support/
// seeded_coach.h), driven as a coach drives it: choosing students, modules, the calendar and the
// library, typing in the search, a changed student, the minute's redraw. A 1 ms heartbeat timer
// on the UI thread notes every stretch the thread was held; the program prints the longest one of
// the first load (panel made, cloud read, list drawn) and of each action, by kind of action. A
// frame is 16 ms. Run by hand with the local backend up:
//   VESTREL_LOCAL_BACKEND_FACTS=<state>/facts.json build/bench/panel_benchmark
// (offscreen unless QT_QPA_PLATFORM or DISPLAY say otherwise). For a profiler,
// VESTREL_BENCH_ONLY=<part of a kind's name> (e.g. "module topics") runs only the actions of the
// kinds it names, VESTREL_BENCH_REPEAT times each round of them (default 1). VESTREL_BENCH_GRAB=<folder>
// paints the panel into <folder>/<kind>-<n>.png after each of the first three actions of a kind,
// its pages made to the end, for comparing what it shows before and after a change.
// VESTREL_BENCH_TRACE=1 prints every gap longer than VESTREL_BENCH_TRACE_MS (a frame unless told)
// with its action and its times on the monotonic clock (for perf record -k CLOCK_MONOTONIC), and
// under it what the UI thread handled in it: each event the event loop delivered that took more
// than 0.3 ms of processor time (a background turn is a timer's, a redraw of the panel a meta call
// to it, a paint an update request), by type and receiver;
// VESTREL_BENCH_PAINTS and VESTREL_BENCH_STALE are described where they are read.

#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_state.h"
#include "pages/panel/module_rail.h"
#include "store/save_queue.h"
#include "store/supabase_coach_store.h"
#include "platform/platform.h"
#include "support/seeded_coach.h"
#include "support/ui_test_support.h"
#include "theme/app_theme.h"
#include "widgets/staged_build.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollArea>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <ctime>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace bench;

namespace {

// Notes the longest gap between two beats of a 1 ms timer since the last reset, and the longest
// processor time the UI thread spent within one gap: on a machine that runs many other programs a
// gap also holds the time the thread waited for a processor, which the second figure leaves out.
class Heartbeat : public QObject {
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double cpu = threadCpuMs();
            m_longest = std::max(m_longest, now - m_last);
            m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
            if (m_trace && now - m_last > m_traceAboveNs)
                m_trace(double(now - m_last) / 1e6, cpu - m_lastCpu);
            if (m_beat)
                m_beat();
            m_last = now;
            m_lastCpu = cpu;
        });
        m_clock.start();
        m_timer.start();
        reset();
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_lastCpu = threadCpuMs();
        m_longest = 0;
        m_longestBusy = 0;
    }
    // VESTREL_BENCH_TRACE=1: told of every gap above a frame, for finding what held the thread.
    std::function<void(double, double)> m_trace;
    // Told of every beat (the trace keeps what it may still print).
    std::function<void()> m_beat;
    qint64 m_traceAboveNs = 16'000'000;
    // Also counts a stretch that is still going on.
    double longestMs() const { return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }
    double longestBusyMs() const { return std::max(m_longestBusy, threadCpuMs() - m_lastCpu); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    double m_lastCpu = 0;
    double m_longestBusy = 0;
};

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Gap {
    double wall;
    double busy;
};

struct Results {
    std::map<std::string, std::vector<Gap>> byKind;
    void add(const std::string &kind, Gap gap) { byKind[kind].push_back(gap); }
};

// VESTREL_BENCH_PAINTS=1: counts what the panel painted for each action (the number of paint
// events the panel took and the area they covered), to find actions that make the window draw more
// than changed; VESTREL_BENCH_PAINTS_OF=<part of a kind's name> also sums, for the actions of the
// kinds it names, the area each widget painted.
class PaintCounter : public QObject {
public:
    QObject *panel = nullptr;
    double pixels = 0;
    int paints = 0;
    bool byWidget = false;
    std::map<std::string, std::pair<int, double>> widgets;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        double area = 0;
        for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
            area += double(rect.width()) * rect.height();
        if (watched == panel) {
            pixels += area;
            ++paints;
        }
        if (byWidget) {
            auto &counted = widgets[watched->metaObject()->className() + std::string(":") +
                                    watched->objectName().toStdString()];
            ++counted.first;
            counted.second += area;
        }
        return false;
    }
};

// VESTREL_BENCH_TRACE: the events the event loop delivered on the UI thread since the heartbeat's
// last beat that took more than 0.3 ms, with the processor time each took and when it ended on
// the monotonic clock.
class TracingApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Handled {
        double end;
        int type;
        QByteArray receiver;
        double ms;
    };
    bool recording = false;
    std::vector<Handled> handled;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Only what the loop itself delivers: an event sent while another is handled is a part of it.
        if (!recording || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // Taken first: the receiver may be gone when the event is handled.
        QByteArray name = QByteArray(receiver->metaObject()->className()) + ':' + receiver->objectName().toUtf8();
        const int type = int(event->type());
        const double cpu = threadCpuMs();
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (const double ms = threadCpuMs() - cpu; ms > 0.3)
            handled.push_back({monotonicSeconds(), type, std::move(name), ms});
        return result;
    }
    // What was handled since the last beat, the gap being traced.
    void printHandled() const
    {
        for (const Handled &item : handled)
            std::fprintf(stderr, "      event %d to %s: %.2f ms, ended %.6f\n", item.type, item.receiver.constData(),
                         item.ms, item.end);
    }

    static double monotonicSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

private:
    int m_depth = 0;
};

// The kind of action being measured, for the trace.
std::string g_currentKind = "first load";

Gap measure(Heartbeat &heartbeat, const std::function<void()> &action)
{
    settle(40);
    heartbeat.reset();
    QTimer::singleShot(0, qApp, action);
    // The redraw, the layout and the painting that follow the action.
    settle(120);
    return {heartbeat.longestMs(), heartbeat.longestBusyMs()};
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    // As the app starts.
    platform::keepFreedMemory();
    // The offscreen platform reports at every tooltip-less window that it cannot pass size hints.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && !message.contains(u"propagateSizeHints"_s))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TracingApplication app(argc, argv);
    // The app's theme, as the app sets it at start: its style sheet styles every widget the panel makes.
    applyAppTheme(app, buildAppTheme());
    Coach &coach = seededCoach();
    // The app has drawn its login page before the panel comes: fonts and styles are set up by then.
    {
        QLineEdit warmUp(u"Öğrenci"_s);
        warmUp.show();
        warmUp.repaint();
    }
    Heartbeat heartbeat;
    std::unique_ptr<CoachPanelPage> page;
    // VESTREL_BENCH_TRACE_MS: the shortest gap traced (a frame unless told).
    if (const int traceMs = qEnvironmentVariableIntValue("VESTREL_BENCH_TRACE_MS"); traceMs > 0)
        heartbeat.m_traceAboveNs = qint64(traceMs) * 1'000'000;
    if (qEnvironmentVariableIntValue("VESTREL_BENCH_TRACE") == 1) {
        app.recording = true;
        heartbeat.m_trace = [&page, &app](double ms, double busy) {
            // Ends on the monotonic clock, for matching a profiler's samples (perf record -k monotonic).
            const double end = TracingApplication::monotonicSeconds();
            std::fprintf(stderr, "  gap %.1f ms, %.1f ms busy, %.6f to %.6f [%s] (panel %s, loading %d, tiles %lld)\n", ms,
                         busy, end - ms / 1e3, end, g_currentKind.c_str(),
                         page ? "made" : "none",
                         page ? int(page->state().loading()) + (page->state().loadError() ? 10 : 0) : -1,
                         [&page] {
                             // Found, not asked for: asking makes the frame at once.
                             auto *sidebar = page ? page->findChild<StudentSidebar *>() : nullptr;
                             return sidebar ? (long long)sidebar->tiles().size() : -1LL;
                         }());
            app.printHandled();
        };
        // What a beat ends was traced with its gap or belonged to a short one.
        heartbeat.m_beat = [&app] { app.handled.clear(); };
    }
    settle(100);

    // The first load: the panel made as the gate makes it after sign-in, until its list is drawn.
    heartbeat.reset();
    QElapsedTimer loadClock;
    loadClock.start();
    QTimer::singleShot(0, qApp, [&] {
        auto store = std::make_shared<SupabaseCoachStore>(*coach.client, coach.userId);
        page = std::make_unique<CoachPanelPage>(store, [] {});
        page->resize(1366, 768);
        page->show();
    });
    const auto loaded = [&] {
        return page && !page->state().loading() && !page->sidebar()->isFillingList() &&
               page->sidebar()->tiles().size() == kStudents;
    };
    while (!loaded()) {
        settle(5);
        if (loadClock.elapsed() > 120'000)
            qFatal("the panel did not load within two minutes");
    }
    settle(100);
    const double firstLoadGap = heartbeat.longestMs();
    const double firstLoadBusy = heartbeat.longestBusyMs();
    const double firstLoadWall = double(loadClock.elapsed()) - 100;

    Results results;
    std::unique_ptr<PaintCounter> paints;
    std::map<std::string, std::vector<std::pair<double, int>>> paintsByKind;
    if (qEnvironmentVariableIntValue("VESTREL_BENCH_PAINTS") == 1) {
        paints = std::make_unique<PaintCounter>();
        paints->panel = page.get();
        qApp->installEventFilter(paints.get());
    }
    const std::string paintsOf = qEnvironmentVariable("VESTREL_BENCH_PAINTS_OF").toStdString();
    // VESTREL_BENCH_STALE=1: after each action, once every page is built, compares what the window
    // shows with a fresh paint of it and tells where they differ.
    const bool checkStale = qEnvironmentVariableIntValue("VESTREL_BENCH_STALE") == 1;
    // VESTREL_BENCH_ONLY / VESTREL_BENCH_REPEAT: an action of a kind left out is not run at all; a
    // repeated one has `between` run before each further round, unmeasured.
    const std::string only = qEnvironmentVariable("VESTREL_BENCH_ONLY").toStdString();
    const int repeat = std::max(1, qEnvironmentVariableIntValue("VESTREL_BENCH_REPEAT"));
    const QString grabFolder = qEnvironmentVariable("VESTREL_BENCH_GRAB");
    std::map<std::string, int> grabbed;
    const auto grab = [&](const std::string &kind) {
        int &count = grabbed[kind];
        if (grabFolder.isEmpty() || count >= 3)
            return;
        StagedBuild::finishAll(page.get());
        QString name = QString::fromStdString(kind);
        name.replace(u' ', u'_');
        const QString file = grabFolder + u'/' + name + u'-' + QString::number(count++);
        page->grab().save(file + u".png"_s);
        // And the whole of each page's scrolled body, of which the window shows the top.
        int part = 0;
        for (QScrollArea *area : page->findChildren<QScrollArea *>(u"scrollSurface"_s))
            if (area->isVisible() && area->widget())
                area->widget()->grab().save(file + u"-body"_s + QString::number(part++) + u".png"_s);
    };
    const auto run = [&](const std::string &kind, const std::function<void()> &action,
                         const std::function<void()> &between = {}) {
        if (!only.empty() && kind.find(only) == std::string::npos)
            return;
        for (int round = 0; round < repeat; ++round) {
            if (round > 0 && between)
                measure(heartbeat, between);
            if (paints) {
                paints->byWidget = !paintsOf.empty() && kind.find(paintsOf) != std::string::npos;
                paints->pixels = 0;
                paints->paints = 0;
            }
            g_currentKind = kind;
            results.add(kind, measure(heartbeat, action));
            g_currentKind = "between";
            if (paints)
                paintsByKind[kind].push_back({paints->pixels, paints->paints});
            if (checkStale) {
                const auto building = [&] {
                    for (StagedBuild *build : page->findChildren<StagedBuild *>())
                        if (build->isBuilding())
                            return true;
                    return false;
                };
                do
                    settle(100);
                while (building());
                settle(100);
                const std::optional<ui_testing::StalePixels> stale = ui_testing::stalePixelsOf(*page);
                if (stale && stale->count > 0) {
                    const QRect box = stale->box;
                    std::printf("stale after %s: %d pixels in %d,%d %dx%d, under", kind.c_str(), stale->count, box.x(),
                                box.y(), box.width(), box.height());
                    for (QWidget *w = page->childAt(box.center()); w; w = w->parentWidget())
                        std::printf(" %s:%s", w->metaObject()->className(), qPrintable(w->objectName()));
                    std::printf("\n");
                }
            }
            grab(kind);
        }
    };
    CoachPanelPageState &state = page->state();
    StudentSidebar *sidebar = page->sidebar();
    const auto clickTile = [&](int index) {
        const QList<StudentTile *> tiles = sidebar->tiles();
        StudentTile *tile = tiles[index % tiles.size()];
        return [tile] { QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center()); };
    };

    for (int i = 0; i < 40; ++i)
        run("choose a student", clickTile(i * 7), clickTile(i * 7 + 1));
    for (int s = 0; s < 5; ++s) {
        measure(heartbeat, clickTile(s * 31 + 3));
        for (const auto &text : kCoachModuleTexts) {
            const CoachModule module = text.value;
            ModuleRailEntry *entry = page->rail()->entry(module);
            ModuleRailEntry *overview = page->rail()->entry(CoachModule::overview);
            const auto click = [](ModuleRailEntry *target) {
                return [target] { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); };
            };
            run("module " + text.name.toString().toStdString(), click(entry), click(overview));
        }
    }
    QLineEdit *search = sidebar->searchField();
    search->setFocus();
    // Typed through QTest, which takes ASCII keys only: "renci 1" finds "Öğrenci 1", "Öğrenci 10" ...
    for (const QString &text : {u"renci 1"_s, u"tyt"_s, u"19"_s}) {
        for (const QChar c : text)
            run("type in the search", [search, c] { QTest::keyClicks(search, QString(c)); },
                [search] { QTest::keyClick(search, Qt::Key_Backspace); });
        for (qsizetype i = 0; i < text.size(); ++i)
            run("type in the search", [search] { QTest::keyClick(search, Qt::Key_Backspace); },
                [search] { QTest::keyClicks(search, u"x"_s); });
    }
    for (int i = 0; i < 3; ++i) {
        run("open the calendar or library", [&] { state.openCalendar(); }, [&] { state.openLibrary(); });
        run("open the calendar or library", [&] { state.openLibrary(); }, [&] { state.openCalendar(); });
        run("choose a student", clickTile(i * 13 + 5), clickTile(i * 13 + 6));
    }
    for (int i = 0; i < 5; ++i) {
        run("a student changes", [&state, i] {
            CoachStudent student = *state.selectedStudent();
            CoachStudent::Changes changes;
            changes.note = u"not "_s + QString::number(i);
            state.updateStudent(student.copyWith(changes));
        });
        run("the minute's redraw", [&state] { state.tick(); });
    }
    // Let the queued writes end before the panel goes.
    while (state.saveQueue().isBusy())
        settle(20);

    if (paints) {
        // In windows: a panel of 1366 x 768 drawn whole is 1.
        constexpr double kWindow = 1366.0 * 768.0;
        std::printf("\nWhat the panel painted, per action\n");
        for (const auto &[kind, counts] : paintsByKind) {
            double pixels = 0;
            double events = 0;
            for (const auto &[area, n] : counts) {
                pixels += area;
                events += n;
            }
            std::printf("  %-28s %5.1f paints, %4.2f windows\n", kind.c_str(), events / double(counts.size()),
                        pixels / double(counts.size()) / kWindow);
        }
        std::vector<std::pair<std::string, std::pair<int, double>>> widgets(paints->widgets.begin(),
                                                                            paints->widgets.end());
        std::sort(widgets.begin(), widgets.end(),
                  [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
        if (!widgets.empty())
            std::printf("  by widget, in the actions of \"%s\":\n", paintsOf.c_str());
        for (std::size_t i = 0; i < std::min<std::size_t>(30, widgets.size()); ++i)
            std::printf("    %-60s %5d paints, %7.2f windows\n", widgets[i].first.c_str(), widgets[i].second.first,
                        widgets[i].second.second / kWindow);
    }
    std::printf("\nCoach panel, %d students with full files (target: every gap under 16 ms)\n", kStudents);
    std::printf("  gap = longest stretch between two beats of the UI thread; busy = the processor time the UI\n"
                "  thread spent within one gap (the rest of a gap it waited for a processor)\n");
    std::printf("  first load: %.0f ms until the list was drawn; longest gap %.1f ms, busy %.1f ms\n", firstLoadWall,
                firstLoadGap, firstLoadBusy);
    double worst = 0;
    double worstBusy = 0;
    int actions = 0;
    for (const auto &[kind, gaps] : results.byKind) {
        std::vector<double> walls;
        std::vector<double> busies;
        for (const Gap &gap : gaps) {
            walls.push_back(gap.wall);
            busies.push_back(gap.busy);
        }
        std::printf("  %-28s %3zu actions: gap median %5.1f, 90%% %5.1f, longest %5.1f ms; busy median %5.1f, "
                    "longest %5.1f ms\n",
                    kind.c_str(), gaps.size(), percentile(walls, 0.5), percentile(walls, 0.9),
                    *std::max_element(walls.begin(), walls.end()), percentile(busies, 0.5),
                    *std::max_element(busies.begin(), busies.end()));
        worst = std::max(worst, *std::max_element(walls.begin(), walls.end()));
        worstBusy = std::max(worstBusy, *std::max_element(busies.begin(), busies.end()));
        actions += int(gaps.size());
    }
    std::printf("  all %d actions: longest gap %.1f ms, longest busy stretch %.1f ms\n", actions, worst, worstBusy);
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) > 0)
        std::printf("  (machine load average %.1f on %d processors)\n", load[0], QThread::idealThreadCount());
    page.reset();
    dropSeededCoach();
    return 0;
}
