// The user's layout and list files: what the window reads from them, what it
// writes back, their headers, defaults and backup copies.
#include "DocumentTestSupport.h"

#include "core/RecentFiles.h"
#include "core/Text.h"
#include "mainwindow/UserFiles.h"
#include "platform/Cp1251.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class UserFiles : public DocumentWindow {
  protected:
    void write(const QString& name, const QStringList& lines) {
        // Lines are joined with CRLF, the last one included, and encoded in cp1251.
        testsupport::writeBytes(home() + "/" + name, cp1251::encode(lines.join("\r\n") + "\r\n"));
    }
    QStringList read(const QString& name) { return cp1251::readLines(home() + "/" + name).lines; }
    QStringList items(QComboBox* combo) {
        QStringList r;
        if (combo)
            for (int i = 0; i < combo->count(); ++i)
                r << combo->itemText(i);
        return r;
    }
    QComboBox* combo(const QString& key, int copy = 1) {
        // qobject_cast gives null when part 0 of the element is not a combo box, and items() then
        // returns an empty list.
        return qobject_cast<QComboBox*>(form->Элемент(id(key, copy), 0).control);
    }
    // A column's list editor comes with its table's page.
    QComboBox* editor(const QString& table, const QString& column) {
        form->FG.at(id(table));
        // The editor index is the table's first column row plus the column's 1-based number minus
        // one; for a table starting at 40, column 3 gives 42. An index outside CmT gives null.
        const int j = НомерНачальныйТаблицы(table, false) + НомерГрафы(table, column) - 1;
        return j >= 0 && size_t(j) < form->CmT.size() ? form->CmT[size_t(j)] : nullptr;
    }
    int gridRow(const QString& table, const QString& column) {
        // The same index addresses the per-column arrays of ОписаниеГраф, such as Ширина and
        // ШиринаПоУмолчанию.
        return НомерНачальныйТаблицы(table, false) + НомерГрафы(table, column) - 1;
    }
    // Written as the first line of every list file these tests build; a file whose first line is
    // not a header is refused.
    const QString header = userListHeader();
};

// The expected default items of the formula column and of the method column, compared in this
// exact order.
const QStringList kFormulas = {"Mt=<sqrt>(Ms<2>+(Mb<2>/p<2>)*S<2>+Mo<2>)", "Mt=<sqrt>mx<2>-my<2>"};
const QStringList kMethods = {"Геодезический метод", "Метод спутниковых геодезических измерений",
                              "Фотограмметрический метод", "Картометрический метод", "GPS - технологии"};

} // namespace

TEST_F(UserFiles, ANewDocumentWithTheUserFilesBesideTheProgram) {
    // The setting is saved before load() so that Form_Load reads it.
    settings::save("Settings", "МПШиринаГраф", "1");
    write("inizvt_03.txt", {"\"Размер\",\"ЗИСРО\",\"7\"", "\"Исходные\",\"ИДГеоОснова\",\"ИДГX\",\"25\"",
                            "\"Исходные\",\"ИДГеоОснова\",\"идгy\",\"30\"",     // column key in another case
                            "\"Исходные\",\"идгеооснова\",\"ИДГY\",\"30\"",     // table key in another case
                            "\"Исходные\",\"ИДГеоОснова\",\"ИДГНазвП\",\"20\"", // a column never shown
                            "\"Исходные\",\"ИДГеоОснова\",\"ИДГТипПункта\",\"250\""}); // no share of a width
    write("listzvt03.txt", {header, "\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ, с запятой\"",
                            "\"Содержание\",\"МПXMLАктПрефикс\",\"две<ENTER>строки \"\"в кавычках\"\"\""});
    write("listtzvt03.txt", {header, "\"Исходные\",\"ИДГеоОснова\",\"ИДГНазвПункта\",\"  Пункт 1 \""});
    // Two records split at the asterisk fill rows 1 and 2 below the header row; their leading
    // numbers do not land in column 1.
    write("tabl03.txt", {"|ИДГеоОснова", "1//a//b*2//c"});
    load();
    // With the plans folder empty, the new document gets the name "План 1".
    EXPECT_EQ(form->TextFile->text(), "План 1");
    FlexGrid* g = grid("ИДГеоОснова");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 1), "a");
    EXPECT_EQ(g->TextMatrix(2, 1), "c");

    EXPECT_EQ(ОписаниеПолей.Высота[НомерЗакладки("ЗИСРО")], "7");
    EXPECT_EQ(ОписаниеГраф.Ширина[gridRow("ИДГеоОснова", "ИДГX")], "25");
    // Neither line for ИДГY is applied, one because of its column key and one because of its table
    // key, so the width stays at its default.
    const int y = gridRow("ИДГеоОснова", "ИДГY");
    EXPECT_EQ(ОписаниеГраф.Ширина[y], ОписаниеГраф.ШиринаПоУмолчанию[y]);
    // A column that is never shown keeps the width "-1" and not the 20 from the file.
    EXPECT_EQ(ОписаниеГраф.Ширина[gridRow("ИДГеоОснова", "ИДГНазвП")], "-1");
    // 250 lies outside the 0–99 range that layoutWidth accepts, so the default width stays.
    const int type = gridRow("ИДГеоОснова", "ИДГТипПункта");
    EXPECT_EQ(ОписаниеГраф.Ширина[type], ОписаниеГраф.ШиринаПоУмолчанию[type]);

    // Combo items come without changing the field's value.
    EXPECT_EQ(items(combo("МПXMLАктПрефикс")),
              QStringList({"АКТ, с запятой", "две\r\nстроки \"в кавычках\""}));
    EXPECT_EQ(field("МПXMLАктПрефикс"), "");
    // The item's surrounding spaces are dropped in the editor, while the file keeps the line as it
    // was written, as the last check shows.
    EXPECT_TRUE(items(editor("ИДГеоОснова", "ИДГНазвПункта")).contains("Пункт 1"));
    // The defaults of version 06 join the column lists, and the file with them.
    EXPECT_EQ(items(editor("ИРТочностьТочек", "ИРТФормулаСрКвадПог")), kFormulas);
    // The file already existed, yet it gains the default formula line next to the user's own line.
    EXPECT_TRUE(
        read("listtzvt03.txt")
            .contains(userListLine({"Измерения", "ИРТочностьТочек", "ИРТФормулаСрКвадПог"}, kFormulas[0])));
    EXPECT_TRUE(
        read("listtzvt03.txt").contains("\"Исходные\",\"ИДГеоОснова\",\"ИДГНазвПункта\",\"  Пункт 1 \""));
}

