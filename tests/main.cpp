#include "core/Files.h"
#include "core/UserPaths.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("ZVT_HOME", tmp.path().toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/xdg")).toUtf8());
    QApplication app(argc, argv);
    settings::useFile(tmp.path() + QStringLiteral("/settings/zvt.ini"));
    // Every test runs in a folder that holds the working folders of the program,
    // as a build folder the program was once started from does: a relative path
    // taken from the current folder instead of the program folder leads there.
    QTemporaryDir started;
    for (const QString& folder : РабочиеПапки())
        QDir(started.path()).mkpath(QFileInfo(folder).fileName());
    QDir::setCurrent(started.path());
    dlg::script::enable(true);
    // No test may launch a program of the desktop.
    УстановитьОткрыватель([](const QUrl&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
