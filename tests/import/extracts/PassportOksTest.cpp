// The passport of an object of unfinished construction (KP_OKS "01") in
// plans of versions 2 and 6: every handler, the row rule, the question about
// filled sections and the closing steps.
#include "import/extracts/PassportOks.h"
#include "ImportFixture.h"
#include "core/UserPaths.h"
#include "import/extracts/Importers.h"

namespace {

// The message expected for a passport that lacks the object of construction.
const QString kObjectMissing =
    "Данный файл невозможно импортировать в программу, так как в нем не содержатся "
    "сведения об объекте незавершенного строительства.";

// Builds the stored address: 16 slots, numbered from 1, joined by apostrophes, so {1, "5000"} with
// {4, text} gives "5000'''text" followed by 12 more apostrophes; all slots empty give 15
// apostrophes.
QString stored(std::initializer_list<std::pair<int, const char*>> slots) {
    QStringList s(16);
    for (const auto& [slot, text] : slots)
        s[slot - 1] = QString::fromUtf8(text);
    return s.join('\'');
}

} // namespace

TEST(PassportValues, BlockAndAddress) {
    // The block is the trimmed number cut to its first three colon-separated parts; a number with
    // fewer parts is returned whole.
    const std::pair<const char*, const char*> blocks[] = {{" 50:21:0110113:2001 ", "50:21:0110113"},
                                                          {"50:21", "50:21"},
                                                          {"5021", "5021"},
                                                          {"a:b:c:d:e", "a:b:c"}};
    for (const auto& [number, block] : blocks)
        EXPECT_EQ(КварталИзНомера(number), block);

    struct Case {
        const char* xml;
        const char* line;
        QString stored;
    };
    // Region 50 becomes its region name in slot 4 and the line; Region 999 adds nothing; the first
    // Level1 fills slot 9, while a second one only joins the comma-separated line; the note goes
    // to slot 15.
    const Case cases[] = {
        {"<Location><Code_KLADR>5000</Code_KLADR><Region>50</Region><Street Name=\"Ленина\" "
         "Type=\"ул\"/></Location>",
         "Московская обл,Ленина ул", stored({{1, "5000"}, {4, "Московская обл"}, {8, "Ленина ул"}})},
        {"<Location><Region>999</Region><Level1 Value=\"5\" Type=\"д\"/><Code_OKATO>1</Code_OKATO>"
         "<Note>прим</Note><Level1 Value=\"6\" Type=\"к\"/></Location>",
         "5 д,прим,6 к", stored({{2, "1"}, {9, "5 д"}, {15, "прим"}})},
        {"<Location><Unknown>x</Unknown></Location>", "", QString(15, '\'')},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, c.xml).ok());
        const АдресПаспорта a = АдресИзПаспорта(doc.document_element());
        EXPECT_EQ(a.Строка, QString::fromUtf8(c.line)) << c.xml;
        EXPECT_EQ(a.Хранимый, c.stored) << c.xml;
    }
}

class Passport : public ImportWindow {
  protected:
    // The insert-parameters dialog is accepted before the import so its modal window gets an
    // answer.
    void import(const QString& file) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture(file)).ok());
        ЗапускИмпорта.НачатьЗапуск();
        acceptInsertParameters();
        ИмпортПаспортаОКС(*form, doc);
    }
    // Tabs count from 1; -1 means no tab has the key.
    int tabOf(const QString& key) const {
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == key) return i;
        return -1;
    }
    // Row 0 is the header, so values start at row 1; a missing grid gives an empty list.
    QStringList column(const char* table, int col) const {
        QStringList r;
        const FlexGrid* g = grid(table);
        for (int i = 1; g && i < g->Rows(); ++i)
            r << g->TextMatrix(i, col);
        return r;
    }
};

TEST_F(Passport, Version2FillsEveryFieldWithAPath) {
    build(2);
    import("kp_oks_01.xml");
    EXPECT_TRUE(messages().empty());
    for (const char* key : {"Местоположение", "Исходные", "Измерения", "Характеристики", "Чертеж"})
        EXPECT_TRUE(ЭкземплярДобавлен(1, НомерРаздела(key))) << key;

    EXPECT_EQ(column("ИДСистемыКоординат", 1), QStringList({"МСК-50", "СК-63"}));
    // The code column the version does not show is used during the run only.
    EXPECT_EQ(grid("ИДСистемыКоординат")->Cols(), 2);
    EXPECT_EQ(column("ИДЗдание", 1),
              QStringList({"50:21:0110113:100", "50:21:0110113:55", "50:21:0110113:56"}));
    EXPECT_EQ(value("МЗСистКоорд"), "СК-63");
    const QStringList names = column("МЗТочкиС", 2);
    ASSERT_GE(names.size(), 5);
    EXPECT_EQ(names.mid(0, 5), QStringList({"н1", "н2", "н3", "н4", "н1"}));
    EXPECT_EQ(grid("МЗТочкиС")->TextMatrix(1, 3).toDouble(), 100.5);
    EXPECT_EQ(grid("МЗТочкиС")->TextMatrix(1, 4).toDouble(), 200.25);
    // trimmed is applied because the field may hold padding around the number.
    EXPECT_EQ(value("ХКадНомер").trimmed(), "50:21:0110113:2001:7");
    EXPECT_EQ(column("ХКадНомераДо", 1), QStringList({"01", "02"}));
    // A sheet without a number leaves its cell empty instead of dropping the row.
    EXPECT_EQ(column("ХКадНомераДо", 2), QStringList({"12345", ""}));
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"50:21:0110113:55", "50:21:0110113:56"}));
    EXPECT_EQ(value("ХКадКвартал"), "50:21:0110113");
    // The fixture's full KLADR code goes to slot 1, so the stored value differs from the line in
    // ХАдресЗд.
    EXPECT_EQ(value("ЧАдресXML"), stored({{1, "5000000000000"}, {4, "Московская обл"}, {8, "Ленина ул"}}));
    EXPECT_EQ(value("ХАдресЗд"), "Московская обл,Ленина ул");
    EXPECT_EQ(value("ХИнНаимен"), "Незавершенный жилой дом");
    EXPECT_EQ(column("ФЛЧертеж", 1), QStringList({"plan1.jpg", "plan2.jpg"}));
    EXPECT_EQ(column("ФЛЧертеж", 2), QStringList({"1:500", ""}));

    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_TRUE(ДокументИзменен);
}