TEST_F(UserFiles, DefaultItemsWithoutAListFile) {
    load();
    // The defaults reach the editor without any file being created.
    EXPECT_EQ(items(editor("ИРТочностьТочек", "ИРТФормулаСрКвадПог")), kFormulas);
    EXPECT_FALSE(QFile::exists(home() + "/listtzvt03.txt"));

    // The version is switched and section 0 is rebuilt without a new load(), so version 2 also
    // shows the defaults of the method column.
    ВерсияДокумента = 2;
    form->ИзменитьВерсиюXML();
    form->ОчиститьФорму();
    form->СоздатьЭлементыРаздела(false, 0);
    EXPECT_EQ(items(editor("ИРМетод", "ИРММетодОпредКоорд")), kMethods);
    EXPECT_EQ(items(editor("ИРТочностьТочек", "ИРТФормулаСрКвадПог")), kFormulas);
    EXPECT_FALSE(QFile::exists(home() + "/listtzvt.txt"));
}

TEST_F(UserFiles, AListFileWithoutItsHeaderIsRefused) {
    // The header on the second line does not count; a header is recognised only as the first line.
    write("listzvt03.txt", {"\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ\"", header,
                            "\"Содержание\",\"МПXMLАктПрефикс\",\"ещё\""});
    load();
    EXPECT_TRUE(items(combo("МПXMLАктПрефикс")).isEmpty());
    form->ОткрытьСписки(false, 0);
    EXPECT_EQ(status(), "Некорректная структура файла списков.");
    // A header with any version is accepted.
    write("listzvt03.txt",
          {"\"Тирлант:ТехПланСтроительства\"", "\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ\""});
    form->ОткрытьСписки(false, 0);
    EXPECT_EQ(items(combo("МПXMLАктПрефикс")), QStringList({"АКТ"}));
    // Read twice, combo items are listed twice; column items are not.
    form->ОткрытьСписки(false, 0);
    EXPECT_EQ(items(combo("МПXMLАктПрефикс")), QStringList({"АКТ", "АКТ"}));
    form->ОткрытьСпискиТаблиц();
    EXPECT_EQ(items(editor("ИРТочностьТочек", "ИРТФормулаСрКвадПог")), kFormulas);
}

