// The check of one field before a save: each rule as the protocol lines it
// writes, on the definitions of real kinds without a window.
#include "FragmentFakes.h"

#include "core/Protocol.h"
#include "platform/Dialogs.h"
#include "subrecord/FieldCheck.h"
#include "subrecord/SaveChecks.h"

#include <gtest/gtest.h>

namespace {

// Numbers errors and warnings apart, as the saving protocol does.
struct Recorder : ПротоколПроверки {
    // lines holds every entry written so far, each with its kind and running number. Errors and
    // warnings are counted apart, so a warning written after two errors is still "Предупреждение:
    // 1.".
    QStringList lines;
    int errors = 0, warnings = 0;
    // The counter is incremented before it is formatted, and the message gets a closing period.
    // For example, the first error with message "X" becomes "Ошибка: 1. X.".
    void запись(const QString& m, bool warning) override {
        lines << (warning ? QStringLiteral("Предупреждение: %1. ").arg(++warnings)
                          : QStringLiteral("Ошибка: %1. ").arg(++errors)) +
                     m + u'.';
    }
};

// Runs the one-field check on the row found by name and returns only the lines this call added.
// With into null, a fresh Recorder is used, so numbering restarts at 1 on every call.
QStringList check(FakeFields& f, const char* name, const УсловияПроверки& c = {}, Recorder* into = nullptr) {
    Recorder own;
    Recorder& r = into ? *into : own;
    // The count taken before the call lets mid return just this call's lines, even when a shared
    // Recorder already holds earlier entries.
    const int before = int(r.lines.size());
    ПроверитьПоле(f, f.d, f.row(name), c, r);
    return r.lines.mid(before);
}

// The expectations hold Cyrillic text, so every literal is read as UTF-8 before it is compared
// with a QString.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

TEST(FieldCheck, FormatTests) {
    for (const char* good : {"a@b.c", "a@.bc", "a@b.c.", " a@b.c ", "ivanov@example.ru"})
        EXPECT_TRUE(ПроверитьEmail(q(good))) << good;
    for (const char* bad : {"", "@b.c", "a@bc", "a@bc.", "a@b@c.d", "a@"})
        EXPECT_FALSE(ПроверитьEmail(q(bad))) << bad;
    // SNILS must read exactly NNN-NNN-NNN NN with an ordinary space before the last two digits. A
    // dash, tab or no-break space there, a letter, one digit too few or too many, and the bare
    // eleven digits are all rejected.
    EXPECT_TRUE(ПроверитьСНИЛС(q("123-456-789 01")));
    for (const char* bad : {"123-456-789-01", "123-456-789\t01", "123-456-789\u00a001", "123-45a-789 01",
                            "123-456-789 0", "123-456-789 012", "12345678901"})
        EXPECT_FALSE(ПроверитьСНИЛС(q(bad))) << bad;
    // An empty string has no non-digits. Anything outside ASCII 0–9 counts as one, including a
    // minus sign, a space and fullwidth digits.
    EXPECT_FALSE(ЕстьНеЦифры(QString()));
    EXPECT_FALSE(ЕстьНеЦифры(q("0123456789")));
    for (const char* bad : {"12 3", "12a", "-1", "１２"})
        EXPECT_TRUE(ЕстьНеЦифры(q(bad))) << bad;
}

TEST(FieldCheck, RequiredFieldAndTabText) {
    FakeFields f(q("Document"));
    // A lone dash, with or without spaces, counts as unfilled, the same as an empty value. Each
    // one yields the required-field error naming the caption with its "! " mark and the tab.
    for (const char* empty : {"", "-", " - "}) {
        f.set("Document/Number", q(empty));
        EXPECT_EQ(check(f, "Document/Number"),
                  QStringList{q("Ошибка: 1. Не заполнено обязательное поле \"! Номер документа\" на вкладке "
                                "\"Документ\".")})
            << empty;
    }
    f.set("Document/Number", q("12"));
    EXPECT_TRUE(check(f, "Document/Number").isEmpty());
    // A row index raised by 1000 yields the tab text with "(2)" appended; the plain row index
    // yields the tab text alone.
    EXPECT_EQ(ТекстВкладки(f.d, 1000 + f.row("Document/Number")), q("Документ(2)"));
    EXPECT_EQ(ТекстВкладки(f.d, f.row("Document/Number")), q("Документ"));
    // Several rules for one field, in their order: length, then the date format.
    f.set("Document/Date", q("05.03.2020 года"));
    // "05.03.2020 года" has 15 characters, so it fails the limit of 10 and the date format in one
    // call. Both entries share one Recorder, hence the numbers 1 and 2.
    EXPECT_EQ(
        check(f, "Document/Date"),
        (QStringList{
            q("Ошибка: 1. Некорректно заполнено поле \"Дата выдачи документа\" на вкладке \"Документ\". "
              "Количество символов в строке должно быть не более 10."),
            q("Ошибка: 2. Некорректно заполнено поле \"Дата выдачи документа\" на вкладке \"Документ\". "
              "Введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\".")}));
}

TEST(FieldCheck, WholeNumbersAndExactLengths) {
    FakeFields f(q("Requests_GZK_Realty"));
    // Accepted whole numbers include a minus sign and up to 15 digits. The rejected list adds 16
    // digits, "-0", a leading zero, a plus sign, fractions, group spaces, units and an exponent.
    for (const char* good : {"0", "12", "-7", "123456789012345"}) {
        f.set("Requests_GZK_Realty/ReqКолМеж", q(good));
        EXPECT_TRUE(check(f, "Requests_GZK_Realty/ReqКолМеж").isEmpty()) << good;
    }
    for (const char* bad :
         {"-0", "012", "+12", "12,0", "12.5", "1 000", "12 шт", "1234567890123456", "1e400"}) {
        f.set("Requests_GZK_Realty/ReqКолМеж", q(bad));
        EXPECT_EQ(
            check(f, "Requests_GZK_Realty/ReqКолМеж"),
            QStringList{
                q("Ошибка: 1. Некорректно заполнено обязательное поле \"! Количество страниц\" на вкладке "
                  "\"Заявление\". Введите целое число.")})
            << bad;
    }
    const char* kpp = "Requests_GZK_Realty/Organization_RR/KPP_RR";
    // An exact length of 9: 8 or 10 characters give one entry each. An empty value gives none,
    // because this field is not required.
    for (const auto& [value, entries] :
         {std::pair{"123456789", 0}, {"12345678", 1}, {"1234567890", 1}, {"", 0}}) {
        f.set(kpp, q(value));
        const QStringList lines = check(f, kpp);
        ASSERT_EQ(lines.size(), entries) << value;
        if (entries)
            EXPECT_EQ(lines[0],
                      q("Ошибка: 1. Некорректно заполнено поле \"КПП органа РосРеестра\" на вкладке "
                        "\"Заявление\". Количество символов в строке должно быть равно 9."));
    }
}

TEST(FieldCheck, SwitchesAndVersions) {
    FakeFields f(q("GroupSnils"));
    УсловияПроверки c;
    const QString address =
        q("Ошибка: 1. Не заполнено обязательное поле \"! Адрес\" на вкладке \"Описание\". Данное "
          "поле является обязательным для заполнения в случае отсутствия СНИЛС. При необходимости "
          "установите галочку \"СНИЛС в наличии\".");
    // The switch value "0" means no SNILS, so for versions 3, 6 and 63 the address becomes
    // required and SNILS is not checked.
    f.set("GroupSnils/XMLTextNode", q("0"));
    for (const int version : {3, 6, 63}) {
        c.версия = version;
        EXPECT_EQ(check(f, "GroupSnils/Address", c), QStringList{address}) << version;
        EXPECT_TRUE(check(f, "GroupSnils/SNILS", c).isEmpty());
    }
    // Under version 2 the address rule does not apply even with the switch at "0".
    c.версия = 2;
    EXPECT_TRUE(check(f, "GroupSnils/Address", c).isEmpty());
    c.версия = 6;
    // With the switch at "1" the requirement moves from the address to SNILS, whose message points
    // at unticking the box.
    f.set("GroupSnils/XMLTextNode", q("1"));
    EXPECT_TRUE(check(f, "GroupSnils/Address", c).isEmpty());
    EXPECT_EQ(
        check(f, "GroupSnils/SNILS", c),
        QStringList{
            q("Ошибка: 1. Не заполнено обязательное поле \"! Страховой номер индивидуального лицевого "
              "счета\" на вкладке \"Описание\". Данное поле является обязательным для заполнения в случае "
              "наличия СНИЛС. При необходимости снимите галочку \"СНИЛС в наличии\".")});
    // The bare SNILS: eleven digits and nothing else.
    f.set("GroupSnils/SNILS", q("123-456-789 01"));
    // "123-456-789 01" is 14 characters, so it breaks the limit of 11 and the digits-only rule.
    // Two numbered errors come from one call.
    EXPECT_EQ(check(f, "GroupSnils/SNILS", c),
              (QStringList{
                  q("Ошибка: 1. Некорректно заполнено поле \"! Страховой номер индивидуального лицевого "
                    "счета\" на вкладке \"Описание\". Количество символов в строке должно быть не более 11."),
                  q("Ошибка: 2. Некорректно заполнено обязательное поле \"! Страховой номер индивидуального "
                    "лицевого счета\" на вкладке \"Описание\". Введите 11 цифр без разделителей.")}));

    // The representative of the older declarant is required only once one of its fields holds a value.
    FakeFields d(q("Declarant"));
    // With the representative marked empty, its surname is not required. The flag is normally
    // computed by ПервыйПроход, as the last test shows.
    c.представительПуст = true;
    EXPECT_TRUE(check(d, "Declarant/Agent/FIO/Surname", c).isEmpty());
    c.представительПуст = false;
    EXPECT_EQ(check(d, "Declarant/Agent/FIO/Surname", c),
              QStringList{
                  q("Ошибка: 1. Не заполнено обязательное поле \"! Фамилия\" на вкладке \"Заявитель\". Если "
                    "вносятся сведения о представителе организации, данное поле обязательно заполняется.")});
    d.set("Declarant/Person/SNILS", q("12345678901"));
    // In the declarant's own SNILS the dashed format is required, so eleven bare digits fail here.
    // value(0) yields an empty string if no line was written, making the comparison fail rather
    // than crash.
    EXPECT_EQ(check(d, "Declarant/Person/SNILS", c).value(0),
              q("Ошибка: 1. Некорректно заполнено поле \"Страховой номер индивидуального лицевого счета\" на "
                "вкладке "
                "\"Заявитель\". Значение не соответствует формату \"NNN-NNN-NNN NN\"."));
}

TEST(FieldCheck, QuantitiesAndMarksOfLaterFields) {
    FakeFields f(q("AppliedDocument"));
    const char* cs = "AppliedDocument/Quantity/Qua1:Copy/@QuantitySheet";
    const char* os = "AppliedDocument/Quantity/Qua1:Original/@QuantitySheet";
    f.set("AppliedDocument/Quantity/Qua1:Electronically", q("0")); // a paper document
    // A paper document with all four quantity fields empty yields one combined error on the copy
    // sheet field, asking for at least one pair.
    EXPECT_EQ(check(f, cs),
              QStringList{
                  q("Ошибка: 1. Не заполнены обязательные поля \"Количество экземпляров подлинника\", "
                    "\"Количество листов подлинника\" и/или \"Количество экземпляров копии\", \"Количество "
                    "листов копии\" на вкладке \"Документ\". Если документ предоставляется не в электронном "
                    "виде, то необходимо заполнить хотя бы одну из указанных пар полей.")});
    // Disabled quantities (an electronic document) are not checked.
    f.disabled << f.row(cs);
    // A row in f.disabled produces no entries whatever its value; clearing the set restores normal
    // checking.
    EXPECT_TRUE(check(f, cs).isEmpty());
    f.disabled.clear();
    f.set("AppliedDocument/Quantity/Qua1:Electronically", q("1"));
    EXPECT_TRUE(check(f, cs).isEmpty());
    f.set("AppliedDocument/Quantity/Qua1:Electronically", q("0"));
    // Once the copy sheet count holds 2, only its partner, the copy count, is reported as missing.
    f.set(cs, q("2"));
    EXPECT_EQ(check(f, cs),
              QStringList{q("Ошибка: 1. Не заполнено обязательное поле \"Количество экземпляров копии\" "
                            "на вкладке \"Документ\".")});
    // A count of originals makes its sheet count required for the rest of the pass.
    f.set("AppliedDocument/Quantity/Qua1:Original/@Quantity", q("1"));
    // Checking the count of originals writes "1" into sXMLOM of the original sheet row. That mark
    // is what makes the sheet count required in the next check, and СброситьОтметкиОбязательности
    // removes it.
    EXPECT_TRUE(check(f, "AppliedDocument/Quantity/Qua1:Original/@Quantity").isEmpty());
    EXPECT_EQ(f.d.sXMLOM[f.row(os)], q("1"));
    EXPECT_EQ(check(f, os),
              QStringList{q("Ошибка: 1. Не заполнено обязательное поле \"Количество листов подлинника\" "
                            "на вкладке \"Документ\".")});
    СброситьОтметкиОбязательности(f.d);
    EXPECT_TRUE(check(f, os).isEmpty());

    // A file name needs its file kind; a chosen kind makes the name required.
    f.set("AppliedDocument/Doc4:AppliedFile/@Name", q("скан.tif"));
    EXPECT_EQ(check(f, "AppliedDocument/Doc4:AppliedFile/@Name"),
              QStringList{q("Ошибка: 1. Не заполнено обязательное поле \"Вид приложенного файла\" на вкладке "
                            "\"Документ\".")});
}

TEST(FieldCheck, ListValuesFilterAndStatementSwitches) {
    FakeFields f(q("AppliedDocument"));
    const char* code = "AppliedDocument/Doc4:CodeDocument";
    f.set(code, q("нет такого документа"));
    // A value absent from the field's list is an error.
    EXPECT_EQ(check(f, code),
              QStringList{q(
                  "Ошибка: 1. Некорректно заполнено поле \"! Код документа\" на вкладке \"Документ\". "
                  "Введенное значение не соответствует ни одному из списка. Выберите значение из списка.")});
    // The lookup turns a classifier code into its display text. The ASSERT stops the test early if
    // the code is missing, rather than testing an empty value.
    const QString passport =
        НайтиВКлассификатореТекстM(f.d.справочники, q("008001001000"), q("dAllDocuments05"));
    ASSERT_FALSE(passport.isEmpty());
    f.set(code, passport);
    УсловияПроверки c;
    EXPECT_TRUE(check(f, code, c).isEmpty());
    // The chosen code 008001001000 starts with the filter 008001 and passes. With a filter of 558
    // the value is still accepted but drawn as a warning, not an error.
    c.filtrDoc = q("008001");
    EXPECT_TRUE(check(f, code, c).isEmpty());
    c.filtrDoc = q("558");
    EXPECT_EQ(check(f, code, c),
              QStringList{
                  q("Предупреждение: 1. Возможно, некорректно заполнено поле \"! Код документа\" на вкладке "
                    "\"Документ\". Введенное значение не соответствует рекомендациям, указанным в Описании к "
                    "XML-схеме. Выберите значение из списка.")});

    FakeFields s(q("StatementGKN"));
    // Choosing type code 3 marks the NumberRegFolder row with "1" as a side effect of the check;
    // the returned lines are not needed.
    s.set("StatementGKN/Type", НайтиВКлассификатореТекстM(s.d.справочники, q("3"), q("dTypeGKN")));
    check(s, "StatementGKN/Type");
    EXPECT_EQ(s.d.sXMLOM[s.row("StatementGKN/Statement/AdditionalDocument/NumberRegFolder")], q("1"));
}

TEST(FieldCheck, CompoundStructureCodesAndEmail) {
    FakeFields agent(q("Agent"));
    const char* document = "Agent/Person2:Document";
    // The compound value must be well-formed XML whose root is Document, with or without the
    // Person2 prefix. A different root or an unclosed tag gives the structure error.
    for (const auto& [value, entries] :
         {std::pair{"<Person2:Document><Person2:Number>1</Person2:Number></Person2:Document>", 0},
          {"<Document/>", 0},
          {"<Address/>", 1},
          {"<Person2:Document><a>", 1}}) {
        agent.set(document, q(value));
        const QStringList lines = check(agent, document);
        ASSERT_EQ(lines.size(), entries) << value;
        if (entries)
            EXPECT_EQ(lines[0],
                      q("Ошибка: 1. Некорректно заполнено поле \"! Документ, удостоверяющий личность\" на "
                        "вкладке \"Представитель\". Нарушена структура поля. Нажмите кноку \"Заполнить\" и "
                        "введите данные заново."));
    }
    // Without '@' the email fails. Only the first entry is compared.
    agent.set("Agent/Person2:Email", q("ivanov.example.ru"));
    EXPECT_EQ(
        check(agent, "Agent/Person2:Email").value(0),
        q("Ошибка: 1. Некорректно заполнено поле \"Адрес электронной почты\" на вкладке \"Представитель\". "
          "Введите адрес электронной почты в формате \"name@domain.ru\" (например, ivanov@example.ru)."));
    // An empty SNILS of the representative: a warning only.
    EXPECT_EQ(check(agent, "Agent/Person2:SNILS"),
              QStringList{q(
                  "Предупреждение: 1. Возможно, некорректно заполнено поле \"Страховой номер индивидуального "
                  "лицевого счета\" на вкладке \"Представитель\". Рекомендуется не оставлять данное поле "
                  "пустым.")});

    FakeFields d(q("Declarant03"));
    const char* ogrn = "Declarant/GKN1:Organization/Org2:CodeOGRN";
    // The caption is read from the loaded definitions, so the expectations follow whatever sCM
    // holds for this row.
    const QString caption = d.d.sCM[d.row(ogrn)];
    // Empty: the required-field entry alone.
    EXPECT_EQ(check(d, ogrn).size(), 1);
    // The first digit is checked first: 3 fails with the start-digit message. The 12-digit value
    // then fails the 13-digit rule, and "1123456789012" passes both.
    d.set(ogrn, q("3123456789012"));
    EXPECT_EQ(check(d, ogrn),
              QStringList{q("Ошибка: 1. Некорректно заполнено поле \"") + caption +
                          q("\" на вкладке \"Заявитель\". Номер должен начинаться с цифры 1, 2 или 5.")});
    d.set(ogrn, q("112345678901"));
    EXPECT_EQ(check(d, ogrn),
              QStringList{q("Ошибка: 1. Некорректно заполнено поле \"") + caption +
                          q("\" на вкладке \"Заявитель\". Введите 13 цифр без разделителей.")});
    d.set(ogrn, q("1123456789012"));
    EXPECT_TRUE(check(d, ogrn).isEmpty());
}

TEST(FieldCheck, TablesCellByCell) {
    FakeFields f(q("Clients"));
    const QString russian = НайтиВКлассификатореТекстM(f.d.справочники, q("2"), q("dClient"));
    const QString foreign = НайтиВКлассификатореТекстM(f.d.справочники, q("4"), q("dClient"));
    ASSERT_FALSE(russian.isEmpty());
    FakeGrid& g = f.grid("Clients/Organization");
    // Grid column c (1-based, column 0 being row numbers) corresponds to definition row start + c
    // - 1. The column lambda uses this to find a column by path, and returns -1 if none matches.
    const int start = f.d.НомерНачальныйТаблицы(q("Clients/Organization"));
    auto column = [&](const char* path) {
        for (int c = 1; c < g.Cols(); ++c)
            if (f.d.sItM[start + c - 1] == q(path)) return c;
        return -1;
    };
    const int inn = column("Clients/Organization/INN"), ogrn = column("Clients/Organization/OGRN"),
              name = column("Clients/Organization/Name"), country = column("Clients/Organization/Country");
    ASSERT_GT(inn, 0);
    // Row 0 is the header, so four rows give data rows 1 to 3. Row 2 stays empty and contributes
    // no entries. Column 1 holds the client kind.
    g.setRows(4);
    g.setTextMatrix(1, 1, russian);
    g.setTextMatrix(1, name, q("ООО"));
    g.setTextMatrix(1, ogrn, q("3123456789012"));
    g.setTextMatrix(1, country, q("Россия"));
    g.setTextMatrix(3, 1, foreign);
    g.setTextMatrix(3, name, q("Ltd"));
    g.setTextMatrix(3, inn, q("77 0100 0001"));
    g.setTextMatrix(3, ogrn, q("1123456789012"));
    const QString table = f.d.sCM[f.row("Clients/Organization")];
    const QString head = q("Ошибка: %1. Некорректно заполнена таблица \"") + table +
                         q("\" на вкладке \"Заказчики\". В строке ");
    auto cap = [&](int c) { return f.d.sCtM[start + c - 1]; };
    // The entries come in row order and share one counter. Row 1 is a Russian organisation: its
    // empty INN is both missing and not 10 digits, its OGRN starts with 3, and its country is
    // filled for a non-foreign organisation. Row 3 is foreign: its spaced INN of 12 characters is
    // too long and not digits, and its country is missing.
    EXPECT_EQ(check(f, "Clients/Organization"),
              (QStringList{head.arg(1) + q("1 не заполнено обязательное поле \"") + cap(inn) + q("\"."),
                           head.arg(2) + q("1 некорректно заполнено обязательное поле \"") + cap(inn) +
                               q("\". Введите 10 цифр без разделителей."),
                           head.arg(3) + q("1 некорректно заполнено обязательное поле \"") + cap(ogrn) +
                               q("\". Номер должен начинаться с цифры 1, 2 или 5."),
                           head.arg(4) + q("1 заполнено поле \"") + cap(country) +
                               q("\", при этом организация не является иностранной."),
                           head.arg(5) + q("3 в поле \"") + cap(inn) +
                               q("\" количество символов должно быть не более 10."),
                           head.arg(6) + q("3 некорректно заполнено обязательное поле \"") + cap(inn) +
                               q("\". Введите 10 цифр без разделителей."),
                           head.arg(7) + q("3 не заполнено поле \"") + cap(country) +
                               q("\", поле заполняется обязательно для иностранных организаций.")}));
    // A disabled grid keeps only the rules of foreign organisations and codes.
    g.on = false;
    // Switching the grid off leaves five of the seven entries above.
    EXPECT_EQ(check(f, "Clients/Organization").size(), 5);

    // Plans: jpg only; the floors switch decides which empty table is required.
    FakeFields p(q("PositionInObject"));
    // With the switch at "1", the empty plans table is required and the levels table is not. At
    // "0" the roles swap, and only the message tail is compared.
    p.set("PositionInObject/XMLTextNode", q("1"));
    EXPECT_EQ(check(p, "PositionInObject/Position/Plans").size(), 1);
    EXPECT_TRUE(check(p, "PositionInObject/Levels").isEmpty());
    // The extension check ignores case, so "план.JPG" passes and only row 2, the png file, is
    // reported.
    p.grid("PositionInObject/Position/Plans").fill({{q("план.JPG"), q("100")}, {q("план.png"), q("100")}});
    const QStringList plans = check(p, "PositionInObject/Position/Plans");
    ASSERT_EQ(plans.size(), 1);
    EXPECT_TRUE(plans[0].contains(
        q("В строке 2 в поле \"! Путь к jpg-файлу с изображением\" значение не соответствует "
          "XML-схеме, так как необходимо прикладывать файлы планов в формате jpg.")));
    p.set("PositionInObject/XMLTextNode", q("0"));
    EXPECT_EQ(
        check(p, "PositionInObject/Levels").value(0).right(60),
        q("имеющего этажность. При необходимости установите галочку \"Объект недвижимости не имеет этажи\".")
            .right(60));
}

TEST(SaveChecks, PrintAndElectronicTextsCompared) {
    // warning picks the expected message: "snils", "both", any other text for the name message, or
    // nullptr for no entries at all.
    struct Case {
        const char* kind;
        bool snilsPresent, fromMain;
        const char *print, *snils, *address, *document, *name;
        const char* warning; // the middle and the tail, or nothing
    };
    const char* m1 = "\" отличается от сведений, внесенных в поле электронного документа \"";
    // The cases show that surrounding spaces and a trailing CR LF do not count as a difference.
    // They also show that "Договор" against "договор" warns only when fromMain is set, and that a
    // lone dash in the print field warns against an empty name.
    const Case cases[] = {
        {"GroupSnils", true, true, "Иванов, 123", "", "", "", "", nullptr},
        {"GroupSnils", true, true, "Иванов", "12345678901", "", "", "", "snils"},
        {"GroupSnils", true, false, "", "", "", "", "", "snils"},
        {"GroupSnils", false, false, " г. Москва,  паспорт ", "", "г. Москва", "паспорт\r\n", "", nullptr},
        {"GroupSnils", false, false, "г. Москва", "", "г. Москва", "паспорт", "", "both"},
        {"InputData/Documents/Document06", false, true, "Договор", "", "", "", "договор", "name"},
        {"InputData/Documents/Document06", false, true, " Договор ", "", "", "", "Договор", nullptr},
        {"InputData/Documents/Document06", false, true, "-", "", "", "", "", "name"},
        {"InputData/Documents/Document06", false, false, "Договор", "", "", "", "договор", nullptr},
    };
    for (const Case& c : cases) {
        FakeFields f(q(c.kind));
        ЗапросОпределений req;
        req.sRVers = q(c.kind);
        // Group kinds get the print field ЗакКР, others ИДокНаим, both captioned "! Печать"; that
        // caption appears twice in the warning head.
        req.печать << ПолеПечати{q(QByteArray(c.kind).startsWith("Group") ? "ЗакКР" : "ИДокНаим"),
                                 q("! Печать")};
        // The definitions are reloaded with the print field added, so each case starts from its
        // own rows.
        f.d = *ЗагрузитьОпределения(req);
        f.set("NotXML_ЗакКР", q(c.print));
        f.set("NotXML_ИДокНаим", q(c.print));
        f.set("GroupSnils/XMLTextNode", c.snilsPresent ? q("1") : q("0"));
        f.set("GroupSnils/SNILS", q(c.snils));
        f.set("GroupSnils/Address/XMLText", q(c.address));
        f.set("GroupSnils/Document/XMLText", q(c.document));
        f.set("InputData/Documents/Document/Name", q(c.name));
        ХодПроверок run;
        run.электронные = true;
        run.главноеРодитель = c.fromMain;
        // The global protocol counters and the current section key are reset for each case. The
        // key is what the message shows as "в разделе "Описание"".
        ЧислоПредупрежденийПротокола = 0;
        ЧислоОшибокПротокола = 0;
        КлючТекущегоРаздела = q("Описание");
        Recorder r;
        dlg::script::clear();
        // Any question asked during the comparison is answered Cancel, and the result is ignored.
        dlg::script::answer(dlg::Answer::Cancel);
        const ИтогЭтапа result = ПроверитьСогласованность(f, run, r);
        if (!c.warning) {
            EXPECT_TRUE(r.lines.isEmpty()) << c.kind << " " << c.print;
            continue;
        }
        ASSERT_EQ(r.lines.size(), 1) << c.kind << " " << c.print;
        const QString head =
            q("Предупреждение: 1. Возможно, некорректно заполнено поле \"! Печать\" в разделе "
              "\"Описание\". Значение реквизита печатного документа \"! Печать");
        const QString w = QString::fromUtf8(c.warning);
        if (w == q("snils"))
            EXPECT_EQ(r.lines[0], head + q(m1) +
                                      q("! Страховой номер индивидуального лицевого счета\". Сведения о "
                                        "СНИЛС для печатного и электронного документов должны совпадать."));
        else if (w == q("both"))
            EXPECT_EQ(r.lines[0],
                      head + q("\" отличается от сведений, внесенных в поля электронного документа \"! "
                               "Адрес\" и \"! Реквизиты документа\". Сведения об адресе и документе "
                               "заказчика для печатного и электронного документов должны совпадать."));
        else
            EXPECT_EQ(r.lines[0],
                      head + q(m1) + f.d.sCM[f.row("InputData/Documents/Document/Name")] +
                          q("\". Сведения о наименовании для печатного и электронного документов должны "
                            "совпадать."));
        (void)result;
    }
}

TEST(SaveChecks, ElectronicDataAndTheRepresentative) {
    dlg::script::clear();
    FakeFields d(q("Declarant"));
    d.set("Declarant/Organization/Name", q("ООО"));
    ХодПроверок run;
    run.видЗаявителя = 1;
    УсловияПроверки c;
    c.представительПуст = false;
    // With declarant kind 1 and an organisation name filled, the pass reports electronic data and
    // recomputes представительПуст as true, although it was set false before the call.
    EXPECT_EQ(ПервыйПроход(d, run, c), ИтогЭтапа::Дальше);
    EXPECT_TRUE(run.электронные);
    EXPECT_TRUE(c.представительПуст);
    // A lone dash in a representative field does not count as a value, while a real surname does.
    d.set("Declarant/Agent/Phone", q("-"));
    ПервыйПроход(d, run, c);
    EXPECT_TRUE(c.представительПуст) << "a dash is no value";
    d.set("Declarant/Agent/FIO/Surname", q("Петров"));
    ПервыйПроход(d, run, c);
    EXPECT_FALSE(c.представительПуст);
    // A person's fields do not count for an organisation.
    FakeFields person(q("Declarant"));
    // Only a person's surname is filled here, and with declarant kind 1 it does not count as
    // electronic data.
    person.set("Declarant/Person/FIO/Surname", q("Иванов"));
    ПервыйПроход(person, run, c);
    EXPECT_FALSE(run.электронные);

    // Changes of a statement count only by their ticked boxes.
    FakeFields u(q("Uncompleted"));
    // Every tick row (sEM "ГалочкаДа") is set to "0", so that no box is ticked; then a single
    // ticked box turns on electronic data.
    for (int r = 0; r < u.d.ЧислоСтрок(); ++r)
        if (u.d.sEM[r] == q("ГалочкаДа")) u.values[r] = q("0");
    ХодПроверок none;
    ПервыйПроход(u, none, c);
    EXPECT_FALSE(none.электронные);
    u.set("Uncompleted/chParts", q("1"));
    ПервыйПроход(u, none, c);
    EXPECT_TRUE(none.электронные);
    // Neither pass asked a question.
    EXPECT_TRUE(dlg::script::asked().empty());
}
