#pragma once
// The one application object of the test program, on Qt's offscreen platform (fonts, painters).

#include <QGuiApplication>

#include <cstdlib>

inline void useOffscreenApplication() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "host_qt_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
