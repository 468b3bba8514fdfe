/*
 * Tests the style helpers: turning colour words or numbers into colour values, choosing black or
 * white text for a background, parsing point-sign texts, filling the image pickers, and dressing a
 * grid cell by the caption of its column. Dressing reads the caption in row 0, makes the dressed
 * cell the grid's current cell and sets its colours or picture. The global ЗагрузкаТаблицы is
 * raised while that happens. Picker items are numbered from 1 up to the item count, and expected
 * pictures come from ImageToch lists.
 */
#include "core/StyleLists.h"
#include "core/DocumentState.h"
#include "core/Globals.h"
#include "geometry/StyleCell.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A null first picture never matches, so a test expecting a picture fails when none was set, even
// if the other picture is null too.
bool samePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.toImage() == b.toImage();
}

TEST(StyleColours, WordsAndNumbers) {
    struct Case {
        QString text;
        qint64 screen, office;
    } cases[] = {
        {QStringLiteral(" Красный "), 255, 16711680},
        {QStringLiteral("черный"), 0, 0},
        {QStringLiteral("ГОЛУБОЙ"), 16763904, 255},
        {QStringLiteral("зеленый"), 65280, 65280},
        {QStringLiteral("т.зеленый"), 26112, 26112},
        {QStringLiteral("желтый"), 65535, 16776960},
        {QStringLiteral("синий"), 8323072, 127},
        {QString(), 0, 0},
        {QStringLiteral("фиолетовый"), 0, 0},
        {QStringLiteral("12345"), 12345, 3747840},
        {QStringLiteral("255"), 255, 16711680},
        {QStringLiteral("65280"), 65280, 65280},
        {QStringLiteral("0"), 0, 0},
        {QStringLiteral("-5"), -5, -5},
    };
    // For a number, the office value is the screen value with its lowest and third bytes swapped:
    // 12345 is 0x003039 and becomes 0x393000, which is 3747840. A negative number comes back
    // unchanged, and an empty or unknown word gives 0 for both. Words are trimmed and matched
    // without regard to case.
    for (const Case& c : cases) {
        EXPECT_EQ(ЦветПоИмени(c.text), c.screen) << c.text.toStdString();
        EXPECT_EQ(ЦветRGBПоИмени(c.text), c.office) << c.text.toStdString();
    }
}

TEST(StyleColours, ContrastTextColour) {
    const int black = 0, white = 16777215;
    struct Case {
        int colour, text;
    } cases[] = {
        {16777215, black},         {0, white},   {8421504, black}, {0x7F7F7F, white}, {65535, black},
        {16763904, black},         {255, white}, {26112, white},   {8323072, white},  {0x00FF80, black},
        {int(0x80000005u), white}, // a system colour by index reads as dark
    };
    // 0x808080 already gets black text while 0x7F7F7F, just below it, gets white, so the switch
    // lies between those two greys.
    for (const Case& c : cases)
        EXPECT_EQ(КонтрастныйЦвет(c.colour), c.text) << c.colour;
    EXPECT_EQ(КонтрастныйЦвет(int(ЦветПоИмени(QStringLiteral("красный")))), white);
}

TEST(StyleSigns, PointSignTexts) {
    struct Case {
        QString text, sign;
        double size;
    } cases[] = {
        {QStringLiteral("окружн. зал. 2,5"), QStringLiteral("окружн. зал."), 2.5},
        {QStringLiteral("окружн. зал. 1 мм"), QStringLiteral("окружн. зал. 1 мм"), 0},
        {QStringLiteral("ОКРУЖН."), QStringLiteral("окружн."), 0},
        {QStringLiteral("3"), QStringLiteral("радиус"), 3},
        {QStringLiteral("-3"), QStringLiteral("радиус"), 3},
        {QStringLiteral("станция"), QStringLiteral("станция"), 0},
        {QStringLiteral("треуг. 3 мм с точкой"), QStringLiteral("треуг. 3 мм с точкой"), 0},
        {QStringLiteral(" точка 0.5 "), QStringLiteral("точка"), 0.5},
        {QString(), QString(), 0},
        {QStringLiteral("нет"), QString(), 0},
    };
    for (const Case& c : cases) {
        // Size starts at -1 so that each case proves the function writes it, even writing 0 when
        // the text has no number.
        double size = -1;
        // A trailing number is split off as the size, with a comma or a point. A bare number
        // becomes радиус with its sign dropped. A name that is itself a sign is kept whole,
        // lower-cased, and an unknown word gives an empty sign.
        EXPECT_EQ(РазобратьЗнакТочки(c.text, size), c.sign) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(size, c.size) << c.text.toStdString();
    }

    for (const QString& name : ЗнакиТочек)
        EXPECT_TRUE(ЕстьЗнакТочки(name)) << name.toStdString();
    // The check is exact: a different letter case, a trailing space, an empty text or an unknown
    // word is no sign.
    for (const QString& t :
         {QStringLiteral("Окружн."), QStringLiteral("окружн. "), QString(), QStringLiteral("нет")})
        EXPECT_FALSE(ЕстьЗнакТочки(t)) << t.toStdString();
}

