/*
 * Tests the helpers for file names, numbered copies, attachment kinds, launching programs, the
 * manual, folders and the recent-documents list, mostly through tables of cases run against real
 * files in fresh test folders. RecordingOpener installs a hook through УстановитьОткрыватель, so
 * opening a file only records its URL and reports the chosen success. dlg::script answers and
 * records the message boxes and dialogs instead of showing them. Several tests change state the
 * whole process shares: manual files in the program folder, ВерсияДокумента, the current folder
 * and the recent-documents file. They put it back at their end, so they assume nothing else
 * touches that state meanwhile.
 */
#include "core/Files.h"
#include "core/DocumentState.h"
#include "core/Office.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One byte is enough: the helpers under test look only at whether a file exists and what it is
// called.
void touch(const QString& path) {
    testsupport::writeBytes(path, "x");
}

// Records what would have been opened instead of launching a program.
struct RecordingOpener {
    // Each URL the code asked to open, in the order of the calls.
    QList<QUrl> opened;
    // Returned to the caller as the outcome of the open; a test sets it to false to get the
    // refused-open path.
    bool succeed = true;
    RecordingOpener() {
        // The hook captures this, so it may only be called while the object lives; the destructor
        // removes it.
        УстановитьОткрыватель([this](const QUrl& u) {
            opened << u;
            return succeed;
        });
    }
    // Installing an empty function drops the hook that holds this, so later tests cannot call into
    // a destroyed object.
    ~RecordingOpener() { УстановитьОткрыватель({}); }
};

} // namespace

// The name is passed by reference. The test expects ".ZVT" appended when the name does not already
// end in it in any letter case, and the shown name to be the file part without folder or
// extension. For example, "x.txt" becomes "x.txt.ZVT" and shows as "x.txt". Both slash and
// backslash paths are split, and an empty name stays empty.
TEST(Files, DocumentDisplayName) {
    struct Case {
        const char* name;
        const char* extended;
        const char* shown;
    };
    const Case cases[] = {
        {"", "", ""},
        {"План 1", "План 1.ZVT", "План 1"},
        {"a.zvt", "a.zvt", "a"},
        {"b.ZVT", "b.ZVT", "b"},
        {"x.txt", "x.txt.ZVT", "x.txt"},
        {"/home/u/Планы/Дом (2).zvt", "/home/u/Планы/Дом (2).zvt", "Дом (2)"},
        {"D:\\Планы\\Дом", "D:\\Планы\\Дом.ZVT", "Дом"},
    };
    for (const Case& c : cases) {
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ИмяФайлаДокумента(name), QString::fromUtf8(c.shown)) << c.name;
        EXPECT_EQ(name, QString::fromUtf8(c.extended)) << c.name;
    }
}

