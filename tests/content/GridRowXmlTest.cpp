// One grid row into its prepared XML row element: paths, required and optional
// columns, file tables, dates, list codes, part rows, compound values,
// district numbers and addresses, with the upload protocol's entries.
#include "RowXmlFixture.h"

namespace {

// Opening words shared by the error entries expected for the table "Строки". Each case appends the
// text about its own column and row.
const QString kTable =
    QStringLiteral("Некорректно заполнена таблица \"Строки\" в разделе \"Характеристики\". ");

// Four columns show which ones take part. A and B point under the table's path T/Rows, C has no
// path, and D points at T/Other outside it. With every cell empty only A and B are reported, and
// the entry for B comes first.
TEST_F(RowXmlTest, ColumnsRunFromLastToFirstAndColumnsWithoutPathAreLeftAlone) {
    load("<T><Rows><Row><Name>old</Name><Kind/></Row></Rows><Other/></T>");
    // B names two paths separated by a space, with the flags "0 1". Only the second path lies
    // under T/Rows, and its flag "1" makes B required.
    const int num = table("Стр", "Строки",
                          {{"A", "Наименование", "T/Rows/Row/Name", "1"},
                           {"B", "Вид", "X/Else/Kind T/Rows/Row/Kind", "0 1"},
                           {"C", "Без пути", "", "1"},
                           {"D", "Чужая", "T/Other/Thing", "1"}});
    // Cell 0 holds "1" in every case and cell k belongs to column k, so five cells serve four
    // columns. The last argument is the XPath of the table's element.
    run("T/Rows", num, {"1", "", "", "", ""}, "/T/Rows");
    EXPECT_EQ(entries(), QStringList({required(1, "Вид"), required(2, "Наименование")}));
    // Required columns keep their elements; the others are not touched.
    EXPECT_EQ(xml(), "<T><Rows><Row><Name>old</Name><Kind/></Row></Rows><Other/></T>");

    // With values given, A and B fill the text of their elements. The values of C and D leave no
    // trace, since C has no path and D lies outside the table.
    load("<T><Rows><Row><Name/><Kind/></Row></Rows></T>");
    run("T/Rows", num, {"1", "Иванов", "жилое", "x", "y"}, "/T/Rows");
    EXPECT_EQ(xml(), "<T><Rows><Row><Name>Иванов</Name><Kind>жилое</Kind></Row></Rows></T>");
}

// One pruning case: the label for the trace, the XML before, the columns, the cells of row 1, the
// row kind passed to run, and the XML expected after.
struct PruneCase {
    const char* name;
    const char* before;
    std::initializer_list<Col> cols;
    QStringList cells;
    const char* nod;
    const char* after;
};

TEST_F(RowXmlTest, EmptyOptionalColumnsArePruned) {
    // In the first case the dash in C counts as empty, so Code goes, while the attribute Kind,
    // which no column names, stays. The case "part row stays" differs from "row without attributes
    // goes" only in the kind SubConstructions, which keeps a bare row instead of removing it.
    const PruneCase cases[] = {
        {"attribute, element keeps others",
         "<T><Rows><Row Code=\"x\" Kind=\"y\"><Name/><Note/></Row></Rows></T>",
         {{"A", "Имя", "T/Rows/Row/Name"},
          {"B", "Прим", "T/Rows/Row/Note"},
          {"C", "Код", "T/Rows/Row/@Code"}},
         {"1", "Иван", "", "-"},
         "Row",
         "<T><Rows><Row Kind=\"y\"><Name>Иван</Name></Row></Rows></T>"},
        {"only child takes its parent",
         "<T><Rows><Row><Kind><Name/></Kind><Note>n</Note></Row></Rows></T>",
         {{"A", "Имя", "T/Rows/Row/Kind/Name"}},
         {"1", ""},
         "Row",
         "<T><Rows><Row><Note>n</Note></Row></Rows></T>"},
        {"row without attributes goes",
         "<T><Rows><Row Code=\"x\"/><Row/></Rows></T>",
         {{"A", "Код", "T/Rows/Row/@Code"}},
         {"1", ""},
         "Row",
         "<T><Rows><Row/></Rows></T>"},
        {"part row stays without attributes",
         "<T><Rows><Row Code=\"x\"/></Rows></T>",
         {{"A", "Код", "T/Rows/Row/@Code"}},
         {"1", ""},
         "SubConstructions",
         "<T><Rows><Row/></Rows></T>"},
        // The table's element stays when its only row goes.
        {"table element kept",
         "<T><Rows><Row/></Rows></T>",
         {{"A", "Имя", "T/Rows/Row"}},
         {"1", ""},
         "Row",
         "<T><Rows/></T>"},
        // A value of a column to the left keeps the element an emptied column would prune.
        {"later value keeps the element",
         "<T><Rows><Row/></Rows></T>",
         {{"A", "Номер", "T/Rows/Row/@Number"}, {"B", "Дата", "T/Rows/Row/@Date"}},
         {"1", "5", ""},
         "Row",
         "<T><Rows><Row Number=\"5\"/></Rows></T>"},
        {"both children empty take the row",
         "<T><Rows><Row><A/><B/></Row><Row/></Rows></T>",
         {{"A", "А", "T/Rows/Row/A"}, {"B", "Б", "T/Rows/Row/B"}},
         {"1", "", ""},
         "Row",
         "<T><Rows><Row/></Rows></T>"},
    };
    for (const PruneCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        load(c.before);
        const int num = table("Стр", "Строки", c.cols);
        run("T/Rows", num, c.cells, "/T/Rows", 1, QString::fromUtf8(c.nod));
        EXPECT_EQ(xml(), c.after);
    }
    // No column in these cases is required, so emptied values are pruned silently and no entry is
    // expected.
    EXPECT_TRUE(entries().isEmpty());
}

// Rows are addressed by their 1-based position among the children of T/Rows as they stand at each
// run, not as they were loaded.
TEST_F(RowXmlTest, RowsArePickedByTheirPositionAsTheTableStandsNow) {
    load("<T><Rows><Row i=\"1\"/><Row i=\"2\"/><Row i=\"3\"/><Row i=\"4\"/></Rows></T>");
    const int num = table("Стр", "Строки", {{"A", "А", "T/Rows/Row/@i"}, {"B", "Б", "T/Rows/Row/@v"}});
    run("T/Rows", num, {"1", "", ""}, "/T/Rows", 2); // the second row is emptied and goes
    // With row 2 gone, the old third row i="3" is now second, so position 2 gives it v="c".
    // Position 3 then reaches i="4" in the same way.
    run("T/Rows", num, {"1", "3", "c"}, "/T/Rows", 2);
    run("T/Rows", num, {"1", "1", "a"}, "/T/Rows", 1);
    run("T/Rows", num, {"1", "4", "d"}, "/T/Rows", 3);
    EXPECT_EQ(xml(),
              "<T><Rows><Row i=\"1\" v=\"a\"/><Row i=\"3\" v=\"c\"/><Row i=\"4\" v=\"d\"/></Rows></T>");
    // A caller that removes rows itself says so; the rows are then counted afresh.
    pugi::xml_node rows = doc.select_node("/T/Rows").node();
    rows.remove_child(rows.first_child());
    context.ЗабытьСтроки();
    // After the first row is removed by hand, the rows are i="3" and i="4". Position 2 is now
    // i="4": its emptied i attribute goes and v becomes "x".
    run("T/Rows", num, {"1", "", "x"}, "/T/Rows", 2);
    EXPECT_EQ(xml(), "<T><Rows><Row i=\"3\" v=\"c\"/><Row v=\"x\"/></Rows></T>");
}

// Under the key ХКадНомерРанееЗУ a dash in Номер is written as it stands and only draws a warning.
// The dash in the required Вид counts as missing, so that attribute stays empty and a required
// entry is made.
TEST_F(RowXmlTest, DashInTheNumberOfAnEarlierParcelIsAWarning) {
    load("<T><Rows><Row Number=\"\" Kind=\"\"/></Rows></T>");
    const int num = table("ХКадНомерРанееЗУ", "Строки",
                          {{"A", "Номер", "T/Rows/Row/@Number", "1"}, {"B", "Вид", "T/Rows/Row/@Kind", "1"}});
    run("T/Rows", num, {"1", "-", "-"}, "/T/Rows");
    EXPECT_EQ(xml(), "<T><Rows><Row Number=\"-\" Kind=\"\"/></Rows></T>");
    EXPECT_EQ(
        entries(),
        QStringList(
            {required(1, "Вид"),
             warning(1, "Возможно, некорректно заполнена таблица \"Строки\" в разделе \"Характеристики\". "
                        "Значения поля \"Номер\" в строке 1 \"-\" допускается только в случаях, когда "
                        "помещение ставится на учет одновременно со зданием или сооружением, в котором "
                        "оно расположено")}));
}

// Builds the warning expected for a full path that does not start from the ZIP root. value is the
// path as written, and column is the column's name, "Файл" unless another is given.
QString zipWarning(const QString& value, const QString& column = QStringLiteral("Файл")) {
    return QStringLiteral(
               "Возможно, некорректно заполнена таблица \"Строки\" в разделе \"Характеристики\". При "
               "выгрузке электронного документа рекомендуется заменять полные пути к файлам на пути, "
               "построенные от корневой папки ZIP-архива. Значение \"%1\" поля \"%2\" в строке 1 не "
               "соответствует данным рекомендациям. При необходимости установите галочку \"Заменять в "
               "электронном документе полные пути к прилагающимся файлам на пути, построенные от "
               "корневой папки ZIP-архива\" в разделе \"Содержание\"")
        .arg(value, column);
}

// Fixture for an appendix table under Building. It has twelve columns without paths and two file
// columns whose Image elements sit inside the Doc of a row.
class FileTableTest : public RowXmlTest {
  protected:
    // Columns 13 (names) and 14 (URLs) of an appendix table; the files of a row
    // go into its eleventh child.
    int appendix() {
        std::initializer_list<Col> cols = {
            {"C1", "1"},
            {"C2", "2"},
            {"C3", "3"},
            {"C4", "4"},
            {"C5", "5"},
            {"C6", "6"},
            {"C7", "7"},
            {"C8", "8"},
            {"C9", "9"},
            {"C10", "10"},
            {"C11", "11"},
            {"C12", "12"},
            {"Файл", "Файл", "STD_TP/Building/Appendix/Doc/Images/Image/@Name", "1"},
            {"Ссылка", "Ссылка", "STD_TP/Building/Appendix/Doc/Images/Image/@URL"}};
        context.ИмяОбъектаXML = QStringLiteral("Building");
        return table("Прил", "Строки", cols);
    }
    // loadAppendix and withImages wrap the given Images markup in the same document: one loads it,
    // the other builds the text to compare against.
    void loadAppendix(const char* images) {
        load(("<STD_TP><Building><Appendix><Doc><c0/><c1/><c2/><c3/><c4/><c5/><c6/><c7/><c8/><c9/>" +
              std::string(images) + "</Doc></Appendix></Building></STD_TP>")
                 .c_str());
    }
    // Fifteen cells let indexes 13 and 14 reach the two file columns. Every other cell stays
    // empty, and the run writes row 1 of the appendix.
    void write(const QString& names, const QString& urls) {
        QStringList cells(15);
        cells[13] = names;
        cells[14] = urls;
        run(QStringLiteral("STD_TP/Building/Appendix"), appendix(), cells, "/STD_TP/Building/Appendix");
    }
    static std::string withImages(const char* images) {
        return "<STD_TP><Building><Appendix><Doc><c0/><c1/><c2/><c3/><c4/><c5/><c6/><c7/><c8/><c9/>" +
               std::string(images) + "</Doc></Appendix></Building></STD_TP>";
    }
};

// Names are split at "|" and trimmed of spaces, and a "-" or empty piece is dropped, so two names
// remain. The first fills the template Image and the second goes into a copy of it.
TEST_F(FileTableTest, NamesSeparatedByBarsFillTheTemplateAndCopiesOfIt) {
    context.ПапкаФайловZIP = QStringLiteral("Приложения\\");
    loadAppendix("<Images><Image/></Images>");
    write(QStringLiteral("C:\\Docs\\a.pdf | Приложения/b.jpg|-|"), QString());
    EXPECT_EQ(
        xml(),
        withImages("<Images><Image Name=\"C:\\Docs\\a.pdf\"/><Image Name=\"Приложения/b.jpg\"/></Images>"));
    // The full path C:\Docs\a.pdf draws the ZIP warning. Приложения/b.jpg is a relative path but
    // not a pdf, which for this appendix column is an error.
    EXPECT_EQ(entries(),
              QStringList(
                  {warning(1, zipWarning("C:\\Docs\\a.pdf")),
                   error(1, kTable + "При выгрузке электронного документа необходимо прикладывать файлы "
                                     "изображений в формате pdf. Значение \"Приложения/b.jpg\" поля \"Файл\" "
                                     "в строке 1 не соответствует XML-схеме, так как формат файла не "
                                     "соответствует указанному")}));
}

// With ПутиОтКорняZIP set, each full path is replaced by ПапкаФайловZIP plus the file name,
// whichever separator it uses. C:\Docs\a.pdf becomes Files\a.pdf and D:/b.doc becomes Files\b.doc.
// In version 2 a wrong format is only a warning, and its text names the kind of section taken from
// lngZ.
TEST_F(FileTableTest, ZipPathsReplaceFullPathsAndVersion2NamesTheSection) {
    ВерсияДокумента = 2;
    context.ПутиОтКорняZIP = true;
    context.ПапкаФайловZIP = QStringLiteral("Files\\");
    // Each section name with the rest of the warning it should produce, following the shared
    // opening words.
    const struct {
        const char* section;
        QString message;
    } sections[] = {
        {"План",
         QStringLiteral("рекомендуется прикладывать файлы изображений в разделе \"План\" в формате jpg. "
                        "Значение \"Files\\b.doc\" поля \"Файл\" в строке 1 не соответствует данным "
                        "рекомендациям, так как формат файла не соответствует указанному")},
        {"Чертеж",
         QStringLiteral("рекомендуется прикладывать файлы изображений в графических разделах в форматах "
                        "jpg, dwg, tiff (tif), pdf. Значение \"Files\\b.doc\" поля \"Файл\" в строке 1 не "
                        "соответствует данным рекомендациям, так как формат файла не соответствует "
                        "указанным")},
        {"Характеристики",
         QStringLiteral(
             "рекомендуется прикладывать файлы изображений в текстовых разделах в формате pdf. Значение "
             "\"Files\\b.doc\" поля \"Файл\" в строке 1 не соответствует данным рекомендациям, так как "
             "формат файла не соответствует указанному")},
    };
    for (const auto& s : sections) {
        SCOPED_TRACE(s.section);
        restart();
        // The version is set again after restart() so that each section runs in version 2.
        ВерсияДокумента = 2;
        context.lngZ = QString::fromUtf8(s.section);
        loadAppendix("<Images><Image/></Images>");
        write(QStringLiteral("C:\\Docs\\a.pdf|D:/b.doc"), QString());
        EXPECT_EQ(
            xml(),
            withImages("<Images><Image Name=\"Files\\a.pdf\"/><Image Name=\"Files\\b.doc\"/></Images>"));
        // In every section the one entry made concerns b.doc.
        EXPECT_EQ(entries(),
                  QStringList({warning(1, QStringLiteral("Возможно, некорректно заполнена таблица "
                                                         "\"Строки\" в разделе \"Характеристики\". При "
                                                         "выгрузке электронного документа ") +
                                              s.message)}));
    }
}

// Columns run from last to first, so the URL column takes the template Image and the name then
// gets an Image of its own after it. Files/a.pdf starts with the ZIP folder and is a pdf, so
// nothing is reported.
TEST_F(FileTableTest, NamesAndAddressesGoIntoElementsOfTheirOwn) {
    context.ПапкаФайловZIP = QStringLiteral("Files/");
    loadAppendix("<Images><Image/></Images>");
    write(QStringLiteral("Files/a.pdf"), QStringLiteral("http://host/x"));
    EXPECT_EQ(xml(),
              withImages("<Images><Image URL=\"http://host/x\"/><Image Name=\"Files/a.pdf\"/></Images>"));
    EXPECT_TRUE(entries().isEmpty());

    // No names and an empty template: the container goes; a filled one stays.
    loadAppendix("<Images><Image/></Images>");
    write(QString(), QString());
    EXPECT_EQ(xml(), withImages(""));
    loadAppendix("<Images><Image Name=\"kept\"/></Images>");
    // A "-" name counts as no name, but the template already holds a Name, so Images and that
    // Image stay.
    write(QStringLiteral("-"), QString());
    EXPECT_EQ(xml(), withImages("<Images><Image Name=\"kept\"/></Images>"));
}

// A document table with the row kind Person and eleven plain columns. Its files go under Images of
// the Document picked by row position 2, and the first Document stays as loaded.
TEST_F(FileTableTest, DocumentTablesOfPersonsKeepTheirFilesUnderImages) {
    context.ИмяОбъектаXML = QStringLiteral("Building");
    std::initializer_list<Col> cols = {
        {"C1", "1"},
        {"C2", "2"},
        {"C3", "3"},
        {"C4", "4"},
        {"C5", "5"},
        {"C6", "6"},
        {"C7", "7"},
        {"C8", "8"},
        {"C9", "9"},
        {"C10", "10"},
        {"C11", "11"},
        {"Файл", "Файл", "STD_TP/Building/Input_Data/Documents/Document/Images/Image/@Name"},
        {"Ссылка", "Ссылка", "STD_TP/Building/Input_Data/Documents/Document/Images/Image/@URL"}};
    const int num = table("Док", "Строки", cols);
    load("<STD_TP><Building><Input_Data><Documents><Document><Images><Image/></Images></Document>"
         "<Document><Images><Image/></Images></Document></Documents></Input_Data></Building></STD_TP>");
    // Fourteen cells serve thirteen columns. Cell 12 holds two names for the file column, and the
    // URL cell stays empty.
    QStringList cells(14);
    cells[12] = QStringLiteral("a.pdf|b.pdf");
    run(QStringLiteral("STD_TP/Building/Input_Data/Documents"), num, cells,
        "/STD_TP/Building/Input_Data/Documents", 2, QStringLiteral("Person"));
    EXPECT_EQ(xml(), "<STD_TP><Building><Input_Data><Documents><Document><Images><Image/></Images></Document>"
                     "<Document><Images><Image Name=\"a.pdf\"/><Image Name=\"b.pdf\"/></Images></Document>"
                     "</Documents></Input_Data></Building></STD_TP>");
    EXPECT_TRUE(entries().isEmpty());
}

// The list named on a file column sets the formats allowed. dVibratPDF wants pdf, dVibratJPG wants
// jpg, dVibratPXZ wants pdf, xml or zip, and dVibratpxzAnd3D adds dxf, rvt, pln and skp. The value
// is written whether it matches or not, and a mismatch is an error.
TEST_F(RowXmlTest, FileListColumnsCheckTheKindOfTheirList) {
    const struct {
        const char* list;
        const char* value;
        QString message; // after the table's words; empty: no message
    } cases[] = {
        {"dVibratPDF", "a.pdf", {}},
        {"dVibratPDF", "a.jpg",
         QStringLiteral(
             "При выгрузке электронного документа в данном разделе необходимо прикладывать файлы "
             "изображений в формате pdf. Значение \"a.jpg\" поля \"Файл\" в строке 1 не соответствует "
             "XML-схеме, так как формат файла не соответствует указанному")},
        {"dVibratJPG", "a.pdf",
         QStringLiteral(
             "При выгрузке электронного документа в данном разделе необходимо прикладывать файлы "
             "изображений в формате jpg. Значение \"a.pdf\" поля \"Файл\" в строке 1 не соответствует "
             "XML-схеме, так как формат файла не соответствует указанному")},
        {"dVibratPXZ", "a.doc",
         QStringLiteral(
             "При выгрузке электронного документа в данном разделе необходимо прикладывать файлы в "
             "форматах pdf, xml или zip. Значение \"a.doc\" поля \"Файл\" в строке 1 не соответствует "
             "XML-схеме, так как формат файла не соответствует указанным")},
        {"dVibratpxzAnd3D", "a.doc",
         QStringLiteral(
             "При выгрузке электронного документа в данном разделе необходимо прикладывать файлы в "
             "форматах pdf, xml, zip, dxf, rvt, pln или skp. Значение \"a.doc\" поля \"Файл\" в строке 1 "
             "не соответствует XML-схеме, так как формат файла не соответствует указанным")},
        {"dVibratpxzAnd3D", "m.skp", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        restart();
        load("<T><Rows><Row/></Rows></T>");
        const int num = table("Стр", "Строки", {{"F", "Файл", "T/Rows/Row/@Name", "1", c.list}});
        run("T/Rows", num, {"1", QString::fromUtf8(c.value)}, "/T/Rows");
        EXPECT_EQ(xml(), "<T><Rows><Row Name=\"" + std::string(c.value) + "\"/></Rows></T>");
        EXPECT_EQ(entries(),
                  c.message.isEmpty() ? QStringList() : QStringList({error(1, kTable + c.message)}));
    }
}

// The forms dd.mm.yyyy, d/m/yyyy and yyyy-mm-dd all become 2003-02-01, so 1/2/2003 is read day
// first. 31.02.2003 is no date: an error is made and the required attribute stays empty. The
// two-digit year in 01.02.03 fails too: the optional attribute is dropped, and the row goes with
// its Note.
TEST_F(RowXmlTest, DateColumnsAreWrittenAsXmlDates) {
    const struct {
        const char* value;
        const char* required;
        const char* after;
        bool dateMessage;
    } cases[] = {
        {"01.02.2003", "1", "<T><Rows><Row D=\"2003-02-01\"><Note/></Row></Rows></T>", false},
        {"1/2/2003", "1", "<T><Rows><Row D=\"2003-02-01\"><Note/></Row></Rows></T>", false},
        {"2003-02-01", "", "<T><Rows><Row D=\"2003-02-01\"><Note/></Row></Rows></T>", false},
        {"31.02.2003", "1", "<T><Rows><Row D=\"\"><Note/></Row></Rows></T>", true},
        {"01.02.03", "", "<T><Rows/></T>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        restart();
        load("<T><Rows><Row D=\"\"><Note/></Row></Rows></T>");
        const int num = table("Стр", "Строки", {{"D", "Дата", "T/Rows/Row/@D", c.required}});
        // The trailing list gives header texts by cell position; here the second header reads
        // "Дата выдачи".
        run("T/Rows", num, {"1", QString::fromUtf8(c.value)}, "/T/Rows", 1, QStringLiteral("Row"),
            {"№", "Дата выдачи"});
        EXPECT_EQ(xml(), c.after);
        QStringList expected;
        if (c.dateMessage)
            expected << error(
                1, kTable + QStringLiteral("Значение \"%1\" поля \"Дата\" в строке 1 не соответствует "
                                           "формату даты")
                                .arg(QString::fromUtf8(c.value)));
        // A rejected date in a required column also counts as a missing value, so a required entry
        // follows the date error.
        if (c.dateMessage && *c.required) expected << required(2, QStringLiteral("Дата"));
        EXPECT_EQ(entries(), expected);
    }

    // Longer than a date: the text rule of the element writer, which leaves it as it is.
    load("<T><Rows><Row><When/></Row></Rows></T>");
    const int num = table("Стр2", "Строки", {{"W", "Дата", "T/Rows/Row/When"}});
    run("T/Rows", num, {"1", "01.02.2003 г."}, "/T/Rows", 1, QStringLiteral("Row"), {"", "ДАТА"});
    EXPECT_EQ(xml(), "<T><Rows><Row><When>01.02.2003 г.</When></Row></Rows></T>");
}

// A list column writes the code of the matching entry. "Жилое" is found by its name and gives 01,
// and the form "02 - Нежилое" gives 02. "Дача" is not in dKinds, so the optional C loses its
// attribute and an error is made. D names dAddress, to which nothing was added, and keeps its
// text.
TEST_F(RowXmlTest, ListColumnsWriteCodesAndReportValuesTheListLacks) {
    listEntry("dKinds", "01", "Жилое");
    listEntry("dKinds", "02", "Нежилое");
    load("<T><Rows><Row A=\"\" B=\"\" C=\"\" D=\"\"/></Rows></T>");
    const int num = table("Стр", "Строки",
                          {{"A", "Вид", "T/Rows/Row/@A", "1", "dKinds"},
                           {"B", "Вид 2", "T/Rows/Row/@B", "1", "dKinds"},
                           {"C", "Вид 3", "T/Rows/Row/@C", "", "dKinds"},
                           {"D", "Адрес", "T/Rows/Row/@D", "", "dAddress"}});
    run("T/Rows", num, {"1", "Жилое", "02 - Нежилое", "Дача", "г. Тула"}, "/T/Rows");
    EXPECT_EQ(xml(), "<T><Rows><Row A=\"01\" B=\"02\" D=\"г. Тула\"/></Rows></T>");
    EXPECT_EQ(entries(),
              QStringList({error(1, kTable + "Значение \"Дача\" поля \"Вид 3\" в строке 1 не найдено в "
                                             "справочнике")}));
}

// A part table finds its row by the key in its first column, not by position. run asks for row 1,
// yet the Part with Number="2" gets the area 15.5 and the first Part stays untouched.
TEST_F(RowXmlTest, PartRowsAreFoundByTheirKey) {
    context.ИмяОбъектаXML = QStringLiteral("Building");
    const int num =
        table("Части", "Строки",
              {{"N", "Номер", "T/Parts/Part/@Number", "1"}, {"S", "Площадь", "T/Parts/Part/Area", "1"}});
    const char* parts =
        "<T><Parts><Part Number=\"1\"><Area/></Part><Part Number=\"2\"><Area/></Part></Parts></T>";
    load(parts);
    run("T/Parts", num, {"1", "2", "15.5"}, "/T/Parts", 1, QStringLiteral("Sub_Building"));
    EXPECT_EQ(
        xml(),
        "<T><Parts><Part Number=\"1\"><Area/></Part><Part Number=\"2\"><Area>15.5</Area></Part></Parts></T>");

    // In version 2 the rows stand beside the table's element.
    ВерсияДокумента = 2;
    const int num2 = table("Части2", "Строки",
                           {{"N", "Номер", "T/Part/@Number", "1"}, {"S", "Площадь", "T/Part/Area", "1"}});
    // Here the rows are T/Part elements beside T/Parts, so the table path passed is T while the
    // table's XPath still names /T/Parts.
    load("<T><Parts/><Part Number=\"2\"><Area/></Part></T>");
    run("T", num2, {"1", "2", "7"}, "/T/Parts", 1, QStringLiteral("Sub_Uncompleted_Building"));
    EXPECT_EQ(xml(), "<T><Parts/><Part Number=\"2\"><Area>7</Area></Part></T>");

    // A key no row carries: nothing is written, pruned or reported.
    ВерсияДокумента = 6;
    load(parts);
    // The key 3 matches no Part, so the emptied Area of this run is not pruned from any row
    // either.
    run("T/Parts", num, {"1", "3", ""}, "/T/Parts", 1, QStringLiteral("SubBuildings"));
    EXPECT_EQ(xml(), parts);
    EXPECT_TRUE(entries().isEmpty());
}

// Fixture for the compound column P, whose cell holds an XML fragment instead of a value.
// ФрагментОбязателен gets its second entry from mustYield, and a "1" there turns an empty result
// into an error.
class CompoundTest : public RowXmlTest {
  protected:
    void write(const QString& fragment, const char* mustYield = "") {
        load("<T><Rows><Row><Pos/><Name/></Row></Rows></T>");
        const int num =
            table("Стр", "Строки",
                  {{"N", "Имя", "T/Rows/Row/Name"}, {"P", "Положение", "T/Rows/Row/Pos", "", "ЧастиЭтажи"}});
        context.ВыгрузкаГраф.ФрагментОбязателен = QStringList({"", QString::fromUtf8(mustYield)});
        run("T/Rows", num, {"1", "x", fragment}, "/T/Rows");
    }
    // Builds a fragment that wraps PositionInObject in Root, with <ENTER> marks between its parts.
    // The flag placed in XMLTextNode decides whether Position, with its Plan picture, or Levels is
    // kept.
    static QString fragment(const char* flag) {
        return QStringLiteral("<Root><ENTER><PositionInObject><XMLTextNode>%1</XMLTextNode><ENTER><Position>"
                              "<Plan Name=\"C:\\p\\plan.jpg\"/></Position><Levels><Level/></Levels>"
                              "</PositionInObject></Root>")
            .arg(QString::fromUtf8(flag));
    }
};

// "Да" and "1" keep Position and drop Levels, and "нет" keeps Levels and drops Position. Neither
// the Root wrapper nor the <ENTER> marks reach the output. With ZIP paths the picture's full path
// becomes Files\plan.jpg.
TEST_F(CompoundTest, TheFlagKeepsEitherPositionOrLevels) {
    context.ПапкаФайловZIP = QStringLiteral("Files\\");
    context.ПутиОтКорняZIP = true;
    write(fragment("Да"));
    EXPECT_EQ(xml(),
              "<T><Rows><Row><Pos><PositionInObject><XMLTextNode>Да</XMLTextNode><Position>"
              "<Plan Name=\"Files\\plan.jpg\"/></Position></PositionInObject></Pos><Name>x</Name></Row>"
              "</Rows></T>");
    EXPECT_TRUE(entries().isEmpty());

    context.ПутиОтКорняZIP = false;
    restart();
    write(fragment("нет"));
    EXPECT_EQ(xml(),
              "<T><Rows><Row><Pos><PositionInObject><XMLTextNode>нет</XMLTextNode><Levels><Level/></Levels>"
              "</PositionInObject></Pos><Name>x</Name></Row></Rows></T>");
    EXPECT_TRUE(entries().isEmpty());

    // Without ZIP paths a full path of a picture is only pointed out.
    restart();
    write(fragment("1"));
    EXPECT_EQ(xml(),
              "<T><Rows><Row><Pos><PositionInObject><XMLTextNode>1</XMLTextNode><Position>"
              "<Plan Name=\"C:\\p\\plan.jpg\"/></Position></PositionInObject></Pos><Name>x</Name></Row>"
              "</Rows></T>");
    // The warning names the compound column Положение rather than Файл.
    EXPECT_EQ(entries(), QStringList({warning(1, zipWarning("C:\\p\\plan.jpg", "Положение"))}));
}

// An unclosed fragment yields nothing. With the second ФрагментОбязателен entry set to "1", Pos
// stays as an empty element and an error is made.
TEST_F(CompoundTest, AFragmentThatYieldsNothingIsReportedOrPruned) {
    const QString broken = QStringLiteral("<Root><PositionInObject>");
    write(broken, "1");
    EXPECT_EQ(xml(), "<T><Rows><Row><Pos/><Name>x</Name></Row></Rows></T>");
    EXPECT_EQ(entries(),
              QStringList({error(1, kTable + "Некорректная структура в поле \"Положение\" в строке 1. "
                                             "Сведения не выгружены в электронный документ")}));
    restart();
    // Without the "1" flag, the empty Root yields nothing and Pos is pruned from the row.
    write(QStringLiteral("<Root/>"));
    EXPECT_EQ(xml(), "<T><Rows><Row><Name>x</Name></Row></Rows></T>");
}

// ХНомерОкруга is checked against the format "ХХ" in version 6 but not in version 3: "77" passes
// while "7" and "7A" fail. ХКадОкрНом is checked in version 33 but not in version 3.
// ПлЧертежПДФМасштаб gets the prefix "1:", so 500 is written as 1:500. ХНомерКварт draws some
// entry in version 6 and none in version 2.
TEST_F(RowXmlTest, SpecialColumnsByKeyAndVersion) {
    const QString district =
        error(1, kTable + "В строке 1 значение \"%1\" не соответствует формату кадастрового "
                          "округа \"ХХ\"");
    const struct {
        const char* key;
        int version;
        const char* value;
        const char* written;
        QString entry; // "?" for a finding of the cadastral check, whatever its words
    } cases[] = {
        {"ХНомерОкруга", 6, "77", "77", {}},
        {"ХНомерОкруга", 6, "7", "7", district.arg("7")},
        {"ХНомерОкруга", 6, "7A", "7A", district.arg("7A")},
        {"ХНомерОкруга", 3, "7", "7", {}},
        {"ХКадОкрНом", 33, "7", "7", district.arg("7")},
        {"ХКадОкрНом", 3, "7", "7", {}},
        {"ПлЧертежПДФМасштаб", 6, "500", "1:500", {}},
        {"ХНомерКварт", 6, "71", "71", QStringLiteral("?")},
        {"ХНомерКварт", 2, "71", "71", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        restart();
        ВерсияДокумента = c.version;
        const int num = table("Стр", "Строки", {{c.key, "Графа", "T/Rows/Row/@D", "1"}});
        load("<T><Rows><Row/></Rows></T>");
        run("T/Rows", num, {"1", QString::fromUtf8(c.value)}, "/T/Rows");
        EXPECT_EQ(xml(), "<T><Rows><Row D=\"" + std::string(c.written) + "\"/></Rows></T>");
        // The "?" marker only asks that some entry be made, whatever its text.
        if (c.entry == QStringLiteral("?"))
            EXPECT_FALSE(entries().isEmpty());
        else
            EXPECT_EQ(entries(), c.entry.isEmpty() ? QStringList() : QStringList({c.entry}));
    }
}

// The address writer is replaced by a recorder. It keeps each call and appends a Region holding
// the fourth part of the split address.
TEST_F(RowXmlTest, AddressesGoThroughTheAddressWriter) {
    struct Call {
        std::string element;
        QStringList parts;
        bool removeEmpty;
    };
    std::vector<Call> calls;
    context.АдресВXML = [&calls](pugi::xml_node address, const QStringList& parts, bool removeEmpty) {
        calls.push_back({address.name(), parts, removeEmpty});
        address.append_child("Region").text().set(parts[3].toUtf8().constData());
    };
    const int num = table("Стр", "Строки",
                          {{"A", "Адрес", "T/Rows/Row/Location/Address", "1"},
                           {"B", "Адрес 2", "T/Rows/Row/Locations/Address"}});
    load("<T><Rows><Row><Location><Address/></Location><Locations><Address/></Locations></Row></Rows></T>");
    // Split at apostrophes, parts 0 to 2 are empty and part 3 is 77.
    const QString full = QStringLiteral("'''77''''''''''''''");
    // The second address "'a'b'" is judged not correct. It never reaches the writer: only a
    // warning is made, and its emptied Locations element is pruned.
    run("T/Rows", num, {"1", full, "'a'b'"}, "/T/Rows");
    // Only the full address reaches the writer, and only once.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].element, "Address");
    EXPECT_EQ(calls[0].parts, full.split(u'\''));
    EXPECT_FALSE(calls[0].removeEmpty); // emptied parents are pruned with the row
    EXPECT_EQ(xml(),
              "<T><Rows><Row><Location><Address><Region>77</Region></Address></Location></Row></Rows></T>");
    EXPECT_EQ(entries(),
              QStringList({warning(1, "Возможно, некорректно заполнена таблица \"Строки\" в разделе "
                                      "\"Характеристики\". Значения поля \"Адрес 2\" в строке 1 не является "
                                      "корректным и не сохранено в электронный документ")}));

    // A required short address is a missing value.
    restart();
    table("Стр", "Строки", {{"A", "Адрес", "T/Rows/Row/Location/Address", "1"}});
    // A short address "'x'" in a required column is not written and counts as a missing value.
    run("T/Rows", num, {"1", "'x'"}, "/T/Rows");
    EXPECT_EQ(entries(), QStringList({required(1, "Адрес")}));
}

} // namespace