// In version 6 the tables receive rows only: the systems table keeps its column count, and the
// table of other objects stays blank.
TEST_F(Passport, Version6TablesTakeRowsNeverASubtreesText) {
    build(6, {"Характеристики", "Местоположение", "Исходные"});
    FlexGrid* systems = grid("ИДСистемыКоординат");
    ASSERT_TRUE(systems);
    const int systemCols = systems->Cols();
    FlexGrid* others = grid("МКоордИныхОН");
    ASSERT_TRUE(others);
    import("kp_oks_01.xml");
    EXPECT_EQ(systems->Cols(), systemCols);
    EXPECT_EQ(column("ИДСистемыКоординат", 1), QStringList({"МСК-50", "СК-63"}));
    EXPECT_EQ(value("ТЛКадНомер").trimmed(), "50:21:0110113:2001:7");
    EXPECT_EQ(column("ХКадКварталТабл", 1), QStringList({"50:21:0110113"}));
    EXPECT_EQ(column("ХИДЗдание", 1), QStringList({"50:21:0110113:100"}));
    EXPECT_EQ(column("ХАдресЗдТабл", 1), QStringList({"Московская обл,Ленина ул"}));
    EXPECT_TRUE(row(others, 1).join("").isEmpty());
    EXPECT_EQ(column("МЗТочкиС", 2).mid(0, 5), QStringList({"н1", "н2", "н3", "н4", "н1"}));
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
}

// Sections are filled beforehand so the import finds data; the question names the Исходные
// section, and each answer is shown once per run.
TEST_F(Passport, FilledSectionsAreAskedAboutOnce) {
    build(6, {"Характеристики", "Исходные", "Местоположение"});
    const QString caption = form->TS1->Caption(tabOf("Характеристики"));
    grid("ХКадНомераЗУ")->setTextMatrix(1, 1, "прежний");
    set("ХНаименованиеЗд", "прежнее");
    grid("ИДЗдание")->setTextMatrix(1, 1, "было");

    // Cancel: nothing written, no status, the run took nothing.
    form->Статус("до импорта");
    // Cancel leaves the previous rows, the status set before the import and the run's done flag
    // untouched.
    dlg::script::answer(dlg::Answer::Cancel);
    import("kp_oks_01.xml");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              "В разделе \"" + form->TS1->Caption(tabOf("Исходные")) +
                  "\" данные уже заполнены. Очистить все имеющиеся данные - нажмите \"Да\", "
                  "некоторые значения полей будут перезаписаны - \"Нет\", отменить импорт - "
                  "\"Отмена\".");
    EXPECT_EQ(messages()[0].buttons, dlg::Buttons::YesNoCancel);
    EXPECT_EQ(messages()[0].icon, dlg::Icon::Question);
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"прежний"}));
    EXPECT_EQ(status(), "до импорта");
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);

    // No: one question for every filled section; rows follow the rows there.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    import("kp_oks_01.xml");
    EXPECT_EQ(messages().size(), 1u);
    // No appends the new rows after those already there, so "прежний" stays first.
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"прежний", "50:21:0110113:55", "50:21:0110113:56"}));
    EXPECT_EQ(column("ИДЗдание", 1).first(), "было");

    // Yes: the filled copies are cleared, each section without a further question.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    import("kp_oks_01.xml");
    EXPECT_EQ(messages().size(), 1u);
    // Yes clears the filled copies first: the old row disappears and the plain field becomes
    // empty.
    EXPECT_EQ(column("ХКадНомераЗУ", 1), QStringList({"50:21:0110113:55", "50:21:0110113:56"}));
    EXPECT_EQ(column("ИДЗдание", 1).first(), "50:21:0110113:100");
    EXPECT_EQ(value("ХНаименованиеЗд"), "");
    EXPECT_EQ(dlg::script::pending(), 0u);
    (void)caption;
}

TEST_F(Passport, LinesAnUnknownAddressAndAPassportWithoutTheObject) {
    build(2);
    set("ХАдресЗд", "прежний адрес", 1);
    // Cleared so the check below shows whether this import marked the document as changed.
    ДокументИзменен = false;
    import("kp_oks_01_no_object.xml");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, kObjectMissing);
    EXPECT_EQ(messages()[0].icon, dlg::Icon::Information);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    // A passport without the object gives only an information message and changes nothing.
    EXPECT_FALSE(ДокументИзменен);

    dlg::script::clear();
    import("kp_oks_01_lines.xml");
    // The short number "50:21" has fewer than three parts and is kept whole as the block.
    EXPECT_EQ(value("ХКадКвартал"), "50:21");
    // An address with no known part leaves the field's previous text, though the stored value is
    // replaced with empty slots.
    EXPECT_EQ(value("ХАдресЗд"), "прежний адрес");
    EXPECT_EQ(value("ЧАдресXML"), QString(15, '\''));
    // Two elements: their designations in the contour column, the line element closed by its last end.
    EXPECT_EQ(column("МЗТочкиС", 2).mid(0, 4), QStringList({"1", "2", "3", "1"}));
    EXPECT_EQ(column("МЗТочкиС", 1).first(), "1/2");
}