// Expected results: the last bracketed group counts ("(1)(2)" gives 2). Leading digits are read
// with blanks allowed around them ("(3a)" gives 3, "( 7 )" gives 7). No opening bracket, a minus
// sign, an empty path or a number too large for int all give 0.
TEST(Files, NumberInBrackets) {
    struct Case {
        const char* path;
        int number;
    };
    const Case cases[] = {
        {"План (12).zvt", 12},     {"План ().zvt", 0},
        {"План (3a)", 3},          {"План 12).zvt", 0},
        {"План.zvt", 0},           {"", 0},
        {"/d/План ( 7 ) .zvt", 7}, {"D:\\d\\Д (10).doc", 10},
        {"План (-2).zvt", 0},      {"(5)", 5},
        {"План (1)(2).zvt", 2},    {"План (99999999999).zvt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(НомерВСкобках(QString::fromUtf8(c.path)), c.number) << c.path;
}

// Expected results: true, and the path rewritten to the matching copy with the highest bracket
// number. The comparison is numeric, so "Д (10).doc" beats "Д (2).doc". The bare name counts when
// it alone exists. Another extension or another base name never matches, and without a match the
// path is left as given and the result is false.
TEST(Files, NewestNumberedCopy) {
    struct Case {
        QStringList present;
        const char* expected; // file name written back
        bool found;
    };
    const Case cases[] = {
        {{"Д.doc", "Д (2).doc", "Д (10).doc"}, "Д (10).doc", true},
        {{"Д (3).doc"}, "Д (3).doc", true},
        {{"Д.doc"}, "Д.doc", true},
        {{"Д2.doc", "Д (5).odt", "Другой (7).doc"}, "Д.doc", false},
        {{}, "Д.doc", false},
        // Letter case does not matter, and the file that is there is given.
        {{"д (4).DOC"}, "д (4).DOC", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder per case, so files touched for one case cannot match in the next.
        const QString dir = testsupport::freshDir(QStringLiteral("copies%1").arg(n++));
        for (const QString& f : c.present)
            touch(dir + "/" + f);
        QString path = dir + "/Д.doc";
        EXPECT_EQ(ПоследняяКопияФайла(path), c.found) << c.present.join(", ").toStdString();
        EXPECT_EQ(path, dir + "/" + QString::fromUtf8(c.expected));
    }
    // A name with no folder is expected to give false; the path is not checked afterwards.
    QString bare = "Д.doc";
    EXPECT_FALSE(ПоследняяКопияФайла(bare));
}

// The same extension can be accepted for one kind number and refused for another. Kinds -1 and 8
// refuse even "pdf". A name whose last part has no dot has no extension, even when a folder name
// has one ("/d/a.b/pdf"). Letter case is ignored ("a.Pln").
TEST(Files, AttachmentKinds) {
    struct Case {
        const char* name;
        int kind;
        bool allowed;
    };
    const Case cases[] = {
        {"scan.PDF", 1, true},  {"plan.jpeg", 3, false}, {"plan.jpg", 3, true},    {"plan.TIFF", 0, true},
        {"plan.dwg", 0, true},  {"plan.dwg", 3, false},  {"a.xml", 2, true},       {"a.xml", 4, true},
        {"a.pdf", 4, false},    {"a.jpg", 5, true},      {"a.zip", 6, true},       {"a.zip", 2, false},
        {"model.skp", 7, true}, {"model.skp", 6, false}, {"model.rvt", 7, true},   {"a.pdf", 8, false},
        {"a.pdf", -1, false},   {"pdf", 1, false},       {"/d/a.b/pdf", 1, false}, {"D:\\x\\a.Pln", 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ПроверитьТипФайла(c.name, c.kind), c.allowed) << c.name << " " << c.kind;
}

// ИтогЗапуска separates three outcomes. A program that never started has started false and an
// error text. A normal exit has ended() true and the program's own exit code. A program killed by
// a signal has started and crashed true, ended() false and an error text.
TEST(Files, RunsAProgramAndReportsHowItEnded) {
    {
        const ИтогЗапуска r = ЗапуститьИЖдать("/nonexistent/zvt-no-such-program", {});
        EXPECT_FALSE(r.started);
        EXPECT_FALSE(r.ended());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_NE(r.exitCode, 0) << "a program that never ran has no exit code 0";
    }
    {
        const ИтогЗапуска r = ЗапуститьИЖдать("sh", {"-c", "exit 3"});
        EXPECT_TRUE(r.ended());
        EXPECT_EQ(r.exitCode, 3);
    }
    {
        // The shell kills itself with SIGKILL, so it has no exit status of its own to report.
        const ИтогЗапуска r = ЗапуститьИЖдать("sh", {"-c", "kill -KILL $$"});
        EXPECT_TRUE(r.started);
        EXPECT_TRUE(r.crashed);
        EXPECT_FALSE(r.ended());
        EXPECT_FALSE(r.error.isEmpty());
    }
    {
        // Arguments go over as they are: blanks and quotes need no quoting.
        const QString out = testsupport::freshDir("run") + "/вывод файл.txt";
        // With sh -c, the word after the script becomes $0, so the next two arguments are $1 and
        // $2. printf writes $1 unchanged to the file $2. The file then matches the argument byte
        // for byte only if no argument was split or re-quoted, and the output path itself holds a
        // blank and Cyrillic letters.
        const ИтогЗапуска r =
            ЗапуститьИЖдать("sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", "a \"b\" c", out});
        EXPECT_TRUE(r.ended());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(testsupport::readBytes(out), QByteArray("a \"b\" c"));
    }
}

// The wait for a program runs the window's events and sleeps meanwhile: the
// program waits for a line that a timer of the window writes into a named
// pipe 0.4 s on, so its wait ends only because the events ran, and the
// processor time spent in it is that of a sleep, not of a poll.
TEST(Files, WaitingKeepsEventsGoingWithoutSpinning) {
    // The fresh folder lets mkfifo succeed; it fails when the name already exists.
    const QString pipe = testsupport::freshDir("wait") + "/go";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    bool told = false;
    // Destroying this parent at the end of the test drops a timer that has not yet fired, so the
    // lambda never runs with its captured locals gone.
    QObject timers; // the timer goes with the test
    // A single-shot timer only fires when the event loop runs, so told becoming true proves events
    // were processed during the wait.
    QTimer::singleShot(400, &timers, [&] {
        // The open waits for the program's open of the pipe for reading.
        QFile go(pipe);
        // True only when the open succeeded and all three bytes were written.
        told = go.open(QIODevice::WriteOnly) && go.write("go\n") == 3;
    });
    // A wait that ran no events would wait without end: the line is then
    // written from outside the events, and the test fails.
    int rescued = -1;
    // std::clock counts the processor time of this process, not wall time. A busy wait of about
    // 0.4 s would spend far more than the 0.15 s allowed below.
    const std::clock_t cpu = std::clock();
    const ИтогЗапуска r = [&] {
        const testsupport::HangRescue rescue("the program to read its line", [&] {
            // Opening the FIFO for reading and writing means the open does not wait for another
            // reader. O_CLOEXEC keeps the descriptor out of programs started later.
            rescued = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (rescued >= 0 && ::write(rescued, "go\n", 3) != 3) ADD_FAILURE() << "no line written";
        });
        // The pipe becomes $1. read blocks until a whole line arrives, so the program ends only
        // after a write.
        return ЗапуститьИЖдать("sh", {"-c", "read line < \"$1\"", "sh", pipe});
    }();
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // The descriptor is closed only once the program has ended, so the line written through it
    // stays open for the reader until then.
    if (rescued >= 0) ::close(rescued);
    EXPECT_TRUE(r.ended());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(told) << "window events are processed during the wait";
    EXPECT_LT(cpuSeconds, 0.15) << "the wait must sleep, not poll";
}

// Works in the real program folder. It removes the three manuals first so that every lookup starts
// from a known set. Expected results: 6 falls back to the base name when nothing is there, prefers
// the 2017 file over the 03 file, and takes 03 once 2017 is gone. 63 takes the 2017 file, 33 takes
// only the 03 file, and 2 always gives the base name.
TEST(Files, UserManualByVersion) {
    const QString dir = ПапкаПрограммы();
    const QString base = "Руководство пользователя.doc", v2017 = "Руководство пользователя 2017.doc",
                  v03 = "Руководство пользователя 03.doc";
    for (const QString& f : {base, v2017, v03})
        QFile::remove(dir + "/" + f);
    EXPECT_EQ(ФайлРуководства(6), base);
    touch(dir + "/" + v2017);
    EXPECT_EQ(ФайлРуководства(63), v2017);
    EXPECT_EQ(ФайлРуководства(33), base) << "the 2017 manual is never taken for version 03";
    touch(dir + "/" + v03);
    EXPECT_EQ(ФайлРуководства(33), v03);
    EXPECT_EQ(ФайлРуководства(6), v2017);
    EXPECT_EQ(ФайлРуководства(2), base) << "version 02 takes the base manual without looking";
    QFile::remove(dir + "/" + v2017);
    EXPECT_EQ(ФайлРуководства(6), v03);
    QFile::remove(dir + "/" + v03);
}

TEST(Files, OpensTheManualOrSaysWhyNot) {
    const QString dir = ПапкаПрограммы();
    // The manual lookup below follows the rules for 6 from the test above. The saved value is
    // written back at the end because ВерсияДокумента is shared by every test.
    const int version = ВерсияДокумента;
    ВерсияДокумента = 6;
    RecordingOpener opener;
    dlg::script::clear();

    // With no manual present: exactly one box and no open call.
    ОткрытьРуководство();
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(opener.opened.isEmpty());
    const dlg::Asked& missing = dlg::script::asked()[0];
    EXPECT_TRUE(missing.text.startsWith("Руководство пользователя не найдено. Оно должно находиться в папке "
                                        "программы: " +
                                        dir + " в файле: \"Руководство пользователя.doc\"."));
    // The box names the file and the folder and says what to do in words of this system.
    EXPECT_TRUE(missing.text.endsWith("Скопируйте файл руководства в эту папку и снова нажмите F1 или кнопку "
                                      "\"Помощь\"."))
        << missing.text.toStdString();
    EXPECT_EQ(missing.icon, dlg::Icon::Exclamation);

    // The 2017 file is found for version 6, and the opener receives its local-file URL without any
    // box.
    touch(dir + "/Руководство пользователя 2017.doc");
    dlg::script::clear();
    ОткрытьРуководство();
    EXPECT_TRUE(dlg::script::asked().empty());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toLocalFile(), dir + "/Руководство пользователя 2017.doc");

    // The box list was cleared at 229 and the successful open asked nothing, so the single box
    // counted at 237 is the refusal message.
    opener.succeed = false;
    ОткрытьРуководство();
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    const QString refused = dlg::script::asked()[0].text;
    EXPECT_TRUE(refused.startsWith("Не удается открыть Руководство пользователя. Файл \"" + dir +
                                   "/Руководство пользователя 2017.doc\" не открылся"))
        << refused.toStdString();
    EXPECT_TRUE(refused.endsWith("откройте файл из папки программы: " + dir + "."));
    // Checks every recorded box, not only the last one, for the two listed words.
    for (const dlg::Asked& a : dlg::script::asked())
        for (const char* windowsWord : {"Пуск", "Проводник"})
            EXPECT_FALSE(a.text.contains(windowsWord));

    QFile::remove(dir + "/Руководство пользователя 2017.doc");
    ВерсияДокумента = version;
    dlg::script::clear();
}

// Each folder number is compared with the Qt location it is expected to map to. An unknown number
// gives an empty string.
TEST(Files, SpecialFolders) {
    EXPECT_EQ(СистемнаяПапка(5), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(СистемнаяПапка(0x28), QDir::homePath());
    EXPECT_EQ(СистемнаяПапка(12345), "");
}

// A cancelled choice returns "" and sets ВыборПапкиОтменен. The dialog is recorded with kind
// "folder", the given title, and the start folder as its text.
TEST(Files, FolderBrowser) {
    dlg::script::clear();
    dlg::script::input(std::nullopt); // cancelled
    EXPECT_EQ(ВыбратьПапку(nullptr, ""), "");
    EXPECT_TRUE(ВыборПапкиОтменен);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].kind, "folder");
    EXPECT_EQ(dlg::script::asked()[0].title, "Выберите папку:");
    EXPECT_EQ(dlg::script::asked()[0].text, "") << "no folder preselected";

    const QString dir = testsupport::freshDir("browse");
    // The script is not cleared here, so the records build up and the second dialog is asked()[1].
    dlg::script::input(dir);
    EXPECT_EQ(ВыбратьПапку(nullptr, dir), dir);
    EXPECT_FALSE(ВыборПапкиОтменен) << "a following successful choice clears the flag";
    EXPECT_EQ(dlg::script::asked()[1].text, dir) << "opens on the start folder";
}

// An empty path counts as success and leaves the folder alone; a path that does not exist fails.
TEST(Files, CurrentFolder) {
    const QString before = QDir::currentPath();
    const QString dir = testsupport::freshDir("cwd");
    EXPECT_TRUE(УстановитьТекущуюПапку(""));
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(УстановитьТекущуюПапку(dir + "/нет"));
    EXPECT_TRUE(УстановитьТекущуюПапку(dir));
    EXPECT_EQ(QDir::currentPath(), dir);
    // Restored so later tests resolve relative paths as before.
    QDir::setCurrent(before);
}

TEST(Files, RecentDocuments) {
    const QString list =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
    // The file is removed first, so the check at 292 sees whether the first call created it.
    QFile::remove(list);
    const QString dir = testsupport::freshDir("recent");
    ДобавитьВНедавние(dir + "/нет.zvt");
    EXPECT_FALSE(QFile::exists(list)) << "a missing file is not added";

    const QString doc = dir + "/План 1.zvt";
    touch(doc);
    // Adding the same file twice is expected to keep a single bookmark whose count reaches 2.
    ДобавитьВНедавние(doc);
    ДобавитьВНедавние(doc);
    const QByteArray xml = testsupport::readBytes(list);
    const QByteArray href = QUrl::fromLocalFile(doc).toEncoded();
    EXPECT_EQ(xml.count("<bookmark href=\"" + href + "\""), 1) << xml.constData();
    EXPECT_TRUE(xml.contains("name=\"zvt\""));
    EXPECT_TRUE(xml.contains("count=\"2\""));

    // A deep list is written without indents, which would grow with the square of its depth.
    const QByteArray deep = testsupport::nested("<folder>", "x", "</folder>", 5000);
    testsupport::writeBytes(list, "<?xml version=\"1.0\"?><xbel version=\"1.0\">" + deep + "</xbel>");
    ДобавитьВНедавние(doc);
    const QByteArray written = testsupport::readBytes(list);
    EXPECT_TRUE(written.contains(deep));
    EXPECT_TRUE(written.contains("<bookmark href=\"" + href + "\""));
    EXPECT_LT(written.size(), 2 * deep.size());

    // A list the program cannot read is left alone.
    testsupport::writeBytes(list, "not xml <");
    // The unparseable content must come back byte for byte: nothing is written over it.
    ДобавитьВНедавние(doc);
    EXPECT_EQ(testsupport::readBytes(list), QByteArray("not xml <"));
    QFile::remove(list);
}

TEST(Office, FileUrls) {
    struct Case {
        const char* path;
        const char* url;
    };
    const Case cases[] = {
        {"C:\\Шаблоны ЗВТ\\План 1.odt",
         "file:///C:/%D0%A8%D0%B0%D0%B1%D0%BB%D0%BE%D0%BD%D1%8B%20%D0%97%D0%92%D0%A2/"
         "%D0%9F%D0%BB%D0%B0%D0%BD%201.odt"},
        {"/home/u/a b.odt", "file:///home/u/a%20b.odt"},
        {"file:///C:/a b.odt", "file:///C:/a%20b.odt"}, // one prefix only
        {"FILE:///C:/a%20b.odt", "file:///C:/a%20b.odt"},
        {"/tmp/100%.odt", "file:///tmp/100%25.odt"},
        {"/tmp/a#b.odt", "file:///tmp/a%23b.odt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ПутьВURL(QString::fromUtf8(c.path)), QString::fromUtf8(c.url)) << c.path;
    // SizeOO and PointOO are expected to carry the two values unchanged, negative and fractional
    // ones included.
    EXPECT_EQ(ПолучитьSizeOO(2.5, 4), (SizeOO{2.5, 4}));
    EXPECT_EQ(ПолучитьPointOO(-1, 3.25), (PointOO{-1, 3.25}));
}
