// The window-free rules of the editor's editing commands.
#include "subrecord/EditingRules.h"
#include "subrecord/SubrecordDefinitions.h"

#include <gtest/gtest.h>

namespace {

// Region lookup passed to АдресXMLВТекст: only code "77" resolves to a name, and any other code
// gives an empty string.
QString region(const QString& code) {
    return code == QStringLiteral("77") ? QStringLiteral("Москва") : QString();
}

// Returns the 1-based position between apostrophes; QStringList::value gives an empty string for
// an index past the end, so a position that is absent reads as empty.
QString part(const QString& line, int position) {
    return line.split(u'\'').value(position - 1);
}

} // namespace

// Blank text, a lone dash, text that is not XML, an Address root, a prefixed Location root and an
// unclosed tag all give an empty result rather than a line of empty positions.
TEST(АдресXMLВТекстTest, EmptyOrForeignInputGivesNothing) {
    for (const char* xml : {"", "-", "  -  ", "не XML", "<Address><Region>77</Region></Address>",
                            "<a:Location xmlns:a=\"u\"><Region>77</Region></a:Location>", "<Location>"})
        EXPECT_EQ(АдресXMLВТекст(QString::fromUtf8(xml), region), QString()) << xml;
}

// The result is sixteen positions joined by fifteen apostrophes; here the postal code goes to
// position 3, the region name from the callback to 4, the street to 8 and the first level to 9,
// with values trimmed (" Ленина " becomes "Ленина") and the two attribute values joined by one
// space.
TEST(АдресXMLВТекстTest, SixteenPositionsFromElementsAndAttributes) {
    const QString line = АдресXMLВТекст(
        QStringLiteral("<Location><Region>77</Region><Street Name=\" Ленина \" Type=\"ул\"/>"
                       "<Level1 Type=\"д\" Value=\"5\"/><Postal_Code> 101000 </Postal_Code></Location>"),
        region);
    EXPECT_EQ(line.count(u'\''), 15);
    EXPECT_EQ(part(line, 3), QStringLiteral("101000"));
    EXPECT_EQ(part(line, 4), QStringLiteral("Москва"));
    EXPECT_EQ(part(line, 8), QStringLiteral("Ленина ул"));
    EXPECT_EQ(part(line, 9), QStringLiteral("5 д")); // Value before Type
    // Nothing in this input fills position 1, so it stays empty while later positions are still
    // placed.
    EXPECT_EQ(part(line, 1), QString());
}

// A Region alone still yields all sixteen positions: three empty ones before the name and twelve
// after it.
TEST(АдресXMLВТекстTest, OnlyRegionGivesFifteenApostrophes) {
    EXPECT_EQ(АдресXMLВТекст(QStringLiteral("<Location><Region>77</Region></Location>"), region),
              QStringLiteral("'''Москва''''''''''''"));
}

// Apostrophes inside values become double quotes, so splitting on apostrophes still gives fifteen
// separators; the City name lands in position 6 and the Note text in position 15.
TEST(АдресXMLВТекстTest, ApostropheInsideValueKeepsPositions) {
    const QString line = АдресXMLВТекст(
        QStringLiteral("<Location><City Name=\"Д'Арк\"/><Note>дом 'Б'</Note></Location>"), region);
    EXPECT_EQ(line.count(u'\''), 15);
    EXPECT_EQ(part(line, 6), QStringLiteral("Д\"Арк"));
    EXPECT_EQ(part(line, 15), QStringLiteral("дом \"Б\""));
}

