// The sub-record editor's list and layout files: lines read and written
// without a window, then the window filling and collecting its lists.
#include "../testsupport.h"
#include "EditorFixture.h"

#include "platform/Cp1251.h"
#include "subrecord/SubrecordUserFiles.h"

#include <QFile>

namespace {

// Joins the lines with CRLF, adds a final CRLF and writes them in Windows-1251, the encoding the
// save is expected to keep for such files.
void write(const QString& path, const QStringList& lines) {
    testsupport::writeBytes(path, cp1251::encode(lines.join("\r\n") + "\r\n"));
}
// Returns only the decoded lines of the result from cp1251::readLines.
QStringList read(const QString& path) {
    return cp1251::readLines(path).lines;
}
// Removes the three user files and the backup of each. It runs in SetUp and again in TearDown, so
// every test starts and ends without them.
void removeUserFiles() {
    for (const QString& f : {ФайлСписковПодзаписи(), ФайлСписковТаблицПодзаписи(), ФайлРазмеровПодзаписи()}) {
        QFile::remove(f);
        QFile::remove(backupFileName(f));
    }
}

// Only sRVers is set on the request. If loading fails, value_or returns default-constructed
// definitions instead of throwing.
ОпределенияПодзаписи load(const QString& kind) {
    ЗапросОпределений q;
    q.sRVers = kind;
    return ЗагрузитьОпределения(q).value_or(ОпределенияПодзаписи{});
}

class SubrecordLists : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        removeUserFiles();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        removeUserFiles();
    }
    // A null box yields an empty list, because the loop condition checks the pointer. A failed
    // qobject_cast can therefore be passed straight in.
    static QStringList items(QComboBox* box) {
        QStringList out;
        for (int i = 0; box && i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Every list file must start with this signature line; the tests write it first and compare it
    // back.
    const QString header = userListHeader();
};

} // namespace

TEST_F(SubrecordLists, RecordsRoundTripAndAreWrittenOnce) {
    const QString file = ФайлСписковПодзаписи();
    // There are four records, but two are identical and one has an empty item. Only two lines
    // follow the header.
    const QList<QStringList> records = {
        {"Document", "Document/Name", "Договор, с запятой"},
        {"Document", "Document/Name", "две\r\nстроки \"в кавычках\""},
        {"Document", "Document/Name", "Договор, с запятой"}, // the same record twice in one save
        {"Document", "Document/IssueOrgan", ""},             // empty items are not written
    };
    ASSERT_TRUE(ДописатьСписокПодзаписи(file, records));
    QStringList lines = read(file);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], header);
    // Every field is quoted, quotes inside an item are doubled, and the CRLF inside the item
    // becomes <ENTER>.
    EXPECT_EQ(lines[2], "\"Document\",\"Document/Name\",\"две<ENTER>строки \"\"в кавычках\"\"\"");
    // No backup is made when the file did not exist before the save.
    EXPECT_FALSE(QFile::exists(backupFileName(file))); // nothing to back up yet

    // With 2, each record comes back with two key fields and one item. <ENTER> is turned back into
    // CRLF and doubled quotes into single ones.
    const auto back = ЗаписиСпискаПодзаписи(lines, 2);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2);
    EXPECT_EQ(back->at(0).keys, QStringList({"Document", "Document/Name"}));
    EXPECT_EQ(back->at(0).item, "Договор, с запятой");
    EXPECT_EQ(back->at(1).item, "две\r\nстроки \"в кавычках\"");

    // A second save appends only what is new; the backup holds the file before it.
    ASSERT_TRUE(ДописатьСписокПодзаписи(file, {records[0], {"Document", "Document/Name", "Новый"}}));
    EXPECT_EQ(read(backupFileName(file)), lines);
    lines = read(file);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3], "\"Document\",\"Document/Name\",\"Новый\"");
    // A record is known by its whole line, not by a piece of another one.
    ASSERT_TRUE(ДописатьСписокПодзаписи(file, {{"Document", "Document/Name", "Нов"}}));
    EXPECT_EQ(read(file).size(), 5);
}

