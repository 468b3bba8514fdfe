#include "core/Main.h"
#include "mainwindow/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zvt"));
    задатьГлавноеОкно([] {
        auto* form = new Form1;
        form->Form_Load();
        return form;
    });
    const QStringList args = QApplication::arguments();
    Main(args.size() > 1 ? args.at(1) : QString());
    return app.exec();
}