TEST(StylePickers, ItemsPicturesAndCommands) {
    ImageCombo colours, lines, signs;
    ЗаполнитьЦвета(colours);
    ЗаполнитьТипыЛиний(lines);
    ЗаполнитьЗнакиТочек(signs);

    // Eight items, of which the last is the palette command with image 0.
    ASSERT_EQ(colours.ComboItemsCount(), 8);
    EXPECT_EQ(colours.ComboItemText(3), QStringLiteral("голубой"));
    EXPECT_EQ(colours.ComboItemImage(7), 7);
    EXPECT_EQ(colours.ComboItemText(8), КомандаПалитра);
    EXPECT_EQ(colours.ComboItemImage(8), 0);

    ASSERT_EQ(lines.ComboItemsCount(), 12);
    EXPECT_EQ(lines.ComboItemText(1), QStringLiteral("нет"));
    EXPECT_EQ(lines.ComboItemImage(1), 0);
    EXPECT_EQ(lines.ComboItemText(11), QStringLiteral("стрелка вправо"));
    EXPECT_EQ(lines.ComboItemImage(11), 10);
    EXPECT_EQ(lines.ComboItemText(12), КомандаДругаяЛиния);

    // Every point sign once, each with its own picture, whatever its place in the picker.
    ASSERT_EQ(signs.ComboItemsCount(), 19);
    EXPECT_EQ(signs.ComboItemText(2), QStringLiteral("окружн. зал. 1 мм"));
    EXPECT_EQ(signs.ComboItemImage(2), 15);
    EXPECT_EQ(signs.ComboItemText(19), КомандаРадиус);
    QList<int> pictures;
    for (int i = 2; i <= 18; ++i) {
        EXPECT_TRUE(ЕстьЗнакТочки(signs.ComboItemText(i))) << i;
        pictures << signs.ComboItemImage(i);
    }
    std::sort(pictures.begin(), pictures.end());
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(pictures[i], i + 1);

    // The lookup ignores case, so Синий finds the picture of item 7; texts that have no picture
    // give a null pixmap.
    EXPECT_TRUE(КартинкаЭлементаКомбо(ImageToch(3), colours, QStringLiteral("ПАЛИТРА...")).isNull());
    EXPECT_TRUE(samePicture(КартинкаЭлементаКомбо(ImageToch(3), colours, QStringLiteral("Синий")),
                            ImageToch(3).ListImages(7)));
    EXPECT_TRUE(КартинкаЭлементаКомбо(ImageToch(3), colours, QStringLiteral("бирюзовый")).isNull());

    // A second fill adds to the items already there instead of replacing them, so the count
    // doubles and item 9, right after the first palette command, is a colour again.
    ЗаполнитьЦвета(colours);
    EXPECT_EQ(colours.ComboItemsCount(), 16);
    EXPECT_EQ(colours.ComboItemText(9), QStringLiteral("черный"));
}

