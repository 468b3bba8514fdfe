// The table of an office file read without an office program: each open
// format, the failures a file gives, a .doc through the converter.
#include "import/coordinates/OfficeTables.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/ImportParameters.h"
#include "platform/Dialogs.h"
#include "platform/office/TemplateFrames.h"
#include "testsupport.h"

#include <QDir>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// A ZIP package of the given parts.
void writePackage(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts) {
    // Builds the package with libzip. ZIP_TRUNCATE replaces any file already at the path, so a
    // test can write the same name again. The ASSERTs here return only from this helper, so a
    // caller still runs its own checks after a failed write.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z);
    // zip_source_buffer gets 0 as its free flag, so libzip neither copies nor frees the bytes and
    // reads them only when zip_close writes the archive. keep holds each part's bytes until then.
    // It is reserved to the number of parts so it never reallocates while pointers into it are
    // handed out.
    std::vector<QByteArray> keep;
    keep.reserve(parts.size());
    for (const auto& [name, bytes] : parts) {
        keep.push_back(bytes);
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        // ZIP_FL_OVERWRITE makes a part named twice keep its later bytes instead of failing the
        // add.
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    }
    // The archive reaches the disk only here; a nonzero result means nothing was written.
    ASSERT_EQ(zip_close(z), 0);
}

// Copies each view of a row into a QString, so a whole row can be compared with a QStringList by
// EXPECT_EQ and printed when it differs.
QStringList texts(const QList<QStringView>& row) {
    QStringList out;
    for (QStringView cell : row)
        out << cell.toString();
    return out;
}

// A file of a few kilobytes that asks more than a table may take: refused
// with the reason, nothing read.
struct RefusedFile {
    // Name of the package inside the test folder; it is also the quoted name the refusal message
    // must carry.
    const char* file;
    std::vector<std::pair<const char*, QByteArray>> parts;
    // Text the message must end with, after the file name and the colon.
    QString reason;
};
// For each case this writes the package and checks that it stays under 64 KB, so the refusal
// cannot come from the file's own size. It then expects ОшибкаФормата, the exact message and no
// rows, so nothing partly read comes out of a refused file.
void expectRefused(const QString& dir, const std::vector<RefusedFile>& cases) {
    for (const RefusedFile& c : cases) {
        const QString path = dir + "/" + c.file;
        writePackage(path, c.parts);
        EXPECT_LT(QFileInfo(path).size(), 64 * 1024) << c.file;
        const ТаблицаОфиса t = ОткрытьТаблицуОфиса(path);
        EXPECT_EQ(t.номер, ОшибкаФормата) << c.file;
        // Only the bare file name appears in these messages, unlike the not-found and access
        // messages below, which carry the whole path.
        EXPECT_EQ(t.описание, QStringLiteral("Неверный формат файла \"") + c.file + "\": " + c.reason)
            << t.описание.toStdString();
        EXPECT_TRUE(t.строки.empty()) << c.file;
    }
}

// Opening of an ODF content.xml up to office:body, with the office, table and text namespaces
// bound. Each caller appends a body and the closing tags, so the document-content and body
// elements always add two elements to any count of the tree.
const QByteArray odfOpen =
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)";

// The content.xml of a workbook of one sheet of those rows.
QByteArray odsSheet(const QByteArray& rows) {
    // Wraps the given markup in a spreadsheet body with one table named "a". The rows go in
    // unchanged, so a caller can pass any ODF markup, including elements that are not rows.
    return odfOpen + R"(<office:spreadsheet><table:table table:name="a">)" + rows +
           "</table:table></office:spreadsheet></office:body></office:document-content>";
}

