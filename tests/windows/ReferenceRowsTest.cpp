// The rows of the reference-list search: which rows are taken, which match
// the typed words, how the found rows nest by their codes, the two sorts and
// the history of search texts.
#include "windows/ReferenceRows.h"
#include "definitions/Definitions.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Rows = QList<СтрокаСправочника>;

ТаблицаСправочников таблица(const QString& list, const Rows& rows) {
    ТаблицаСправочников t;
    for (const СтрокаСправочника& r : rows) {
        t.Справочник << list;
        t.Код << r.Код;
        t.Текст << r.Текст;
        t.Признак << QString();
    }
    return t;
}

СтрокиСправочника строки(const QString& list, const Rows& rows) {
    СтрокиСправочника s;
    s.Загрузить(таблица(list, rows), list, QString());
    return s;
}

QStringList коды(const Rows& rows) {
    QStringList out;
    for (const СтрокаСправочника& r : rows)
        out << r.Код;
    return out;
}

} // namespace

TEST(ReferenceRows, MatchWantsEveryWordInCodeOrText) {
    const СтрокиСправочника s = строки("dWall", {{"061001008000", "Шлакобетонные"}});
    struct Case {
        QString search;
        bool matches;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"  08   бетон ", true},
        {"БЕТОН 08", true},
        {"0610 шлак", true},
        {"8000 ш", true},        // code and text are one haystack
        {"бетон кирпич", false}, // the second word is missing
        {"08бетон", false},
        {"1 шлакобетонные", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.СтрокаПодходит(0, c.search), c.matches) << c.search.toStdString();
}

TEST(ReferenceRows, FoundRowsNestByTheirCodes) {
    const Rows documents = {
        {"558101000000", "Документ о праве"}, {"558101090000", "Решение"}, {"558101090100", "Документ суда"}};
    struct Case {
        const char* name;
        QString list;
        Rows rows;
        QString search;
        QList<УзелСправочника> nodes;
    } cases[] = {
        {"three levels",
         "dAll",
         documents,
         "",
         {{"r0", "", "558101000000 Документ о праве", true},
          {"r1", "r0", "558101090000 Решение", true},
          {"r2", "r1", "558101090100 Документ суда", false}}},
        {"a hidden parent gives the row to the nearest found ancestor",
         "dAll",
         documents,
         "документ",
         {{"r0", "", "558101000000 Документ о праве", true},
          {"r1", "r0", "558101090100 Документ суда", false}}},
        {"the parent may come after the child",
         "dAll",
         {{"558101090100", "Б"}, {"558101090000", "А"}},
         "",
         {{"r1", "", "558101090000 А", true}, {"r0", "r1", "558101090100 Б", false}}},
        {"the same code twice: two roots",
         "dAll",
         {{"558101090100", "Б"}, {"558101090100", "В"}},
         "",
         {{"r0", "", "558101090100 Б", false}, {"r1", "", "558101090100 В", false}}},
        {"one significant character hangs only under a code of value 0",
         "dAll",
         {{"3", "Три"}, {"30000", "Тридцать тысяч"}, {"000", "Ноль"}},
         "",
         {{"r2", "", "000 Ноль", true},
          {"r0", "r2", "3 Три", false},
          {"r1", "r2", "30000 Тридцать тысяч", false}}},
        {"the kinds of constructions are flat and show texts alone",
         "dConstructions",
         {{"100", "1. сооружения"}, {"110", "1.1. сооружения электроэнергетики"}},
         "",
         {{"r0", "", "1. сооружения", false}, {"r1", "", "1.1. сооружения электроэнергетики", false}}},
        {"nothing found: no nodes", "dAll", documents, "нет такого", {}},
    };
    for (Case& c : cases) {
        СтрокиСправочника s = строки(c.list, c.rows);
        EXPECT_EQ(s.ПоказатьНайденные(c.search), c.nodes) << c.name;
    }
}

TEST(ReferenceRows, ParentSearchShortensTheCodeStepByStep) {
    // Without 558101090000 the row of 558101090100 finds 558101000000 on the next pass.
    СтрокиСправочника s = строки("dAll", {{"558101000000", "А"}, {"777", "Б"}, {"558101090100", "В"}});
    s.ПоказатьНайденные(QString());
    EXPECT_EQ(s.НайтиРодителя(2), 0);
    EXPECT_EQ(s.НайтиРодителя(0), 0);
    EXPECT_EQ(s.НайтиРодителя(1), 1);
}

