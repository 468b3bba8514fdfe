/*
 * Tests the platform layer: Windows-1251 text and line files, atomic replacement of files through
 * cp1251::AtomicFile and writeFileAtomically, the settings store, the choice of program folder,
 * naming and resolving paths, and scripted dialogs. Each test builds its own files under freshDir
 * and checks them byte for byte with writeBytes and readBytes. The atomic tests look at the
 * writer's temporary files beside the target through temporaryFilesOf and newTemporaryPathOf. The
 * settings file under home() and the dialog script queue are shared by the whole process, which is
 * why the dialog test clears the script before it starts.
 */
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(Cp1251, RoundTripsCyrillicAndReportsLoss) {
    const QString text = QStringLiteral("Тирлант: Техплан ёЁ №");
    // lossy starts true, so the check after the call proves that encode set it to false rather
    // than leaving it as it was.
    bool lossy = true;
    QByteArray b = cp1251::encode(text, &lossy);
    EXPECT_FALSE(lossy);
    // Each of these characters encodes to a single byte, so the encoded size must equal the number
    // of QChars.
    EXPECT_EQ(b.size(), text.size());
    // The first byte is checked as well as the round trip, so a different single-byte code page
    // cannot pass.
    EXPECT_EQ((unsigned char)b[0], 0xD2); // Т
    EXPECT_EQ(cp1251::decode(b), text);
    // U+4E2D has no Windows-1251 byte, so the same flag now comes back true; the encoded bytes
    // themselves are not checked.
    cp1251::encode(QStringLiteral("a\u4e2db"), &lossy);
    EXPECT_TRUE(lossy);
}

TEST(Cp1251, ReadsCrlfAndLfWritesCrlfAtomically) {
    const QString dir = freshDir(QStringLiteral("cp"));
    const QString path = dir + QStringLiteral("/a.txt");
    // The input mixes CRLF and LF and has no final newline, so readLines must split on both
    // endings and still keep the last, unterminated line.
    writeBytes(path, QByteArray("one\r\ntwo\nthree"));
    auto r = cp1251::readLines(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.lines, (QStringList{"one", "two", "three"}));

    ASSERT_TRUE(cp1251::writeLines(path, {QStringLiteral("Раз"), QStringLiteral("два")}));
    // writeLines ends every line with CRLF, the last one included, and writes each letter as its
    // Windows-1251 byte.
    EXPECT_EQ(readBytes(path), QByteArray("\xD0\xE0\xE7\r\n\xE4\xE2\xE0\r\n"));

    // A write into a folder that does not exist fails and reports why.
    QString err;
    // A missing parent folder makes the write fail, and the optional last argument receives the
    // reason.
    EXPECT_FALSE(cp1251::writeLines(dir + QStringLiteral("/no/such/x.txt"), {QStringLiteral("x")}, &err));
    EXPECT_FALSE(err.isEmpty());
    // A missing file is reported as not ok rather than read as an empty list.
    EXPECT_FALSE(cp1251::readLines(dir + QStringLiteral("/missing.txt")).ok());
}

