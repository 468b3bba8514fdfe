/*
 * Checks the text-building rules: person and customer names, signatures, print cells, address text
 * from XML elements and from version-2 apostrophe lists, and descriptions and XML fragments of
 * source documents. Each test calls free functions with literals and compares the strings they
 * return. Tests that need field descriptions or address element types call загрузить first; its
 * static flag makes the first such call in the process load them and every later call a no-op.
 * That load also sets the global document version to 2.
 */
#include "calc/AddressTexts.h"
#include "calc/PersonTexts.h"
#include "calc/PrintLines.h"
#include "calc/SourceDataTexts.h"
#include "core/DocumentState.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"

#include "testsupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

void загрузить() {
    // The static flag lets any number of tests call this, in any order, while loading runs once.
    static bool loaded = false;
    if (loaded) return;
    ВерсияДокумента = 2;
    ЗагрузитьОписаниеПолей();
    ЗаполнитьТипыАдресныхЭлементов();
    loaded = true;
}

TEST(NameRules, ActAndTitlePageNames) {
    // The act's rule keeps the blank after the last given part unless there is a patronymic.
    EXPECT_EQ(ИмяПоПравилу(u("Иванов"), u("Иван"), u("Иванович")), u("Иванов Иван Иванович"));
    // Without a patronymic the act's rule leaves a trailing blank; all three empty give an empty
    // string.
    EXPECT_EQ(ИмяПоПравилу(u("Иванов"), u("Иван"), ""), u("Иванов Иван "));
    EXPECT_EQ(ИмяПоПравилу("", "", ""), "");
    // The title page's rule puts a blank before every given part.
    struct {
        const char *a, *b, *c, *expected;
    } full[] = {{"Иванов", "Иван", "Иванович", "Иванов Иван Иванович"},
                {"", "Иван", "-", " Иван"},
                {"-", "", "-", "-"},
                {" Петров ", "", "", "Петров"}};
    for (const auto& f : full)
        EXPECT_EQ(ПолноеИмя(u(f.a), u(f.b), u(f.c)), u(f.expected)) << f.expected;
    struct {
        const char *address, *mail, *expected;
    } lines[] = {{"-", "a@b.ru", "a@b.ru"},
                 {"Казань", "-", "Казань"},
                 {"Казань", " a@b.ru ", "Казань, a@b.ru"},
                 {"", "", "-"}};
    for (const auto& l : lines)
        EXPECT_EQ(АдресИПочта(u(l.address), u(l.mail)), u(l.expected)) << l.expected;
    struct {
        const char *full, *expected;
    } signatures[] = {{"Иванов Иван Иванович", "Иванов И.И."},
                      {"Иванов Иван", "Иванов И."},
                      {"Петров", "Петров"},
                      {"-", "_"},
                      {"", "_"},
                      {"Иванов  иван", "Иванов И."}};
    for (const auto& s : signatures)
        EXPECT_EQ(ПодписьИнженера(u(s.full)), u(s.expected)) << s.full;
}

