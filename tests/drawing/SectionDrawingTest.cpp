// Collecting a section copy's tables into the drawing lists, and writing the
// styles the viewer changed back into them.
#include "drawing/SectionDrawing.h"
#include "geometry/DrawingRecords.h"
#include "geometry/FakeWindow.h"
#include "mainwindow/GridFixture.h"

namespace {

class SectionDrawing : public GridFixture {
  protected:
    // Adds one copy each of Чертеж and Исходные and clears scripted dialogs and the changed flag,
    // so a test sees only its own writes. It ends on Чертеж.
    void SetUp() override {
        GridFixture::SetUp();
        for (const char* s : {"Чертеж", "Исходные"}) {
            showSection(s);
            form->ДобавитьРаздел(QString(), false);
        }
        dlg::script::clear();
        ДокументИзменен = false;
        showSection("Чертеж");
    }
    void TearDown() override {
        // The point and line lists are shared and outlive the fixture.
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        GridFixture::TearDown();
    }
    // List row r goes to grid row r + 1 below the header, item c − 1 to column c, and column 0 is
    // left alone. Missing items write empty text, so every data cell is overwritten.
    // ЗагрузкаТаблицы is raised only while filling.
    static void fill(FlexGrid* g, const std::vector<QStringList>& rows) {
        ЗагрузкаТаблицы = true;
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 1; c < g->Cols(); ++c)
                g->setTextMatrix(r + 1, c,
                                 c - 1 < rows[size_t(r)].size() ? rows[size_t(r)][c - 1] : QString());
        ЗагрузкаТаблицы = false;
    }
    // Gives one "name:line type" per collected point, in collection order.
    static QStringList lineTypes() {
        QStringList out;
        for (const ТочкаЧертежа& p : ТочкиЧертежа)
            out << p.Имя + ":" + p.ТипЛинии;
        return out;
    }
    bool collect(bool& hasTables) { return ЧертежИзТаблиц(*form, hasTables); }
};

TEST_F(SectionDrawing, NothingToCollect) {
    bool hasTables = false;
    EXPECT_FALSE(collect(hasTables));
    // Чертеж has its tables, but empty ones give nothing to draw.
    EXPECT_TRUE(hasTables); // the tables are there, without points
    showSection("Титульный");
    hasTables = false;
    // Even with stale points present, a section without drawing tables empties both lists.
    ТочкиЧертежа.resize(3);
    EXPECT_FALSE(collect(hasTables));
    EXPECT_FALSE(hasTables);
    EXPECT_TRUE(ТочкиЧертежа.empty());
    EXPECT_TRUE(ЛинииЧертежа.empty());
}

TEST_F(SectionDrawing, OutlinesStopAtClosingPointsLabelChangesAndGaps) {
    // Columns are contour, name, X, Y, sign, colour, line type, line colour, italic and underline.
    fill(grid("ЧУТочки"), {{"1", "1", "10", "10", "точка", "красный", "пунктирная", "синий", "x", " "},
                           {"1", "2", "12,5", "10", "", "", ""},
                           {"1", "3", "12", "14"},
                           {"1", "1", "10", "10"},
                           {"2", "4", "20", "20", "", "", "сплошная"},
                           {"2", "5", "-", "21"},
                           {"2", "6", "22", "22", "", "", "сплошная"},
                           {"3", "7", "30", "30", "", "", "сплошная"},
                           {"3", "8", "31", "30", "", "", "сплошная"}});
    bool hasTables = false;
    EXPECT_TRUE(collect(hasTables));
    // A type survives only where the outline goes on. Point 1 keeps пунктирная, and 2 and 3 have
    // empty types shown as нет. The closing point 1 ends contour 1. Point 5 with X "-" is dropped,
    // cutting 4 off. 6 ends before contour 3, 7 keeps its type, and 8, the last, gets нет.
    EXPECT_EQ(lineTypes(), QStringList({"1:пунктирная", "2:нет", "3:нет", "1:нет", "4:нет", "6:нет",
                                        "7:сплошная", "8:нет"}));
    const ТочкаЧертежа& first = ТочкиЧертежа[0];
    EXPECT_EQ(first.Знак, "точка");
    EXPECT_EQ(first.Цвет, "красный");
    EXPECT_EQ(first.ЦветЛинии, "синий");
    // "x" sets italic, while a lone space leaves underline off.
    EXPECT_TRUE(first.Курсив);
    EXPECT_FALSE(first.Подчеркнутый);
    EXPECT_EQ(first.Таблица, "ЧУТочки");
    // Строка is the grid row, counting from 1 below the header.
    EXPECT_EQ(first.Строка, 1);
    // "12,5" is read with a decimal comma.
    EXPECT_EQ(ТочкиЧертежа[1].X, 12.5);
    EXPECT_EQ(РазделЧертежа, НомерРаздела("Чертеж"));
    EXPECT_EQ(ЭкземплярЧертежа, 1);
}