// Replacing a file: the old file's permissions stay, a link keeps pointing at
// the file it named, and a writer given up leaves no temporary file behind.
TEST(Cp1251, AtomicReplacementKeepsWhatTheFileWas) {
    const QString dir = freshDir(QStringLiteral("atomic"));
    const QString path = dir + QStringLiteral("/план.zvt"), link = dir + QStringLiteral("/ссылка.zvt");
    writeBytes(path, "old");
    // The owner-only mode is set beforehand so the check below shows that the replacement kept it
    // rather than taking a default mode.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QFile::Permissions before = QFile::permissions(path);
    ASSERT_TRUE(QFile::link(path, link));
    // The write goes through the link, so the link must stay a link and the new bytes must land in
    // the file it names.
    ASSERT_TRUE(cp1251::writeFileAtomically(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(path), before);
    {
        // While this uncommitted writer lives, exactly one temporary file exists beside path;
        // leaving the scope without commit removes it and leaves the old content.
        cp1251::AtomicFile f(path);
        f.write("half", 4);
        EXPECT_EQ(cp1251::temporaryFilesOf(path).size(), 1);
    }
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
    EXPECT_EQ(readBytes(path), QByteArray("new"));
}

// The temporary file is the writer's own: a file of the user's beside the
// file, whatever its name, is kept; what an earlier save of that file cut short
// left is removed (a save that replaced the link the file is reached through
// included), and so is nothing a save under way still writes.
TEST(Cp1251, TheWriterRemovesOnlyItsOwnLeftovers) {
    const QString dir = freshDir(QStringLiteral("leftovers"));
    const QString path = dir + "/p.zvt", link = dir + "/ссылка.zvt";
    writeBytes(path, "old");
    ASSERT_TRUE(QFile::link(path, link));
    // These are temporary names left by earlier saves of the file and of the link to it; a save
    // through the link must remove both.
    const QStringList leftovers{cp1251::newTemporaryPathOf(path), cp1251::newTemporaryPathOf(link)};
    const QString another = cp1251::newTemporaryPathOf(dir + "/q.zvt");
    QString lookalike = another; // the start of p's name, the hash of q's
    // lookalike begins like a temporary of p, but the rest of its name was made for q, so it is no
    // name the writer makes for p and must be kept.
    lookalike.replace("/.q.zvt.", "/.p.zvt.");
    // This is a fresh temporary-shaped name for p; below it becomes a link to a user's file, and
    // the save must leave the link alone.
    const QString linked = cp1251::newTemporaryPathOf(path);
    // None of these names was made by newTemporaryPathOf for p or for its link, so every one of
    // them must survive the save untouched.
    const QStringList users{path + ".tmp", dir + "/.p.zvt.tmp", another, lookalike, leftovers[0] + ".bak"};
    for (const QString& name : leftovers + users)
        writeBytes(name, "MY OWN NOTES");
    ASSERT_TRUE(QFile::link(dir + "/.p.zvt.tmp", linked)); // shaped as a leftover, a link to the user's file

    ASSERT_TRUE(cp1251::writeFileAtomically(link, "new"));
    EXPECT_EQ(readBytes(path), "new");
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
    for (const QString& name : users)
        EXPECT_EQ(readBytes(name), "MY OWN NOTES") << name.toStdString();
    EXPECT_TRUE(QFileInfo(linked).isSymLink());

    // Two writers overlap: first still holds its temporary file while second commits, so second's
    // cleanup must not take it; first commits last and wins.
    cp1251::AtomicFile first(path);
    first.write("first", 5);
    ASSERT_TRUE(cp1251::writeFileAtomically(path, "second"));
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(readBytes(path), "first");
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
}

// A file whose name is as long as a name may be (255 bytes) is replaced; the
// temporary name is cut from it on a whole character.
TEST(Cp1251, AFileOfTheLongestNameIsReplaced) {
    const QString dir = freshDir(QStringLiteral("long-names"));
    // Both names are 255 bytes as QFile::encodeName gives them: 251 ASCII letters plus ".zvt", and
    // one letter, 125 two-byte letters and ".zvt" (1 + 250 + 4). The temporary name adds a leading
    // dot, so it has to be shortened, and a cut at an odd byte would split a letter.
    for (const QString& name : {QString(251, u'a') + ".zvt", "a" + QString(125, u'п') + ".zvt"}) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString path = dir + "/" + name;
        writeBytes(path, "old");
        cp1251::AtomicFile file(path);
        file.write("new", 3);
        ASSERT_EQ(cp1251::temporaryFilesOf(path).size(), 1);
        // The temporary file sits in the same folder, behind a dot, and keeps at least the first
        // 12 characters of the name.
        EXPECT_TRUE(cp1251::temporaryFilesOf(path)[0].startsWith(dir + "/." + name.left(12)));
        QString error;
        EXPECT_TRUE(file.commit(&error)) << error.toStdString();
        EXPECT_EQ(readBytes(path), "new");
        EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
    }
}

