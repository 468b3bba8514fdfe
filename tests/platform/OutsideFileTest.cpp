// Reading a whole outside file within a bound: what is read, what is refused
// before reading, and the reason a file could not be read.
#include "platform/OutsideFile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(OutsideFile, ReadsWithinTheBoundAndRefusesPastIt) {
    QTemporaryDir dir;
    const QString small = dir.filePath("small.txt");
    write(small, "1;2\r\n");
    const outside::Прочитано read = outside::прочитать(small, 5);
    EXPECT_TRUE(read.ok()) << read.ошибка.toStdString();
    EXPECT_EQ(read.байты, QByteArray("1;2\r\n"));

    const outside::Прочитано over = outside::прочитать(small, 4);
    EXPECT_TRUE(over.байты.isEmpty());
    EXPECT_EQ(over.ошибка, "Файл \"" + small + "\" не прочитан: его размер 5 байт больше допустимых 4 байт.");

    // A file of gigabytes is refused by its size, with nothing read: it is sparse here.
    const QString huge = dir.filePath("huge.csv");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(5) * 1024 * 1024 * 1024 / 2));
    }
    EXPECT_EQ(outside::прочитать(huge, 512 * outside::МиБ).ошибка,
              "Файл \"" + huge + "\" не прочитан: его размер 2,5 ГБ больше допустимых 512 МБ.");

    // A file that tells no size of its own is read in pieces, and past the bound refused.
    const outside::Прочитано endless = outside::прочитать("/proc/self/maps", 10);
    EXPECT_TRUE(endless.байты.isEmpty());
    EXPECT_EQ(endless.ошибка, "Файл \"/proc/self/maps\" не прочитан: он больше допустимых 10 байт.");
}

TEST(OutsideFile, TheRealReasonOfAFileThatCannotBeRead) {
    QTemporaryDir dir;
    const QString locked = dir.filePath("locked.txt");
    write(locked, "1;2");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // A pipe is refused before it is opened: an open for reading would wait for a writer.
    const testsupport::NamedPipe pipe(dir.filePath("pipe.txt"));
    const QString special = dir.filePath("special");
    const QString kind = testsupport::makeSpecialFile(special);
    const QString damaged = dir.filePath("damaged.txt");
    write(damaged, "1;2");
    const testsupport::UnreadableFile unreadable(damaged); // opened, but no read of it succeeds
    struct Case {
        QString path, reason;
    } cases[] = {
        {dir.filePath("none.txt"), "файл не найден"},
        {dir.filePath("none/p.txt"), "файл не найден"},
        {dir.path(), "на месте файла папка"},
        {damaged, "ошибка ввода-вывода"},
        {locked, "нет прав на чтение"},
        {pipe.path(), "это именованный канал, не обычный файл"},
        {special, "это " + kind + ", не обычный файл"},
    };
    const testsupport::PermissionsBind bind; // the superuser too reads by the file's rights
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString message = "Не удалось прочитать файл \"" + c.path + "\": " + c.reason + ".";
        const outside::Прочитано r = outside::прочитать(c.path, outside::МиБ);
        EXPECT_EQ(r.ошибка, message);
        EXPECT_TRUE(r.байты.isEmpty());
        // The check of a chosen path says the same, before a byte is read; a
        // missing file in the words of its caller.
        const bool missing = c.reason == "файл не найден";
        EXPECT_EQ(outside::почемуНеЧитать(c.path, "Файл не был найден."), missing ? "Файл не был найден."
                                                                          : c.path == damaged ? QString()
                                                                                              : message);
    }
    EXPECT_FALSE(pipe.openedByAReader());
    EXPECT_EQ(outside::почемуНеЧитать(dir.filePath("none.txt"), QString()),
              "Не удалось прочитать файл \"" + dir.filePath("none.txt") + "\": файл не найден.");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(outside::почемуНеЧитать(locked, "Файл не был найден."), QString());
}

TEST(OutsideFile, SizesAsAPersonReadsThem) {
    struct Case {
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0 байт"},
                 {1023, "1023 байт"},
                 {1024, "1 КБ"},
                 {1535, "1 КБ"},
                 {1536, "2 КБ"},
                 {1023 * 1024 + 511, "1023 КБ"},
                 {1023 * 1024 + 512, "1 МБ"},
                 {512 * outside::МиБ, "512 МБ"},
                 // Rounded to the nearest: a file of 290.0 MiB, the tree bound of 7 times it.
                 {290 * outside::МиБ - 4096, "290 МБ"},
                 {7 * (290 * outside::МиБ - 4096), "2 ГБ"},
                 {1023 * outside::МиБ + outside::МиБ / 2, "1 ГБ"},
                 {1024 * outside::МиБ, "1 ГБ"},
                 {qint64(5) * 1024 * outside::МиБ / 2, "2,5 ГБ"},
                 {qint64(1996) * outside::МиБ, "1,9 ГБ"},
                 {qint64(1997) * outside::МиБ, "2 ГБ"},
                 {qint64(1) << 62, "4294967296 ГБ"}};
    for (const Case& c : cases)
        EXPECT_EQ(outside::размер(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    // The exact count goes with a rounded size where the rounding would hide it.
    EXPECT_EQ(outside::размерИБайты(1023), "1023 байт");
    EXPECT_EQ(outside::размерИБайты(256 * outside::МиБ + 1), "256 МБ (268435457 байт)");
    EXPECT_EQ(outside::слишкомБольшой("f", 4 * outside::МиБ + 1, 4 * outside::МиБ),
              "Файл \"f\" не прочитан: его размер 4 МБ (4194305 байт) больше допустимых 4 МБ.");
}

} // namespace