TEST(ReferenceRows, SortsStartFromTheListOrder) {
    СтрокиСправочника s =
        строки("dSort", {{"10", "б"}, {"abc", "а"}, {"9.5", "в"}, {"9", "г"}, {"x", "д"}, {"9", "е"}});
    s.СортироватьПоКоду();
    EXPECT_EQ(коды(s.Строки), QStringList({"abc", "x", "9", "9", "9.5", "10"}));
    EXPECT_EQ(s.Строки[2].Текст, "г");
    s.ВПорядкеСписка();
    EXPECT_EQ(коды(s.Строки), QStringList({"10", "abc", "9.5", "9", "x", "9"}));

    СтрокиСправочника names = строки(
        "dSort", {{"1", "Домик"}, {"2", "Дом"}, {"3", "ёлка"}, {"4", "яблоко"}, {"5", "Арка"}, {"6", "дом"}});
    names.СортироватьПоИмени();
    // A text and a longer one that begins with it, and texts that differ in case
    // only, keep their order; ё comes after я.
    EXPECT_EQ(коды(names.Строки), QStringList({"5", "1", "2", "6", "4", "3"}));
}

TEST(ReferenceRows, TakingRowsByListAndPrefix) {
    ТаблицаСправочников t = таблица("dAll", {{"558101000000", "А"}, {"558201000000", "Б"}, {"5581", "В"}});
    t.Справочник << "dall";
    t.Код << "558100000000";
    t.Текст << "Другой список";
    t.Признак << QString();
    struct Case {
        QString list, prefix;
        QStringList codes;
    } cases[] = {
        {"dAll", "", {"558101000000", "558201000000", "5581"}},
        {"dAll", "5581", {"558101000000", "5581"}},
        {"dAll", "9", {}},
        {"dNone", "", {}},
    };
    for (const Case& c : cases) {
        СтрокиСправочника s;
        s.Загрузить(t, c.list, c.prefix);
        EXPECT_EQ(коды(s.Строки), c.codes) << c.list.toStdString() << " " << c.prefix.toStdString();
        EXPECT_EQ(коды(s.СтрокиПоПорядку), c.codes);
    }
}

TEST(ReferenceRows, ListsOfTheWindowThatOpenedTheSearch) {
    struct Editor : QWidget, ИсточникСправочников {
        ТаблицаСправочников own;
        const ТаблицаСправочников& справочникиОкна() const override { return own; }
    } editor;
    QWidget plain;
    EXPECT_EQ(&СправочникиДляПоиска(&editor), &editor.own);
    EXPECT_EQ(&СправочникиДляПоиска(&plain), &Справочники);
    EXPECT_EQ(&СправочникиДляПоиска(nullptr), &Справочники);
}

TEST(SearchHistory, ReadingSkipsBlankAndDashLines) {
    const QString path = testsupport::freshDir("history-read") + "/clsflist.txt";
    EXPECT_TRUE(ПрочитатьИсторию(path).isEmpty());
    testsupport::writeBytes(path, cp1251::encode("кирпич\r\n\r\n-\r\n  два   слова  \r\nпо LF\nбез конца"));
    EXPECT_EQ(ПрочитатьИсторию(path), QStringList({"кирпич", "два слова", "по LF", "без конца"}));
}

TEST(SearchHistory, AppendsOnlyWhatTheFileDoesNotHold) {
    struct Case {
        QByteArray before; // nothing: no file
        QString text;
        bool written;
        QByteArray after;
    } cases[] = {
        {"кирпич\r\nбетон\r\n", "пич", false, "кирпич\r\nбетон\r\n"},
        {"кирпич\r\nбетон\r\n", "бет", false, "кирпич\r\nбетон\r\n"},
        {"кирпич\r\nбетон\r\n", "кир", true, "кирпич\r\nбетон\r\nкир\r\n"},
        {"кирпич\nбетон\n", "пич", false, "кирпич\nбетон\n"},
        {"кирпич", "кирпич", false, "кирпич"},
        {"кирпич", "кир", true, "кирпич\r\nкир\r\n"},
        {"", "  два   слова ", true, "два слова\r\n"},
        {"", "-", true, "-\r\n"},
        {"", "   ", false, ""},
        {"", "Ω-стена", false, ""}, // no place in the code page: never written as "?"
        {{}, "кир", false, {}},
    };
    for (const Case& c : cases) {
        const QString path = testsupport::freshDir("history-append") + "/clsflist.txt";
        if (!c.before.isNull()) testsupport::writeBytes(path, cp1251::encode(QString::fromUtf8(c.before)));
        EXPECT_EQ(ДобавитьВИсторию(path, c.text), c.written) << c.text.toStdString();
        if (c.after.isNull())
            EXPECT_FALSE(QFile::exists(path));
        else
            EXPECT_EQ(testsupport::readBytes(path), cp1251::encode(QString::fromUtf8(c.after)))
                << c.text.toStdString();
    }
}