TEST(OfficeTables, EachOpenFormat) {
    const QString dir = testsupport::freshDir("office");
    // The workbook lists two sheets, and activeTab="1" counts from zero, so sheet "b" is read
    // through rId2 from sheet2.xml. Its first row is row 4 by reference. A5's shared string 1 is
    // built of two runs, "н" and "2", which are read as one text.
    writePackage(
        dir + "/k.xlsx",
        {{"xl/workbook.xml",
          R"(<workbook xmlns:r="r"><bookViews><workbookView activeTab="1"/></bookViews><sheets><sheet name="a" r:id="rId1"/><sheet name="b" r:id="rId2"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)"},
         {"xl/sharedStrings.xml", R"(<sst><si><t>н1</t></si><si><r><t>н</t></r><r><t>2</t></r></si></sst>)"},
         {"xl/worksheets/sheet1.xml",
          R"(<worksheet><sheetData><row r="1"><c r="A1"><v>9</v></c></row></sheetData></worksheet>)"},
         {"xl/worksheets/sheet2.xml",
          R"(<worksheet><sheetData><row r="4"><c r="A4" t="s"><v>0</v></c><c r="B4"><v>100.5</v></c><c r="C4" t="inlineStr"><is><t>200</t></is></c></row><row r="5"><c r="A5" t="s"><v>1</v></c><c r="AB5"><v>7</v></c></row></sheetData></worksheet>)"}});
    ТаблицаОфиса x = ОткрытьТаблицуОфиса(dir + "/k.xlsx");
    ASSERT_TRUE(x.открыта()) << x.описание.toStdString();
    EXPECT_EQ(x.ячейка(4, 1).toString(), "н1");
    EXPECT_EQ(x.ячейка(4, 2).toString(), "100.5");
    EXPECT_EQ(x.ячейка(4, 3).toString(), "200");
    EXPECT_EQ(x.ячейка(5, 1).toString(), "н2");
    // НомерСтолбцаПоБуквам("ab") must give the column that the reference AB5 put its value in, 28,
    // so lowercase letters give the same number as capitals.
    EXPECT_EQ(x.ячейка(5, НомерСтолбцаПоБуквам("ab")).toString(), "7");
    // Row 1 exists only in sheet1.xml, the sheet not chosen, so its 9 is never read and row 1 of
    // the active sheet is empty.
    EXPECT_EQ(x.ячейка(1, 1).toString(), ""); // the other sheet

    // The document has a paragraph before its first table and a second table after it. Only the
    // first table is read, so "другая" never appears.
    writePackage(
        dir + "/d.docx",
        {{"word/document.xml",
          R"(<w:document xmlns:w="w"><w:body><w:p><w:r><w:t>Каталог</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>№</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>X</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>5</w:t></w:r><w:r><w:t>.25</w:t></w:r></w:p></w:tc></w:tr><w:tr/></w:tbl><w:tbl><w:tr><w:tc><w:p><w:r><w:t>другая</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>)"}});
    ТаблицаОфиса d = ОткрытьТаблицуОфиса(dir + "/d.docx");
    ASSERT_TRUE(d.открыта());
    EXPECT_TRUE(d.естьТаблица);
    // The empty <w:tr/> still counts as a row, which gives three rows, not two.
    EXPECT_EQ(d.строки.size(), 3u);
    // Cell (2, 2) joins the two runs "5" and ".25" of one paragraph.
    EXPECT_EQ(d.ячейка(2, 2).toString(), "5.25");

    // Rows 1 and 2 come from one empty row repeated twice. In row 3 the first cell is repeated
    // into columns 1 and 2, the covered cell takes column 3, and text:s c="2" puts two spaces in
    // column 4. The last row asks 1048000 rows of 1024 empty cells.
    writePackage(
        dir + "/s.ods",
        {{"content.xml",
          odfOpen +
              R"(<office:spreadsheet><table:table table:name="Лист1"><table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row><table:table-row><table:table-cell table:number-columns-repeated="2"><text:p>7</text:p></table:table-cell><table:covered-table-cell/><table:table-cell><text:p>а<text:s text:c="2"/>б</text:p></table:table-cell></table:table-row><table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"}});
    ТаблицаОфиса s = ОткрытьТаблицуОфиса(dir + "/s.ods");
    ASSERT_TRUE(s.открыта());
    // Leading empty rows are kept and trailing empty ones are dropped. Two empty rows plus one
    // with text give three, whatever the final repeat asks.
    EXPECT_EQ(s.строки.size(), 3u);
    EXPECT_EQ(s.ячейка(3, 1).toString(), "7");
    EXPECT_EQ(s.ячейка(3, 2).toString(), "7");
    EXPECT_EQ(s.ячейка(3, 4).toString(), "а  б");

    // The paragraph before the table is skipped. The row inside table-header-rows becomes row 1
    // and the body row becomes row 2. The two paragraphs of its cell are joined with nothing
    // between them.
    writePackage(
        dir + "/t.odt",
        {{"content.xml",
          odfOpen +
              R"(<office:text><text:p>нет</text:p><table:table><table:table-header-rows><table:table-row><table:table-cell><text:p>Имя</text:p></table:table-cell></table:table-row></table:table-header-rows><table:table-row><table:table-cell><text:p>н3</text:p><text:p>второй</text:p></table:table-cell></table:table-row></table:table></office:text></office:body></office:document-content>)"}});
    ТаблицаОфиса t = ОткрытьТаблицуОфиса(dir + "/t.odt");
    ASSERT_TRUE(t.открыта());
    EXPECT_EQ(t.ячейка(1, 1).toString(), "Имя");
    EXPECT_EQ(t.ячейка(2, 1).toString(), "н3второй");

    writePackage(dir + "/empty.odt",
                 {{"content.xml", odfOpen + "<office:text/></office:body></office:document-content>"}});
    // A document with no table still opens: открыта() is true, and only естьТаблица tells that
    // there is nothing to read.
    ТаблицаОфиса e = ОткрытьТаблицуОфиса(dir + "/empty.odt");
    EXPECT_TRUE(e.открыта());
    EXPECT_FALSE(e.естьТаблица);
}