TEST(АдресаTest, ModesPrefixesAndTexts) {
    // The mode follows the suffix of the kind name: "Адрес01" gives 3, "Адрес05" gives 1,
    // "АдресБезНеформ05" gives 6, and the bare name without a suffix gives 0.
    EXPECT_EQ(РежимАдресаВида(QStringLiteral("Адрес01")), 3);
    EXPECT_EQ(РежимАдресаВида(QStringLiteral("Адрес05")), 1);
    EXPECT_EQ(РежимАдресаВида(QStringLiteral("АдресБезНеформ05")), 6);
    EXPECT_EQ(РежимАдресаВида(QStringLiteral("Адрес")), 0);

    // The prefix is dropped from both the opening and the closing root tag, and the root's
    // attributes and children are kept.
    EXPECT_EQ(АдресБезПрефиксов(QStringLiteral("<Org2:Location a=\"1\"><x/></Org2:Location>")),
              QStringLiteral("<Location a=\"1\"><x/></Location>"));
    // The prefix comes from the last segment of the field path ("Person2:Location"); a field path
    // without such a segment leaves the text as it is.
    EXPECT_EQ(АдресСПрефиксомПоля(QStringLiteral("<Location><x/></Location>"),
                                  QStringLiteral("Declarant/GKN1:Person/Person2:Location")),
              QStringLiteral("<Person2:Location><x/></Person2:Location>"));
    EXPECT_EQ(АдресСПрефиксомПоля(QStringLiteral("<Location/>"), QStringLiteral("Other")),
              QStringLiteral("<Location/>"));
    EXPECT_EQ(АдресДляЯчейки(QStringLiteral("<Address><Region>77</Region></Address>")),
              QStringLiteral("<Location><Region>77</Region></Location>"));
    EXPECT_EQ(АдресДляЯчейки(QStringLiteral("<Address/>")), QStringLiteral("<Location/>"));
    // The attributes of the root stay with it.
    EXPECT_EQ(АдресДляЯчейки(QStringLiteral("<Address xmlns=\"urn:a\" Kind=\"1\"><City>a</City></Address>")),
              QStringLiteral("<Location xmlns=\"urn:a\" Kind=\"1\"><City>a</City></Location>"));
    EXPECT_EQ(АдресДляЯчейки(QStringLiteral("<Location/>")), QStringLiteral("<Location/>"));
    // Not XML: the element names are still replaced.
    EXPECT_EQ(АдресДляЯчейки(QStringLiteral("<Address><x></Address>")),
              QStringLiteral("<Location><x></Location>"));
    // Outer blanks are trimmed and only one trailing comma is removed, so "Москва,," keeps one
    // comma; text that is only a comma and blanks gives an empty string.
    EXPECT_EQ(ТекстАдресаБезЗапятой(QStringLiteral("  Москва,, ")), QStringLiteral("Москва,"));
    EXPECT_EQ(ТекстАдресаБезЗапятой(QStringLiteral(" , ")), QString());
}

// With 5 rows and 3 columns, row 0 and column 0 are excluded and the last indexes are 4 and 2, so
// (0,0) becomes (1,1), (9,9) becomes (4,2) and (3,1) stays as it is.
TEST(ЯчейкаВОбластиTest, ClampsToDataCells) {
    struct Case {
        int row, col, wantRow, wantCol;
    } cases[] = {{0, 0, 1, 1}, {-5, 2, 1, 2}, {9, 9, 4, 2}, {3, 1, 3, 1}, {4, 3, 4, 2}};
    for (const Case& c : cases) {
        const МестоЯчейки m = ЯчейкаВОбласти(c.row, c.col, 5, 3);
        EXPECT_EQ(m.строка, c.wantRow) << c.row;
        EXPECT_EQ(m.графа, c.wantCol) << c.col;
    }
}

// Editor kinds 1 to 3 use the picture list, kind 10 uses the column list, and every other kind
// checked here uses the general list.
TEST(СписокДляВидаTest, ByEditorKind) {
    for (int k : {1, 2, 3})
        EXPECT_EQ(СписокДляВида(k), СписокЯчейки::Картинки);
    EXPECT_EQ(СписокДляВида(10), СписокЯчейки::СписокГрафы);
    for (int k : {0, 4, 5, 20, 30})
        EXPECT_EQ(СписокДляВида(k), СписокЯчейки::Общий);
}