TEST(StyleCell, DressedByTheColumnCaption) {
    FlexGrid g;
    g.setRows(3);
    g.setCols(6);
    const QStringList captions = {QString(),
                                  QStringLiteral("Цвет точки"),
                                  QStringLiteral("Цвет линии"),
                                  QStringLiteral("Тип линии"),
                                  QStringLiteral("Тип точки"),
                                  QStringLiteral("Номер")};
    for (int c = 1; c < 6; ++c)
        g.setTextMatrix(0, c, captions[c]);
    // After dressing, the grid's current cell must be the one just dressed, because CellBackColor
    // and the other cell getters used afterwards read the current cell.
    auto dress = [&](int row, int col, const QString& text) {
        g.setTextMatrix(row, col, text);
        ОформитьЯчейкуСтиля(g, row, col);
        EXPECT_EQ(g.Row(), row);
        EXPECT_EQ(g.Col(), col);
    };

    struct ColourCase {
        int col;
        QString text;
        OleColor back, fore;
    } colourCases[] = {
        {1, QStringLiteral("желтый"), 65535, 0},
        {2, QStringLiteral("красный"), 255, 16777215},
        {1, QStringLiteral("черный"), 1, 16777215}, // black is written as 1
        {2, QStringLiteral("16763904"), 16763904, 0},
    };
    // A colour column gets the colour as its background and a contrasting text colour; the text
    // may be a word or a plain number.
    for (const ColourCase& c : colourCases) {
        dress(1, c.col, c.text);
        EXPECT_EQ(g.CellBackColor(), c.back) << c.text.toStdString();
        EXPECT_EQ(g.CellForeColor(), c.fore) << c.text.toStdString();
    }

    dress(1, 3, QStringLiteral("Пунктирная"));
    // Line types take their pictures from ImageToch(2), point signs from ImageToch(1).
    EXPECT_TRUE(samePicture(g.CellPicture(), ImageToch(2).ListImages(2)));
    dress(1, 4, QStringLiteral("окружн. зал. 1 мм"));
    EXPECT_TRUE(samePicture(g.CellPicture(), ImageToch(1).ListImages(15)));
    // A word that is no line type takes the old picture away.
    dress(1, 3, QStringLiteral("волнистая"));
    EXPECT_TRUE(g.CellPicture().isNull());
    dress(1, 4, QStringLiteral("нет"));
    EXPECT_TRUE(g.CellPicture().isNull());

    // Other columns keep their look.
    g.setRow(2);
    g.setCol(5);
    g.setCellBackColor(12345);
    dress(2, 5, QStringLiteral("красный"));
    EXPECT_EQ(g.CellBackColor(), 12345u);

    // The guard is raised while the cell is dressed and then given back as it was.
    bool seen = false;
    // The slot records the guard at the moment the dressing moves the current cell, which shows
    // that the guard is up during the move.
    QObject::connect(&g, &FlexGrid::RowColChange, &g, [&] { seen = ЗагрузкаТаблицы; });
    ЗагрузкаТаблицы = false;
    ОформитьЯчейкуСтиля(g, 2, 1);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(ЗагрузкаТаблицы);
    // With the guard already raised, dressing must leave it raised.
    ЗагрузкаТаблицы = true;
    ОформитьЯчейкуСтиля(g, 1, 1);
    EXPECT_TRUE(ЗагрузкаТаблицы);
    ЗагрузкаТаблицы = false;
}

TEST(StyleCell, OnlyKnownWordsOfTheColumnGetAPicture) {
    FlexGrid g;
    g.setRows(2);
    g.setCols(4);
    g.setTextMatrix(0, 1, QStringLiteral("Тип линии"));
    g.setTextMatrix(0, 2, QStringLiteral("Тип точки"));
    g.setTextMatrix(0, 3, QStringLiteral("Цвет точки"));
    struct Case {
        int col;
        QString text;
        int list, picture; // picture 0: none
    } cases[] = {
        {1, QStringLiteral(" пунктирная"), 2, 0}, // compared without trimming
        {1, QStringLiteral("точка"), 2, 0},       // a point sign is no line type
        {1, QStringLiteral("0.3"), 2, 0},         // a line width
        {2, QStringLiteral("точка"), 1, 7},
        {2, QStringLiteral("2,5"), 1, 0}, // a circle radius
        {1, QStringLiteral("стрелка вправо"), 2, 10},
    };
    for (const Case& c : cases) {
        g.setRow(1);
        g.setCol(c.col);
        // The alignment is reset before each case, so the 7 checked below proves that the dressing
        // set it.
        g.setCellPictureAlignment(0);
        g.setTextMatrix(1, c.col, c.text);
        ОформитьЯчейкуСтиля(g, 1, c.col);
        SCOPED_TRACE(c.text.toStdString());
        if (c.picture == 0) {
            EXPECT_TRUE(g.CellPicture().isNull());
        } else {
            EXPECT_TRUE(samePicture(g.CellPicture(), ImageToch(c.list).ListImages(c.picture)));
            EXPECT_EQ(g.CellPictureAlignment(), 7); // beside the word, at the right edge
        }
    }

    // An emptied colour cell turns black-as-1 with white text; a palette number is the colour itself.
    struct ColourCase {
        QString text;
        OleColor back, fore;
    } colours[] = {{QString(), 1, 16777215}, {QStringLiteral("8438015"), 8438015, 0}};
    for (const ColourCase& c : colours) {
        // Column 3 is captioned Цвет точки, so its text is read as a colour.
        g.setTextMatrix(1, 3, c.text);
        ОформитьЯчейкуСтиля(g, 1, 3);
        EXPECT_EQ(g.CellBackColor(), c.back) << c.text.toStdString();
        EXPECT_EQ(g.CellForeColor(), c.fore) << c.text.toStdString();
    }
}

} // namespace
