// A bare Qt program: one empty main window at the given place, shown and
// painted. The start-up benchmark starts it beside the program, as the least a
// Qt program with a window of that size costs to start. It prints "painted"
// on its first paint and ends a few seconds later, unless the benchmark ends
// it first (once it has seen the window's pixels on the display).
//   bench_bare_window x y width height
#include "platform/FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    if (argc >= 5)
        w.setGeometry(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt(),
                      QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt());
    послеПервойПокраски(w, &w, 0, [] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(3000, [] { _exit(0); });
    });
    w.show();
    return app.exec();
}