TEST_F(SubrecordLists, ReadingStopsAtBadSignatureAndPassesOverEmptyLines) {
    // A first line that is not the header makes the result empty (no value). An empty input, or an
    // empty line before the header, gives an empty but valid list.
    EXPECT_FALSE(ЗаписиСпискаПодзаписи({"\"Другая программа\",\"\",\"1.0.0\"", "\"a\",\"b\",\"c\""}, 2));
    EXPECT_TRUE(ЗаписиСпискаПодзаписи({}, 2)->isEmpty());
    EXPECT_TRUE(ЗаписиСпискаПодзаписи({"", header}, 2)->isEmpty());
    // Another version is accepted; lines that are no record are skipped; an empty line hides nothing.
    const QString otherVersion = header.left(header.lastIndexOf(",")) + ",\"0.0.1\"";
    // "без запятых" and the record whose item is empty are skipped. The empty lines are passed
    // over, so "d" after them is still read, leaving 2 records.
    const auto r = ЗаписиСпискаПодзаписи({"", otherVersion, "без запятых", "\"a\",\"b\",\"\"",
                                          "\"a\",\"b\",\"c\"", "", "", "\"a\",\"b\",\"d\""},
                                         2);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2);
    EXPECT_EQ(r->at(0).item, "c");
    EXPECT_EQ(r->at(1).item, "d");
}

// Items after an empty line are offered, and a save appending after them keeps them.
TEST_F(SubrecordLists, ItemsAfterAnEmptyLineAreNotLost) {
    write(ФайлСписковПодзаписи(), {header, "\"Document\",\"Document/Name\",\"Договор\"", "",
                                   "\"Document\",\"Document/Name\",\"Акт\""});
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    auto* name = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Document/Name"), 0));
    ASSERT_TRUE(name);
    // Both items are offered, including the one after the empty line.
    EXPECT_EQ(items(name), QStringList({"Договор", "Акт"}));
    name->setEditText("Справка");
    // The save appends "Справка" at the end and leaves every earlier line, including the empty
    // one, as it was.
    w->СохранитьСписки();
    EXPECT_EQ(read(ФайлСписковПодзаписи()), QStringList({header, "\"Document\",\"Document/Name\",\"Договор\"",
                                                         "", "\"Document\",\"Document/Name\",\"Акт\"",
                                                         "\"Document\",\"Document/Name\",\"Справка\""}));
}

// A list in UTF-8 (with its byte order mark) reads right and stays UTF-8; a
// Windows-1251 list refuses an item it cannot hold and says so, once.
TEST_F(SubrecordLists, ListsKeepTheirEncoding) {
    // The UTF-8 byte order mark at the start makes the list read as UTF-8.
    const QByteArray bom("\xEF\xBB\xBF");
    testsupport::writeBytes(ФайлСписковПодзаписи(),
                            bom + (header + "\r\n\"Document\",\"Document/Name\",\"Договор\"\r\n").toUtf8());
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    auto* name = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Document/Name"), 0));
    ASSERT_TRUE(name);
    EXPECT_EQ(items(name), QStringList({"Договор"}));
    // "李" has no Windows-1251 form. It can only be written because this file is UTF-8.
    name->setEditText("Ли 李");
    w->СохранитьСписки();
    // The file keeps its mark and its UTF-8 bytes, the new item is appended, and no message is
    // shown.
    EXPECT_EQ(testsupport::readBytes(ФайлСписковПодзаписи()),
              bom + (header + "\r\n\"Document\",\"Document/Name\",\"Договор\"\r\n"
                              "\"Document\",\"Document/Name\",\"Ли 李\"\r\n")
                        .toUtf8());
    EXPECT_TRUE(dlg::script::asked().empty());

    // The same edit text against a Windows-1251 file cannot be written. Two saves leave the bytes
    // untouched and show a single message naming listMzvt.txt and the character.
    write(ФайлСписковПодзаписи(), {header, "\"Document\",\"Document/Name\",\"Договор\""});
    const QByteArray before = testsupport::readBytes(ФайлСписковПодзаписи());
    w->СохранитьСписки();
    w->СохранитьСписки();
    EXPECT_EQ(testsupport::readBytes(ФайлСписковПодзаписи()), before);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(
        dlg::script::asked()[0].text,
        "Не удалось сохранить файл настроек программы:\r\nlistMzvt.txt: в кодировке файла (Windows-1251) "
        "нет знака «李»\r\nПрежний файл остался без изменений.");
}

