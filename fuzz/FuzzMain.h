#pragma once

#include <QGuiApplication>
#include <cstdlib>

namespace bkd::fuzz {

// Fonts (the report layout) need an application of the GUI kind; no window is shown.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "bkd-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace bkd::fuzz
