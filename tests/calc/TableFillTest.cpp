// F9 on tables filled from other tables: the parts' location text and plan
// files, the method and accuracy of the characteristic points, the documents
// used and the appendices, the parts' general data.
#include "CalcFixture.h"

#include "calc/DocumentLists.h"
#include "calc/PartAreas.h"
#include "calc/PartsLocation.h"
#include "calc/PointAccuracy.h"

namespace {

// Converts a UTF-8 literal to QString, so the Cyrillic literals below compare exactly with what
// the code under test returns.
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// The indents before floor and premise lines in the location text; they are compared character by
// character, so their leading blanks count.
const QString Этаж = u("       Этаж № ");
const QString Помещение = u("              Помещение ");

// Joins with CRLF, the line break the location text is expected to use.
QString lines(const QStringList& l) {
    return l.join(u("\r\n"));
}

// Judging by the expected texts, the five columns are part, floor number, floor type, premise
// number and description; a floor type such as "01 - Этаж" shows as "(Этаж)", with its code
// dropped.
TEST(PartsLocationText, PiecesByGroupFloorAndLayout) {
    const QStringList header{u("Обозначение")};
    struct Случай {
        const char* name;
        QList<QStringList> rows;
        bool version2;
        QString expected;
    } cases[] = {
        {"one part, two floors",
         {{u("чн1"), u("1"), u("01 - Этаж"), u("5"), u("коридор")},
          {u("чн1"), u("1"), u("01 - Этаж"), u("6"), u("")},
          {u("чн1"), u("2"), u(""), u("7"), u("")}},
         true,
         lines({u("чн1"), Этаж + u("1 (Этаж)"), Помещение + u("5 - коридор"), Помещение + u("6"),
                Этаж + u("2"), Помещение + u("7")})},
        {"a part on one floor",
         {{u("чн2"), u(""), u(""), u("8"), u("склад")}},
         true,
         lines({u("чн2"), Помещение + u("8 - склад")})},
        {"a second part breaks the line; an empty row restarts the group",
         {{u("чн1"), u(""), u(""), u("1"), u("")},
          {u("чн1"), u(""), u(""), u("2"), u("")},
          {},
          {u("чн1"), u(""), u(""), u("3"), u("")},
          {u("чн2"), u(""), u(""), u("4"), u("")}},
         true,
         lines({u("чн1"), Помещение + u("1"), Помещение + u("2"), u("чн1"), Помещение + u("3"), u("чн2"),
                Помещение + u("4")})},
        {"an empty first row",
         {{}, {u("чн1"), u(""), u(""), u("1"), u("")}},
         true,
         lines({u(""), u("чн1"), Помещение + u("1")})},
        {"linear objects list premises and descriptions",
         {{u("чн1"), u("1"), u("01 - Этаж"), u("5"), u("коридор")}, {u("чн1"), u("2"), u(""), u("6"), u("")}},
         false,
         lines({u("чн1"), u("5"), u("коридор"), u("6")})},
    };
    // Row 0 is a header, so the data starts at row 1 as it does in the grid.
    for (const Случай& c : cases) {
        QList<QStringList> rows{header};
        for (QStringList r : c.rows) {
            // An empty case row such as {} becomes five blank cells, which is how the "empty row
            // restarts the group" cases get their break.
            while (r.size() < 5)
                r << QString();
            rows << r;
        }
        // The case name is streamed so a failure says which case broke.
        EXPECT_EQ(ТекстМестоположенияЧастей(rows, c.version2), c.expected) << c.name;
    }
}

// The last argument of setIn, calc, fill and value picks the page copy; here copy 2 is used first
// and copy 1 later.
TEST_F(CalcTest, PartsLocationFieldAndPlanFiles) {
    buildCopies(2, {{u("Характеристики"), {1, 2}}});
    const QString empty = u("Сначала заполните таблицу \"! * Местоположение части\".");

    // The typed text stays while there is no table to build from.
    setIn(u("ЧастиИное"), u("набрано"), 2);
    // Cleared so the check below shows the refused calc did not mark the document changed.
    ДокументИзменен = false;
    // Yes is scripted, yet with no location table the typed text is still kept and only the
    // fill-first message appears.
    dlg::script::answer(dlg::Answer::Yes);
    calc(u("ЧастиИное"), 2);
    EXPECT_EQ(lastMessage(), empty);
    EXPECT_EQ(value(u("ЧастиИное"), 2), u("набрано"));
    EXPECT_FALSE(ДокументИзменен);

    // Once copy 2 has a location table, the filled field brings a question; No keeps the text and
    // Yes rebuilds it as in the "a part on one floor" case above.
    fill(u("ЧастиП"), {{u("чн2"), u(""), u(""), u("8"), u("склад")}}, 2);
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    calc(u("ЧастиИное"), 2);
    EXPECT_EQ(lastMessage(), u("Поле уже заполнено, заполнить заново?"));
    EXPECT_EQ(value(u("ЧастиИное"), 2), u("набрано"));
    dlg::script::answer(dlg::Answer::Yes);
    calc(u("ЧастиИное"), 2);
    EXPECT_EQ(value(u("ЧастиИное"), 2), lines({u("чн2"), Помещение + u("8 - склад")}))
        << "the page's own table";
    EXPECT_TRUE(ДокументИзменен);

    // Plan-file rows follow the location table of the same page.
    dlg::script::clear();
    // Copy 1 still has no location table, so the plan-file table gets the same fill-first message.
    calc(u("ЧастиФ"), 1);
    EXPECT_EQ(lastMessage(), empty) << "the caption of the definition row";
    // Three location rows and one plan row already numbered 2: the calc keeps row "2" with its
    // file and appends only the missing numbers 1 and 3, giving 2, 1, 3.
    fill(u("ЧастиП"), {{u("a")}, {u("b")}, {u("c")}}, 1);
    fill(u("ЧастиФ"), {{u("2"), u("план2.pdf")}}, 1);
    ДокументИзменен = false;
    calc(u("ЧастиФ"), 1);
    EXPECT_EQ(column(u("ЧастиФ")), (QStringList{u("2"), u("1"), u("3")}));
    EXPECT_EQ(gridIn(u("ЧастиФ"))->TextMatrix(1, 2), u("план2.pdf"));
    EXPECT_TRUE(ДокументИзменен);
    // A second calc finds every number already listed, so no row is added and the flag stays
    // false.
    ДокументИзменен = false;
    calc(u("ЧастиФ"), 1);
    EXPECT_EQ(column(u("ЧастиФ")).size(), 3);
    EXPECT_FALSE(ДокументИзменен) << "nothing added, nothing marked";
    // One blank plan row and one location row: the blank row takes "1" instead of a new row being
    // appended after it.
    fill(u("ЧастиФ"), {{}}, 1);
    fill(u("ЧастиП"), {{u("a")}}, 1);
    calc(u("ЧастиФ"), 1);
    EXPECT_EQ(column(u("ЧастиФ")), QStringList{u("1")}) << "an empty only row is filled";
}

// Mo and M1 are Mt divided by √2 and rounded to two digits: 0.1 / 1.41421 = 0.0707, shown as 0.07.
// Empty, "нет" and "0" fall back to 0.1 and set поУмолчанию; " 0.2 м", a comma and "1e-1" are read
// as numbers; a negative value passes through with its sign.
TEST(PointAccuracyFormula, MtCellsInBothForms) {
    struct Случай {
        const char* cell;
        const char* values; // after "Mt=" in the short form
        bool usedDefault;
    } cases[] = {
        {"0.1", "<sqrt>(0.07<2>+0.07<2>)=0.10", false},     {"0,05", "<sqrt>(0.04<2>+0.04<2>)=0.05", false},
        {"", "<sqrt>(0.07<2>+0.07<2>)=0.10", true},         {"нет", "<sqrt>(0.07<2>+0.07<2>)=0.10", true},
        {"0", "<sqrt>(0.07<2>+0.07<2>)=0.10", true},        {" 0.2 м", "<sqrt>(0.14<2>+0.14<2>)=0.20", false},
        {"0.125", "<sqrt>(0.09<2>+0.09<2>)=0.13", false}, // Mt rounds a half away from zero
        {"-0.3", "<sqrt>(-0.21<2>+-0.21<2>)=-0.30", false}, {"1e-1", "<sqrt>(0.07<2>+0.07<2>)=0.10", false},
    };
    // Both forms end with the same values; the long form only adds "<sqrt>(Mo<2>+M1<2>)=" in
    // front.
    for (const Случай& c : cases) {
        const ФормулаТочности shortForm = ФормулаСКП(u(c.cell), true);
        EXPECT_EQ(shortForm.текст, u("Mt=") + u(c.values)) << c.cell;
        EXPECT_EQ(shortForm.поУмолчанию, c.usedDefault) << c.cell;
        EXPECT_EQ(ФормулаСКП(u(c.cell), false).текст, u("Mt=<sqrt>(Mo<2>+M1<2>)=") + u(c.values)) << c.cell;
    }
    // Mo and M1 round a half to the even digit: 0.0212132… × 100 is no half, 0.1 / √2 × … is.
    EXPECT_EQ(ФормулаСКП(u("0.0353553390593274"), true).текст, u("Mt=<sqrt>(0.02<2>+0.02<2>)=0.04"));
}

class PointTablesTest : public CalcTest {
  protected:
    // Columns 0 and 1 of each row take its first two values and column 5 its third; value() gives
    // an empty string for a missing item, so an empty row becomes a break row, and every row gets
    // the same coordinates 1 and 2.
    void points(int copy, const QList<QStringList>& rows) {
        QList<QStringList> full;
        for (const QStringList& r : rows)
            full << (QStringList{r.value(0), r.value(1), u("1"), u("2"), u(""), r.value(2)});
        fill(u("МЗТочкиС"), full, copy);
    }
    // Column 0 is left out, so renumbering does not change these strings; only columns 1 and 2 are
    // compared.
    QStringList target(const QString& key) {
        QStringList out;
        FlexGrid* g = gridIn(key);
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, 1) + u'|' + g->TextMatrix(r, 2);
        return out;
    }
    // Both settings are written on copy 1 as "1" or "0".
    void settings(bool gaps, bool shortForm) {
        setIn(u("СВставитьПустую"), gaps ? u("1") : u("0"), 1);
        setIn(u("Cформула"), shortForm ? u("1") : u("0"), 1);
    }
};