TEST_F(UserFiles, OnlyTheNewestCopyGetsTheItemsOfAnAddedCopy) {
    write("listzvt03.txt", {header, "\"Декларация\",\"ДАдресМОТип\",\"городской округ\"",
                            "\"Чертеж\",\"ЧУМасштаб\",\"1:500\""});
    load();
    const int d = НомерРаздела("Декларация");
    // Two copies of the section are declared and both marked as added before the rebuild with the
    // first argument true.
    ЧислоЭкземпляров[d] = 2;
    ЭкземплярДобавлен(1, d) = true;
    ЭкземплярДобавлен(2, d) = true;
    // Only copy 2, the last added, receives the list items; copy 1 stays empty.
    form->СоздатьЭлементыРаздела(true, d);
    EXPECT_EQ(items(combo("ДАдресМОТип", 2)), QStringList({"городской округ"}));
    EXPECT_TRUE(items(combo("ДАдресМОТип", 1)).isEmpty());
}

TEST_F(UserFiles, ListsAreWrittenBackWithABackup) {
    write("listzvt03.txt", {header, "\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ, с запятой\"",
                            "\"Содержание\",\"МПXMLАктПрефикс\",\" - \"",
                            "\"Версия03\",\"ПолеТретьейВерсии\",\"сохраняется\""});
    load();
    // A value typed into the field becomes a list item when the lists are saved.
    form->УстановитьЗначениеПоля(id("МПXMLАктПрефикс"), "набранный \"текст\"");
    const QStringList old = read("listzvt03.txt");
    // The backup holds the file exactly as it was before this save.
    form->СохранитьСписки();
    EXPECT_EQ(read("listzvt03_bak.txt"), old);
    const QStringList lines = read("listzvt03.txt");
    // The " - " item is not written back. The typed text takes its place with its quotes doubled,
    // and the line of the other section key stays last.
    EXPECT_EQ(lines, QStringList({header, "\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ, с запятой\"",
                                  "\"Содержание\",\"МПXMLАктПрефикс\",\"набранный \"\"текст\"\"\"",
                                  "\"Версия03\",\"ПолеТретьейВерсии\",\"сохраняется\""}));
    // What was written is read back as it was typed.
    load();
    EXPECT_EQ(items(combo("МПXMLАктПрефикс")), QStringList({"АКТ, с запятой", "набранный \"текст\""}));

    // The column lists gain the texts of the cells; whole rows for the first column of the survey points.
    FlexGrid* g = grid("ИДГеоОснова");
    ASSERT_NE(g, nullptr);
    // Row 1 is filled with a, b, c and so on, one letter per column from column 1.
    for (int c = 1; c < g->Cols(); ++c)
        g->setTextMatrix(1, c, QString(QChar(u'a' + c - 1)));
    form->СохранитьСпискиТаблиц();
    const QStringList columns = read("listtzvt03.txt");
    EXPECT_EQ(columns.value(0), header);
    QStringList cells;
    for (int c = 1; c < g->Cols(); ++c)
        cells << QString(QChar(u'a' + c - 1));
    EXPECT_TRUE(
        columns.contains(userListLine({"Исходные", "ИДГеоОснова", "ИДГНазвПункта"}, cells.join(" | "))));
    // "b" is column 2's text, so ИДГТипПункта is the second column; its editor also gains the item
    // at once.
    EXPECT_TRUE(columns.contains(userListLine({"Исходные", "ИДГеоОснова", "ИДГТипПункта"}, "b")));
    EXPECT_TRUE(items(editor("ИДГеоОснова", "ИДГТипПункта")).contains("b"));
    form->СохранитьСпискиТаблиц();
    EXPECT_EQ(read("listtzvt03.txt"), columns); // a second save adds nothing
}

// A list file written in UTF-8 gives its items as they were typed and is
// written back in UTF-8, the lines of other versions whole.
TEST_F(UserFiles, AUtf8ListFileStaysUtf8) {
    const QByteArray lines = (header + "\r\n\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ\"\r\n"
                                       "\"Версия03\",\"ПолеТретьейВерсии\",\"Исходные\"\r\n")
                                 .toUtf8();
    // The bytes are written as UTF-8 and not as cp1251, to check that the encoding is detected.
    testsupport::writeBytes(home() + "/listzvt03.txt", lines);
    load();
    EXPECT_EQ(items(combo("МПXMLАктПрефикс")), QStringList({"АКТ"}));
    form->УстановитьЗначениеПоля(id("МПXMLАктПрефикс"), "Иной");
    form->СохранитьСписки();
    // The backup is byte-for-byte the old UTF-8 file.
    EXPECT_EQ(testsupport::readBytes(home() + "/listzvt03_bak.txt"), lines);
    // The new item goes after the existing item of the same key and before the line of the other
    // version, still in UTF-8.
    EXPECT_EQ(testsupport::readBytes(home() + "/listzvt03.txt"),
              (header + "\r\n\"Содержание\",\"МПXMLАктПрефикс\",\"АКТ\"\r\n"
                        "\"Содержание\",\"МПXMLАктПрефикс\",\"Иной\"\r\n"
                        "\"Версия03\",\"ПолеТретьейВерсии\",\"Исходные\"\r\n")
                  .toUtf8());
}

