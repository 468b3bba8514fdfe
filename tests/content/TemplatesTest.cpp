// Expanding text templates over a document made by hand on the definitions
// of version 06: marks, table parts, blocks and every text put in place of
// what cannot be expanded.
#include "content/Templates.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/TemplateDocument.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

class Document : public ДокументШаблонов {
  public:
    QMap<QString, QList<int>> copies; // by section key
    QMap<int, QString> values;
    QMap<int, QList<QStringList>> grids; // data rows, without the header
    QList<int> добавленныеКопии(int section) const override {
        return copies.value(КлючиРазделов.value(section));
    }
    QString значениеПоля(int id) const override { return values.value(id); }
    int строкТаблицы(int id) const override { return grids.contains(id) ? int(grids[id].size()) + 1 : 0; }
    QString ячейка(int id, int row, int column) const override {
        if (!grids.contains(id) || row < 1 || row > grids[id].size()) return QString();
        return grids[id][row - 1].value(column - 1);
    }
    static int id(const QString& key, int copy = 1) { return (copy - 1) * 1000 + НомерЗакладки(key); }
    void set(const QString& key, int copy, const QString& v) { values[id(key, copy)] = v; }
};

class Templates : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        ПрименитьВерсиюОписаний();
    }
    void SetUp() override {
        // A single title page, one schema of constructions, two characteristics copies.
        doc.copies = {{"Титульный", {1}}, {"Построения", {1}}, {"Характеристики", {1, 2}}};
        doc.set("ТЛПодготовлен", 1, "Ленина");
        doc.set("ТЛКадНомер", 1, "5");
        doc.grids[Document::id("ГПТочки")] = {{"", "н1", "100.00"}, {"", "н2", "105.50"}};
        doc.set("ХНаименованиеЗд", 1, "10");
        doc.set("ХНаименованиеЗд", 2, "20");
        doc.grids[Document::id("ХКадНомераЗУ", 1)] = {{"н1"}, {"н2"}};
        doc.grids[Document::id("ХКадНомераЗУ", 2)] = {{"н3"}};
        doc.grids[Document::id("ХхарактерТабл", 1)] = {};
    }
    QString expand(const QString& t) { return РазобратьШаблон(doc, t); }
    Document doc;
};

TEST_F(Templates, MarksTablePartsAndBlocks) {
    const QString brackets = kНеверныеСкобки;
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"Адрес: <ТЛПодготовлен>, дом <ТЛКадНомер2>.{ <ГПНомерТочки>=<ГПX>;}<Нет>]",
         "Адрес: Ленина, дом 5. н1=100.00; н2=105.50;<Нет метка не найдена>"},
        {"<тлподготовлен>/<гпx>", "Ленина/<гпx метка не найдена>"},
        {"a<bc", "a<bc метка не найдена>"},
        {"a<12>b", "a< метка не найдена>b"},
        {"x]y x}y x>y", "xy x}y x>y"},
        {"<ХНаименованиеЗд>", "10"},   // a multiple section's mark takes its first copy
        {"<ХхарактерТаблТип>", ""},    // a grid without data rows
        {"{<ГПX>", "100.00"},          // a part without its end
        {"{<ХхарактерТаблТип>;}", ""}, // no rows, no trailing text
        {"{a#<ГПНомерТочки>$@@}", "a#н1$@@a#н2$@@"},
        {"{<ТЛПодготовлен>-<ГПНомерТочки>,}", "<ТЛПодготовлен не найдена>-н1,<ТЛПодготовлен не найдена>-н2,"},
        {"<АктЗакКР>", "не добавлен ни один раздел \"Акт\" с меткой <АктЗакКР>"},
        {"<АктИДокНаим>", "Ни один раздел с меткой <АктИДокНаим> не включен."},
        {"{<АктИДокНаим>}", "Раздел \"Акт\" с таблицей не добавлен"},
        {"[abc]", "abc"},
        {"[a]]b", brackets},
        {"x[a", "x" + brackets},
        {"]x", "x"},
        {"[a[b]c]", "abc"},
        {"[a[b]c[d]e]", "a" + brackets + "e"},
        {"[Контур <ХНаименованиеЗд>: {<ХНомерЗУ> }; ]", "Контур 10: н1 н2 ; Контур 20: н3 ; "},
        {"[<ТЛПодготовлен>/<ХНаименованиеЗд>;]", "Ленина/10;Ленина/20;"},
        {"[<ХНаименованиеЗд>:<ГПX>:{<ГПНомерТочки>};]", "10:100.00:н1н2;20::;"},
        {"[<Нет>=<ХНаименованиеЗд>;]", "<Нет метка не найдена>=10;<Нет метка не найдена>=20;"},
        {"[a[<ХНаименованиеЗд>]b]", "a1020b"},
        {"[#<ХНаименованиеЗд>$@@]", "#10$@@#20$@@"},
        {"[<АктЗакКР>]", "не добавлен ни один раздел \"Акт\" с меткой <АктЗакКР>"},
        {"[<АктИДокНаим>]", "Ни один раздел с меткой таблицы <АктИДокНаим> не включен."},
        {"[{<АктИДокНаим>}]", "Метки для таблицы неверны"},
        {"[{<ТЛПодготовлен>}]", "Метки для таблицы неверны"},
        {"[{<ГПНомерТочки>}", brackets},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.in), c.out) << c.in.toStdString();
}

TEST_F(Templates, CopiesAreTakenInOrderAndMissingOnesLeaveNothing) {
    // Copies 2 and 3 added: a mark outside blocks takes copy 2.
    doc.copies["Характеристики"] = {2, 3};
    doc.set("ХНаименованиеЗд", 3, "30");
    EXPECT_EQ(expand("<ХНаименованиеЗд>"), "20");
    // Three characteristics against one schema: the schema's values stop after one.
    doc.copies["Характеристики"] = {1, 2, 3};
    EXPECT_EQ(expand("[<ХНаименованиеЗд>{<ГПНомерТочки>}|]"), "10н1н2|20|30|");
    // The rows come from the grid of the part's first table.
    EXPECT_EQ(expand("{<ГПНомерТочки>=<ХНомерЗУ>;}"), "н1=;н2=;");
}

TEST_F(Templates, TheMarkReaderDropsTrailingDigits) {
    int end = 0;
    EXPECT_EQ(ИмяМетки("x<Улица25>y", 1, &end), "Улица");
    EXPECT_EQ(end, 8);
    EXPECT_EQ(ИмяМетки("x<Улица25", 1, &end), "Улица25");
    EXPECT_EQ(end, 8);
}

TEST_F(Templates, LongRunsOfBracketsEndWithTheirOwnText) {
    const QString brackets = kНеверныеСкобки;
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {QString(50000, u'['), brackets}, // no "]" at all
        {QString(50000, u'{'), ""},       // parts without "}": each "{" is lost
        {QString(50000, u'<'), QString(50000, u'<') + " метка не найдена>"}, // one mark to the end
        // One block from the first "[" to the second "]": its 1999 "[" and one
        // "]" do not pair; the "]" after the block are dropped.
        {QString("[").repeated(2000) + QString("]").repeated(2000), brackets},
        {QString("{<ГПX>").repeated(3000), QString("100.00").repeated(3000)},
        {QString("[{<ХНомерЗУ>[").repeated(500), brackets},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.in), c.out) << c.in.left(12).toStdString();
}

} // namespace