TEST_F(PointTablesTest, MethodAndAccuracyRowsGapsAndCopies) {
    // Two contours parted by one empty row.
    const QList<QStringList> twoContours = {
        {u("1"), u("1")}, {u("1"), u("2")}, {u("1"), u("3")}, {u("1"), u("4")}, {},
        {u("2"), u("5")}, {u("2"), u("6")}, {u("2"), u("7")}};
    struct Случай {
        bool gaps;
        QStringList expected;
    } cases[] = {
        {true, {u("1|1"), u("1|2"), u("1|3"), u("1|4"), u("|"), u("2|5"), u("2|6"), u("2|7")}},
        {false, {u("1|1"), u("1|2"), u("1|3"), u("1|4"), u("2|5"), u("2|6"), u("2|7")}},
    };
    // The document is rebuilt for each case, so every case starts with an empty method table.
    for (const Случай& c : cases) {
        buildCopies(3, {{u("Местоположение"), {1}}, {u("Измерения"), {1}}, {u("Содержание"), {1}}});
        settings(c.gaps, true);
        // The two leading break rows come before any point and so produce no gap row; only the
        // break between the contours can.
        points(1, QList<QStringList>{{}, {}} + twoContours);
        // A prior status is set so the next check shows the calc replaced it.
        form->Статус(u("Файл успешно открыт."));
        calc(u("ИРМетод"));
        EXPECT_EQ(status(), u("Готово."));
        EXPECT_EQ(target(u("ИРМетод")), c.expected) << "break rows before the first point give no gap";
        EXPECT_EQ(gridIn(u("ИРМетод"))->TextMatrix(1, 3), u("Геодезический метод"));
        // The method table was empty, so no question is asked.
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(ДокументИзменен);
    }

    // Repeated: No adds nothing and marks nothing; Yes rebuilds; Cancel keeps.
    const QString question =
        u("Выбранная таблица не пуста. Очистить таблицу? - \"Да\", добавить новые строки - "
          "\"Нет\", отменить расчет - \"Отмена\".");
    // After the loop the table holds the no-gaps result of the last case.
    const QStringList before = target(u("ИРМетод"));
    ДокументИзменен = false;
    // Every point is already listed, so No adds nothing.
    dlg::script::answer(dlg::Answer::No);
    calc(u("ИРМетод"));
    EXPECT_EQ(lastMessage(), question);
    EXPECT_EQ(target(u("ИРМетод")), before);
    EXPECT_FALSE(ДокументИзменен);
    // A changed cell shows that Cancel keeps the table and Yes rebuilds it.
    gridIn(u("ИРМетод"))->setTextMatrix(1, 2, u("x"));
    dlg::script::answer(dlg::Answer::Cancel);
    calc(u("ИРМетод"));
    EXPECT_EQ(target(u("ИРМетод")).first(), u("1|x"));
    dlg::script::answer(dlg::Answer::Yes);
    calc(u("ИРМетод"));
    EXPECT_EQ(target(u("ИРМетод")), before);
}