TEST(NameRules, CustomerOfVersion2) {
    struct {
        const char *surname, *name, *patronymic, *position, *type, *full, *expected;
    } cases[] = {
        {"Иванов", "иван", "петрович", "директор", "Юридическое лицо", "", "Иванов И.П., директор"},
        {"Иванов", "", "петрович", "", "", "", "ИвановП."},
        {"", "", "", "", "Физическое лицо", "Сидоров Петр Ильич", "Сидоров П.И."},
        {"", "", "", "", "Физическое лицо", "Сидоров  Петр", "Сидоров .П."},
        {"-", "-", "", "-", "Юридическое лицо", "ООО Ромашка", "-"},
        {"", "", "", "Директор", "", "", "Директор"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(КраткоеИмяЗаказчика(u(c.surname), u(c.name), u(c.patronymic), u(c.position), u(c.type),
                                      u(c.full)),
                  u(c.expected))
            << c.expected;
    // Values are trimmed; "-" and empty ones are dropped, and when all are missing the result is
    // "-".
    EXPECT_EQ(СтрокаЗаказчика(u(" ООО Ромашка "), u("123"), u("Россия")), u("ООО Ромашка, 123, Россия"));
    EXPECT_EQ(СтрокаЗаказчика(u("-"), u("123"), ""), u("123"));
    EXPECT_EQ(СтрокаЗаказчика("", "-", ""), u("-"));
}

TEST(PrintRules, ConclusionAndDeclarationCells) {
    // The SRO heading and text are added only when SRO text is given, with CRLF between lines.
    EXPECT_EQ(ЗаключениеСРО("", u("СРО №1")), u("Сведения о СРО:\r\nСРО №1"));
    EXPECT_EQ(ЗаключениеСРО(u("Текст"), ""), u("Текст"));
    EXPECT_EQ(ЗаключениеСРО(u("Текст"), u("СРО")), u("Текст\r\nСведения о СРО:\r\nСРО"));
    // Called before the cell lookup below.
    загрузить();
    struct {
        const char *kind, *cell;
    } cells[] = {{"протяженность (м)", "ДХарПротяж"},
                 {"Высота", "ДХарВыс"},
                 {"07 - Глубина залегания", "ДХарГлуб"},
                 {"Глубина залегания", "ДХарГлуб"},
                 {"02", "ДХарГлуб"},
                 {"площадь застройки (кв. м)", "ДХарЗастр"},
                 {"06 - Площадь застройки", "ДХарЗастр"},
                 {"объем (куб. м)", "ДХарОбъем"},
                 {"", "ДХарПлощ"},
                 {"что-то иное", "ДХарПлощ"}};
    for (const auto& c : cells)
        EXPECT_EQ(ЯчейкаХарактеристикиДекларации(u(c.kind)), u(c.cell)) << c.kind;
}

TEST(AddressText, TypeWordSettings) {
    pugi::xml_document doc;
    // The four code elements add nothing; the region keeps the part after "!"; Level1 shows its
    // Value, not its Name; Level2 has only a type word; Other goes to the output argument and Note
    // goes into the text.
    ASSERT_TRUE(doc.load_string(reinterpret_cast<const char*>(
        u8"<Address><OKATO>1</OKATO><KLADR>2</KLADR><OKTMO>3</OKTMO><PostalCode>4</PostalCode>"
        u8"<RussianFederation>x</RussianFederation><Region>16!Татарстан Респ</Region>"
        u8"<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"7\" Name=\"x\"/>"
        u8"<Level2 Type=\"корп\"/><Other>иное</Other><Note>примечание</Note></Address>")));
    struct {
        bool typeWords, typeFirst;
        const char* expected;
    } cases[] = {
        {true, false, "Российская Федерация, Татарстан Респ, Ленина ул, 7 д, корп, примечание"},
        {true, true, "Российская Федерация, Респ Татарстан, ул Ленина, д 7, корп, примечание"},
        {false, false, "Российская Федерация, Татарстан, Ленина, 7, примечание"},
        {false, true, "Российская Федерация, Татарстан, Ленина, 7, примечание"},
    };
    for (const auto& c : cases) {
        QString other = u("было");
        EXPECT_EQ(АдресТекст(doc.document_element(), other, false, c.typeWords, c.typeFirst), u(c.expected));
        // The output argument is overwritten with Other every time.
        EXPECT_EQ(other, u("иное"));
    }
    QString other;
    EXPECT_EQ(АдресТекст(doc.document_element(), other, true, true, false),
              u("Российская Федерация, Татарстан Респ, Ленина ул, 7 д, корп"))
        << "a description of location leaves the note out";

    pugi::xml_document codes;
    // A prefixed element is not taken for a code and is written as it is.
    ASSERT_TRUE(codes.load_string("<Address><OKATO>1</OKATO><KLADR>2</KLADR><a:OKATO>9</a:OKATO>"
                                  "<Region>Москва</Region></Address>"));
    other = u("было");
    EXPECT_EQ(АдресТекст(codes.document_element(), other, false, false, true), u("9, Москва"))
        << "codes contribute nothing, a prefixed name is no code; a region without \"!\" is used whole";
    EXPECT_EQ(other, u("было"));
    // A null node gives an empty string.
    EXPECT_EQ(АдресТекст(pugi::xml_node(), other, false, true, false), "");
}

TEST(AddressText, DeepElementsAreReadWhole) {
    // The text of a deeply nested Other and Note is still read in full.
    const QByteArray deep = testsupport::nested("<i>", "примечание", "</i>", testsupport::kDeep);
    const QByteArray xml = "<Address><Other>" + deep + "</Other><Note>" + deep + "</Note></Address>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    QString other;
    EXPECT_EQ(АдресТекст(doc.document_element(), other, false, true, false), u("примечание"));
    EXPECT_EQ(other, u("примечание"));
}

TEST(AddressText, Version2Lists) {
    загрузить();
    // Parts: 0 KLADR, 1 OKATO, 2 index, 3 region, 4 district, 5 city, 6 locality, 7 street, 8 house,
    // 9 korpus, 10 flat, 11 building, 12 urban district, 13 village council, 14 description, 15 other, 16
    // association. As the address window writes it: every value followed by an apostrophe, 18 parts in all.
    auto list = [](std::initializer_list<std::pair<int, const char*>> parts, int size = 18) {
        QStringList p(size);
        for (const auto& [i, v] : parts)
            p[i] = u(v);
        return p.join(u'\'');
    };
    const QString full = list({{0, "7700"},
                               {2, "101000"},
                               {3, "Татарстан Респ"},
                               {4, "-"},
                               {5, "Казань"},
                               {7, "Ленина ул"},
                               {8, "7"},
                               {10, "12 кв"},
                               {11, "2 строен"},
                               {13, "сельсовет"}});
    struct {
        QString text;
        bool withoutTypes, typeFirst;
        const char *line, *free;
    } cases[] = {
        {full, false, false, "Татарстан Респ, Казань г, Ленина ул, 7 д, 2 строен", "-"},
        {full, false, true, "Респ Татарстан, г Казань, ул Ленина, д 7, строен 2", "-"},
        {full, true, false, "Татарстан, Казань, Ленина, 7, 2", "-"},
        {full, true, true, "Татарстан, Казань, Ленина, 7, 2", "-"},
        {QString(), false, false, "-", "-"},
        {list({{3, "-"}, {7, "-"}}), false, false, "-", "-"},
        {list({{3, "Москва г"}}, 14), false, false, "-", "-"},
        {list({{14, "описание"}, {16, "СНТ"}}), false, false, "-", "описание; СНТ"},
        {list({{16, "СНТ"}}), false, false, "-", "СНТ"},
        {list({{3, "Москва"}, {14, "описание"}}, 15), false, false, "Москва", "описание"},
        {list({{3, "Москва"}}, 16), false, false, "Москва", "-"},
    };
    for (const auto& c : cases) {
        const auto [line, free] = АдресаВерсии2(c.text, c.withoutTypes, c.typeFirst);
        EXPECT_EQ(line, u(c.line)) << c.text.toStdString();
        EXPECT_EQ(free, u(c.free)) << c.text.toStdString();
    }
}

TEST(SourceData, DescriptionsAndFragments) {
    загрузить();
    QStringList row(21);
    // Series, number, date and issuer get the words "серия", "№", "от" and "г.".
    row[3] = u("77 АА");
    row[4] = u("123456");
    row[5] = u("01.02.2010");
    row[6] = u("Администрация города");
    EXPECT_EQ(ОписаниеДокумента(row), u("серия 77 АА, №123456, от 01.02.2010 г., Администрация города"));
    row = QStringList(21);
    // A number that already starts with "№" is not given a second one; the file paths in column 12
    // are cut to file names, and both columns split their values at "|".
    row[4] = u("№ 15");
    row[12] = u("C:\\docs\\a.pdf|/home/b.pdf");
    row[13] = u("a@b.ru|c@d.ru");
    EXPECT_EQ(ОписаниеДокумента(row), u("№ 15, a.pdf, b.pdf, a@b.ru, c@d.ru"));
    EXPECT_EQ(ОписаниеДокумента(QStringList(21)), u("-"));
    // "-" items are dropped.
    EXPECT_EQ(ОписаниеГеоПункта({"", u("Пункт 1"), u("-")}), u("Пункт 1"));

    // Looked up only to show in a failure message.
    const QString kind = НайтиВКлассификатореТекст(u("558101010000"), u("dAllDocuments"));
    row = QStringList(21);
    row[1] = u("558101010000");
    row[2] = u("Договор <№1> & \"акт\"");
    row[4] = u("15");
    row[5] = u("03.04.2012");
    row[12] = u("a&b.pdf");
    row[17] = u("1:500");
    const QString fragment = ФрагментДокумента(row);
    pugi::xml_document doc;
    // Parsing the fragment as XML shows that the <, & and " in the name were escaped.
    ASSERT_TRUE(doc.load_string(("<Document>" + fragment + "</Document>").toUtf8().constData()))
        << fragment.toStdString();
    const pugi::xml_node d = doc.document_element();
    EXPECT_EQ(u(d.child("CodeDocument").text().get()), u("558101010000")) << kind.toStdString();
    EXPECT_EQ(u(d.child("Name").text().get()), row[2]);
    // The date turns from day.month.year to year-month-day.
    EXPECT_EQ(u(d.child("Date").text().get()), u("2012-04-03"));
    EXPECT_EQ(u(d.child("AppliedFilePDF").attribute("Name").value()), u("a&b.pdf"));
    const pugi::xml_node map = d.child("AdditionalMap");
    // XMLTextNode comes first in the map, and column 17 gives its Scale.
    EXPECT_STREQ(map.first_child().name(), "XMLTextNode");
    EXPECT_STREQ(map.child("XMLTextNode").text().get(), "true");
    EXPECT_STREQ(map.child("Scale").text().get(), "1:500");
    QStringList order;
    for (pugi::xml_node n : d.children())
        order << u(n.name());
    // The elements follow this fixed order.
    EXPECT_EQ(order.join(u','), u("CodeDocument,Name,Number,Date,AppliedFilePDF,AdditionalMap"));

    // Invalid dates and unknown kinds leave their elements out; a row without values has no fragment.
    row = QStringList(21);
    row[1] = u("нет такого");
    row[5] = u("31.02.2012");
    row[16] = u("карта");
    row[19] = u("2001");
    EXPECT_EQ(ФрагментДокумента(row),
              u("<AdditionalMap><XMLTextNode>true</XMLTextNode><DateMap>2001</DateMap></AdditionalMap>"));
    row = QStringList(21);
    // A row holding only "-" has no fragment.
    row[3] = u("-");
    EXPECT_EQ(ФрагментДокумента(row), "");
}

} // namespace
