// A bare Qt program: one empty main window at the given place, shown and
// painted. The start-up benchmark starts it beside the program, as the least a
// Qt program with a window of that size costs to start. It prints "painted"
// on its first paint and ends.
//   bench_bare_window x y width height
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>
#include <unistd.h>

namespace {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // The filter runs before the window paints; the line goes out
            // once the turn of events that paints it is done.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                    _exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    if (argc >= 5)
        w.setGeometry(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt(),
                      QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt());
    FirstPaint watch;
    w.installEventFilter(&watch);
    w.show();
    return app.exec();
}