TEST_F(PointTablesTest, AccuracyOverTwoCopiesWithDefaultsAndMatching) {
    // Two copies of the location page feed one accuracy table; the long formula form is used and
    // there are no gap rows.
    buildCopies(6, {{u("Местоположение"), {1, 2}}, {u("Измерения"), {1}}, {u("Содержание"), {1}}});
    settings(false, false);
    points(1, {{u("1"), u("1"), u("0,05")}, {u("-"), u("2"), u("")}, {u("1"), u(""), u("0.1")}});
    points(2, {{u(""), u("2"), u("0.1")}, {u("1"), u("1"), u("0.1")}, {u("2"), u("9"), u("0.2")}});
    // The only data row holds just a method: the first point goes into it.
    fill(u("ИРТочностьТочек"), {{u(""), u(""), u("старое")}});
    dlg::script::answer(dlg::Answer::No);
    calc(u("ИРТочностьТочек"));
    // Of copy 2 only point 2|9 comes through; its rows for points 2 and 1|1 are not added again.
    EXPECT_EQ(target(u("ИРТочностьТочек")), (QStringList{u("1|1"), u("-|2"), u("1|"), u("|"), u("2|9")}))
        << "the copies are parted by one empty row; points already listed are not repeated";
    FlexGrid* g = gridIn(u("ИРТочностьТочек"));
    // "0,05" is read with a comma: 0.05 / √2 = 0.035, shown as 0.04, while Mt keeps 0.05.
    EXPECT_EQ(g->TextMatrix(1, 3), u("Mt=<sqrt>(Mo<2>+M1<2>)=<sqrt>(0.04<2>+0.04<2>)=0.05"));
    // The empty accuracy cell of point 2 takes the default 0.1.
    EXPECT_EQ(g->TextMatrix(2, 3), u("Mt=<sqrt>(Mo<2>+M1<2>)=<sqrt>(0.07<2>+0.07<2>)=0.10"));
    // Row 5 is numbered 5 even though its source was copy 2's third row.
    EXPECT_EQ(g->TextMatrix(5, 0), u("5")) << "renumbered";
    const auto m = messages();
    // The default message comes from copy 1 only; copy 2 has a value in every row.
    ASSERT_EQ(m.size(), 2u) << "the question and one default message, for the first copy only";
    EXPECT_EQ(
        m[1],
        u("В таблице координат характерных точек в разделе \"") +
            form->TS1->Caption(tabOf(u("Местоположение"))) +
            u("\" в некоторых строках не указана средняя квадратическая погрешность положения точек, при "
              "расчете использовано значение по умолчанию \"0.1\". Введите нужное значение в таблицу и "
              "повторите расчет при необходимости."));

    // Repeated with No: only the separating row of the second copy is added.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    calc(u("ИРТочностьТочек"));
    // The table grows from five rows to six.
    EXPECT_EQ(target(u("ИРТочностьТочек")).size(), 6);
}

