// The start of the program: the main window is built while the splash stands,
// and the file type is registered beside the start, written only when its
// files are missing or differ.
#include "core/FileType.h"
#include "core/Globals.h"
#include "core/Main.h"
#include "core/frmSplash.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

ino_t inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(StartupPath, TheWindowIsBuiltWhileTheSplashStands) {
    const QString data = testsupport::freshDir("startup-xdg");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.toUtf8());
    // The raster engine's threads are kept to one until the first paint is done.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int poolThreads = pool->maxThreadCount();
    QPointer<QMainWindow> window;
    задатьГлавноеОкно([&window] {
        window = new QMainWindow;
        return window.data();
    });
    Main(QString(), true);
    // Main returns at once with the window shown and the splash still over it.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    frmSplash* splash = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSplash*>(w); s && s->isVisible()) splash = s;
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(pool->maxThreadCount(), 1);

    // The registration starts after the window's first paint, not on the way to it.
    const QString desktop = data + "/applications/zvt.desktop", mime = data + "/mime/packages/zvt.xml";
    EXPECT_FALSE(QFileInfo::exists(desktop));
    // However long the start takes on a busy machine (a hang aside).
    ASSERT_TRUE(testsupport::eventsUntil(
        [&] {
            QThreadPool::globalInstance()->waitForDone(20);
            return QFileInfo::exists(mime);
        },
        "the registration of the file type"));
    EXPECT_EQ(pool->maxThreadCount(), poolThreads);
    splash->close();
    delete window;

    // The registration is not written again when nothing changed.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(testsupport::kHangBoundMs))
        << testsupport::hangMessage("the registration to end");
    ASSERT_TRUE(QFileInfo::exists(desktop));
    ASSERT_TRUE(QFileInfo::exists(mime));
    const ino_t desktopNode = inode(desktop), mimeNode = inode(mime);
    const QString command = u'"' + QCoreApplication::applicationFilePath() + u'"';
    EXPECT_TRUE(RegisterFileType({".zvt", "zvt", ЗаголовокПрограммы, 0, command}, data));
    EXPECT_EQ(inode(desktop), desktopNode);
    EXPECT_EQ(inode(mime), mimeNode);
    // A changed command is written.
    EXPECT_TRUE(RegisterFileType({".zvt", "zvt", ЗаголовокПрограммы, 0, "\"/opt/zvt\""}, data));
    EXPECT_NE(inode(desktop), desktopNode);
    EXPECT_EQ(inode(mime), mimeNode);
    задатьГлавноеОкно({});
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
}
