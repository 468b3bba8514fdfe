// The table of an office file read without an office program: each open
// format, the failures a file gives, a .doc through the converter.
#include "import/coordinates/OfficeTables.h"
#include "platform/Dialogs.h"
#include "platform/office/TemplateFrames.h"
#include "testsupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// A ZIP package of the given parts.
void writePackage(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z);
    std::vector<QByteArray> keep;
    keep.reserve(parts.size());
    for (const auto& [name, bytes] : parts) {
        keep.push_back(bytes);
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

const QByteArray odfOpen =
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)";

TEST(OfficeTables, EachOpenFormat) {
    const QString dir = testsupport::freshDir("office");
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
    EXPECT_EQ(x.ячейка(4, 1), "н1");
    EXPECT_EQ(x.ячейка(4, 2), "100.5");
    EXPECT_EQ(x.ячейка(4, 3), "200");
    EXPECT_EQ(x.ячейка(5, 1), "н2");
    EXPECT_EQ(x.ячейка(5, НомерСтолбцаПоБуквам("ab")), "7");
    EXPECT_EQ(x.ячейка(1, 1), ""); // the other sheet

    writePackage(
        dir + "/d.docx",
        {{"word/document.xml",
          R"(<w:document xmlns:w="w"><w:body><w:p><w:r><w:t>Каталог</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>№</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>X</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:p><w:r><w:t>1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>5</w:t></w:r><w:r><w:t>.25</w:t></w:r></w:p></w:tc></w:tr><w:tr/></w:tbl><w:tbl><w:tr><w:tc><w:p><w:r><w:t>другая</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>)"}});
    ТаблицаОфиса d = ОткрытьТаблицуОфиса(dir + "/d.docx");
    ASSERT_TRUE(d.открыта());
    EXPECT_TRUE(d.естьТаблица);
    EXPECT_EQ(d.строки.size(), 3u);
    EXPECT_EQ(d.ячейка(2, 2), "5.25");

    writePackage(
        dir + "/s.ods",
        {{"content.xml",
          odfOpen +
              R"(<office:spreadsheet><table:table table:name="Лист1"><table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row><table:table-row><table:table-cell table:number-columns-repeated="2"><text:p>7</text:p></table:table-cell><table:covered-table-cell/><table:table-cell><text:p>а<text:s text:c="2"/>б</text:p></table:table-cell></table:table-row><table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"}});
    ТаблицаОфиса s = ОткрытьТаблицуОфиса(dir + "/s.ods");
    ASSERT_TRUE(s.открыта());
    EXPECT_EQ(s.строки.size(), 3u);
    EXPECT_EQ(s.ячейка(3, 1), "7");
    EXPECT_EQ(s.ячейка(3, 2), "7");
    EXPECT_EQ(s.ячейка(3, 4), "а  б");

    writePackage(
        dir + "/t.odt",
        {{"content.xml",
          odfOpen +
              R"(<office:text><text:p>нет</text:p><table:table><table:table-header-rows><table:table-row><table:table-cell><text:p>Имя</text:p></table:table-cell></table:table-row></table:table-header-rows><table:table-row><table:table-cell><text:p>н3</text:p><text:p>второй</text:p></table:table-cell></table:table-row></table:table></office:text></office:body></office:document-content>)"}});
    ТаблицаОфиса t = ОткрытьТаблицуОфиса(dir + "/t.odt");
    ASSERT_TRUE(t.открыта());
    EXPECT_EQ(t.ячейка(1, 1), "Имя");
    EXPECT_EQ(t.ячейка(2, 1), "н3\nвторой");

    writePackage(dir + "/empty.odt",
                 {{"content.xml", odfOpen + "<office:text/></office:body></office:document-content>"}});
    ТаблицаОфиса e = ОткрытьТаблицуОфиса(dir + "/empty.odt");
    EXPECT_TRUE(e.открыта());
    EXPECT_FALSE(e.естьТаблица);
}

TEST(OfficeTables, RepeatedCellsAreCountedNotCopied) {
    // A few bytes asking the whole sheet: the repeated row is kept once.
    const QString dir = testsupport::freshDir("office-repeats");
    const QByteArray tableOpen = odfOpen + R"(<office:spreadsheet><table:table table:name="a">)";
    const QByteArray tableClose =
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    const QByteArray wideRow =
        R"(<table:table-row%1><table:table-cell table:number-columns-repeated="702"><text:p>x</text:p></table:table-cell></table:table-row>)";
    writePackage(dir + "/all.ods",
                 {{"content.xml",
                   tableOpen + QByteArray(wideRow).replace("%1", R"( table:number-rows-repeated="65536")") +
                       tableClose}});
    const ТаблицаОфиса all = ОткрытьТаблицуОфиса(dir + "/all.ods");
    ASSERT_TRUE(all.открыта()) << all.описание.toStdString();
    EXPECT_EQ(all.строки.size(), 65536u);
    EXPECT_EQ(all.ячейка(65536, 702), "x");

    // Rows of their own, each as wide: past four million cells the file is refused.
    QByteArray rows;
    for (int r = 0; r < 6000; ++r)
        rows += QByteArray(wideRow).replace("%1", "");
    writePackage(dir + "/wide.ods", {{"content.xml", tableOpen + rows + tableClose}});
    EXPECT_EQ(ОткрытьТаблицуОфиса(dir + "/wide.ods").номер, ОшибкаФормата);
}

TEST(OfficeTables, FilesThatCannotBeOpenedSayWhy) {
    const QString dir = testsupport::freshDir("office-bad");
    testsupport::writeBytes(dir + "/bad.xlsx", "not a package");
    testsupport::writeBytes(dir + "/bad.xls", "not a workbook");
    struct Case {
        QString file;
        int number;
    } cases[] = {{dir + "/missing.xlsx", ОшибкаФайлНеНайден},
                 {dir + "/bad.xlsx", ОшибкаФормата},
                 {dir + "/bad.xls", ОшибкаФормата}};
    for (const Case& c : cases) {
        const ТаблицаОфиса t = ОткрытьТаблицуОфиса(c.file);
        EXPECT_EQ(t.номер, c.number) << c.file.toStdString();
        dlg::script::clear();
        EXPECT_TRUE(СообщитьОшибкуОткрытия(t));
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, QString::number(c.number) + " " + t.описание);
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Information);
    }
    dlg::script::clear();
}

TEST(OfficeTables, ADocGoesThroughTheConverter) {
    const QString dir = testsupport::freshDir("office-doc");
    testsupport::writeBytes(dir + "/old.doc", "binary");
    const office::Преобразователь saved = office::преобразователь();
    office::преобразователь() = [&](const QString&, const QString& format, const QString& out) {
        EXPECT_EQ(format, "odt");
        writePackage(
            out + "/old.odt",
            {{"content.xml",
              odfOpen +
                  R"(<office:text><table:table><table:table-row><table:table-cell><text:p>1</text:p></table:table-cell></table:table-row></table:table></office:text></office:body></office:document-content>)"}});
        return office::ИтогПреобразования{out + "/old.odt", 0, {}};
    };
    EXPECT_EQ(ОткрытьТаблицуОфиса(dir + "/old.doc").ячейка(1, 1), "1");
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
    EXPECT_EQ(t.строки.size(), 6u);
    EXPECT_EQ(t.ячейка(3, 1), "Точка");
    EXPECT_EQ(t.ячейка(4, 1), "1");
    EXPECT_EQ(t.ячейка(4, 2), "6170000.1");
    EXPECT_EQ(t.ячейка(6, 3), "2250010.2");
}

} // namespace