TEST_F(PointTablesTest, EmptySourcesAndThePartsTable) {
    // There are no points on the location page, so the method table has nothing to copy from.
    buildCopies(3, {{u("Местоположение"), {1}}, {u("Измерения"), {1}}});
    fill(u("ИРМетод"), {{u("1"), u("1")}});
    calc(u("ИРМетод"));
    // The method table already has a row, yet no clear-or-add question is asked.
    ASSERT_EQ(messages().size(), 1u) << "no question when there is nothing to copy";
    EXPECT_EQ(lastMessage(),
              u("Сначала заполните таблицу \"! 1.1. Сведения о характерных точках контура объекта "
                "недвижимости\" в разделе \"Местоположение\"."));
    EXPECT_FALSE(ДокументИзменен);

    // The document is rebuilt with code 2 and two copies of the characteristics page.
    buildCopies(2, {{u("Характеристики"), {1, 2}}, {u("Измерения"), {1}}});
    calc(u("ИРТочностьТочекЧасти"));
    EXPECT_EQ(lastMessage(),
              u("Сначала заполните таблицу \"! * 1. Сведения о местоположении части (частях) объекта "
                "незавершенного строительства на земельном участке\"."));
    // Parts points are entered on copy 2, yet the calc answers with the fixture's Отказ text.
    fill(u("ЧастиА"), {{u("1")}}, 2);
    calc(u("ИРТочностьТочекЧасти"));
    EXPECT_EQ(lastMessage(), Отказ) << "the parts' points are there, but not carried";
    EXPECT_FALSE(ДокументИзменен);
}