TEST_F(UserFiles, TheLayoutWrittenBack) {
    write("inizvt_03.txt", {"\"Размер\",\"ПолеДругойВерсии\",\"4\""});
    load();
    // An unchanged layout writes only the lines of fields the version does not know.
    form->СохранитьНастройки();
    EXPECT_EQ(read("inizvt_03.txt"), QStringList({"\"Размер\",\"ПолеДругойВерсии\",\"4\""}));
    // Even an unchanged layout leaves a backup beside the file.
    EXPECT_EQ(read("inizvt_03_bak.txt"), QStringList({"\"Размер\",\"ПолеДругойВерсии\",\"4\""}));

    ОписаниеПолей.Высота[НомерЗакладки("ЗИСРО")] = "7";
    FlexGrid* g = grid("ИДГеоОснова");
    ASSERT_NE(g, nullptr);
    const int x = НомерГрафы("ИДГеоОснова", "ИДГX");
    const int type = НомерГрафы("ИДГеоОснова", "ИДГТипПункта");
    g->resize(1000, g->height());
    // Each column gets its default share of the page: with the page in twips, a column whose
    // default is 12 gets page*12/100.
    const double page = ПикселиВТвипыЧисло(g->width());
    const int first = НомерНачальныйТаблицы("ИДГеоОснова", false);
    for (int n = 1; n < g->Cols(); ++n)
        g->setColWidth(n, int(page * ЗначениеЧисла(ОписаниеГраф.ШиринаПоУмолчанию[first + n - 1]) / 100));
    // Setting ИДГX to 30% of the page makes it differ from its default, so the line saved for it
    // reads "30".
    g->setColWidth(x, int(page * 0.30));
    g->setColWidth(type, int(page * 0.115)); // within 3 of its defined 10
    form->СохранитьНастройки();
    const QStringList lines = read("inizvt_03.txt");
    // The changed field height is written first and the unknown field's line last.
    EXPECT_EQ(lines.value(0), "\"Размер\",\"ЗИСРО\",\"7\"");
    EXPECT_TRUE(lines.contains("\"Исходные\",\"ИДГеоОснова\",\"ИДГX\",\"30\""))
        << lines.join("\n").toStdString();
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains("ИДГТипПункта"));
    EXPECT_EQ(lines.last(), "\"Размер\",\"ПолеДругойВерсии\",\"4\"");

    // A failed write is reported; nothing else changes.
    QFile::remove(home() + "/inizvt_03.txt");
    QDir().mkpath(home() + "/inizvt_03.txt");
    dlg::script::clear();
    form->СохранитьНастройки();
    // The failed write shows exactly one message, and that message names the file.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("inizvt_03.txt"));
    QDir(home() + "/inizvt_03.txt").removeRecursively();
}

TEST_F(UserFiles, TheColumnListFileIsBroughtUpToDate) {
    auto line = [](const QString& table, const QString& column, const QString& item) {
        return userListLine({"Измерения", table, column}, item);
    };
    QStringList methods;
    for (const QString& m : kMethods)
        methods << line("ИРМетод", "ИРММетодОпредКоорд", m);
    QStringList formulas;
    for (const QString& f : kFormulas)
        formulas << line("ИРТочностьТочек", "ИРТФормулаСрКвадПог", f);
    const QString mine = userListLine({"Исходные", "ИДГеоОснова", "ИДГНазвПункта"}, "свой");
    // A line of the file-name column, which the update removes.
    const QString fileName = userListLine({"Титульный", "XMLДопФайлы", "ФЛИмяФайла"}, "x");

    // Versions 3 and 6 lose the block of methods, an empty line staying in its
    // place, and gain the formulas.
    EXPECT_EQ(
        updatedColumnListLines(QStringList({header, mine}) + methods + QStringList({fileName}), 6, true),
        QStringList({header, mine, ""}) + formulas);
    // Without the defaults only the file-name lines go, whatever the version.
    EXPECT_EQ(
        updatedColumnListLines(QStringList({header, mine}) + methods + QStringList({fileName}), 6, false),
        QStringList({header, mine}) + methods);
    // Version 2 keeps its methods and adds nothing it has.
    EXPECT_EQ(updatedColumnListLines(QStringList({header}) + methods + formulas, 2, true),
              QStringList({header}) + methods + formulas);
    EXPECT_EQ(updatedColumnListLines(QStringList({header}), 2, true),
              QStringList({header}) + methods + formulas);
    // Methods not standing together in the default order are the user's own.
    QStringList shuffled = methods;
    // Swapping the first two methods breaks the block, so the update no longer recognises it as
    // the defaults.
    std::swap(shuffled[0], shuffled[1]);
    EXPECT_EQ(updatedColumnListLines(QStringList({header}) + shuffled, 6, false),
              QStringList({header}) + shuffled);

    // And through the window.
    write("listtzvt03.txt", QStringList({header}) + methods);
    load();
    // load() rewrites the file on the first start; the second start finds it already up to date
    // and leaves it as it is.
    EXPECT_EQ(read("listtzvt03.txt"), QStringList({header, ""}) + formulas);
    load();
    EXPECT_EQ(read("listtzvt03.txt"), QStringList({header, ""}) + formulas);
}

