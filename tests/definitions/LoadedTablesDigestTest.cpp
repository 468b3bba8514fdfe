// The definition tables as the loader has always filled them: a digest of
// every cell (its text, and whether it is null) of every stored set, so that
// a change in how the data files are read cannot change a single cell.
#include "core/DocumentState.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Hashes each column as a count followed by its cells, each with its own size, so that moving a
// cell boundary or turning a null cell into an empty one gives a different digest.
class Digest {
  public:
    // Per cell the size is hashed first (-1 for a null cell), then its UTF-16 code units at two
    // bytes each. For example, {"a", null} feeds the count 2, then 1 and the two bytes of 'a',
    // then -1 and no bytes, because a null QString has size 0.
    Digest& operator<<(const QStringList& column) {
        const qint64 n = column.size();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        for (const QString& cell : column) {
            const qint64 size = cell.isNull() ? -1 : cell.size();
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
            h.addData(QByteArrayView(reinterpret_cast<const char*>(cell.utf16()), cell.size() * 2));
        }
        return *this;
    }
    // Unlike text columns, no count is hashed before the values, only each int's bytes in order.
    Digest& operator<<(const QList<int>& column) {
        for (int v : column)
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
        return *this;
    }
    // toHex gives lowercase digits, the form the expected strings in the tests are written in.
    QString hex() const { return QString::fromLatin1(h.result().toHex()); }

  private:
    QCryptographicHash h{QCryptographicHash::Sha256};
};

// The columns are hashed in this fixed order, so changing the order changes the digest even when
// every cell stays the same.
QString digest(const НаборОписанияПолей& d) {
    Digest g;
    g << d.Раздел << d.Закладка << d.Наименование << d.Пояснение << d.ТипПоля << d.Высота
      << d.ВысотаПоУмолчанию << d.ВысотаНаФорме << d.Выделение << d.РежимПоля << d.ПутьXML
      << d.ОбязательностьXML << d.МаксДлина << d.Справочник << d.ФорматЧисла << d.ПутьИмпорта1
      << d.ПутьИмпорта2 << d.ПутьXMLАкта << d.ОбязательностьXMLАкта << d.СоставнаяТаблица << d.ПутьИмпорта3
      << d.ПерваяГрафа;
    return g.hex();
}

QString digest(const НаборОписанияГраф& d) {
    Digest g;
    g << d.Раздел << d.Таблица << d.Графа << d.Наименование << d.Ширина << d.Редактор << d.ФорматЧисла
      << d.МаксДлина << d.Справочник << d.ПутьXML << d.ОбязательностьXML << d.ШиринаПоУмолчанию;
    return g.hex();
}

QString digest(const НаборПодсказок& d) {
    Digest g;
    g << d.Раздел << d.Закладка << d.Текст << d.Таблица;
    return g.hex();
}

QString digest(const ТаблицаСправочников& d) {
    Digest g;
    g << d.Справочник << d.Код << d.Текст << d.Признак;
    return g.hex();
}

// Each row is hashed as one column, with its own count prefix.
QString digest(const QList<QStringList>& rows) {
    Digest g;
    for (const QStringList& r : rows)
        g << r;
    return g.hex();
}

} // namespace