// A sheet's cells go where their references put them, whatever order and
// gaps the file has; a cell without a reference follows the one before it.
TEST(OfficeTables, SheetCellsWhereTheirReferencesPutThem) {
    // The bare <workbook/> names no sheet and there is no relationships part, yet the rows are
    // read from xl/worksheets/sheet1.xml.
    const QString dir = testsupport::freshDir("office-cells");
    writePackage(
        dir + "/c.xlsx",
        {{"xl/workbook.xml", "<workbook/>"},
         {"xl/sharedStrings.xml", "<sst><si><t>н1</t></si><si><t>a\r\nb</t></si><si><t/></si><si><r><t>x</"
                                  "t></r><r><t>y</t></r></si></sst>"},
         {"xl/worksheets/sheet1.xml",
          R"(<worksheet><sheetData>)"
          R"(<row r="2"><c r="C2" t="s"><v>0</v></c><c r="A2"><v>1,5</v></c><c><v>next</v></c><c r="E3" t="s"><v>1</v></c></row>)"
          R"(<row><c t="s"><v>1</v></c><c t="s"><v>7</v></c><c t="s"><v>-1</v></c><c t="s"><v>x</v></c><c t="s"><v>2</v></c><c t="s"><v>3</v></c></row>)"
          R"(<row r="1"><c r="B1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c><c r="B1" t="str"><v>again</v></c></row>)"
          R"(<row r="5"><c r="a5"><v>1</v></c><c r="A0"><v>2</v></c><c r="ZZ5" t="b"><v>1</v></c><c r="AAA5"><v>3</v></c><c r="D5" t="e"><v>#N/A</v></c><c r="F5"><v/></c><c r="G5" t="n"><v> 7 </v></c></row>)"
          R"(<row r="0"><c><v>zero</v></c></row>)"
          R"(<row r="65537"><c><v>far</v></c></row>)"
          R"(<row r="65536"><c r="B65536"><v>last</v></c></row>)"
          R"(<row r="4"><c r="B4"><v>4</v></c></row>)"
          R"(</sheetData></worksheet>)"}});
    const ТаблицаОфиса t = ОткрытьТаблицуОфиса(dir + "/c.xlsx");
    ASSERT_TRUE(t.открыта()) << t.описание.toStdString();
    // In row 2, C2 goes to column 3 and A2 to column 1, and the cell with no reference follows A2
    // into column 2. E3, though written inside row 2, lands in row 3, column 5. The next row has
    // no r, follows row 2 and so is row 3. There, shared strings 7 and -1 do not exist and give
    // empty cells.
    std::vector<QStringList> expected(65536);
    // B1 is written twice, and the later "again" replaces the inline text.
    expected[0] = {"", "again"};
    expected[1] = {"1,5", "next", "н1"};
    // Shared string 1 is "a\r\nb" with its line break dropped. Column 5 keeps "ab" from E3,
    // although the fifth cell of row 3 names the empty shared string 2.
    expected[2] = {"ab", "", "", "н1", "ab", "xy"}; // "x" reads as string 0
    expected[3] = {"", "4"};
    // Row 5 is as wide as its last cell, ZZ5, which is column 702. a5, A0 and AAA5 put their
    // values nowhere, so a lowercase reference, row 0 and a column past ZZ place nothing. The
    // boolean reads as "1", the error as "#N/A", and G5 keeps its spaces although it is typed as a
    // number.
    expected[4] = QStringList(702);
    expected[4][701] = "1";
    expected[4][3] = "#N/A";
    expected[4][6] = " 7 ";
    // Row 0 and row 65537 add nothing, while row 65536 makes the table 65536 rows long. Row 4,
    // written after it, still lands at 4.
    expected[65535] = {"", "last"};
    EXPECT_EQ(t.строки.size(), expected.size());
    // The loop runs over the shorter of the two, so a wrong row count still reports each differing
    // row by its one-based number without reading past either vector.
    for (size_t r = 0; r < std::min(t.строки.size(), expected.size()); ++r)
        EXPECT_EQ(texts(t.строки[r]), expected[r]) << r + 1;
}

// A cell's text reads as the UTF-8 of the file reads, whatever its letters:
// two-, three- and four-byte ones, a byte-order mark before it, a lone
// surrogate written as a character reference, and line breaks dropped.
TEST(OfficeTables, CellTextsOfEveryKindOfLetter) {
    // The same letters are written into both an .xlsx and an .ods, and both files must give the
    // same texts.
    const QString dir = testsupport::freshDir("office-letters");
    writePackage(
        dir + "/l.xlsx",
        {{"xl/workbook.xml", "<workbook/>"},
         {"xl/sharedStrings.xml", "<sst><si><t>é€\xF0\x9D\x84\x9E</t></si><si><t>\xEF\xBB\xBFн1</t></si>"
                                  "<si><t>a&#xD800;b</t></si><si><t>ж&#13;&#10;з</t></si></sst>"},
         {"xl/worksheets/sheet1.xml",
          R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
          R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1"><v>1&#10;2</v></c>)"
          R"(<c r="F1"><v>5,5é</v></c><c r="G1"><v>&#xFEFF;7</v></c></row></sheetData></worksheet>)"}});
    writePackage(
        dir + "/l.ods",
        {{"content.xml",
          odfOpen +
              R"(<office:spreadsheet><table:table table:name="a"><table:table-row>)"
              R"(<table:table-cell><text:p>é€)"
              "\xF0\x9D\x84\x9E"
              R"(</text:p></table:table-cell><table:table-cell><text:p>&#xFEFF;н1</text:p></table:table-cell>)"
              R"(<table:table-cell><text:p>a&#xD800;b</text:p></table:table-cell><table:table-cell><text:p>ж&#13;&#10;з</text:p></table:table-cell>)"
              R"(</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"}});
    // The expected texts that hold unusual letters are built with QString::fromUtf8, so a cell
    // must match Qt's own reading of those bytes. The references for carriage return and line feed
    // leave "жз", and the number E1 loses its line feed to give "12".
    const QStringList expected = {QString::fromUtf8("é€\xF0\x9D\x84\x9E"),
                                  QString::fromUtf8("\xEF\xBB\xBFн1"),
                                  QString::fromUtf8("a\xED\xA0\x80"
                                                    "b"),
                                  "жз",
                                  "12",
                                  "5,5é",
                                  QString::fromUtf8("\xEF\xBB\xBF"
                                                    "7")};
    for (const char* file : {"l.xlsx", "l.ods"}) {
        const ТаблицаОфиса t = ОткрытьТаблицуОфиса(dir + "/" + file);
        ASSERT_TRUE(t.открыта()) << file << t.описание.toStdString();
        ASSERT_EQ(t.строки.size(), 1u) << file;
        const QStringList row = texts(t.строки[0]);
        // Each file's row is compared with the expected list cut to the row's own length, so the
        // .ods is checked against the first four texts.
        EXPECT_EQ(row, expected.mid(0, row.size())) << file;
        // The .xlsx row holds seven cells, A1 to G1; the .ods row holds four.
        EXPECT_EQ(row.size(), file == std::string("l.xlsx") ? 7 : 4);
    }
}

