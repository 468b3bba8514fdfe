/*
 * Tests start-up pieces: the sizes of the global name lists, registering the document type under a
 * per-user folder passed in as home, and the ways the splash dialog closes. Registration writes a
 * desktop entry and a MIME package file under that folder. The splash tests drive keys, clicks and
 * the splash's one-second clock through Qt's test helpers.
 */
#include "core/FileType.h"
#include "core/Globals.h"
#include "core/frmSplash.h"
#include "testsupport.h"

#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Startup, GlobalNames) {
    // The signature is 30 characters long, counting the quotes that wrap it.
    EXPECT_EQ(ПодписьФайла.size(), 30);
    EXPECT_TRUE(ПодписьФайла.startsWith('"') && ПодписьФайла.endsWith('"'));
    EXPECT_EQ(ЗнакиТочек.size(), 17);
    EXPECT_EQ(ЗнакиТочек[15], "окруж. 1 мм с точкой");
    EXPECT_EQ(ИменаСимволов.size(), 9);
    EXPECT_EQ(РасширениеДокумента(), "zvt");
}

TEST(Startup, RegistersTheDocumentTypeForTheUser) {
    const QString home = testsupport::freshDir("xdgreg");
    // Registration goes into a fresh folder of its own, so each run starts without old files.
    FileTypeRegistration r{".zvt", "zvt", ЗаголовокПрограммы, 0, "\"/opt/zvt/zvt\""};
    ASSERT_TRUE(RegisterFileType(r, home));
    const QByteArray desktop = testsupport::readBytes(home + "/applications/zvt.desktop");
    // The command is written as given, quotes included, followed by %f for the file to open.
    EXPECT_TRUE(desktop.contains("Exec=\"/opt/zvt/zvt\" %f"));
    EXPECT_TRUE(desktop.contains("MimeType=application/x-zvt;"));
    const QByteArray mime = testsupport::readBytes(home + "/mime/packages/zvt.xml");
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.zvt\""));
    EXPECT_TRUE(mime.contains(ЗаголовокПрограммы.toUtf8()));
    // A second start writes the same; a moved program rewrites the command.
    ASSERT_TRUE(RegisterFileType(r, home));
    // A repeated registration must leave the desktop file unchanged, byte for byte.
    EXPECT_EQ(testsupport::readBytes(home + "/applications/zvt.desktop"), desktop);
    r.command = "\"/home/u/zvt\"";
    RegisterFileType(r, home);
    EXPECT_TRUE(
        testsupport::readBytes(home + "/applications/zvt.desktop").contains("Exec=\"/home/u/zvt\" %f"));
    // An empty command creates no open command.
    r.command.clear();
    RegisterFileType(r, home);
    EXPECT_FALSE(testsupport::readBytes(home + "/applications/zvt.desktop").contains("Exec="));
}

TEST(Startup, RegistrationFailsSilentlyWhereItCannotWrite) {
    const QString dir = testsupport::freshDir("xdgro");
    testsupport::writeBytes(dir + "/file", "x"); // a file where a folder is needed
    // A plain file stands where the folder for the entries must go, so writing fails and the call
    // returns false.
    EXPECT_FALSE(RegisterFileType({".zvt", "zvt", "d", 0, "c"}, dir + "/file"));
}

TEST(Startup, SplashClosesOnCharacterKeyFrameClickOrTimer) {
    {
        frmSplash s;
        s.show();
        QTest::keyClick(&s, Qt::Key_Right);
        EXPECT_TRUE(s.isVisible()) << "arrow keys type nothing";
        QTest::keyClick(&s, Qt::Key_F5);
        EXPECT_TRUE(s.isVisible());
        // Escape closes the splash with the Accepted result, not as a rejected dialog.
        QTest::keyClick(&s, Qt::Key_Escape);
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }
    {
        frmSplash s;
        s.show();
        QLabel* label = s.Frame1->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible()) << "a click on a label does nothing";
        // The click lands at (2, 2) of the frame, away from its label, and there it closes the
        // splash.
        QTest::mouseClick(s.Frame1, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(s.isVisible());
    }
    {
        frmSplash s;
        s.show();
        EXPECT_EQ(s.Часы1->interval(), 1000);
        ASSERT_TRUE(s.Часы1->isActive());
        // Until the clock has struck, however long that takes (a hang aside):
        // the splash has seen it first.
        bool struck = false;
        // Qt calls a signal's slots in the order they were connected, and this one is connected
        // after the splash's own, so once struck is set the splash has already handled the tick.
        QObject::connect(s.Часы1, &QTimer::timeout, &s, [&] { struck = true; });
        ASSERT_TRUE(testsupport::eventsUntil([&] { return struck; }, "the splash's clock to strike"));
        EXPECT_FALSE(s.isVisible());
    }
}