TEST_F(SectionDrawing, HeaderRowsLabelTheContoursOfATableWithoutStyles) {
    showSection("Исходные");
    // Name in column 1, X in 4 and Y in 5: a row with a name and no coordinates names the contour.
    fill(grid("ИДГеоОснова"), {{"чн1"},
                               {"a", "", "", "1", "1"},
                               {"b", "", "", "1", "2"},
                               {"c", "", "", "2", "2"},
                               {"чн2"},
                               {"d", "", "", "5", "5"},
                               {"e", "", "", "5", "6"}});
    bool hasTables = false;
    EXPECT_TRUE(collect(hasTables));
    QStringList labels;
    for (const ТочкаЧертежа& p : ТочкиЧертежа)
        labels << p.Контур;
    EXPECT_EQ(labels, QStringList({"чн1", "чн1", "чн1", "чн2", "чн2"}));
    // c and e end their contours and get нет. With no style columns, every other point defaults to
    // сплошная, and sign and colour default as checked below.
    EXPECT_EQ(lineTypes(), QStringList({"a:сплошная", "b:сплошная", "c:нет", "d:сплошная", "e:нет"}));
    EXPECT_EQ(ТочкиЧертежа[0].Знак, "окружн.");
    EXPECT_EQ(ТочкиЧертежа[0].Цвет, "черный");
}

TEST_F(SectionDrawing, LinesByRowOrByContourAndName) {
    // Contour 1 names 5 (10, 20) and 6 (11, 21), and contour 2 names 5 (30, 40). A line end is
    // "строка N" in any case, meaning a grid row of the points table, or contour|name with spaces
    // trimmed.
    fill(grid("ЧУТочки"), {{"1", "5", "10", "20"}, {"1", "6", "11", "21"}, {"2", "5", "30", "40"}});
    // Kept are row 1 (СТРОКА 2 = (11, 21) to 1|5 = (10, 20)), row 2 (both ends at (30, 40)) and
    // row 7. Dropped are an empty end, an unknown form, row 9 beyond the table, and the absent
    // name 1|7.
    fill(grid("ЧУЛинии"), {{"СТРОКА 2", "1|5", "пунктирная", "красный", "+"},
                           {"строка 3", " 2 | 5 ", "", "", ""},
                           {"1|5", ""},
                           {"1|5", "точка 2"},
                           {"Строка 9", "1|5"},
                           {"1|7", "1|5"},
                           {"1|6", "2|5"}});
    bool hasTables = false;
    collect(hasTables);
    ASSERT_EQ(ЛинииЧертежа.size(), 3u);
    const ЛинияЧертежа& l = ЛинииЧертежа[0];
    EXPECT_EQ(std::vector<double>({l.X1, l.Y1, l.X2, l.Y2}), std::vector<double>({11, 21, 10, 20}));
    EXPECT_EQ(l.ТипЛинии, "пунктирная");
    EXPECT_TRUE(l.ДлинуПодписать);
    // √2 = 1.414… rounded to two places.
    EXPECT_EQ(l.Длина, 1.41);
    EXPECT_EQ(l.Строка, 1);
    EXPECT_EQ(l.Таблица, "ЧУЛинии");
    EXPECT_EQ(ЛинииЧертежа[1].X1, 30);
    EXPECT_EQ(ЛинииЧертежа[1].X2, 30);
    // A zero-length line is kept with length 0.
    EXPECT_EQ(ЛинииЧертежа[1].Длина, 0);
    EXPECT_EQ(ЛинииЧертежа[2].Строка, 7);
}

TEST_F(SectionDrawing, WriteBackOfChangedStyles) {
    FlexGrid* points = grid("ЧУТочки");
    FlexGrid* lines = grid("ЧУЛинии");
    fill(points, {{"1", "1", "10", "10", "окружн.", "черный", "сплошная", "черный"},
                  {"1", "2", "11", "10", "окружн.", "черный", "сплошная", "черный"}});
    fill(lines, {{"СТРОКА 1", "СТРОКА 2", "сплошная", "черный", ""}});
    bool hasTables = false;
    collect(hasTables);
    // Nothing changed: nothing written.
    ЧертежВТаблицы(*form);
    EXPECT_FALSE(ДокументИзменен);

    ТочкаЧертежа& p = ТочкиЧертежа[0];
    p.Цвет = "красный";
    p.Знак = "точка";
    p.ЦветЛинии = "черный";
    p.Курсив = true;
    p.Изменена = true;
    ЛинииЧертежа[0].ДлинуПодписать = true;
    ЛинииЧертежа[0].Изменена = true;
    points->setTextMatrix(2, 6, "синий"); // an unchanged record's row is not touched
    ЧертежВТаблицы(*form);
    // Only row 1 is rewritten: sign and colour in columns 5 and 6, italic as "+" in column 9, and
    // underline emptied.
    EXPECT_EQ(gridRows(*points, 10)[0],
              QStringList({"1", "1", "10", "10", "точка", "красный", "сплошная", "черный", "+", ""}));
    EXPECT_EQ(points->TextMatrix(2, 6), "синий");
    // The colour cell also gets its back and fore colours, and the sign cell gets a picture.
    EXPECT_EQ(look(points, 1, 6).back, 255u);
    EXPECT_EQ(look(points, 1, 6).fore, 16777215u);
    EXPECT_EQ(look(points, 1, 8).back, 1u); // black is stored as 1
    EXPECT_TRUE(picture(points, 1, 5));
    // The line's length flag is written as "+".
    EXPECT_EQ(lines->TextMatrix(1, 5), "+");
    EXPECT_TRUE(ДокументИзменен);
    // The caption gets an asterisk once the document is marked changed.
    EXPECT_TRUE(form->windowTitle().contains('*'));
}

} // namespace
