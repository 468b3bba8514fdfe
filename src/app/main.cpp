#include "core/Main.h"
#include "core/Translations.h"
#include "exchange/frmExchange.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/ComboPopup.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char** argv) {
    ПодготовитьЗапуск();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zvt"));
    ЗагрузитьПереводыQt(app);
    СпискиПоШиринеСтрок(app);
    const QStringList args = QApplication::arguments();
    // A document named on the command line is taken from the folder the program
    // was started in, the one place where that folder counts.
    const QString document =
        args.size() > 1 && !args.at(1).isEmpty() ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
    задатьГлавноеОкно([document] {
        Form1* form = новоеГлавноеОкно();
        // A document given on the command line (a registered file type passes
        // it) takes the place of the blank plan of the first activation.
        if (!document.isEmpty()) form->ПланВерсииОткрыт = true;
        return form;
    });
    ПодключитьОкноОбмена();
    Main(document);
    if (!document.isEmpty())
        QTimer::singleShot(0, [document] {
            if (Form1* form = Form1::instance()) {
                const bool loading = ИдетЗагрузка;
                ИдетЗагрузка = true;
                form->Открыть(document, false);
                ИдетЗагрузка = loading;
            }
        });
    return app.exec();
}
