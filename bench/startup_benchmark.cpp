// The app's start against a bare Qt Widgets window (bench/startup/bare_window.cpp): each program is
// started, and the time until the X server reports its first window mapped is taken; the two are
// started in turns, pair after pair, and the medians and their ratio are printed. Target: the app's
// first window within 1.5 times the bare window's. Runs on the display in DISPLAY, or starts an Xvfb
// of its own when there is none:
//   build/bench/startup_benchmark [pairs]
// The app starts signed out (a fresh HOME), so its window opens on the login page; it needs a build
// with a backend key (any, as the run command makes), or it shows a message box instead.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

pid_t spawn(const std::string &program, const std::vector<std::string> &environment)
{
    std::vector<char *> env;
    for (const std::string &entry : environment)
        env.push_back(const_cast<char *>(entry.c_str()));
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        return -1;
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The shared libraries mapped into the process now (the program itself and the loader excluded).
int loadedLibraries(pid_t pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash);
        if (path.contains(".so") && !path.contains("/ld-linux"))
            files.insert(path);
    }
    return int(files.size());
}

struct Start {
    double ms = -1;
    // Shared libraries in the process when its window was mapped.
    int libraries = -1;
    // The size of that window.
    int width = 0;
    int height = 0;
};

// Milliseconds from the start of the program until the X server maps a top-level window.
Start timeToFirstWindow(xcb_connection_t *connection, const std::string &program,
                        const std::vector<std::string> &environment)
{
    while (xcb_generic_event_t *stale = xcb_poll_for_event(connection))
        free(stale);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = spawn(program, environment);
    if (pid < 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    Start start;
    while (start.ms < 0) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event)
            break;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            start.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            // Held still at once, so that what it loads after the map is not counted.
            kill(pid, SIGSTOP);
            start.libraries = loadedLibraries(pid);
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (xcb_get_geometry_reply_t *geometry =
                    xcb_get_geometry_reply(connection, xcb_get_geometry(connection, map->window), nullptr)) {
                start.width = geometry->width;
                start.height = geometry->height;
                free(geometry);
            }
        }
        free(event);
    }
    stop(pid);
    // Let the server settle before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const QString here = QCoreApplication::applicationDirPath();
    const std::string app = QDir(here).absoluteFilePath(QStringLiteral("../vestrel")).toStdString();
    const std::string bare = QDir(here).absoluteFilePath(QStringLiteral("startup_bare_window")).toStdString();

    std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    pid_t xvfb = -1;
    if (display.empty()) {
        display = ":" + std::to_string(90 + getpid() % 50);
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            env.emplace_back(*e);
        std::vector<char *> args{const_cast<char *>("/usr/bin/Xvfb"), display.data(), const_cast<char *>("-screen"),
                                 const_cast<char *>("0"), const_cast<char *>("1366x768x24"),
                                 const_cast<char *>("-nolisten"), const_cast<char *>("tcp"), nullptr};
        if (posix_spawn(&xvfb, args[0], nullptr, nullptr, args.data(), environ) != 0) {
            std::fprintf(stderr, "no DISPLAY and no Xvfb to start\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot reach the X server %s\n", display.c_str());
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // Both programs see the same plain environment: the display, a fresh home, no platform override.
    QTemporaryDir home;
    std::vector<std::string> environment{"DISPLAY=" + display, "HOME=" + home.path().toStdString(),
                                         "XDG_RUNTIME_DIR=" + home.path().toStdString(), "LANG=C.UTF-8",
                                         "PATH=/usr/bin:/bin"};
    if (const char *tz = std::getenv("TZ"))
        environment.push_back(std::string("TZ=") + tz);

    // One start of each first, so that neither is measured cold from the disk.
    timeToFirstWindow(connection, bare, environment);
    const Start first = timeToFirstWindow(connection, app, environment);
    // The root view is at least 900 x 600; anything smaller is a message box, as a build without a
    // backend key shows instead of the window, and would time the wrong thing.
    if (first.width < 900 || first.height < 600) {
        std::fprintf(stderr,
                     "Vestrel's first window is %d x %d, not its main window: build it with a backend key "
                     "(-DVESTREL_BACKEND_KEY=..., as the run command does)\n",
                     first.width, first.height);
        return 1;
    }
    std::vector<double> appTimes;
    std::vector<double> bareTimes;
    // The fewest seen: the notice reaches us a moment after the map, while the program goes on.
    int appLibraries = 1 << 30;
    int bareLibraries = 1 << 30;
    for (int i = 0; i < pairs; ++i) {
        const Start bareStart = timeToFirstWindow(connection, bare, environment);
        const Start appStart = timeToFirstWindow(connection, app, environment);
        bareTimes.push_back(bareStart.ms);
        appTimes.push_back(appStart.ms);
        bareLibraries = std::min(bareLibraries, bareStart.libraries);
        appLibraries = std::min(appLibraries, appStart.libraries);
    }
    xcb_disconnect(connection);
    if (xvfb > 0)
        stop(xvfb);

    const double appMedian = median(appTimes);
    const double bareMedian = median(bareTimes);
    std::printf("Start until the first window is mapped, median of %d interleaved pairs\n", pairs);
    std::printf("  bare Qt Widgets window: %.1f ms, %d shared libraries loaded\n", bareMedian, bareLibraries);
    std::printf("  Vestrel:                %.1f ms, %d shared libraries loaded\n", appMedian, appLibraries);
    std::printf("  ratio: %.2f (target at most 1.5)\n", appMedian / bareMedian);
    return 0;
}
