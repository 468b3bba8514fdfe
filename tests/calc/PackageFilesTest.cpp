/*
 * Tests how the file list of the ZIP package is gathered. Three readers take file names out of XML
 * kept in fields. The XMLДопФайлы calculations merge names from grids, drawing fields and that XML
 * into a table of each file and the package part it goes to. The МПАрхивЗипВЗип setting decides
 * whether the statement's files form a part of their own. Duplicates are matched without regard to
 * case, and answering No to the not-empty question appends only new rows.
 */
#include "CalcFixture.h"

#include "calc/PackageFiles.h"
#include "platform/ProgramFolder.h"

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// ФайлыДокумента takes Name from AppliedFile and AppliedFilePDF at any depth, skips empty or
// missing names, and gives nothing for text that is no XML. In a PositionInObject entry,
// XMLTextNode 'Да' selects the Position plans, another value the Level plans, and no node gives
// none.
TEST(PackageSources, FileNamesInDocumentStatementAndActEntries) {
    // ФайлыЗаявления reads only a Requests_GZK_Realty root or an unprefixed StatementGKN root. It
    // takes the lower-case name on AppliedFile, Name on Image, the text of ReqОбраз and, last,
    // Doc4:AppliedFile Name, and ignores a capital Name on a plain AppliedFile. ФайлыЗаписиАкта
    // takes Name only from prefixed AppliedFile elements.
    struct Случай {
        QStringList (*reader)(const QString&);
        const char* xml;
        QStringList expected;
    } cases[] = {
        {ФайлыДокумента,
         "<Document><AppliedFile Name=\"a.pdf\"/><ENTER><x><AppliedFilePDF Name=\"b.pdf\"/></x>"
         "<AppliedFile Name=\"\"/><AppliedFile/></Document>",
         {u("a.pdf"), u("b.pdf")}},
        {ФайлыДокумента, "<Document><Name>без файлов</Name></Document>", {}},
        {ФайлыДокумента, "не XML", {}},
        {ФайлыДокумента,
         "<PositionInObject><XMLTextNode>Да</XMLTextNode><Position><Plans><Plan "
         "Name=\"p1.jpg\"/></Plans></Position>"
         "<Level><Position><Plans><Plan Name=\"l1.jpg\"/></Plans></Position></Level></PositionInObject>",
         {u("p1.jpg")}},
        {ФайлыДокумента,
         "<PositionInObject><XMLTextNode>нет</XMLTextNode><Position><Plans><Plan "
         "Name=\"p1.jpg\"/></Plans></Position>"
         "<Level><Position><Plans><Plan Name=\"l1.jpg\"/></Plans></Position></Level></PositionInObject>",
         {u("l1.jpg")}},
        {ФайлыДокумента,
         "<PositionInObject><Position><Plans><Plan Name=\"p1.jpg\"/></Plans></Position></PositionInObject>",
         {}},
        {ФайлыЗаявления,
         "<Requests_GZK_Realty><Doc4:AppliedFile Name=\"d4.pdf\"/><AppliedFile name=\"s.pdf\"/>"
         "<AppliedFile Name=\"нет.pdf\"/><Image "
         "Name=\"i.jpg\"/><ReqОбраз>r.pdf</ReqОбраз></Requests_GZK_Realty>",
         {u("s.pdf"), u("i.jpg"), u("r.pdf"), u("d4.pdf")}},
        {ФайлыЗаявления, "<StatementGKN><AppliedFile name=\"s.pdf\"/></StatementGKN>", {u("s.pdf")}},
        {ФайлыЗаявления,
         "<tns:StatementGKN xmlns:tns=\"x\"><AppliedFile name=\"s.pdf\"/></tns:StatementGKN>",
         {}},
        {ФайлыЗаявления, "<Other><AppliedFile name=\"s.pdf\"/></Other>", {}},
        {ФайлыЗаписиАкта,
         "<Doc1:Document><Doc1:AppliedFile Name=\"a.pdf\"/><ENTER><Doc7:AppliedFile Name=\"b.pdf\"/>"
         "<AppliedFile Name=\"c.pdf\"/></Doc1:Document>",
         {u("a.pdf"), u("b.pdf")}},
        {ФайлыЗаписиАкта, "", {}},
    };
    for (const Случай& c : cases)
        EXPECT_EQ(c.reader(u(c.xml)), c.expected) << c.xml;
}

