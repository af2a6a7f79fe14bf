// The app's start against a bare Qt Widgets window (bench/startup/bare_window.cpp): each program is
// started, and the time until the X server reports its first window mapped is taken; the two are
// started in turns, pair after pair, and the medians and their ratio are printed. Target: the app's
// first window within 1.5 times the bare window's. Runs on the display in DISPLAY, or starts an Xvfb
// of its own when there is none:
//   build/bench/startup_benchmark [pairs]
// The app starts signed out (a fresh HOME), so its first window is the login page.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

// Milliseconds from the start of the program until the X server maps a top-level window.
double timeToFirstWindow(xcb_connection_t *connection, const std::string &program,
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
    double ms = -1;
    while (ms < 0) {
        xcb_generic_event_t *event = xcb_wait_for_event(connection);
        if (!event)
            break;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        free(event);
    }
    stop(pid);
    // Let the server settle before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return ms;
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
    timeToFirstWindow(connection, app, environment);
    std::vector<double> appTimes;
    std::vector<double> bareTimes;
    for (int i = 0; i < pairs; ++i) {
        bareTimes.push_back(timeToFirstWindow(connection, bare, environment));
        appTimes.push_back(timeToFirstWindow(connection, app, environment));
    }
    xcb_disconnect(connection);
    if (xvfb > 0)
        stop(xvfb);

    const double appMedian = median(appTimes);
    const double bareMedian = median(bareTimes);
    std::printf("Start until the first window is mapped, median of %d interleaved pairs\n", pairs);
    std::printf("  bare Qt Widgets window: %.1f ms\n", bareMedian);
    std::printf("  Vestrel:                %.1f ms\n", appMedian);
    std::printf("  ratio: %.2f (target at most 1.5)\n", appMedian / bareMedian);
    return 0;
}
