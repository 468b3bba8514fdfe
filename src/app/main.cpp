/*
 * Starts the program: prepares the start, builds the Qt application with its translations and list
 * widths, registers how the main window is made for the command-line document, then runs Main.
 */
#include "core/Main.h"
#include "core/Translations.h"
#include "exchange/frmExchange.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/ComboPopup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    ПодготовитьЗапуск();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zvt"));
    ЗагрузитьПереводыQt(app);
    СпискиПоШиринеСтрок(app);
    const QString document = документКоманднойСтроки(QApplication::arguments());
    задатьГлавноеОкно([document] { return новоеГлавноеОкно(document); });
    ПодключитьОкноОбмена();
    Main(document);
    if (!document.isEmpty())
        QTimer::singleShot(0, [document] {
            if (Form1* form = Form1::instance()) открытьДокументКоманднойСтроки(*form, document);
        });
    return app.exec();
}