// A number of a workbook is read as its value, whatever the cell's format
// shows: a coordinate shown with no decimals keeps them, as in .xlsx and .xls.
TEST(OfficeTables, NumbersOfAnOdsGiveTheirValueNotWhatTheyShow) {
    const QString dir = testsupport::freshDir("office-values");
    // With a value-type of float, percentage or currency, the cell reads as office:value, whatever
    // its paragraph shows. A string or date cell reads as its text even when office:value is
    // present, as "т1" shows.
    struct Case {
        const char* cell;
        const char* expected;
    } cases[] = {
        {R"(office:value-type="float" office:value="6170000.37"><text:p>6170000</text:p>)", "6170000.37"},
        {R"(office:value-type="float" office:value="2250000.81"><text:p>2 250 001</text:p>)", "2250000.81"},
        {R"(office:value-type="percentage" office:value="0.125"><text:p>13%</text:p>)", "0.125"},
        {R"(office:value-type="currency" office:currency="RUB" office:value="-12.5"><text:p>-13 ₽</text:p>)",
         "-12.5"},
        {R"(office:value-type="string"><text:p>6170000.37</text:p>)", "6170000.37"},
        {R"(office:value-type="string" office:value="1"><text:p>т1</text:p>)", "т1"},
        {R"(office:value-type="date" office:date-value="2024-05-01"><text:p>01.05.2024</text:p>)",
         "01.05.2024"},
        {R"(office:value-type="float"><text:p>7,5</text:p>)", "7,5"}, // no value written: what it shows
    };
    // Builds one row of the cases in order, so case i sits in column i + 1, the column checked
    // below.
    QByteArray row = "<table:table-row>";
    for (const Case& c : cases)
        row += QByteArray("<table:table-cell ") + c.cell + "</table:table-cell>";
    row += "</table:table-row>";
    writePackage(dir + "/v.ods", {{"content.xml", odsSheet(row)}});
    const ТаблицаОфиса t = ОткрытьТаблицуОфиса(dir + "/v.ods");
    ASSERT_TRUE(t.открыта()) << t.описание.toStdString();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(t.ячейка(1, int(i) + 1).toString(), QString::fromUtf8(cases[i].expected)) << cases[i].cell;

    // Through the sheet reader: the point keeps its centimetres.
    ПараметрыExcel p;
    // Letters A and B with rows {1, 1} read one point from row 1, taking X from A1 and Y from B1,
    // the first two cases.
    p.Буквы = {"A", "B", ""};
    p.Строки = {1, 1};
    p.ДоПустойСтроки = false;
    const ТочкиИзФайла read = ЧитатьЛистExcel(t, p);
    ASSERT_EQ(read.точки.size(), 1u);
    // The doubles are compared exactly, so the point must hold the number parsed from
    // "6170000.37", not from the shown "6170000".
    EXPECT_EQ(read.точки[0].X, 6170000.37);
    EXPECT_EQ(read.точки[0].Y, 2250000.81);
}

// 5600 rows of 702 cells make 3,931,200 cells, just under the 4,000,000 past which the next test
// refuses, from a content.xml of a few hundred bytes.
TEST(OfficeTables, RepeatedCellsAreCountedNotCopied) {
    // A few bytes asking many rows: the repeated row is kept once and shared.
    const QString dir = testsupport::freshDir("office-repeats");
    const QByteArray wideRow =
        R"(<table:table-row table:number-rows-repeated="5600"><table:table-cell table:number-columns-repeated="702"><text:p>x</text:p></table:table-cell></table:table-row>)";
    writePackage(dir + "/all.ods", {{"content.xml", odsSheet(wideRow)}});
    const ТаблицаОфиса all = ОткрытьТаблицуОфиса(dir + "/all.ods");
    ASSERT_TRUE(all.открыта()) << all.описание.toStdString();
    EXPECT_EQ(all.строки.size(), 5600u);
    // Cell (5600, 702), in the last row and column, must still hold "x".
    EXPECT_EQ(all.ячейка(5600, 702).toString(), "x");
}