class PackageTest : public CalcTest {
  protected:
    // Sets up a version 6 document whose sources overlap. The appendix file cell holds two names
    // split by '|' with a trailing empty one, and each drawing copy names a PDF. The statement XML
    // repeats the first drawing in upper case and adds s.pdf.
    void planDocument() {
        buildCopies(6, {{u("Чертеж"), {1, 2}}, {u("Приложение"), {1}}});
        const int column = НомерГрафы(u("СДПриложения"), u("СДокФайл"));
        FlexGrid* g = gridIn(u("СДПриложения"));
        ASSERT_TRUE(g && column > 0);
        // A bare name such as a.pdf ends up under the program's Растры folder, and a full path is
        // kept as written.
        g->setTextMatrix(1, column, u("a.pdf | C:\\Док\\b.pdf|"));
        setIn(u("ЧУЧертежПДФ"), u("/d/ch1.pdf"), 1);
        setIn(u("ЧУЧертежПДФ"), u("/d/ch2.pdf"), 2);
        set(u("XMLЗаявлениеXML"), u("<Requests_GZK_Realty><AppliedFile name=\"/D/CH1.pdf\"/>"
                                    "<AppliedFile name=\"s.pdf\"/></Requests_GZK_Realty>"));
        ДокументИзменен = false;
    }
    QStringList rows(const QString& table) {
        QStringList out;
        FlexGrid* g = gridIn(table);
        for (int r = 1; g && r < g->Rows(); ++r) {
            QString row = g->TextMatrix(r, 1);
            // Tables with a kind column show the kind after an arrow, so one string holds both
            // file and kind.
            if (g->Cols() > 2) row += u(" → ") + g->TextMatrix(r, 2);
            out << row;
        }
        return out;
    }
};

TEST_F(PackageTest, PlanFilesOncePerPackagePart) {
    const QString a = вПапкеПрограммы(u("Растры/a.pdf")), s = вПапкеПрограммы(u("Растры/s.pdf"));
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart);
        // The setting is written on each pass and reset to 0 at the end, because settings outlive
        // the test.
        settings::save(u("Settings"), u("МПАрхивЗипВЗип"), apart ? u("1") : u("0"));
        planDocument();
        calc(u("XMLДопФайлы"));
        QStringList expected{a + u(" → техническому плану"), u("C:\\Док\\b.pdf → техническому плану"),
                             u("/d/ch1.pdf → техническому плану"), u("/d/ch2.pdf → техническому плану")};
        // When apart, the statement's files form their own part, so /D/CH1.pdf is kept beside
        // /d/ch1.pdf. When together, it is dropped as the same file.
        if (apart)
            expected << u("/D/CH1.pdf → заявлению") << s + u(" → заявлению");
        else
            expected << s + u(" → техническому плану");
        EXPECT_EQ(rows(u("XMLДопФайлы")), expected);
        EXPECT_TRUE(messages().empty()) << "an empty table is filled without a question";
        EXPECT_TRUE(ДокументИзменен);
        // Column 0 of the last row holds the row count, which shows the rows were numbered.
        EXPECT_EQ(gridIn(u("XMLДопФайлы"))->TextMatrix(expected.size(), 0), QString::number(expected.size()));

        // Answer No: rows already there are not entered again; the statement's kind counts when apart.
        fill(u("XMLДопФайлы"), {{u("/D/CH2.PDF"), u("техническому плану")}, {s, u("заявлению")}, {}});
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::No);
        calc(u("XMLДопФайлы"));
        const QStringList after = rows(u("XMLДопФайлы"));
        // Together, the 2 kept rows plus a, b and ch1 give 5, with s counting as present whatever
        // its kind. Apart, the same plus /D/CH1.pdf for the statement gives 6.
        EXPECT_EQ(after.size(), apart ? 6 : 5) << after.join(u(" | ")).toStdString();
        EXPECT_EQ(after[2], a + u(" → техническому плану"))
            << "the empty last row is filled first: " << after.join(u(" | ")).toStdString();
        EXPECT_FALSE(after.contains(u("/d/ch2.pdf → техническому плану")));
        EXPECT_EQ(after.contains(u("/D/CH1.pdf → заявлению")), apart);
        EXPECT_EQ(messages().front(),
                  u("Таблица файлов, вложенных в ZIP-архив, не пуста. Очистить таблицу? - "
                    "\"Да\", добавить новые строки - \"Нет\", отменить расчет - \"Отмена\"."));
    }
    // Cancel: nothing changes.
    ДокументИзменен = false;
    // Cancel must leave the last pass's rows and the flag as they were.
    const QStringList before = rows(u("XMLДопФайлы"));
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Cancel);
    calc(u("XMLДопФайлы"));
    EXPECT_EQ(rows(u("XMLДопФайлы")), before);
    EXPECT_FALSE(ДокументИзменен);
    settings::save(u("Settings"), u("МПАрхивЗипВЗип"), u("0"));
}

