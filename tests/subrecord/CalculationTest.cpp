// The rules of the calculation command over a fake source: which rule a field
// gets and the text each rule builds.
#include "subrecord/Calculation.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// A failed load is recorded with EXPECT, so the test goes on with an empty definitions object
// instead of stopping.
ОпределенияПодзаписи load(const QString& kind, QList<ПолеПечати> print = {}) {
    ЗапросОпределений q;
    q.sRVers = kind;
    q.печать = std::move(print);
    auto d = ЗагрузитьОпределения(q);
    EXPECT_TRUE(d.has_value()) << kind.toStdString();
    return d.value_or(ОпределенияПодзаписи{});
}

// Values by field name; everything else empty.
class Fake : public ИсточникРасчета {
  public:
    // d_ is kept by reference, so the definitions must outlive the Fake; in each test the
    // definitions are a local declared before it.
    explicit Fake(const ОпределенияПодзаписи& d) : d_(d) {}
    // values serves plain fields, settings serves Настройка, and document and documentTables serve
    // the main document. version defaults to 6.
    QMap<QString, QString> values, settings, document;
    QMap<QString, int> checks;
    QMap<QString, СтрокиТаблицы> tables, documentTables;
    QMap<QString, QString> codes; // text of "dOld_Number" → code
    QString request;
    int version = 6;

    // An entry in checks wins: any nonzero state gives "1", so a grey box (2) reads "1" here. A
    // box row not listed in checks gives "0", and any other row gives its entry in values or an
    // empty string.
    QString Значение(int row) const override {
        const QString name = d_.sIM[row];
        if (checks.contains(name)) return checks[name] ? QStringLiteral("1") : QStringLiteral("0");
        if (d_.sEM[row].startsWith(QStringLiteral("Галочка"))) return QStringLiteral("0");
        return values.value(name);
    }
    int Галочка(int row) const override { return checks.value(d_.sIM[row]); }
    СтрокиТаблицы Таблица(int row) const override { return tables.value(d_.sIM[row]); }
    QString Настройка(const QString& key) const override { return settings.value(key); }
    QString ПолеДокумента(const QString& key) const override { return document.value(key); }
    СтрокиТаблицы ТаблицаДокумента(const QString& key) const override { return documentTables.value(key); }
    // Only the list dOld_Number has codes; every other list gives an empty code.
    QString КодСписка(const QString& text, const QString& list) const override {
        return list == QStringLiteral("dOld_Number") ? codes.value(text) : QString();
    }
    QString НомерОбращения() const override { return request; }
    int ВерсияДокумента() const override { return version; }

  private:
    const ОпределенияПодзаписи& d_;
};

// Looks the field up by name and takes its calculation mark from iCcM. A field with no rule
// records a failure and gives an empty result, so the test keeps running.
ИтогРасчета run(const ОпределенияПодзаписи& d, const Fake& f, const QString& name) {
    const int row = d.НомерЗакладки(name);
    const auto rule = ПравилоРасчетаПоля(name, ОпределенияПодзаписи::ячейка(d.iCcM, row));
    EXPECT_TRUE(rule.has_value()) << name.toStdString();
    return rule ? Рассчитать(rule->номер, name, d, f) : ИтогРасчета{};
}

} // namespace

// Each row gives a field name, its mark, the rule number expected and whether that rule asks
// first.
TEST(CalculationRules, DispatchByNameThenByTheCalculationMark) {
    struct Case {
        const char16_t* name;
        const char16_t* mark;
        int rule;
        bool asks;
    };
    // The name is checked first and the mark only after it. The lowercase request name matches no
    // named rule, so with mark "1" it falls to rule 20, like NotXML_Document.
    const Case cases[] = {
        {u"StatementGKN/Title/RecipientName", u"", 1, false},
        {u"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode", u"", 2, false},
        {u"NotXML_ЗакКР", u"1", 3, true},
        {u"NotXML_ХНомерЭтажММ", u"", 5, true},
        {u"Requests_GZK_Realty/ReqInventory", u"", 7, true},
        {u"Requests_GZK_Realty/ReqЗаявительСвед", u"", 14, true},
        {u"NotXML_ИДДНаимДокумента", u"1", 18, true},
        {u"NotXML_Document", u"1", 20, true},
        {u"requests_gzk_realty/reqcadnum", u"1", 20, true}, // names are compared exactly
    };
    for (const Case& c : cases) {
        const auto rule = ПравилоРасчетаПоля(QString::fromUtf16(c.name), QString::fromUtf16(c.mark));
        ASSERT_TRUE(rule.has_value()) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(rule->номер, c.rule);
        EXPECT_EQ(rule->спрашивает, c.asks);
    }
    // An unnamed field with an empty mark, or with mark "0", gets no rule.
    EXPECT_FALSE(ПравилоРасчетаПоля(QStringLiteral("Document/Name"), QString()));
    EXPECT_FALSE(ПравилоРасчетаПоля(QStringLiteral("NotXML_Document"), QStringLiteral("0")));
}