// Files of a few hundred bytes whose repetitions ask gigabytes: the counts are
// checked before anything is made, and the file is refused with the reason.
TEST(OfficeTables, RepetitionsPastWhatASheetHoldsAreRefused) {
    // Each case is a small package whose counts pass a bound only when multiplied out. Every case
    // must be refused with its reason and give no rows.
    const QString dir = testsupport::freshDir("office-huge");
    const QByteArray sheet = odfOpen + R"(<office:spreadsheet><table:table table:name="a">)";
    const QByteArray sheetEnd = "</table:table></office:spreadsheet></office:body></office:document-content>";
    const QByteArray text = odfOpen + "<office:text><table:table>";
    const QByteArray textEnd = "</table:table></office:text></office:body></office:document-content>";
    // The text "12" followed by text:s c="100000000" asks 100,000,002 characters in one cell, past
    // the 32767 a cell may hold. The same cell is refused in a spreadsheet and in a text document.
    const QByteArray cell =
        R"(<table:table-cell><text:p>12<text:s text:c="100000000"/></text:p></table:table-cell>)";
    // 5000 cells all name one shared string of 32767 characters, which is within the bound for a
    // cell: 5000 × 32767 = 163,835,000 characters. The text is refused as a whole although the
    // string is stored only once.
    QByteArray sharedRows;
    for (int r = 1; r <= 5000; ++r)
        sharedRows += "<row><c r=\"A" + QByteArray::number(r) + "\" t=\"s\"><v>0</v></c></row>";
    // 6000 rows each reaching column ZZ, 702, ask 6000 × 702 = 4,212,000 cells, past 4,000,000,
    // though only 6000 cells are written, so the empty cells before each ZZ count too.
    QByteArray sparseRows;
    for (int r = 1; r <= 6000; ++r)
        sparseRows += "<row><c r=\"ZZ" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    const QByteArray workbook = "<workbook/>";
    // rows.ods asks 100,000,000 rows of 100,000,000 cells each, far past 4,000,000.
    expectRefused(
        dir,
        {
            {"spaces.ods",
             {{"content.xml", sheet + "<table:table-row>" + cell + "</table:table-row>" + sheetEnd}},
             "в ячейке больше 32767 знаков, а ячейка листа столько не вмещает."},
            {"spaces.odt",
             {{"content.xml", text + "<table:table-row>" + cell + "</table:table-row>" + textEnd}},
             "в ячейке больше 32767 знаков, а ячейка листа столько не вмещает."},
            {"rows.ods",
             {{"content.xml",
               sheet +
                   R"(<table:table-row table:number-rows-repeated="100000000"><table:table-cell table:number-columns-repeated="100000000"><text:p>1</text:p></table:table-cell></table:table-row>)" +
                   sheetEnd}},
             "в таблице больше 4000000 ячеек, а лист столько не вмещает."},
            {"sparse.xlsx",
             {{"xl/workbook.xml", workbook},
              {"xl/worksheets/sheet1.xml",
               "<worksheet><sheetData>" + sparseRows + "</sheetData></worksheet>"}},
             "в таблице больше 4000000 ячеек, а лист столько не вмещает."},
            {"shared.xlsx",
             {{"xl/workbook.xml", workbook},
              {"xl/sharedStrings.xml", "<sst><si><t>" + QByteArray(32767, '1') + "</t></si></sst>"},
              {"xl/worksheets/sheet1.xml",
               "<worksheet><sheetData>" + sharedRows + "</sheetData></worksheet>"}},
             "текст таблицы занимает больше 256 МБ."},
        });
}

