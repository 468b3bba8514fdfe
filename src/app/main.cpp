#include "core/Main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zvt"));
    const QStringList args = QApplication::arguments();
    Main(args.size() > 1 ? args.at(1) : QString());
    return app.exec();
}