// A plain control such as Text1 gives its own field, and -1 means it is no field. The in-grid
// editors and an empty name give the grid under edit (7); with no grid (-1) there is nothing.
TEST(CalculationRules, FieldChoice) {
    EXPECT_EQ(ПолеДляРасчета(QStringLiteral("Text1"), 7, 12), 12);
    EXPECT_EQ(ПолеДляРасчета(QStringLiteral("Text1"), 7, -1), -1); // a control that is no field
    for (const char* editor : {"CmU2", "ICm1", "txtEdit", "CmT", ""})
        EXPECT_EQ(ПолеДляРасчета(QString::fromLatin1(editor), 7, 12), 7) << editor;
    EXPECT_EQ(ПолеДляРасчета(QStringLiteral("txtEdit"), -1, 12), -1); // no grid under edit
}

// With nothing ticked, the result writes nothing and warns with kНетГалочек.
TEST(CalculationRules, TickedChanges) {
    const auto d = load("Uncompleted");
    Fake f(d);
    const QString name = "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode";
    ИтогРасчета r = Рассчитать(2, name, d, f);
    EXPECT_FALSE(r.писать);
    EXPECT_EQ(r.предупреждение, текстыРасчета::kНетГалочек);
    // chLocation has state 2, the grey state, and is left out. The two ticked boxes come out in
    // definition order, joined by ", ".
    f.checks = {{"Uncompleted/chAddress", 1}, {"Uncompleted/chParts", 1}, {"Uncompleted/chLocation", 2}};
    r = Рассчитать(2, name, d, f);
    EXPECT_TRUE(r.писать);
    EXPECT_EQ(r.текст, "адреса, частей"); // a grey box is not ticked
    f.checks = {{"Uncompleted/chAddressOwner", 1}};
    EXPECT_EQ(Рассчитать(2, name, d, f).текст, "контактного адреса правообладателя");
}

// The all-empty person row is skipped, "<ENTER>" becomes CRLF and an empty middle name leaves no
// gap. Organisation columns get their captions. текстПервого holds the first customer because
// there is more than one customer.
TEST(CalculationRules, Customers) {
    const auto d = load("Clients", {ПолеПечати{"ЗакКР", "Заказчики"}});
    Fake f(d);
    const QString name = "NotXML_ЗакКР";
    f.tables["Clients/Person"] = {{"1", "Иванов", "Иван", "", "СНИЛС 1<ENTER>паспорт", ""},
                                  {"2", "", "", "", "", ""},
                                  {"3", "Петров", "Петр", "Петрович", "", ""}};
    f.tables["Clients/Organization"] = {
        {"1", "Вид", "ООО Ромашка", "7701", "", "Россия", "РН-1", "01.01.2020", "Москва", "a@b.ru"}};
    ИтогРасчета r = run(d, f, name);
    EXPECT_EQ(r.текст,
              "Иванов Иван, СНИЛС 1\r\nпаспорт\r\nПетров Петр Петрович\r\n"
              "ООО Ромашка, ИНН: 7701, Россия, регистрационный номер: РН-1, дата регистрации: 01.01.2020, "
              "адрес: Москва, адрес электронной почты: a@b.ru");
    ASSERT_TRUE(r.текстПервого.has_value());
    EXPECT_EQ(*r.текстПервого, "Иванов Иван, СНИЛС 1\r\nпаспорт");

    // At version 3 only columns up to the country are used. With one customer left, текстPервого
    // is absent, so no question would be asked.
    f.version = 3; // columns 6 to 9 are of the newer schemas
    f.tables.remove("Clients/Person");
    r = run(d, f, name);
    EXPECT_EQ(r.текст, "ООО Ромашка, ИНН: 7701, Россия");
    EXPECT_FALSE(r.текстПервого.has_value()); // one customer: no question
}