// Read here, and read ahead on a worker thread as the start reads them: the same cells.
TEST(LoadedTables, EveryCellOfEveryStoredSetAsRecorded) {
    // The whole check runs twice, and both passes must match the same recorded digests.
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read here");
        QFile::remove(вПапкеПрограммы("inizvt.txt"));
        // The expected digests hold when ВерсияДокумента is set to 6 before the load.
        ВерсияДокумента = 6;
        // НачатьЧтениеОписаний is called only on the read-ahead pass, and always before
        // ЗагрузитьОписаниеПолей, which must then leave every set with the same cells.
        if (readAhead) НачатьЧтениеОписаний();
        ЗагрузитьОписаниеПолей();
        struct Case {
            const char* name;
            QString actual;
            const char* expected;
        };
        const Case cases[] = {
            {"fields 02", digest(ОписаниеПолей02),
             "55ce3a4d2231d17503d8483183a336532f18762d6e96e5afd0176175fe665512"},
            {"fields 03", digest(ОписаниеПолей03),
             "7fe7d6862e328e882941a0ce3b99e7bed0bf2dabc8fa1123bfcbcf26fd6f3851"},
            {"fields 06", digest(ОписаниеПолей06),
             "7cfd9dc47bb337d3b1aa75b957fca326094b849bf0bc207d0e042b71fb13c93c"},
            {"grids 02", digest(ОписаниеГраф02),
             "194ba9412e17ce48b98835c569b0fd38942eaa98fd524fc41f8150ffc3e5567b"},
            {"grids 03", digest(ОписаниеГраф03),
             "bf9a984b432e97b8f766b1d7b69bc6f56a076e04b821d9841b2d18adbb89861d"},
            {"grids 06", digest(ОписаниеГраф06),
             "b1217a8cf8a9fba7512a30e0ec374fdb25444b2fc435ce841fba779be323aac1"},
            {"hints 02", digest(ТаблицаПодсказок02),
             "e803b2f0961d3e077077ac8584b326bb56de7e692e063cf687e3ba7868166da3"},
            {"hints 03", digest(ТаблицаПодсказок03),
             "64a75914d11adbbef8935a38d93b9caea1d9f850eae0d8e9b9c843ebb7219838"},
            {"lists", digest(Справочники),
             "88b67bf69b31cf4b3cdbd43953d9d526de04c5dbff87ff69c4d5ae617df8ba61"},
            {"active fields", digest(ОписаниеПолей),
             "30c31ed9c640ed826205b42be990903a1d9ae5512f4de10847b891d86ccac721"},
            {"active grids", digest(ОписаниеГраф),
             "8dac10243ff105fe222f4002b91c4ee58459f146bafe14be61017185c86eed17"},
            {"sub-record fields",
             digest(ПрочитатьТаблицуДанных(QStringLiteral(":/subrecord/fields.tsv"), 17)),
             "32b2664b18cae9ca8f39431e1c516996a9dbab37a614a2137a63ab32c28d96c7"},
            {"sub-record columns",
             digest(ПрочитатьТаблицуДанных(QStringLiteral(":/subrecord/columns.tsv"), 11)),
             "78a88f0532e7e4611bef2bc4b7253ec1ad4912d9ad95cc9973f74076c8fbf248"},
            {"sub-record lists",
             digest(ПрочитатьТаблицуДанных(QStringLiteral(":/subrecord/dictionaries.tsv"), 4)),
             "481326d191f0273ddf12b12e4e68c6f50b34dec06c7fe6c3436548cc8181f605"},
        };
        // EXPECT rather than ASSERT, so that one run reports every mismatching set by its name.
        for (const Case& c : cases)
            EXPECT_EQ(c.actual, QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(LoadedTables, AddressTypesAsRecorded) {
    // Both level lists go into one digest, the first and then the second, so a change in either
    // one shows up.
    ЗаполнитьТипыАдресныхЭлементов();
    Digest g;
    for (const auto& level : ТипыАдресныхЭлементов)
        g << level;
    for (const auto& level : ТипыАдресныхЭлементов2)
        g << level;
    EXPECT_EQ(g.hex(), QStringLiteral("6503f4074b792de2c73fe3e480d24bf942a810d182302a8253738a8a04c6e2cd"));
}

// The shapes a data file may take: the header line skipped, CRLF or LF, blank
// lines skipped, short rows padded with null cells, long rows cut, empty cells
// kept as empty (not null) text, a last line without its line end.
TEST(LoadedTables, RowsOfADataFileOfEveryShape) {
    const QString path = вПапкеПрограммы("shapes.tsv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Traced with width 3: the header line is dropped; "a\t\tc" gives a, "", c; "\n" and "\r\n"
    // are skipped; "о" is padded with two nulls; "\tx\ty\tz\tw" is cut to "", x, y; "last\tб",
    // which has no line end, becomes last, б and a null.
    f.write("head\tline\r\na\t\tc\r\n\n\r\nо\n\tx\ty\tz\tw\nlast\tб");
    f.close();
    const QList<QStringList> rows = ПрочитатьТаблицуДанных(path, 3);
    // The file is removed before the assertions, so a failing ASSERT does not leave it in the
    // program folder.
    QFile::remove(path);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"a", "", "c"}));
    EXPECT_FALSE(rows[0][1].isNull());
    EXPECT_EQ(rows[1], (QStringList{"о", QString(), QString()}));
    EXPECT_TRUE(rows[1][1].isNull());
    EXPECT_EQ(rows[2], (QStringList{"", "x", "y"}));
    EXPECT_FALSE(rows[2][0].isNull());
    EXPECT_EQ(rows[3], (QStringList{"last", "б", QString()}));
    // A path that does not exist yields an empty list, not an error.
    EXPECT_TRUE(ПрочитатьТаблицуДанных(QStringLiteral(":/definitions/missing.tsv"), 3).isEmpty());
}