// A part of a few megabytes of empty elements would make a tree of hundreds
// of megabytes: the elements are counted before the tree is built, and the
// file is refused naming the part, whichever part of its kind it is.
TEST(OfficeTables, APartOfManyEmptyElementsIsRefusedBeforeItsTreeIsBuilt) {
    // The workbook, sheets and sheet elements plus the 9,000,000 <a/> make 9,000,003 elements. The
    // relationships, worksheet and document cases wrap them in one or two elements, and
    // content.xml gets its two from odfOpen. The figures agree with 68 bytes an element: 9,000,003
    // × 68 = 612,000,204 bytes, about 584 MB, past the 512 MB bound.
    const QString dir = testsupport::freshDir("office-trees");
    const QByteArray many = QByteArray("<a/>").repeated(9'000'000); // 36 MB, a tree of 583 MB
    const QByteArray workbook = "<workbook><sheets><sheet r:id=\"rId1\"/></sheets>" + many + "</workbook>";
    const QByteArray sheet = "<worksheet><sheetData/></worksheet>";
    const QString bound = "а части документа вместе могут занимать не больше 512 МБ.";
    // In the relationships and worksheet cases the bare workbook is read first, so the message
    // also gives what is already read. In the workbook, content.xml and document.xml cases the
    // refused part is the first read, and the message ends at the bound.
    const QString read = bound.chopped(1) + " (прочитанные уже занимают 115 байт)."; // "<workbook/>"
    expectRefused(
        dir,
        {
            {"workbook.xlsx",
             {{"xl/workbook.xml", workbook}, {"xl/worksheets/sheet1.xml", sheet}},
             "часть \"xl/workbook.xml\" из 9000003 элементов XML заняла бы в памяти 584 МБ, " + bound},
            {"relations.xlsx",
             {{"xl/workbook.xml", "<workbook/>"},
              {"xl/_rels/workbook.xml.rels", "<Relationships>" + many + "</Relationships>"},
              {"xl/worksheets/sheet1.xml", sheet}},
             "часть \"xl/_rels/workbook.xml.rels\" из 9000001 элементов XML заняла бы в памяти 584 МБ, " +
                 read},
            {"sheet.xlsx",
             {{"xl/workbook.xml", "<workbook/>"},
              {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + many + "</sheetData></worksheet>"}},
             "часть \"xl/worksheets/sheet1.xml\" из 9000002 элементов XML заняла бы в памяти 584 МБ, " +
                 read},
            {"content.ods",
             {{"content.xml", odfOpen + many + "</office:body></office:document-content>"}},
             "часть \"content.xml\" из 9000002 элементов XML заняла бы в памяти 584 МБ, " + bound},
            {"document.docx",
             {{"word/document.xml", "<w:document>" + many + "</w:document>"}},
             "часть \"word/document.xml\" из 9000001 элементов XML заняла бы в памяти 584 МБ, " + bound},
        });
    // In UTF-16, where a character's bytes may hold a quote ("∀" is 00 22).
    const QString utf16 = dir + "/utf16.xlsx";
    // These are 8,000,000 elements in UTF-16 with a byte-order mark. worksheet and sheetData make
    // 8,000,002 elements, and 8,000,002 × 68 bytes is about 519 MB. The count must not lose
    // elements to the quote byte inside the attribute's character.
    writePackage(utf16, {{"xl/workbook.xml", "<workbook/>"},
                         {"xl/worksheets/sheet1.xml",
                          QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                              .encode(QStringLiteral("<worksheet a=\"∀\"><sheetData>") +
                                      QString::fromLatin1(many.first(4 * 8'000'000)) +
                                      QStringLiteral("</sheetData></worksheet>"))}});
    EXPECT_EQ(
        ОткрытьТаблицуОфиса(utf16).описание,
        "Неверный формат файла \"utf16.xlsx\": часть \"xl/worksheets/sheet1.xml\" из 8000002 элементов XML "
        "заняла бы в памяти 519 МБ, " +
            read);

    // In a child whose memory is bounded well below what the tree would
    // take, the file is still refused for its tree, not for want of memory.
    const QString path = dir + "/workbook.xlsx";
    // qint64(256) << 20 is 268,435,456 bytes, well under the 584 MB tree. The child returns 0 only
    // when its message names the 9,000,003 elements of xl/workbook.xml, so any other outcome fails
    // the check.
    EXPECT_EQ(testsupport::inMemoryBoundedChild(
                  qint64(256) << 20,
                  [&] {
                      const ТаблицаОфиса t = ОткрытьТаблицуОфиса(path);
                      return t.описание.contains("\"xl/workbook.xml\" из 9000003") ? 0 : 1;
                  }),
              0);
}

// Office parts never declare a document type: a part that does is refused by
// its name, whichever part it is. A quote in such a declaration's comment once
// hid every element after it from the count of the tree.
TEST(OfficeTables, APartWithADocumentTypeIsRefused) {
    const QString dir = testsupport::freshDir("office-doctype");
    // The declaration holds a comment with a lone quote. The sheet after it has three real rows
    // and 100,000 empty elements, so the refusal must come from the declaration, not from the rows
    // or the size of the tree.
    const QByteArray doctype = "<!DOCTYPE r [<!-- \" -->]>";
    const QByteArray rows =
        R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>10</v></c><c r="C1"><v>20</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><v>11</v></c><c r="C2"><v>21</v></c></row>)"
        R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><v>12</v></c><c r="C3"><v>22</v></c></row>)";
    const QByteArray many = QByteArray("<a/>").repeated(100000);
    const QByteArray sheet = doctype + "<worksheet><sheetData>" + rows + many + "</sheetData></worksheet>";
    const QString declares =
        " есть объявление типа документа (<!DOCTYPE>), а части документа читаются без него.";
    // In every.xlsx all three parts declare a type, and the message names xl/workbook.xml, the
    // part read first.
    expectRefused(
        dir,
        {
            {"sheet.xlsx",
             {{"xl/workbook.xml", "<workbook/>"}, {"xl/worksheets/sheet1.xml", sheet}},
             "в части \"xl/worksheets/sheet1.xml\"" + declares},
            {"every.xlsx",
             {{"xl/workbook.xml", doctype + R"(<workbook><sheets><sheet r:id="rId1"/></sheets></workbook>)"},
              {"xl/_rels/workbook.xml.rels",
               doctype +
                   R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
              {"xl/worksheets/sheet1.xml", sheet}},
             "в части \"xl/workbook.xml\"" + declares},
            {"content.ods",
             {{"content.xml", doctype + odsSheet(many)}},
             "в части \"content.xml\"" + declares},
            {"document.docx",
             {{"word/document.xml", doctype + "<w:document><w:body>" + many + "</w:body></w:document>"}},
             "в части \"word/document.xml\"" + declares},
        });
}