TEST(ОкруглитьЯчейкуTest, ByFormat) {
    struct Case {
        const char* text;
        const char* format;
        const char* want;
    } cases[] = {
        {"12,5", "-2", "13"},    {"-2,5", "-2", "-3"}, {"3,14159", "1", "3.14"},
        {"12,5", "-1", "12.5"},  {"0,0", "1", "0.0"},  {"слово", "-2", "слово"},
        {"", "1", ""},           {"-", "-2", "-"},     {"- -", "1", "-"},
        {"- -", "", "-"},        {"12,5", "", "12,5"}, {"12,5 м", "-2", "12.5 м"},
        {"1,5,7", "1", "1.5.7"}, {"7", "-2", "7"},     {"2", "1", "2.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ОкруглитьЯчейку(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.want))
            << c.text << " / " << c.format;
}

// Filters are pipe-joined pairs of a name and a pattern, and the index picks one pair counting
// from 1.
TEST(ДиалогиФайловTest, TitlesFiltersAndIndexes) {
    const НастройкиДиалогаФайла xml = ДиалогФайлаXML();
    EXPECT_EQ(xml.заголовок, QStringLiteral("Выберите файл"));
    EXPECT_TRUE(xml.фильтр.startsWith(QStringLiteral("Все файлы (*.*)|*.*|XML-файл|*.xml|Все изображения|")));
    EXPECT_EQ(xml.индекс, 3);

    const НастройкиДиалогаФайла pictures = ДиалогКартинки(QString());
    EXPECT_EQ(pictures.заголовок, QStringLiteral("Выберите файл"));
    EXPECT_EQ(pictures.индекс, 2);
    EXPECT_TRUE(pictures.фильтр.contains(QStringLiteral("|Формат JPEG|*.jpg;*.jpeg|")));
    EXPECT_TRUE(pictures.фильтр.endsWith(QStringLiteral("Метафайл Windows|*.wmf")));

    // The "pxz" kind changes the title and starts with a combined filter that is selected by
    // default; "pdf" reduces the list to two pairs.
    const НастройкиДиалогаФайла pxz = ДиалогКартинки(QStringLiteral("pxz"));
    EXPECT_EQ(pxz.заголовок, QStringLiteral("Выбрать файл"));
    EXPECT_TRUE(pxz.фильтр.startsWith(QStringLiteral("Все доступные форматы|*.pdf;*.xml;*.zip;|")));
    EXPECT_EQ(pxz.индекс, 1);

    const НастройкиДиалогаФайла pdf = ДиалогКартинки(QStringLiteral("pdf"));
    EXPECT_EQ(pdf.фильтр, QStringLiteral("Все файлы (*.*)|*.*|Изображения pdf|*.pdf"));
    EXPECT_EQ(pdf.индекс, 2);
}

TEST(ОчисткаTest, PartsAndKinds) {
    // The "NotXML_" prefix is matched case-sensitively and only for part 0; a slash path counts
    // for part 1 but not for part 5.
    EXPECT_TRUE(ПолеЧастиОчистки(QStringLiteral("NotXML_Документ"), 0));
    EXPECT_FALSE(ПолеЧастиОчистки(QStringLiteral("NotXML_Документ"), 1));
    EXPECT_FALSE(ПолеЧастиОчистки(QStringLiteral("notxml_Документ"), 0));
    EXPECT_TRUE(ПолеЧастиОчистки(QStringLiteral("Document/Name"), 1));
    EXPECT_FALSE(ПолеЧастиОчистки(QStringLiteral("Document/Name"), 5));

    for (const char* t :
         {"Текст", "ТекстДата", "Обзор", "Шрифт", "Цвет", "Исправить", "ТекстН", "Расчет", "Комбо"})
        EXPECT_EQ(ОчисткаЧасти(QString::fromUtf8(t)), Очистка::Текст) << t;
    EXPECT_EQ(ОчисткаЧасти(QStringLiteral("Таблица")), Очистка::Таблица);
    for (const char* t : {"Дата", "Пароль", "Выбор", "ГалочкаДа", "ГалочкаНет", "Надпись", "Разделитель"})
        EXPECT_EQ(ОчисткаЧасти(QString::fromUtf8(t)), Очистка::Нет) << t;

    // Clearing a copy differs from clearing a part: a date is set to today's date and a password
    // is cleared as text.
    EXPECT_EQ(ОчисткаКопии(QStringLiteral("Дата")), Очистка::СегодняшняяДата);
    EXPECT_EQ(ОчисткаКопии(QStringLiteral("Таблица")), Очистка::Таблица);
    EXPECT_EQ(ОчисткаКопии(QStringLiteral("Пароль")), Очистка::Текст);
    for (const char* t : {"Надпись", "Разделитель", "ГалочкаДа", "ГалочкаНет"})
        EXPECT_EQ(ОчисткаКопии(QString::fromUtf8(t)), Очистка::Нет) << t;
}

TEST(НайтиСоставнуюГрафуTest, CompoundAndValueColumns) {
    ОпределенияПодзаписи d;
    // Appends one entry to each of the six parallel lists, so one index names the same column in
    // every list.
    auto column = [&](const char* table, const char* key, const char* editor, const char* ref) {
        d.sRtM << QString::fromUtf8(table);
        d.sItM << QString::fromUtf8(key);
        d.ICmm << QString::fromUtf8(editor);
        d.idCSTM << QString::fromUtf8(ref);
        d.sCtM << QString();
        d.iWtM << QString();
    };
    column("T", "Name", "", "");
    column("T", "Doc", "20", "Document");
    column("T", "Doc/XML", "", "Other Doc");
    column("U", "Plain", "", "");
    column("V", "Addr", "20", "Адрес");
    column("V", "Addr/XML", "", "Addr2");
    // Indexes count across all tables' columns, so V's compound column is 4, not 1; the value
    // column is found only when its reference matches, which "Addr2" does not, while "Other Doc"
    // gives 2 for T.
    const СоставнаяГрафа t = НайтиСоставнуюГрафу(d, QStringLiteral("T"));
    EXPECT_EQ(t.графа, 1);
    EXPECT_EQ(t.значение, 2);
    // A table with no column of editor kind "20" and a table name that does not exist both give
    // -1.
    EXPECT_EQ(НайтиСоставнуюГрафу(d, QStringLiteral("U")).графа, -1);
    const СоставнаяГрафа v = НайтиСоставнуюГрафу(d, QStringLiteral("V"));
    EXPECT_EQ(v.графа, 4);
    EXPECT_EQ(v.значение, -1); // "Addr2" is another key
    EXPECT_EQ(НайтиСоставнуюГрафу(d, QStringLiteral("нет")).графа, -1);
}
