// Column definitions of a table by position and by reference list, and the
// moves of a table's current cell over address columns.
#include "content/GridColumns.h"
#include "RowXmlFixture.h"
#include "platform/FlexGrid.h"

namespace {

using GridColumnsTest = DefinitionsTest;

// Columns are numbered across all tables in the order they were added. X1 of the first table is 0,
// A and B of "Строки" are 1 and 2, and C is 3. Positions count from 1. Position 0, a position past
// the table's columns and a table index outside ОписаниеПолей.Закладка all give -1. The key "стр"
// differs from "Стр" only in case and still makes a table of its own.
TEST_F(GridColumnsTest, ColumnsByPositionCountOnlyTheirTable) {
    table("Другая", "Другая", {{"X1", "x"}});
    const int rows = table("Стр", "Строки", {{"A", "a"}, {"B", "b"}});
    table("стр", "в другом регистре", {{"C", "c"}});
    const int lower = int(ОписаниеПолей.Закладка.size()) - 1;
    EXPECT_EQ(ГрафаТаблицыПоПорядку(rows, 1), 1);
    EXPECT_EQ(ГрафаТаблицыПоПорядку(rows, 2), 2);
    EXPECT_EQ(ГрафаТаблицыПоПорядку(rows, 3), -1);
    EXPECT_EQ(ГрафаТаблицыПоПорядку(rows, 0), -1);
    EXPECT_EQ(ГрафаТаблицыПоПорядку(lower, 1), 3);
    EXPECT_EQ(ГрафаТаблицыПоПорядку(-1, 1), -1);
    EXPECT_EQ(ГрафаТаблицыПоПорядку(lower + 1, 1), -1);
}

// Only columns that name a reference list are searched, and the key is compared without regard to
// case. "вид" passes over "Вид", which has no list, and finds "ВИД" at 2. The search reads
// ОписаниеГраф, so emptying it turns a known key into -1.
TEST_F(GridColumnsTest, ReferenceListColumnsAreFoundByKeyInAnyCase) {
    table("Т1", "Т1", {{"Вид", "вид"}, {"Тип", "тип", "", "", "dType"}});
    table("Т2", "Т2", {{"ВИД", "вид", "", "", "dKinds"}});
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("тип")), 1);
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("вид")), 2); // the first row names no list
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("Цвет")), -1);
    ОписаниеГраф = НаборОписанияГраф{};
    EXPECT_EQ(НайтиИдентификаторСправочника(QStringLiteral("тип")), -1);
}

// Moving right from either column of the address pair lands past the pair. Moving left only moves
// from the second column of the pair to the first; any other column is returned unchanged.
TEST_F(GridColumnsTest, MovesStepOverAddressColumns) {
    const int index =
        table("Адр", "Адреса", {{"ХАдресОНТекст", "Адрес"}, {"ХАдресXML", "XML"}, {"Прим", "Примечание"}});
    EXPECT_EQ(addressColumnRight(index, 1), 3);
    EXPECT_EQ(addressColumnRight(index, 2), 3);
    EXPECT_EQ(addressColumnRight(index, 9), 10); // no definition: a plain column
    EXPECT_EQ(addressColumnLeft(index, 2), 1);
    EXPECT_EQ(addressColumnLeft(index, 3), 3);
    EXPECT_EQ(addressColumnLeft(index, 9), 9);

    FlexGrid grid;
    grid.setRows(2);
    grid.setCols(4);
    grid.setCol(1);
    СдвигВправоАдрес(grid, index);
    EXPECT_EQ(grid.Col(), 3);
    // The next column would be 4, but the grid has only columns 0 to 3, so the column stays 3.
    СдвигВправоАдрес(grid, index); // beyond the last column the grid refuses
    EXPECT_EQ(grid.Col(), 3);
    grid.setCol(2);
    СдвигВлевоАдрес(grid, index);
    EXPECT_EQ(grid.Col(), 1);
    СдвигВлевоАдрес(grid, index);
    EXPECT_EQ(grid.Col(), 1);
}

} // namespace