// The append is one whole write: the new file takes the old one's place at once
// (a kill leaves the old or the new file, never a part of the line).
TEST(SearchHistory, AppendReplacesTheFileWhole) {
    const QString path = testsupport::freshDir("history-whole") + "/clsflist.txt";
    testsupport::writeBytes(path, cp1251::encode("кирпич\r\n"));
    testsupport::writeBytes(path + ".tmp", "MY OWN NOTES");
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    EXPECT_TRUE(ДобавитьВИсторию(path, QString(100000, u'ы')));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(testsupport::readBytes(path), cp1251::encode("кирпич\r\n" + QString(100000, u'ы') + "\r\n"));
    EXPECT_EQ(testsupport::readBytes(path + ".tmp"), "MY OWN NOTES");
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
}

// A lone CR ends a line where the history is read and where it is appended to:
// the new text stands on its own line and the old last line stays as it was.
TEST(SearchHistory, ALoneCarriageReturnEndsALine) {
    struct Case {
        QByteArray before;
        QString text;
        bool written;
        QStringList listed; // what the search box offers afterwards
    } cases[] = {
        {"кирпич\r", "кир", true, {"кирпич", "кир"}},
        {"кирпич\rбетон\r", "бет", false, {"кирпич", "бетон"}},
        {"кирпич\rбетон\r", "бетон", false, {"кирпич", "бетон"}},
        {"кирпич\rбетон\r", "камень", true, {"кирпич", "бетон", "камень"}},
        {"а\rб\r\nв\nг", "д", true, {"а", "б", "в", "г", "д"}},
    };
    for (const Case& c : cases) {
        const QString path = testsupport::freshDir("history-cr") + "/clsflist.txt";
        const QByteArray before = cp1251::encode(QString::fromUtf8(c.before));
        testsupport::writeBytes(path, before);
        QString error;
        EXPECT_EQ(ДобавитьВИсторию(path, c.text, &error), c.written) << c.text.toStdString();
        EXPECT_EQ(error, QString()) << c.text.toStdString();
        EXPECT_EQ(ПрочитатьИсторию(path), c.listed) << c.text.toStdString();
        // The old bytes stay as they were.
        EXPECT_TRUE(testsupport::readBytes(path).startsWith(before)) << c.text.toStdString();
    }
}

// Two instances that add at the same moment take turns on the file: no entry
// of either is lost.
TEST(SearchHistory, InstancesAppendingAtOnceLoseNothing) {
    const QString path = testsupport::freshDir("history-race") + "/clsflist.txt";
    testsupport::writeBytes(path, QByteArray());
    constexpr int kEach = 60;
    std::atomic<int> failed{0};
    auto appendMany = [&](char16_t who) {
        for (int i = 0; i < kEach; ++i)
            if (!ДобавитьВИсторию(path, QString(who) + QString::number(i))) ++failed;
    };
    std::thread first(appendMany, u'а'), second(appendMany, u'б');
    first.join();
    second.join();
    EXPECT_EQ(failed, 0);
    const QStringList listed = ПрочитатьИсторию(path);
    EXPECT_EQ(listed.size(), 2 * kEach);
    for (char16_t who : {u'а', u'б'})
        for (int i = 0; i < kEach; ++i)
            EXPECT_TRUE(listed.contains(QString(who) + QString::number(i))) << i;
}

