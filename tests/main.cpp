#include "core/Files.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("ZVT_HOME", tmp.path().toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/xdg")).toUtf8());
    QApplication app(argc, argv);
    settings::useFile(tmp.path() + QStringLiteral("/settings/zvt.ini"));
    dlg::script::enable(true);
    // No test may launch a program of the desktop.
    УстановитьОткрыватель([](const QUrl&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