TEST_F(SubrecordLists, FieldListsFilledFromTheFileAndSaved) {
    // The record with the field "Document/Нет" and the one with the kind "Нет" match no field
    // here, so Document/Name gets only its own item.
    write(ФайлСписковПодзаписи(), {header, "\"Document\",\"Document/Name\",\"Договор, с запятой\"",
                                   "\"Document\",\"Document/Нет\",\"x\"", "\"Нет\",\"Document/Name\",\"y\""});
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    auto* name = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Document/Name"), 0));
    ASSERT_TRUE(name);
    EXPECT_EQ(items(name), QStringList({"Договор, с запятой"}));
    // Filling the list adds items without selecting one, so the edit text stays empty.
    EXPECT_EQ(name->currentText(), ""); // adding items shows none of them

    // Spaces around the text are trimmed before it is stored. Two saves write "Акт приемки" once,
    // making the header, three old records and one new line: 5 in all.
    name->setEditText("  Акт приемки ");
    w->СохранитьСписки();
    w->СохранитьСписки();
    const QStringList lines = read(ФайлСписковПодзаписи());
    EXPECT_EQ(lines.count("\"Document\",\"Document/Name\",\"Акт приемки\""), 1);
    EXPECT_EQ(lines.count("\"Document\",\"Document/Name\",\"Договор, с запятой\""), 1);
    EXPECT_EQ(lines.size(), 5);
    // The file existed before the save, so a backup of it is left.
    EXPECT_TRUE(QFile::exists(backupFileName(ФайлСписковПодзаписи())));
}