// An append never waits without end on what another program does to the
// history: a lock held elsewhere is waited for a bounded time, after which the
// entry is not added and the reason says the file is in use; a named pipe in
// the file's place is refused without waiting for a writer: it is never
// opened. The lock is held (a hang aside), and a writer knocks at the pipe,
// until the append returns.
TEST(SearchHistory, AnAppendNeverWaitsWithoutEnd) {
    using namespace std::chrono_literals;
    const QString dir = testsupport::freshDir("history-held");
    const QByteArray held = cp1251::encode("стена\r\n");
    {
        const QString path = dir + "/clsflist.txt";
        testsupport::writeBytes(path, held);
        // Another open of the file locks it as another process would.
        const int other = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        QString error;
        bool written = true;
        {
            // An append that waited without end is let go, and fails the test.
            const testsupport::HangRescue rescue("the append to return",
                                                 [other] { ::flock(other, LOCK_UN); });
            written = ДобавитьВИсторию(path, "кирпич", &error, 300ms);
        }
        ::close(other);
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "файл занят другой программой");
        EXPECT_EQ(testsupport::readBytes(path), held);
        error.clear();
        EXPECT_TRUE(ДобавитьВИсторию(path, "кирпич", &error, 300ms)) << error.toStdString();
    }
    {
        const QString path = dir + "/pipe.txt";
        QString error;
        bool added = true;
        {
            const testsupport::NamedPipe pipe(path);
            added = ДобавитьВИсторию(path, "кирпич", &error);
            EXPECT_FALSE(pipe.openedByAReader()) << "waited for a writer of the pipe";
        }
        EXPECT_FALSE(added);
        EXPECT_TRUE(error.contains("именованный канал")) << error.toStdString();
    }
}

// An entry that cannot be added leaves the file as it was and says why; one
// that the file holds already, or an empty text, is no failure.
TEST(SearchHistory, AFailedAppendSaysWhy) {
    const QByteArray held = cp1251::encode("кирпич\r\n");
    const QString dir = testsupport::freshDir("history-fail");
    const QString notAFolder = dir + "/file";
    testsupport::writeBytes(notAFolder, "x");
    const QString readOnlyDir = dir + "/read-only";
    QDir().mkpath(readOnlyDir);
    testsupport::writeBytes(readOnlyDir + "/clsflist.txt", held);
    const QString small = dir + "/small/clsflist.txt";
    QDir().mkpath(dir + "/small");
    testsupport::writeBytes(small, QByteArray(900, 'x') + "\r\n");

    struct Case {
        const char* what;
        QString path;
        QString text;
        const char* reason; // a part of the reason; nullptr: no failure
    } cases[] = {
        {"a letter outside the code page", dir + "/cp/clsflist.txt", "Ω-арка", "нет знака «Ω»"},
        {"the file is gone", dir + "/gone/clsflist.txt", "кир", "файл не найден"},
        {"its folder is a file", notAFolder + "/clsflist.txt", "кир", ""},
        {"no rights to write", readOnlyDir + "/clsflist.txt", "кир", ""},
        {"the disk is full", small, QString(300, u'ы'), ""},
        {"held already", dir + "/cp/clsflist.txt", "кирпич", nullptr},
        {"blank", dir + "/cp/clsflist.txt", "   ", nullptr},
    };
    QDir().mkpath(dir + "/cp");
    testsupport::writeBytes(dir + "/cp/clsflist.txt", held);
    for (const Case& c : cases) {
        const QByteArray before = QFile::exists(c.path) ? testsupport::readBytes(c.path) : QByteArray();
        QString error;
        bool written = true;
        if (QLatin1String(c.what) == QLatin1String("no rights to write")) {
            QFile::setPermissions(readOnlyDir, QFile::ReadOwner | QFile::ExeOwner);
            const testsupport::PermissionsBind bind;
            written = ДобавитьВИсторию(c.path, c.text, &error);
            QFile::setPermissions(readOnlyDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (QLatin1String(c.what) == QLatin1String("the disk is full")) {
            // The write stops at 1000 bytes, as it would on a full disk.
            struct rlimit saved {
            }, limit{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            const auto handler = std::signal(SIGXFSZ, SIG_IGN);
            limit = saved;
            limit.rlim_cur = 1000;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            written = ДобавитьВИсторию(c.path, c.text, &error);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, handler);
        } else {
            written = ДобавитьВИсторию(c.path, c.text, &error);
        }
        EXPECT_FALSE(written) << c.what;
        if (c.reason)
            EXPECT_TRUE(!error.isEmpty() && error.contains(QString::fromUtf8(c.reason)))
                << c.what << ": " << error.toStdString();
        else
            EXPECT_EQ(error, QString()) << c.what;
        if (QFile::exists(c.path)) EXPECT_EQ(testsupport::readBytes(c.path), before) << c.what;
        EXPECT_TRUE(cp1251::temporaryFilesOf(c.path).isEmpty()) << c.what;
    }
    EXPECT_FALSE(QFile::exists(dir + "/gone/clsflist.txt"));
}