TEST_F(UserFiles, ListLinesAndNames) {
    // The 2 is the number of key fields before the item. "<ENTER>" becomes CRLF and doubled quotes
    // become single ones; userListLine reverses both.
    const auto cut = cutUserListLine("\"Раздел\",\"Поле\",\"a, \"\"b\"\"<ENTER>c\"", 2);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->keys, QStringList({"Раздел", "Поле"}));
    EXPECT_EQ(cut->item, "a, \"b\"\r\nc");
    EXPECT_EQ(userListLine({"Раздел", "Поле"}, "a, \"b\"\r\nc"),
              "\"Раздел\",\"Поле\",\"a, \"\"b\"\"<ENTER>c\"");
    // Refused: an empty item, an empty first key, a line with no item, and an empty line.
    for (const char* bad : {"\"Раздел\",\"Поле\",\"\"", ",\"Поле\",\"x\"", "\"Раздел\"", ""})
        EXPECT_FALSE(cutUserListLine(bad, 2).has_value()) << bad;
    const QStringList keys = cutUserListLine("\"Р\",\"Т\",\"Г\",\"x\"", 3)->keys;
    EXPECT_EQ(keys, QStringList({"Р", "Т", "Г"}));
    EXPECT_TRUE(isUserListHeader(userListHeader()));
    // A header may carry more fields after the tag; the same text without quotes is refused.
    EXPECT_TRUE(isUserListHeader("\"Тирлант:ТехПланСтроительства\",\"\",\"9.9.9\""));
    EXPECT_FALSE(isUserListHeader("Тирлант:ТехПланСтроительства"));

    // "_bak" goes before the extension.
    EXPECT_EQ(backupFileName("/x/inizvt_03.txt"), "/x/inizvt_03_bak.txt");
    // Version 2 gives a file name without a suffix; 63 and 3 both give the "03" suffix.
    EXPECT_EQ(comboListsFile(2), home() + "/listzvt.txt");
    EXPECT_EQ(comboListsFile(63), home() + "/listzvt03.txt");
    EXPECT_EQ(columnListsFile(3), home() + "/listtzvt03.txt");
    // Whole numbers 0 to 99 are accepted, with surrounding spaces; 100, negative numbers, a comma,
    // an empty text, letters and exponent form are refused.
    for (const char* w : {"0", "7", "99", " 25 "})
        EXPECT_TRUE(layoutWidth(w).has_value()) << w;
    for (const char* w : {"100", "-1", "2,5", "", "abc", "1e1"})
        EXPECT_FALSE(layoutWidth(w).has_value()) << w;

    // Recent files: the name completed to the document's file.
    EXPECT_EQ(documentFileOfName("План 1"), plans() + "/План 1.zvt");
    EXPECT_EQ(documentFileOfName("/data/Другой.ZVT"), "/data/Другой.ZVT");
    EXPECT_EQ(documentFileOfName("/data/отчет.zvt.files/план"), "/data/отчет.zvt.files/план.zvt");
    EXPECT_EQ(documentFileOfName("C:\\Планы\\план"), "C:/Планы/план.zvt");
    EXPECT_EQ(documentFileOfName("Планы ЗВТ\\Мои\\план"), home() + "/Планы ЗВТ/Мои/план.zvt");
    const QStringList ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // The new name goes in front and the list stays at ten, so the last entry drops; a name
    // already present moves to the front without a duplicate.
    EXPECT_EQ(withRecentFile(ten, "11"), QStringList({"11", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(withRecentFile(ten, "10"), QStringList({"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(withRecentFile(ten, "5"), QStringList({"5", "1", "2", "3", "4", "6", "7", "8", "9", "10"}));
    // A list of empty names still takes the new one first.
    EXPECT_EQ(withRecentFile(QStringList(10, QString()), "a").value(0), "a");
}