TEST(DocumentListsMapping, ColumnsSkipsAndFragments) {
    // Each pair is written as "from>to". With the first flag set, the appendix direction takes
    // column 2 to 1 and column 1 to 3, shifting every later column one place right; the other
    // direction is its exact reverse. Without the flag only 1>1 is carried.
    const auto pairs = [](bool v2, bool intoAppendices) {
        QStringList out;
        for (const ПереносСтолбца& p : СтолбцыПереноса(v2, intoAppendices))
            out << QString::number(p.из) + u'>' + QString::number(p.в);
        return out.join(u' ');
    };
    EXPECT_EQ(pairs(true, true),
              u("2>1 1>3 3>4 4>5 5>6 6>7 7>8 8>9 9>10 10>11 11>12 12>13 13>14 14>15 15>16"));
    EXPECT_EQ(pairs(true, false),
              u("1>2 3>1 4>3 5>4 6>5 7>6 8>7 9>8 10>9 11>10 12>11 13>12 14>13 15>14 16>15"));
    EXPECT_EQ(pairs(false, true), u("1>1"));

    // Registry documents are matched whatever their letter case; an extract from EGRN is not one
    // of them.
    EXPECT_TRUE(ДокументРеестра(u("КАДАСТРОВЫЙ ПАСПОРТ объекта")));
    EXPECT_TRUE(ДокументРеестра(u("Кадастровая выписка о земельном участке")));
    EXPECT_TRUE(ДокументРеестра(u("кадастровый план территории")));
    EXPECT_FALSE(ДокументРеестра(u("Выписка из ЕГРН")));

    struct Случай {
        int code;
        const char* name;
        const char* file;
        const char* fragment;
    } cases[] = {
        {3, "План", "plan.pdf", R"(<Document><Name>План</Name><AppliedFilePDF Name="plan.pdf"/></Document>)"},
        {6, "Схема", "scheme.pdf",
         R"(<Document><Name>Схема</Name><AppliedFile Name="scheme.pdf"/></Document>)"},
        {6, "Схема", "", "<Document><Name>Схема</Name></Document>"},
        {3, R"(A & B <"C">)", R"(a&b"1".pdf)",
         R"(<Document><Name>A &amp; B &lt;&quot;C&quot;></Name><AppliedFilePDF Name="a&amp;b&quot;1&quot;.pdf"/></Document>)"},
    };
    for (const Случай& c : cases) {
        const QString fragment = ФрагментДокумента(u(c.name), u(c.file), c.code);
        EXPECT_EQ(fragment, u(c.fragment));
        // Reading back the escaped fragment must give the original file name.
        EXPECT_EQ(ФайлФрагмента(fragment, c.code), u(c.file)) << "read back: " << c.fragment;
    }
    EXPECT_EQ(ФайлФрагмента(u(R"(<Document><Name>A & B</Name><AppliedFile Name="old.pdf"/></Document>)"), 6),
              u("old.pdf"))
        << "an unescaped fragment of older files is searched for the file";
    // A code 3 element read for code 6 is not found, so the result is empty.
    EXPECT_EQ(ФайлФрагмента(u(R"(<Document><Name>a</Name><AppliedFilePDF Name="x.pdf"/></Document>)"), 6),
              u(""));
    // A cut-off fragment and a plain "-" both give an empty name.
    EXPECT_EQ(ФайлФрагмента(u("<Document><Name>a"), 3), u(""));
    EXPECT_EQ(ФайлФрагмента(u("-"), 3), u(""));
}