// A writer told to replace a link puts the file in place of the link and
// leaves the file the link named as it was, whatever that file's mode.
TEST(Cp1251, AtomicReplacementOfALinkItself) {
    const QString dir = freshDir(QStringLiteral("atomic-link"));
    const QString target = dir + QStringLiteral("/чужой.zvt"), link = dir + QStringLiteral("/план.zvt");
    // Each case pairs a label for SCOPED_TRACE with a setup that makes the link's target, or
    // leaves it missing.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to a file", [&] { writeBytes(target, "theirs"); }},
        {"a link to a read-only file",
         [&] {
             writeBytes(target, "theirs");
             QFile::setPermissions(target, QFile::ReadOwner);
         }},
        {"a link that leads nowhere", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Write permission is given back before removal so the read-only case cannot carry into
        // the next pass; the same is done after the loop.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(target);
        QFile::remove(link);
        c.make();
        // For the dangling link the target is missing and before is empty, so the exists check
        // below expects that no target was created.
        const QByteArray before = readBytes(target);
        ASSERT_TRUE(QFile::link(target, link));
        QString error;
        // With AtLink::Replace the link itself is replaced by a regular file, and its target is
        // neither read nor written.
        ASSERT_TRUE(cp1251::writeFileAtomically(link, "mine", &error, cp1251::AtLink::Replace))
            << error.toStdString();
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readBytes(link), QByteArray("mine"));
        EXPECT_EQ(readBytes(target), before);
        EXPECT_EQ(QFileInfo::exists(target), !before.isEmpty());
        EXPECT_TRUE(cp1251::temporaryFilesOf(link).isEmpty());
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(Settings, StoresBySectionAndKeyWithDefault) {
    // A key that was never saved returns the third argument.
    EXPECT_EQ(settings::get("User", "Нет", "по умолчанию"), "по умолчанию");
    settings::save("User", "sOpenRisPath", QStringLiteral("/tmp/Растры"));
    EXPECT_EQ(settings::get("User", "sOpenRisPath"), QStringLiteral("/tmp/Растры"));
    settings::sync();
    EXPECT_TRUE(settings::fileName().startsWith(home()));
    // A value saved again as it stands does not write the file again: the
    // time it was written, set back, stays.
    const QDateTime written(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile f(settings::fileName());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is opened only so that setFileTime has a handle to work on; its content is not
        // touched.
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    settings::save("User", "sOpenRisPath", QStringLiteral("/tmp/Растры"));
    settings::sync();
    EXPECT_EQ(QFileInfo(settings::fileName()).lastModified(), written);
    // get sees the changed value at once, before any sync.
    settings::save("User", "sOpenRisPath", QStringLiteral("/tmp/Другие"));
    EXPECT_EQ(settings::get("User", "sOpenRisPath"), QStringLiteral("/tmp/Другие"));
    settings::remove("User", "sOpenRisPath");
    EXPECT_FALSE(settings::contains("User", "sOpenRisPath"));
}

TEST(ProgramFolder, ComesFromZvtHome) {
    // ПапкаПрограммы returns the same folder as home().
    EXPECT_EQ(ПапкаПрограммы(), home());
    // Backslashes become slashes, and the leading one does not make the path absolute: it is
    // joined to the program folder.
    EXPECT_EQ(вПапкеПрограммы(QStringLiteral("\\Архив\\x.txt")), home() + QStringLiteral("/Архив/x.txt"));
}

TEST(ProgramFolder, NeverABuildFolder) {
    const QString fallback = QStringLiteral("/home/u/.local/share/zvt");
    const QString installed = freshDir(QStringLiteral("installed"));
    const QString build = freshDir(QStringLiteral("zvt-build"));
    // This CMakeCache.txt marks build as a build folder, so an executable there is never taken as
    // the program folder.
    writeBytes(build + QStringLiteral("/CMakeCache.txt"), "CMAKE_HOME_DIRECTORY:INTERNAL=/src/zvt\n");
    // A set zvtHome wins even over a build folder; otherwise the executable's folder is used only
    // when it exists and is not a build folder, and fallback in every other case, an empty
    // executable included.
    const struct {
        QString zvtHome, executable, expected;
    } cases[] = {
        {QStringLiteral("/chosen"), build, QStringLiteral("/chosen")},
        {QString(), installed, installed},
        {QString(), build, fallback},
        {QString(), installed + QStringLiteral("/нет такой"), fallback},
        {QString(), QString(), fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(выбратьПапкуПрограммы(c.zvtHome, c.executable, fallback), c.expected)
            << c.executable.toStdString();
}

TEST(FileSystem, NamesOfPathsWithEitherSeparator) {
    auto& fs = ФайловаяСистема();
    struct Case {
        QString path, parent, name, base, ext;
    };
    // The parent comes back with forward slashes whatever separator came in, a trailing separator
    // is dropped before naming, a bare name has an empty parent, a dotless name has an empty
    // extension, and the extension keeps its case.
    const Case cases[] = {
        {"C:\\Prog\\Планы ЗВТ\\План 1.zvt", "C:/Prog/Планы ЗВТ", "План 1.zvt", "План 1", "zvt"},
        {"/home/u/dir.v2/plan", "/home/u/dir.v2", "plan", "plan", ""},
        {"plan.ZVT", "", "plan.ZVT", "plan", "ZVT"},
        {"/a/b/", "/a", "b", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs.GetParentFolderName(c.path), c.parent) << c.path.toStdString();
        EXPECT_EQ(fs.GetFileName(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(fs.GetBaseName(c.path), c.base) << c.path.toStdString();
        EXPECT_EQ(fs.GetExtensionName(c.path), c.ext) << c.path.toStdString();
    }
    // The comparison ignores case and looks only at the last extension.
    EXPECT_TRUE(расширениеРавно("plan.ZVT", "zvt"));
    EXPECT_FALSE(расширениеРавно("plan.zvt.bak", "zvt"));
}

TEST(FileSystem, RelativePathsFromTheGivenFolderNeverTheCurrentOne) {
    auto& fs = ФайловаяСистема();
    const struct {
        QString path, expected;
    } cases[] = {
        {QStringLiteral("Архив"), home() + QStringLiteral("/Архив")},
        {QStringLiteral("Планы ЗВТ\\Мои\\план.zvt"), home() + QStringLiteral("/Планы ЗВТ/Мои/план.zvt")},
        {QStringLiteral("/data/Архив"), QStringLiteral("/data/Архив")},
        {QStringLiteral("\\data\\Архив"), QStringLiteral("/data/Архив")},
        {QStringLiteral("C:\\Планы"), QStringLiteral("C:/Планы")},
        {QString(), QString()},
    };
    // The tests run in a folder holding "Архив" (tests/main.cpp): it is not taken.
    ASSERT_TRUE(fs.FolderExists(QStringLiteral("Архив")));
    // Each path goes once through ResolvePath from home() and once through путьОтПапкиПрограммы,
    // and both must agree: a relative path is joined to that folder, a leading slash or backslash
    // or a drive letter stays absolute, and an empty path stays empty.
    for (const auto& c : cases) {
        EXPECT_EQ(fs.ResolvePath(home(), c.path), c.expected) << c.path.toStdString();
        EXPECT_EQ(путьОтПапкиПрограммы(c.path), c.expected) << c.path.toStdString();
    }
}

TEST(FileSystem, CreatesFoldersAndCopiesWithOverwrite) {
    auto& fs = ФайловаяСистема();
    const QString dir = freshDir(QStringLiteral("fs")) + QStringLiteral("/a/b");
    // Neither a nor b exists yet, so CreateFolder has to make both levels.
    ASSERT_TRUE(fs.CreateFolder(dir));
    EXPECT_TRUE(fs.FolderExists(dir));
    writeBytes(dir + "/1.txt", "one");
    writeBytes(dir + "/2.txt", "two");
    // With overwrite false, an existing destination makes the copy fail and is left as it was.
    EXPECT_FALSE(fs.CopyFile(dir + "/1.txt", dir + "/2.txt", false));
    EXPECT_EQ(readBytes(dir + "/2.txt"), "two");
    EXPECT_TRUE(fs.CopyFile(dir + "/1.txt", dir + "/2.txt", true));
    EXPECT_EQ(readBytes(dir + "/2.txt"), "one");
    QString err;
    // A missing source fails and fills the optional error string.
    EXPECT_FALSE(fs.CopyFile(dir + "/none.txt", dir + "/3.txt", true, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(Dialogs, ScriptedAnswersAndRecord) {
    // The script is shared by the whole process; clearing it keeps queued answers and records from
    // earlier tests out of this one.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    EXPECT_EQ(dlg::message("Сохранить?", dlg::Buttons::YesNoCancel, dlg::Icon::Question, 1), dlg::Answer::No);
    // Nothing queued: the default button answers.
    EXPECT_EQ(dlg::message("Удалить?", dlg::Buttons::YesNo, dlg::Icon::Question, 2), dlg::Answer::No);
    // One queued input is used by the next input call; the call after that finds the queue empty
    // and gets nullopt.
    dlg::script::input(QStringLiteral("0.5"));
    EXPECT_EQ(dlg::input("Толщина линии"), std::optional<QString>("0.5"));
    EXPECT_EQ(dlg::input("Радиус"), std::nullopt);
    const auto& asked = dlg::script::asked();
    // Every call is recorded, scripted or not: two messages, then two inputs, in that order, each
    // with its text, title, default button and kind.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].text, "Сохранить?");
    // No title is passed in the call; the dialogs add the program's own title.
    EXPECT_EQ(asked[0].title, QStringLiteral("Тирлант: Техплан строительства"));
    EXPECT_EQ(asked[1].defaultButton, 2);
    EXPECT_EQ(asked[2].kind, "input");
    // pending counts queued answers not yet used, and every one was used.
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST(Dialogs, FocusGoesBackToTheControlThatHadIt) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // first comes first in the tab order, so the check at the end shows that the typed key did not
    // land there.
    auto* first = new QLineEdit(&window); // first in the tab order, as the file name is
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    // A window that writes into the main window moves its focus while it is open.
    QDialog dialog(&window);
    // modal stands in for the next exec: the callback shows the dialog, moves the main window's
    // focus to other, hides the dialog and returns Accepted, which exec then returns.
    dlg::script::modal([&](QDialog& d) {
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        other->setFocus();
        d.hide();
        QCoreApplication::processEvents();
        return int(QDialog::Accepted);
    });
    // exec must give focus back to field, which held it when the dialog opened, undoing the move
    // to other.
    EXPECT_EQ(dlg::exec(dialog), int(QDialog::Accepted));
    QCoreApplication::processEvents();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Typing through focusWidget proves the focus was really restored: Q lands in field, and first
    // stays empty.
    QTest::keyClicks(QApplication::focusWidget(), "Q");
    EXPECT_EQ(field->text(), "Q");
    EXPECT_EQ(first->text(), "");
}