TEST_F(SubrecordLists, BadListFileIsReported) {
    // The first line is not the header, so the window reports the structure error and fills no
    // list from the file.
    write(ФайлСписковПодзаписи(), {"чужой файл", "\"Document\",\"Document/Name\",\"x\""});
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    EXPECT_EQ(status(w), "Некорректная структура файла списков.");
    EXPECT_TRUE(items(qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Document/Name"), 0))).isEmpty());
}

TEST_F(SubrecordLists, ColumnListsKeepReferenceItemsFirstAndSkipEqualItems) {
    const QString table = "PositionInObject/Position/Plans";
    // Table list lines carry four fields: the kind, the table, the column and the item.
    write(
        ФайлСписковТаблицПодзаписи(),
        {header,
         "\"PositionInObject\",\"" + table + "\",\"PositionInObject/Position/Plans/Plan/@Scale\",\" 1:100 \"",
         "\"PositionInObject\",\"" + table + "\",\"PositionInObject/Position/Plans/Plan/@Scale\",\"1:100\"",
         "\"PositionInObject\",\"" + table + "\",\"PositionInObject/Position/Plans/Plan/@Scale\",\"1:200\""});
    frmMDMulti* w = open("PositionInObject");
    ASSERT_TRUE(w);
    const int first = w->НомерНачальныйТаблицы(table);
    // НомерГрафы counts from 1, hence the -1. For example, with first = 40 and column 3 the index
    // is 42.
    const int scale = first + w->НомерГрафы(table, "PositionInObject/Position/Plans/Plan/@Scale") - 1;
    QComboBox* list = w->CmT.value(scale);
    ASSERT_TRUE(list);
    // " 1:100 " and "1:100" are equal once trimmed, so the list shows "1:100" a single time,
    // followed by "1:200".
    EXPECT_EQ(items(list), QStringList({"1:100", "1:200"}));
    // Reference-list columns are filled from their list.
    const int type = w->НомерНачальныйТаблицы("PositionInObject/Levels");
    ASSERT_TRUE(w->CmT.value(type + 1));
    EXPECT_GT(w->CmT.value(type + 1)->count(), 0);

    // The empty item is not written, "1:500" is appended, and the " 1:100 " line stays as it was:
    // 4 + 1 = 5 lines.
    list->addItem("");
    list->addItem("1:500");
    w->СохранитьСпискиТаблиц();
    const QStringList lines = read(ФайлСписковТаблицПодзаписи());
    EXPECT_EQ(lines.size(), 5); // " 1:100 " as it was, "1:500" added, the empty item not written
    EXPECT_EQ(lines.last(), "\"PositionInObject\",\"" + table +
                                "\",\"PositionInObject/Position/Plans/Plan/@Scale\",\"1:500\"");
}

// ПроцентГрафы gives the percentage to write, or nothing. It writes nothing at 100 % or more, for
// a grid of width 0, or for the defined width "-1".
TEST(SubrecordLayoutFile, PercentageOfAColumn) {
    struct Case {
        double column, grid;
        const char* defined;
        std::optional<int> written;
    };
    // Against a defined 20, the widths 17 and 23 are not written but 16 and 24 are. 12.5 % comes
    // out as 12 and 13.5 % as 14.
    const Case cases[] = {
        {23, 100, "20", std::nullopt},  {24, 100, "20", 24},
        {125, 1000, "20", 12},          {135, 1000, "20", 14},
        {100, 100, "20", std::nullopt}, {150, 100, "20", std::nullopt},
        {50, 100, "-1", std::nullopt},  {50, 0, "20", std::nullopt},
        {17, 100, "20", std::nullopt},  {16, 100, "20", 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ПроцентГрафы(c.column, c.grid, c.defined), c.written) << c.column << "/" << c.grid;
}

TEST(SubrecordLayoutFile, LinesOfTheKindReplacedOthersKept) {
    // Setting iHM to "9" changes the height of the grid from its loaded value, so a height line
    // for it is written.
    ОпределенияПодзаписи d = load("Document");
    const int grid = d.НомерЗакладки("Document/AppliedFiles");
    ASSERT_GE(grid, 0);
    d.iHM[grid] = "9";
    const int first = d.НомерНачальныйТаблицы("Document/AppliedFiles");
    // Lines for other kinds or tables must survive, while this kind's height and width lines are
    // replaced.
    const QStringList old = {
        "\"Размер\",\"Другое/Поле\",\"5\"",                                        // another kind's height
        "\"Размер\",\"Document/AppliedFiles\",\"4\"",                              // replaced
        "\"X\",\"Другая/Таблица\",\"Графа\",\"30\"",                               // another kind's width
        "\"Document\",\"Document/AppliedFiles\",\"" + d.sItM[first] + "\",\"70\"", // replaced
    };
    // Only the grid row is measured, at a total of 1000 with each of the five columns at 990. That
    // is 99 %, just under the 100 % that writes nothing.
    const ЗамерТаблицыПоля measure = [&](int row) -> std::optional<ЗамерТаблицы> {
        if (row != grid) return std::nullopt;
        ЗамерТаблицы m{{}, 1000};
        for (int k = 0; k < 5; ++k)
            m.графы << 990; // every column as wide as the grid: at 99 % it is written
        return m;
    };
    const QStringList lines = СтрокиФайлаРазмеров(d, measure, old);
    // The new height comes first, then the other kinds' height line, then this kind's widths, and
    // the other kinds' width line ends the list. There are at least 4 lines because each column
    // may add one.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "\"Размер\",\"Document/AppliedFiles\",\"9\"");
    EXPECT_EQ(lines[1], old[0]);
    EXPECT_EQ(lines[2], "\"Document\",\"Document/AppliedFiles\",\"" + d.sItM[first] + "\",\"99\"");
    EXPECT_EQ(lines.last(), old[2]);
    EXPECT_EQ(lines.count(old[1]), 0);
    EXPECT_EQ(lines.count(old[3]), 0);

    // Nothing changed: only the other kinds' lines remain.
    const ОпределенияПодзаписи same = load("Document");
    // With fresh definitions and no measure, this kind contributes no lines, so only the other
    // kinds' lines remain. Empty lines are dropped, and lines after them are kept.
    EXPECT_EQ(СтрокиФайлаРазмеров(same, {}, old), QStringList({old[0], old[2]}));
    // Lines after an empty line are kept too; the empty lines are not.
    EXPECT_EQ(СтрокиФайлаРазмеров(same, {}, {"", old[0], "", "", old[2]}), QStringList({old[0], old[2]}));
}

TEST(SubrecordLayoutFile, WidthsReadBack) {
    ОпределенияПодзаписи d = load("Document");
    const int first = d.НомерНачальныйТаблицы("Document/AppliedFiles");
    const QString col1 = d.sItM[first], col2 = d.sItM[first + 1];
    // With width "-1", the column ignores the "44" read for it.
    d.iWtM[first + 1] = "-1";
    // The last usable line for col1 wins: "55". The "12.5" line is not a whole percentage and is
    // skipped, as is the line with no width. The line after the empty line is still read.
    ПрименитьШириныГраф(
        d,
        {"\"Размер\",\"Document/AppliedFiles\",\"9\"",
         "\"Document\",\"Document/AppliedFiles\",\"" + col1 + "\",\"33\"",
         "\"Document\",\"Document/AppliedFiles\",\"" + col2 + "\",\"44\"",       // width -1 stays
         "\"Document\",\"Document/AppliedFiles\",\"" + col1 + "\",\"12.5\"",     // no whole percentage
         "\"Document\",\"Document/AppliedFiles\",\"" + col1 + "\"",              // no width
         "", "\"Document\",\"Document/AppliedFiles\",\"" + col1 + "\",\"55\""}); // read past the empty line
    EXPECT_EQ(d.iWtM[first], "55");
    EXPECT_EQ(d.iWtM[first + 1], "-1");
}

TEST_F(SubrecordLists, WidthFileWrittenWithBackup) {
    write(ФайлРазмеровПодзаписи(), {"\"Размер\",\"Другое/Поле\",\"5\""});
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    // The backup holds the file as it was, and the other kind's line is kept as the first line.
    w->СохранитьНастройки();
    EXPECT_EQ(read(backupFileName(ФайлРазмеровПодзаписи())),
              QStringList({"\"Размер\",\"Другое/Поле\",\"5\""}));
    EXPECT_EQ(read(ФайлРазмеровПодзаписи()).value(0), "\"Размер\",\"Другое/Поле\",\"5\"");
}

// A layout file that cannot be read is not replaced by the lines of one kind:
// the save leaves it, and says so once.
TEST_F(SubrecordLists, UnreadableWidthFileIsNotRewritten) {
    write(ФайлРазмеровПодзаписи(), {"\"Размер\",\"Другое/Поле\",\"5\""});
    const QByteArray before = testsupport::readBytes(ФайлРазмеровПодзаписи());
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    {
        testsupport::PermissionsBind bind;
        // With only write permission the file cannot be read. Two saves leave its bytes unchanged,
        // make no backup, and show the iniMzvt.txt message once.
        QFile::setPermissions(ФайлРазмеровПодзаписи(), QFileDevice::WriteOwner);
        w->СохранитьНастройки();
        w->СохранитьНастройки();
        // Read permission is restored before the block ends, so the byte comparison below and
        // removeUserFiles in TearDown can read and remove the file.
        QFile::setPermissions(ФайлРазмеровПодзаписи(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    EXPECT_EQ(testsupport::readBytes(ФайлРазмеровПодзаписи()), before);
    EXPECT_FALSE(QFile::exists(backupFileName(ФайлРазмеровПодзаписи())));
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text,
              "Не удалось сохранить файл настроек программы:\r\niniMzvt.txt: нет "
              "прав на чтение\r\nПрежний файл остался без изменений.");
}

TEST_F(SubrecordLists, AddedCopyGetsTheItemsAndCopiesShareTheirRecords) {
    write(ФайлСписковПодзаписи(), {header, "\"Document\",\"Document/Name\",\"Договор\""});
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    const int s = w->НомерРаздела("Document");
    const int row = id(w, "Document/Name");
    ASSERT_EQ(w->ЧислоЭкземпляровM[size_t(s)], 1);
    // A second copy as the adding of a section builds it.
    w->ЧислоЭкземпляровM[size_t(s)] = 2;
    w->ЭкземплярДобавленM(2, s) = true;
    w->СоздатьЭлементыРаздела(true, s);
    auto* first = qobject_cast<QComboBox*>(w->ЭлементУправления(row, 0));
    auto* second = qobject_cast<QComboBox*>(w->ЭлементУправления(1000 + row, 0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(items(first), QStringList({"Договор"}));
    EXPECT_EQ(items(second), QStringList({"Договор"}));

    // "Акт" and "Акт " are equal once trimmed, so the two copies together add a single record.
    first->setEditText("Акт");
    second->setEditText("Акт ");
    w->СохранитьСписки();
    EXPECT_EQ(read(ФайлСписковПодзаписи()), QStringList({header, "\"Document\",\"Document/Name\",\"Договор\"",
                                                         "\"Document\",\"Document/Name\",\"Акт\""}));
}