TEST_F(CalcTest, DocumentsAndAppendicesFromEachOther) {
    // Newer versions: registry extracts are left out, the file goes between cell and fragment.
    for (int code : {3, 6}) {
        SCOPED_TRACE(code);
        // Version 3 names the file in AppliedFilePDF, version 6 in AppliedFile.
        auto fragment = [&](const char* name, const char* file) {
            return u("<Document><Name>") + u(name) + u("</Name><") +
                   (code == 3 ? u("AppliedFilePDF") : u("AppliedFile")) + u(" Name=\"") + u(file) +
                   u("\"/></Document>");
        };
        // The same steps run on a fresh document for code 3 and for code 6.
        buildCopies(code, {{u("Исходные"), {1}}, {u("Приложение"), {1}}});
        // The mixed-case registry passport is skipped; the act's cut-off fragment gives it an
        // empty file cell.
        fill(u("ИДДокументы"), {{u("Выписка из ЕГРН"), u("р1"), fragment("Выписка", "plan.pdf")},
                                {u("Кадастровый Паспорт объекта"), u(""), u("")},
                                {u("Акт"), u(""), u("<Document><Name>Акт")}});
        calc(u("СДПриложения"));
        EXPECT_EQ(column(u("СДПриложения")), (QStringList{u("Выписка из ЕГРН"), u("Акт")}));
        // Column 3 of the appendices holds the file read from each fragment.
        EXPECT_EQ(column(u("СДПриложения"), 3), (QStringList{u("plan.pdf"), u("")}));
        EXPECT_TRUE(ДокументИзменен);

        // The appendix "-" in the file cell gives a fragment with no file element.
        fill(u("СДПриложения"), {{u("Схема"), u("2"), u("scheme.pdf")}, {u("Чертеж"), u(""), u("-")}});
        fill(u("ИДДокументы"), {{u("Договор")}, {}});
        ДокументИзменен = false;
        dlg::script::answer(dlg::Answer::No);
        calc(u("ИДДокументы"));
        EXPECT_EQ(column(u("ИДДокументы")), (QStringList{u("Договор"), u("Схема"), u("Чертеж")}))
            << "the empty last row is filled first";
        EXPECT_EQ(gridIn(u("ИДДокументы"))->TextMatrix(2, 3), fragment("Схема", "scheme.pdf"));
        EXPECT_EQ(gridIn(u("ИДДокументы"))->TextMatrix(3, 3), u("<Document><Name>Чертеж</Name></Document>"));
        EXPECT_TRUE(ДокументИзменен);
    }

    // Version 2 and the linear objects: every column by the version-2 layout, nothing skipped.
    for (int code : {2, 63}) {
        SCOPED_TRACE(code);
        buildCopies(code, {{u("Исходные"), {1}}, {u("Содержание"), {1}}});
        // Name, page count, the value for column 1, then c4 to c16, so each cell shows where it
        // landed.
        QStringList appendix{u("Кадастровый паспорт"), u("3"), u("558401")};
        for (int c = 4; c <= 16; ++c)
            appendix << u("c") + QString::number(c);
        fill(u("СДПриложения"), {appendix});
        calc(u("ИДДокументы"));
        FlexGrid* g = gridIn(u("ИДДокументы"));
        EXPECT_EQ(g->TextMatrix(1, 1), u("558401"));
        EXPECT_EQ(g->TextMatrix(1, 2), u("Кадастровый паспорт"));
        for (int c = 3; c <= 15; ++c)
            EXPECT_EQ(g->TextMatrix(1, c), u("c") + QString::number(c + 1));
        // Columns past 15 have no source and stay empty.
        for (int c = 16; c < g->Cols(); ++c)
            EXPECT_EQ(g->TextMatrix(1, c), u("")) << c;
        g->setTextMatrix(1, 16, u("карта"));
        dlg::script::answer(dlg::Answer::Yes);
        // Yes clears the appendices before rebuilding, leaving one row.
        calc(u("СДПриложения"));
        EXPECT_EQ(gridIn(u("СДПриложения"))->TextMatrix(1, 1), u("Кадастровый паспорт"));
        EXPECT_EQ(gridIn(u("СДПриложения"))->TextMatrix(1, 2), u("")) << "the page count is not carried";
        EXPECT_EQ(column(u("СДПриложения")).size(), 1);
    }
}