// The field name carries NotXML_ twice because the print field's own name already starts with it.
TEST(CalculationRules, IdentifyingInformation) {
    const auto d = load("GroupSnils", {ПолеПечати{"NotXML_Clients/Person/GroupSnils/XMLText", "Сведения"}});
    Fake f(d);
    const QString name = "NotXML_NotXML_Clients/Person/GroupSnils/XMLText";
    f.values = {{"GroupSnils/SNILS", " 123-456 "},
                {"GroupSnils/Address/XMLText", " Москва "},
                {"GroupSnils/Document/XMLText", "паспорт "}};
    // With XMLTextNode unticked, the address and the document are joined with their blanks
    // trimmed.
    EXPECT_EQ(run(d, f, name).текст, "Москва, паспорт");
    f.checks["GroupSnils/XMLTextNode"] = 1;
    // With XMLTextNode ticked, the SNILS alone is returned exactly as stored, blanks included.
    EXPECT_EQ(run(d, f, name).текст, " 123-456 ");
}

// The condition numbers collect the "Условный номер" rows of ХКадНомераДо, skip the " - " row and
// join the rest with ", ". The inventory row gives "И-1". The sender fields come from the
// settings, and ReqКолМеж comes from СДВсегоЛистов.
TEST(CalculationRules, MainDocumentSettingsAndLog) {
    const auto d = load("Requests_GZK_Realty");
    Fake f(d);
    f.document = {{"ХКадНомер", "77:01:1"}, {"СДВсегоЛистов", "12"}};
    f.documentTables["ХКадНомераДо"] = {{"1", "Условный номер", "У-1"},
                                        {"2", "Инвентарный номер", "И-1"},
                                        {"3", "Условный номер", " - "},
                                        {"4", "Кадастровый номер", "К-1"},
                                        {"5", "Условный номер", "У-2"}};
    f.codes = {{"Условный номер", "02"}, {"Инвентарный номер", "01"}, {"Кадастровый номер", "03"}};
    f.settings = {{"МПОтправительНаим", "Бюро"}, {"МПОтправительКод", "42"}};
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"Requests_GZK_Realty/ReqCadNum", "77:01:1"},   {"Requests_GZK_Realty/ReqCondCadNum", "У-1, У-2"},
        {"Requests_GZK_Realty/ReqInventory", "И-1"},    {"Requests_GZK_Realty/SenderName", "Бюро"},
        {"Requests_GZK_Realty/SenderKod", "42"},        {"Requests_GZK_Realty/ReqКолМеж", "12"},
        {"Requests_GZK_Realty/ReqЗапрашДокумент", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(d, f, c.name).текст, c.text) << c.name;
    // Once ТЛКадНомер is set in the main document, it takes the place of ХКадНомер.
    f.document["ТЛКадНомер"] = "77:02:2";
    EXPECT_EQ(run(d, f, "Requests_GZK_Realty/ReqCadNum").текст, "77:02:2");

    // With no request number, the folder rule returns empty text plus the message kНетЗаявлений;
    // once one is set, the number is copied and no message is given.
    ИтогРасчета r = run(d, f, "Requests_GZK_Realty/ReqRegFolder");
    EXPECT_EQ(r.текст, "");
    EXPECT_EQ(r.сообщение, текстыРасчета::kНетЗаявлений);
    f.request = "Other-77";
    r = run(d, f, "Requests_GZK_Realty/ReqRegFolder");
    EXPECT_EQ(r.текст, "Other-77");
    EXPECT_TRUE(r.сообщение.isEmpty());

    // Besides its own text, the declarant rule returns one more pair: the row of the Declarant
    // field and the XML to write there.
    f.settings["МПЗаявительСвед"] = "Иванов";
    f.settings["МПЗаявительСведXML"] = "<Declarant/>";
    r = run(d, f, "Requests_GZK_Realty/ReqЗаявительСвед");
    EXPECT_EQ(r.текст, "Иванов");
    ASSERT_EQ(r.ещё.size(), 1);
    EXPECT_EQ(d.sIM[r.ещё[0].first], "Requests_GZK_Realty/Declarant");
    EXPECT_EQ(r.ещё[0].second, "<Declarant/>");
}