// A cell of several paragraphs or lines gives one text, the paragraphs one
// after another, in every kind of file; so a point name never holds a line break.
TEST(OfficeTables, ACellOfSeveralParagraphsIsOneLine) {
    const QString dir = testsupport::freshDir("office-paragraphs");
    // The same three cells are used in both ODF files: two paragraphs, a line break inside one
    // paragraph, and a plain text.
    const QByteArray odfCell =
        R"(<table:table-row><table:table-cell><text:p>12</text:p><text:p>а</text:p></table:table-cell><table:table-cell><text:p>1<text:line-break/>0</text:p></table:table-cell><table:table-cell><text:p>20</text:p></table:table-cell></table:table-row>)";
    struct Case {
        const char* file;
        std::vector<std::pair<const char*, QByteArray>> parts;
    } cases[] = {
        {"p.odt",
         {{"content.xml", odfOpen + "<office:text><table:table>" + odfCell +
                              "</table:table></office:text></office:body></office:document-content>"}}},
        {"p.ods",
         {{"content.xml",
           odfOpen + R"(<office:spreadsheet><table:table table:name="a">)" + odfCell +
               "</table:table></office:spreadsheet></office:body></office:document-content>"}}},
        {"p.docx",
         {{"word/document.xml",
           R"(<w:document xmlns:w="w"><w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>12</w:t></w:r></w:p><w:p><w:r><w:t>а</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>1</w:t><w:br/><w:t>0</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>20</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>)"}}},
        {"p.xlsx",
         {{"xl/workbook.xml", "<workbook/>"},
          {"xl/sharedStrings.xml",
           "<sst><si><t>12\nа</t></si><si><r><t>1\r\n</t></r><r><t>0</t></r></si></sst>"},
          {"xl/worksheets/sheet1.xml",
           R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>2&#10;0</t></is></c></row></sheetData></worksheet>)"}}},
    };
    // In the .xlsx the breaks are a \n inside a string, a \r\n closing a run and a &#10; in an
    // inline string. Each must vanish just as the paragraph and line breaks of the other formats
    // do.
    for (const Case& c : cases) {
        writePackage(dir + "/" + c.file, c.parts);
        const ТаблицаОфиса t = ОткрытьТаблицуОфиса(dir + "/" + c.file);
        ASSERT_TRUE(t.открыта()) << c.file << t.описание.toStdString();
        EXPECT_EQ(t.ячейка(1, 1).toString(), "12а") << c.file;
        EXPECT_EQ(t.ячейка(1, 2).toString(), "10") << c.file;
        EXPECT_EQ(t.ячейка(1, 3).toString(), "20") << c.file;
        // Столбцы and Буквы name the same three columns, B, C and A as 2, 3 and 1.
        // ЧитатьТаблицуWord and ЧитатьЛистExcel thus get one layout, and each must read the point
        // "12а" with X 10 from every kind of file.
        ПараметрыExcel options;
        options.Столбцы = {2, 3, 1};
        options.Буквы = {"B", "C", "A"};
        options.Строки = {1, 1};
        for (const ТочкиИзФайла& read : {ЧитатьТаблицуWord(t, options), ЧитатьЛистExcel(t, options)}) {
            ASSERT_EQ(read.точки.size(), 1u) << c.file;
            EXPECT_EQ(read.точки[0].Имя, "12а") << c.file;
            EXPECT_EQ(read.точки[0].X, 10) << c.file;
        }
    }
}

TEST(OfficeTables, FilesThatCannotBeOpenedSayWhy) {
    const QString dir = testsupport::freshDir("office-bad");
    // bad.xlsx and bad.xls hold plain text. locked.ods keeps only the owner's write permission, so
    // it cannot be read. folder.xlsx is a directory where a file is expected.
    testsupport::writeBytes(dir + "/bad.xlsx", "not a package");
    testsupport::writeBytes(dir + "/bad.xls", "not a workbook");
    testsupport::writeBytes(dir + "/locked.ods", "PK");
    QFile::setPermissions(dir + "/locked.ods", QFileDevice::WriteOwner);
    QDir().mkpath(dir + "/folder.xlsx");
    // nocontent.ods has only a mimetype part, so content.xml is missing.
    writePackage(dir + "/nocontent.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}});
    writePackage(dir + "/broken.ods", {{"content.xml", "<office:document-content><a></b>"}});
    // A package whose sheet declares 300 MB unpacked, and one whose part unpacks beyond what it declares.
    const QByteArray content = odfOpen + "<office:spreadsheet/></office:body></office:document-content>";
    writePackage(dir + "/bomb.ods", {{"content.xml", content}});
    // The size recorded for content.xml is rewritten to 300 MB, past the 256 MB a part may take,
    // so the file is refused from what the archive declares. lying.ods records 10 bytes, less than
    // the part unpacks to, and is refused as damaged.
    testsupport::setDeclaredZipSize(dir + "/bomb.ods", "content.xml", 300u * 1024 * 1024);
    writePackage(dir + "/lying.ods", {{"content.xml", content}});
    testsupport::setDeclaredZipSize(dir + "/lying.ods", "content.xml", 10);
    // A workbook larger than a workbook may be, made sparse.
    {
        // The file is closed at the end of this block, before it is opened below; its 300 MB
        // exceed the 256 MB a workbook may take, so its size alone refuses it.
        QFile big(dir + "/big.xls");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(300) * 1024 * 1024));
    }
    const QString format = QStringLiteral("Неверный формат файла \"");
    struct Case {
        QString file;
        int number;
        QString text;
    } cases[] = {
        {dir + "/missing.xlsx", ОшибкаФайлНеНайден, "Файл \"" + dir + "/missing.xlsx\" не найден."},
        {dir + "/folder.xlsx", ОшибкаНетДоступа,
         "Файл \"" + dir + "/folder.xlsx\" не удалось прочитать: на месте файла папка."},
        {dir + "/locked.ods", ОшибкаНетДоступа,
         "Файл \"" + dir + "/locked.ods\" не удалось прочитать: нет прав на чтение."},
        {dir + "/bad.xlsx", ОшибкаФормата,
         format +
             "bad.xlsx\": файл не является архивом ZIP, а документ этого формата хранится в таком архиве."},
        {dir + "/bad.xls", ОшибкаФормата,
         format + "bad.xls\": файл не является книгой Microsoft Excel 97–2003."},
        {dir + "/big.xls", ОшибкаФормата,
         format + "big.xls\": файл занимает 300 МБ, а книга может занимать не больше 256 МБ."},
        {dir + "/nocontent.ods", ОшибкаФормата, format + "nocontent.ods\": в нем нет части \"content.xml\"."},
        {dir + "/broken.ods", ОшибкаФормата,
         format + "broken.ods\": часть \"content.xml\" не разбирается как XML: закрывающий тег не "
                  "соответствует открывающему или отсутствует. Строка 1, позиция 31."},
        {dir + "/bomb.ods", ОшибкаФормата,
         format + "bomb.ods\": часть \"content.xml\" занимает после распаковки 300 МБ, а часть документа "
                  "может занимать не больше 256 МБ."},
        {dir + "/lying.ods", ОшибкаФормата,
         format + "lying.ods\": часть \"content.xml\" повреждена: при распаковке она больше размера, который "
                  "указан в архиве."},
    };
    const testsupport::PermissionsBind asAUser;
    for (const Case& c : cases) {
        const ТаблицаОфиса t = ОткрытьТаблицуОфиса(c.file);
        EXPECT_EQ(t.номер, c.number) << c.file.toStdString();
        EXPECT_EQ(t.описание, c.text);
        // Clearing before each call leaves asked() holding only this case's dialog.
        // СообщитьОшибкуОткрытия must show exactly one, with the Information icon and a text made
        // of the error number, a space and the description.
        dlg::script::clear();
        EXPECT_TRUE(СообщитьОшибкуОткрытия(t));
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, QString::number(c.number) + " " + t.описание);
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Information);
    }
    // Leaves no recorded dialogs for later tests.
    dlg::script::clear();
}