// The rows of a part table: a heading, or a point as "x y".
QList<QStringList> partRows(const QStringList& items) {
    // Row 0 is a header; a "#" item becomes a heading named by the rest of it, "x y" a point, and
    // any other item a blank row.
    QList<QStringList> rows{{u("О"), u("X"), u("Y")}};
    for (const QString& item : items) {
        const QStringList xy = item.split(u' ');
        if (item.startsWith(u'#'))
            rows << QStringList{item.mid(1), u(""), u("")};
        else if (xy.size() == 2)
            rows << QStringList{u(""), xy[0], xy[1]};
        else
            rows << QStringList{u(""), u(""), u("")};
    }
    return rows;
}
// Row 0 of the table is the header and is left out.
QStringList joined(const СтрокиТаблицы& t) {
    QStringList out;
    for (qsizetype r = 1; r < t.size(); ++r)
        out << t[r].join(u'|');
    return out;
}

// The rectangle is 10 × 20 = 200 and the hole 2 × 3 = 6, so together they give 194; 10.5 × 2 gives
// 21. The concave L is 100 − 25 = 75, still positive though walked clockwise.
TEST(PartAreasWalk, ContoursHolesAndRows) {
    const QStringList rectangle{u("0 0"), u("10 0"), u("10 20"), u("0 20"), u("0 0")};
    const QStringList hole{u("2 2"), u("4 2"), u("4 5"), u("2 5"), u("2 2")};
    const QStringList open{u("0 0"), u("10 0"), u("10 20"), u("0 20")};
    // A concave L walked clockwise: 10×10 less a 5×5 corner.
    const QStringList concave{u("0 0"), u("0 10"), u("5 10"), u("5 5"), u("10 5"), u("10 0"), u("0 0")};
    struct Случай {
        const char* name;
        QStringList source;
        QList<QStringList> target; // data rows before; protected is the last when it holds text
        QStringList expected;
    } cases[] = {
        {"closed rectangle", QStringList{u("#1 (нежилое помещение)")} + rectangle, {{}}, {u("1 |200.0||")}},
        {"a hole inside", QStringList{u("#1")} + rectangle + hole, {{}}, {u("1|194.0||")}},
        {"comma decimals", {u("#1"), u("0 0"), u("10,5 0"), u("10,5 2"), u("0 2")}, {{}}, {u("1|21.0||")}},
        {"concave and clockwise", QStringList{u("#1")} + concave, {{}}, {u("1|75.0||")}},
        {"blank after a closed contour",
         QStringList{u("#1")} + rectangle + QStringList{u("")},
         {{}},
         {u("1|200.0||")}},
        {"blank closes an open contour",
         QStringList{u("#1")} + open + QStringList{u(""), u("#2")} + open,
         {{}},
         {u("1|200.0||"), u("2|200.0||")}},
        {"points before the first heading",
         open + QStringList{u("#1")} + hole,
         {{}},
         {u("|200.0||"), u("1|6.0||")}},
        {"closed points before the first heading",
         rectangle + QStringList{u("#1")} + hole,
         {{}},
         {u("|200.0||"), u("1|6.0||")}},
        {"kept rows get no area",
         open + QStringList{u("#1")} + hole,
         {{u("a"), u("5")}, {u("b"), u("7")}},
         {u("a|5||"), u("b|7||"), u("|200.0||"), u("1|6.0||")}},
        {"a heading after kept rows",
         QStringList{u("#1")} + hole,
         {{u("a"), u("5")}},
         {u("a|5||"), u("1|6.0||")}},
        {"a heading without points", {u("#1"), u("#2")}, {{}}, {u("1|||"), u("2|||")}},
    };
    for (const Случай& c : cases) {
        // The four columns are name, area and two that stay empty here.
        СтрокиТаблицы target{{u("О"), u("П"), u("Х"), u("И")}};
        for (QStringList r : c.target) {
            while (r.size() < 4)
                r << QString();
            target << r;
        }
        const int last = int(target.size()) - 1;
        // The third argument is the index of the last data row when that row holds text, or 0 when
        // it is blank, as the target comment says.
        const int kept = target[last].join(QString()).isEmpty() ? 0 : last;
        const ОбходЧастей walk = ОбойтиЧасти(partRows(c.source), target, kept, true);
        EXPECT_EQ(joined(target), c.expected) << c.name;
        EXPECT_TRUE(walk.взято) << c.name;
    }

    // Newer codes: the area in column 3, the word "Площадь" in column 2.
    СтрокиТаблицы target{{u("О"), u("П"), u("Х"), u("И")}, {u(""), u(""), u(""), u("")}};
    ОбойтиЧасти(partRows(QStringList{u("#1")} + rectangle), target, 0, false);
    EXPECT_EQ(joined(target), QStringList{u("1|Площадь|200.0|")});

    // Coordinates that are no numbers: the row is no point and is named.
    target = {{u("О"), u("П"), u("Х"), u("И")}, {u(""), u(""), u(""), u("")}};
    const ОбходЧастей walk = ОбойтиЧасти(
        partRows({u("#1"), u("0 0"), u("10 0"), u("x1 5"), u("10 20"), u("0 20")}), target, 0, true);
    EXPECT_EQ(walk.нечисловые, QList<int>{4});
    EXPECT_EQ(joined(target), QStringList{u("1|200.0||")});
}

