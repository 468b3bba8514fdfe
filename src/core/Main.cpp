#include "core/Main.h"

#include "core/FileType.h"
#include "core/Globals.h"
#include "core/frmSplash.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <exception>

namespace {
MainWindowFactory g_factory;
}

void задатьГлавноеОкно(MainWindowFactory factory) { g_factory = std::move(factory); }

void Main(const QString& documentToOpen, bool showSplash) {
    try {
        (void)ФайловаяСистема();
        if (showSplash) {
            frmSplash splash;
            splash.exec();
        }
    } catch (const std::exception& e) {
        dlg::warning(QStringLiteral("Ошибка при запуске программы: ") + QString::fromUtf8(e.what()));
    }

    const QString exe = QCoreApplication::applicationFilePath();
    RegisterFileType({QStringLiteral(".zvt"), QStringLiteral("zvt"), ЗаголовокПрограммы, 0,
                      exe.isEmpty() ? QString() : u'"' + exe + u'"'});

    try {
        QWidget* w = g_factory ? g_factory() : nullptr;
        if (!w) {
            auto* stand = new QMainWindow;
            stand->setWindowTitle(ЗаголовокПрограммы);
            stand->resize(900, 600);
            w = stand;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        Q_UNUSED(documentToOpen); // opened by the main window once the document reader exists
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}