// The recipient and the delivery kind choose the address: e-mail comes from Person or Agent, and
// postal delivery gives the organisation's address in both cases shown.
TEST(CalculationRules, DeliveryAddressFromTheDeclarant) {
    const auto d = load("Requests_GZK_Realty");
    Fake f(d);
    const QString name = "Requests_GZK_Realty/Address";
    EXPECT_EQ(run(d, f, name).текст, ""); // no declarant
    f.values["Requests_GZK_Realty/Declarant"] =
        "<Declarant><Person><E-mail>p@x.ru</E-mail>"
        "<Location><XMLText>Адрес лица</XMLText></Location></Person>"
        "<Agent><E-mail>a@x.ru</E-mail><Location><XMLText/></Location>"
        "</Agent><Organization><Location><XMLText>Адрес организации"
        "</XMLText></Location></Organization></Declarant>";
    struct Case {
        const char* recipient;
        const char* delivery;
        const char* text;
    };
    const Case cases[] = {
        {"Заявитель", "На электронную почту", "p@x.ru"},
        {"Заявитель", "Почтовым отправлением", "Адрес организации"},
        {"Представитель", "На электронную почту", "a@x.ru"},
        {"Представитель", "Почтовым отправлением", "Адрес организации"}, // the agent's address is empty
    };
    for (const Case& c : cases) {
        f.values["Requests_GZK_Realty/Recipient"] = c.recipient;
        f.values["Requests_GZK_Realty/Kind_Delivery"] = c.delivery;
        EXPECT_EQ(run(d, f, name).текст, c.text) << c.recipient << " " << c.delivery;
    }
    // XML that does not load gives empty text.
    f.values["Requests_GZK_Realty/Declarant"] = "<Declarant><Person>"; // does not load
    EXPECT_EQ(run(d, f, name).текст, "");
}

// The third level row, "-", is dropped. At version 3 each remaining row becomes "number - name".
TEST(CalculationRules, PositionInObject) {
    const auto d = load("PositionInObject", {ПолеПечати{"ХНомерЭтаж", "Этаж"}});
    Fake f(d);
    const QString name = "NotXML_ХНомерЭтаж";
    f.tables["PositionInObject/Levels"] = {
        {"1", "2", "Этаж", "план 1"}, {"2", "-", "", ""}, {"3", "3", "Мансарда", ""}};
    f.version = 3;
    EXPECT_EQ(run(d, f, name).текст, "2 - Этаж, 3 - Мансарда");
    // At version 2 whole rows are written instead, starting "2, Этаж".
    f.version = 2;
    const QString wholeRows = run(d, f, name).текст;
    EXPECT_TRUE(wholeRows.startsWith("2, Этаж")) << wholeRows.toStdString();
    EXPECT_TRUE(wholeRows.contains("Мансарда")) << wholeRows.toStdString();
}

// The values are trimmed, and the "-" date and any empty slots leave no ", ," behind.
TEST(CalculationRules, DocumentDetailsAndTheGeneralRule) {
    const auto d = load("Document", {ПолеПечати{"Document", "Документ"}});
    Fake f(d);
    // The general rule: every own field in order, cleaned, a line break made a blank.
    f.values = {{"Document/Name", "Договор"}, {"Document/Number", "  12 "}, {"Document/Date", "-"}};
    const QString general = run(d, f, "NotXML_Document").текст;
    EXPECT_TRUE(general.contains("Договор")) << general.toStdString();
    EXPECT_TRUE(general.contains(", 12")) << general.toStdString();
    EXPECT_FALSE(general.contains("-")) << general.toStdString();
    EXPECT_FALSE(general.contains(", ,")) << general.toStdString();

    // A source with no values gives text without the document name.
    Fake empty(d);
    const QString blank = run(d, empty, "NotXML_Document").текст;
    EXPECT_FALSE(blank.contains("Договор"));
}