TEST_F(CalcTest, PartsGeneralDataFromContoursOrTypedParts) {
    buildCopies(2, {{u("Характеристики"), {1, 2}}});
    // The caption is taken from the field descriptions, so the messages below can be built from
    // it.
    const QString caption = ОписаниеПолей.Наименование[НомерЗакладки(u("ОбразЧастиБ"))];
    calc(u("ОбразЧастиБ"), 2);
    EXPECT_EQ(lastMessage(), u("Невозможно заполнить таблицу \"") + caption + u("\". Части не найдены."));
    EXPECT_FALSE(ДокументИзменен);

    // With no contour table, the typed list is split at commas and trimmed into three rows with
    // empty areas.
    setIn(u("ОбразЧастиОЧ"), u("1, 2 , 3"), 2);
    calc(u("ОбразЧастиБ"), 2);
    EXPECT_EQ(column(u("ОбразЧастиБ"), 1, 2), (QStringList{u("1"), u("2"), u("3")}));
    EXPECT_EQ(column(u("ОбразЧастиБ"), 2, 2), (QStringList{u(""), u(""), u("")}));
    EXPECT_TRUE(ДокументИзменен);

    // Row 4 of the contour table holds "a" as a coordinate; the four other points still give 200,
    // and the status names that row.
    fill(u("ЧастиА"),
         {{u("1")},
          {u(""), u("0"), u("0")},
          {u(""), u("10"), u("0")},
          {u(""), u("10"), u("a")},
          {u(""), u("10"), u("20")},
          {u(""), u("0"), u("20")}},
         2);
    dlg::script::clear();
    // Yes clears the three typed rows, so only part 1 from the contours is left.
    dlg::script::answer(dlg::Answer::Yes);
    calc(u("ОбразЧастиБ"), 2);
    EXPECT_EQ(messages().front(),
              u("Таблица \"") + caption +
                  u("\" не пуста. Очистить таблицу? - \"Да\", добавить новые строки - \"Нет\", "
                    "отменить расчет - \"Отмена\"."));
    EXPECT_EQ(column(u("ОбразЧастиБ"), 1, 2), QStringList{u("1")});
    EXPECT_EQ(column(u("ОбразЧастиБ"), 2, 2), QStringList{u("200.0")});
    EXPECT_TRUE(status().contains(u("(строки 4)"))) << status().toStdString();
    EXPECT_EQ(column(u("ОбразЧастиБ"), 1, 1), QStringList{u("")}) << "only the focused page";
}

} // namespace