TEST_F(PackageTest, LinearObjectsReadTheSourcesOfTheirDefinitions) {
    // Code 33 reads the appendix files and also the paths in the ЧастиФ grid.
    buildCopies(33);
    FlexGrid* g = gridIn(u("СДПриложения"));
    ASSERT_TRUE(g);
    g->setTextMatrix(1, НомерГрафы(u("СДПриложения"), u("СДокФайл")), u("/d/a.pdf | /d/b.pdf|"));
    FlexGrid* parts = gridIn(u("ЧастиФ"));
    ASSERT_TRUE(parts);
    parts->setTextMatrix(1, НомерГрафы(u("ЧастиФ"), u("ЧастиФПуть")), u("/d/часть.jpg"));
    calc(u("XMLДопФайлы"));
    EXPECT_EQ(column(u("XMLДопФайлы")), (QStringList{u("/d/a.pdf"), u("/d/b.pdf"), u("/d/часть.jpg")}))
        << "the parts' files are read though their rows have no tab of their own";
}

TEST_F(PackageTest, ActFilesFromItsDocumentEntries) {
    for (const bool apart : {false, true}) {
        settings::save(u("Settings"), u("МПАрхивЗипВЗип"), apart ? u("1") : u("0"));
        buildCopies(6, {{u("Акт"), {1, 2}}});
        FlexGrid* entries = gridIn(u("АктИДДокументы"), 2);
        ASSERT_TRUE(entries);
        // Sets a header row and two entries whose last column holds a document entry's XML.
        entries->setRows(3);
        entries->setTextMatrix(1, entries->Cols() - 1,
                               u("<Doc1:Document><Doc1:AppliedFile Name=\"/d/a.pdf\"/></Doc1:Document>"));
        entries->setTextMatrix(2, entries->Cols() - 1,
                               u("<Doc7:Document><Doc7:AppliedFile Name=\"/d/b.pdf\"/></Doc7:Document>"));
        // /d/A.pdf matches /d/a.pdf without regard to case, so No adds only /d/b.pdf in either
        // setting.
        fill(u("XMLДопФайлыАкт"), {{u("/d/A.pdf")}}, 2);
        dlg::script::answer(dlg::Answer::No);
        calc(u("XMLДопФайлыАкт"), 2);
        EXPECT_EQ(column(u("XMLДопФайлыАкт"), 1, 2), (QStringList{u("/d/A.pdf"), u("/d/b.pdf")})) << apart;
        EXPECT_EQ(gridIn(u("XMLДопФайлыАкт"), 2)->Cols(), 2) << "the act's table has no kind column";
    }
    settings::save(u("Settings"), u("МПАрхивЗипВЗип"), u("0"));
}

} // namespace
