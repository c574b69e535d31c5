/*
 * Writes start-up marks to standard error when BKD_TIMING is set, with the variable read once per
 * process. Times count from the process's start as the Linux kernel reports it, and elsewhere from
 * the first mark. The first-frame mark comes from an application-wide filter that fires on the
 * first paint of any top-level widget, then removes and deletes itself.
 */
#include "StartupTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace bkd::ui {

namespace {
bool enabled() {
    static const bool on = qEnvironmentVariableIsSet("BKD_TIMING");
    return on;
}

// Milliseconds since the process began: from the kernel's start time where it tells it, else
// since the first mark.
double sinceStart() {
#ifdef Q_OS_LINUX
    static const double startedMs = [] {
        std::ifstream stat("/proc/self/stat");
        std::string field;
        // Reads whitespace-separated fields up to the 22nd, which /proc/self/stat gives as the
        // start time in clock ticks since boot; CLOCK_BOOTTIME counts from the same point.
        for (int i = 0; i < 22 && stat >> field; ++i) {
        }
        const double ticks = std::strtod(field.c_str(), nullptr);
        return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
    }();
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startedMs;
#else
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1e6;
#endif
}

class FirstFrame : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            startupMark("first drawn frame");
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

void startupMark(const char* what) {
    if (enabled())
        std::fprintf(stderr, "bkd start: %8.1f ms  %s\n", sinceStart(), what);
}

void markFirstDrawnFrame() {
    if (enabled() && qApp)
        qApp->installEventFilter(new FirstFrame(qApp));
}

} // namespace bkd::ui