TEST(OfficeTables, ADocGoesThroughTheConverter) {
    const QString dir = testsupport::freshDir("office-doc");
    testsupport::writeBytes(dir + "/old.doc", "binary");
    // The converter is a shared setting returned by reference. saved keeps it so it can be put
    // back at the end, and only EXPECT checks run before that, so the restore always happens.
    const office::Преобразователь saved = office::преобразователь();
    // This converter checks that it is asked for odt, writes old.odt into the output folder it is
    // given, and returns that path with result 0 and no message.
    office::преобразователь() = [&](const QString&, const QString& format, const QString& out) {
        EXPECT_EQ(format, "odt");
        writePackage(
            out + "/old.odt",
            {{"content.xml",
              odfOpen +
                  R"(<office:text><table:table><table:table-row><table:table-cell><text:p>1</text:p></table:table-cell></table:table-row></table:table></office:text></office:body></office:document-content>)"}});
        return office::ИтогПреобразования{out + "/old.odt", 0, {}};
    };
    EXPECT_EQ(ОткрытьТаблицуОфиса(dir + "/old.doc").ячейка(1, 1).toString(), "1");
    // A converter that reports ОшибкаНетLibreOffice must make the open fail with
    // ОшибкаПреобразованияDoc, with a message that mentions LibreOffice.
    office::преобразователь() = [](const QString&, const QString&, const QString&) {
        return office::ИтогПреобразования{{}, office::ОшибкаНетLibreOffice, "нет"};
    };
    const ТаблицаОфиса missing = ОткрытьТаблицуОфиса(dir + "/old.doc");
    EXPECT_EQ(missing.номер, ОшибкаПреобразованияDoc);
    EXPECT_TRUE(missing.описание.contains("LibreOffice"));
    office::преобразователь() = saved;
}

TEST(OfficeTables, AnXlsWorkbook) {
    // LibreOffice's copy of points.xlsx: texts, Cyrillic among them, and numbers with ".".
    const ТаблицаОфиса t = ОткрытьТаблицуОфиса(QStringLiteral(ZVT_FIXTURES "/import/coordinates/points.xls"));
    ASSERT_TRUE(t.открыта()) << t.описание.toStdString();
    // The fixture gives six rows. Row 3 holds the text "Точка", and from row 4 on the numbers read
    // as texts with "." as their separator.
    EXPECT_EQ(t.строки.size(), 6u);
    EXPECT_EQ(t.ячейка(3, 1).toString(), "Точка");
    EXPECT_EQ(t.ячейка(4, 1).toString(), "1");
    EXPECT_EQ(t.ячейка(4, 2).toString(), "6170000.1");
    EXPECT_EQ(t.ячейка(6, 3).toString(), "2250010.2");
}

} // namespace
