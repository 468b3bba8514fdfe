/*
 * Computes the print texts of the computed-field pass: conclusion and title lines, the inspection
 * act's customer and engineer lines, characteristic and heritage lines, and the declaration's
 * cells. Each step reads values through a КонтекстРасчета and writes result fields back with
 * c.записать, per copy k for the sectioned ones. Several steps run only for codes 3, 6 and 63 and
 * skip when c.дляXML or c.толькоКИ is set. ДекларацияПечать reads ДХарОсн and ДПлощадь, which
 * ДекларацияОсновныеХарактеристики writes, so it has to run after it. Constant tables map
 * classifier codes and older free texts to the target fields.
 */
#include "calc/PrintLines.h"

#include "calc/PassContext.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "platform/FlexGrid.h"

#include <string_view>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Запятая = QStringLiteral(", ");

struct ЕдиницаВида {
    std::u16string_view code, unit;
};
// Units per kind code of "dType_Parameter03"; a code not listed gets no unit.
constexpr ЕдиницаВида ЕдиницыВидов[] = {{u"01", u" м"}, {u"02", u" м"},    {u"03", u" куб.м"},
                                        {u"04", u" м"}, {u"05", u" кв.м"}, {u"06", u" кв.м"},
                                        {u"07", u" м"}};

// Kinds of "dType_Parameter03" and the targets of the declaration's main characteristic.
struct ЦельВида {
    std::u16string_view code, hidden, cell;
};
// Each kind code names its hidden main-characteristic field and its printed cell; 02 and 07 share
// the depth targets, and unlisted codes fall to the two defaults below.
constexpr ЦельВида ЦелиВидов[] = {
    {u"01", u"ОснХарПрот", u"ДХарПротяж"}, {u"02", u"ОснХарГлуб", u"ДХарГлуб"},
    {u"07", u"ОснХарГлуб", u"ДХарГлуб"},   {u"03", u"ОснХарОбъем", u"ДХарОбъем"},
    {u"04", u"ОснХарВыс", u"ДХарВыс"},     {u"06", u"ОснХарПлощадьЗ", u"ДХарЗастр"},
    {u"05", u"ОснХарПлощадь", u"ДХарПлощ"}};
constexpr std::u16string_view ОснХарПоУмолчанию = u"ОснХарПлощадь";
constexpr std::u16string_view ЯчейкаПоУмолчанию = u"ДХарПлощ";

// Texts of the list "Характеристики" and older free texts, in lower case.
struct ТекстВида {
    std::u16string_view text, cell;
};
// Compared whole with the kind already lower-cased, so "Высота (м)" matches while "высота, м"
// falls to the default cell.
constexpr ТекстВида ТекстыВидов[] = {
    {u"протяженность в метрах с точностью до 1 метра", u"ДХарПротяж"},
    {u"протяженность", u"ДХарПротяж"},
    {u"протяженность (м)", u"ДХарПротяж"},
    {u"глубина(глубина залегания) в метрах с точностью до 0,1 метра", u"ДХарГлуб"},
    {u"глубина", u"ДХарГлуб"},
    {u"глубина (глубина залегания) (м)", u"ДХарГлуб"},
    {u"объем в кубических метрах с точностью до 1 кубического метра", u"ДХарОбъем"},
    {u"объем", u"ДХарОбъем"},
    {u"объем (куб. м)", u"ДХарОбъем"},
    {u"высота в метрах с точностью до 0,1 метра", u"ДХарВыс"},
    {u"высота", u"ДХарВыс"},
    {u"высота (м)", u"ДХарВыс"},
    {u"площадь застройки", u"ДХарЗастр"},
    {u"площадь застройки (кв. м)", u"ДХарЗастр"}};

// Both lists are set to "-" before one entry is filled, so unused characteristic fields print a
// dash.
constexpr std::u16string_view ЯчейкиХарактеристик[] = {u"ДХарПротяж", u"ДХарГлуб", u"ДХарПлощ",
                                                       u"ДХарОбъем",  u"ДХарВыс",  u"ДХарЗастр"};
constexpr std::u16string_view ОснХарактеристики[] = {u"ОснХарПрот",  u"ОснХарГлуб", u"ОснХарПлощадь",
                                                     u"ОснХарОбъем", u"ОснХарВыс",  u"ОснХарПлощадьЗ"};

struct ОтметкаОбразования {
    std::u16string_view kind, mark, name;
};
// ДРФ is compared exactly with kind; РФ has no name field, the others also receive ДРФИмя.
constexpr ОтметкаОбразования ОтметкиОбразований[] = {
    {u"РФ", u"ДРФОдин", u""},
    {u"Субъект РФ", u"ДРФДва", u"ДСубъектРФИмя"},
    {u"Муниципальное образование", u"ДРФТри", u"ДМОРФИмя"},
    {u"Иностранное государство", u"ДРФЧетыре", u"ДИнострГосРФИмя"}};
constexpr std::u16string_view ПоляОбразования[] = {
    u"ДРФОдин", u"ДРФДва", u"ДРФТри", u"ДРФЧетыре", u"ДСубъектРФИмя", u"ДМОРФИмя", u"ДИнострГосРФИмя"};

// The values of c.V for which the heritage and characteristic steps run.
bool кодыКНО(int v) {
    return v == 3 || v == 6 || v == 63;
}

// Column 1 of every filled row of a table, as entered, joined by ", "; "-" when none.
QString столбецСписком(const FlexGrid* grid) {
    QString out;
    if (grid)
        for (int r = 1; r < grid->Rows(); ++r) {
            if (СтрокаТаблицыПустая(grid, r)) continue;
            const QString cell = grid->TextMatrix(r, 1);
            // The cell is tested in its Очищенное form but appended unchanged.
            if (!Очищенное(cell).isEmpty()) Присоединить(out, cell, Запятая);
        }
    return out.isEmpty() ? QStringLiteral("-") : out;
}

} // namespace

// Example: ("A", "B", "") gives "A B " with its trailing blank, since only a patronymic triggers
// Очищенное; ("A", "", "C") gives "A C".
QString ИмяПоПравилу(const QString& surname, const QString& name, const QString& patronymic) {
    QString out;
    if (!surname.isEmpty()) out = surname + u' ';
    if (!name.isEmpty()) out += name + u' ';
    if (!patronymic.isEmpty()) {
        out += patronymic;
        out = Очищенное(out);
    }
    return out;
}

// Example: "X" and "Y" give "X", CRLF, "Сведения о СРО:", CRLF, "Y"; an empty association returns
// the conclusion as it is, and an empty conclusion makes the heading the first line.
QString ЗаключениеСРО(const QString& conclusion, const QString& association) {
    QString out = conclusion;
    if (!association.isEmpty()) {
        if (!out.isEmpty()) out += CRLF;
        out += QStringLiteral("Сведения о СРО:") + CRLF + association;
    }
    return out;
}

QString ЕдиницаХарактеристики(const QString& code) {
    for (const ЕдиницаВида& e : ЕдиницыВидов)
        if (code == Текст(e.code)) return Текст(e.unit);
    return QString();
}

QString ЯчейкаХарактеристикиДекларации(const QString& kind) {
    // A kind chosen from "dType_Parameter03" (code or "NN - text") is placed by its
    // code, as the hidden main-characteristic fields are.
    const QString code = НайтиВКлассификаторе(kind, QStringLiteral("dType_Parameter03"), false);
    // A kind the classifier resolves never reaches the free-text table; a code missing from
    // ЦелиВидов gets ДХарПлощ.
    if (!code.isEmpty()) {
        for (const ЦельВида& t : ЦелиВидов)
            if (code == Текст(t.code)) return Текст(t.cell);
        return Текст(ЯчейкаПоУмолчанию);
    }
    // Text the classifier does not know is lowered and matched with the old free texts; any other
    // text also lands on ДХарПлощ.
    const QString lower = kind.toLower();
    for (const ТекстВида& t : ТекстыВидов)
        if (lower == Текст(t.text)) return Текст(t.cell);
    return Текст(ЯчейкаПоУмолчанию);
}

void СтрокиЗаключенияИТитула(КонтекстРасчета& c) {
    c.записать(QStringLiteral("ЗИПолный"), 1,
               ЗаключениеСРО(c.значение(QStringLiteral("ЗИ")), c.значение(QStringLiteral("ЗИСРО"))));
    // ЗИПолный is written on every pass, the organisation and title lines only on passes not for
    // XML and for codes 3, 6 and 63.
    if (!c.дляXML && кодыКНО(c.V)) {
        c.записать(
            QStringLiteral("КИОргКИВирт"), 1,
            Соединить({c.значение(QStringLiteral("КИОргКИ")), c.значение(QStringLiteral("КИОргКИАдрес"))},
                      CRLF));
        c.записать(QStringLiteral("ТитулДопИнформацияРасчет"), 1,
                   Соединить({c.значение(QStringLiteral("ТитулНаименованиеДокумента")),
                              c.значение(QStringLiteral("ТитулДопИнформация"))},
                             QStringLiteral(" ")));
    }
}

void СтрокиАктаШаг1(КонтекстРасчета& c) {
    // Each act copy gets its own lines; a ticked АктЗарегистр prints "зарегистрированы", else "не
    // зарегистрированы", and the title line is built only from code 3 on.
    for (int k : КонтекстРасчета::копии(QStringLiteral("Акт"))) {
        c.записать(
            QStringLiteral("АктЗИПолный"), k,
            ЗаключениеСРО(c.значение(QStringLiteral("АктЗИ"), k), c.значение(QStringLiteral("АктЗИСРО"), k)));
        c.записать(QStringLiteral("АктЗарегистрГалочка"), k,
                   c.отмечено(QStringLiteral("АктЗарегистр"), k) ? QStringLiteral("зарегистрированы")
                                                                 : QStringLiteral("не зарегистрированы"));
        if (c.V >= 3)
            c.записать(QStringLiteral("АктТитулДопИнформацияРасчет"), k,
                       Соединить({c.значение(QStringLiteral("АктТитулНаименованиеДокумента"), k),
                                  c.значение(QStringLiteral("АктТитулДопИнформация"), k)},
                                 QStringLiteral(" ")));
    }
}

void СтрокиАктаШаг2(КонтекстРасчета& c) {
    for (int k : КонтекстРасчета::копии(QStringLiteral("Акт"))) {
        auto v = [&](const char16_t* key) { return c.значение(QString::fromUtf16(key), k); };
        const QString kind =
            НайтиВКлассификаторе(c.сырое(QStringLiteral("АктВидЗак"), k), QStringLiteral("sZavv"), false);
        QString customer;
        // Example: kind "1" yields the person's name and АктФЛСнилс only, "4" the organisation and
        // its country, any other code the organisation alone, and an empty kind collects all four.
        // A register number, when present, ends the line and the whole is passed through
        // Очищенное.
        if (kind.isEmpty() || kind == QStringLiteral("1")) {
            Присоединить(customer, ИмяПоПравилу(v(u"АктФЛФам"), v(u"АктФЛИмя"), v(u"АктФЛОтч")), Запятая);
            Присоединить(customer, v(u"АктФЛСнилс"), Запятая);
        }
        if (kind != QStringLiteral("1")) {
            Присоединить(customer, v(u"АктЗакОргНаим"), Запятая);
            if (kind.isEmpty() || kind == QStringLiteral("4"))
                Присоединить(customer, v(u"АктИЮЛСтрана"), Запятая);
        }
        const QString register_ = v(u"АктЗакКР");
        if (!register_.isEmpty()) {
            Присоединить(customer, register_, Запятая);
            customer = Очищенное(customer);
        }
        c.записать(QStringLiteral("АктЗакПолный"), k, customer);
        c.записать(QStringLiteral("АктКадИнжПолный"), k,
                   ИмяПоПравилу(v(u"АктКИФИО"), v(u"АктКИИмя"), v(u"АктКИОтч")));
        c.записать(QStringLiteral("АктПочтаПолный"), k,
                   Соединить({v(u"АктКИАдресПочта"), v(u"АктКИАдресПочтаЭлектр")}, Запятая));
        c.записать(QStringLiteral("АктКадИнжАдресПолный"), k,
                   Соединить({v(u"АктКИОргКИ"), v(u"АктКИОргКИАдрес")}, Запятая));
    }
}

void ТекстыОКНХарактеристик(КонтекстРасчета& c) {
    if (c.толькоКИ || c.дляXML || !кодыКНО(c.V)) return;
    // The three heritage values of each copy are joined one per line.
    for (int k : КонтекстРасчета::копии(QStringLiteral("Характеристики")))
        c.записать(QStringLiteral("ХОКНПечать"), k,
                   Соединить({c.значение(QStringLiteral("ХОКНРегНомер"), k),
                              c.значение(QStringLiteral("ХОКНВид"), k),
                              c.значение(QStringLiteral("ХОКННаименование"), k)},
                             CRLF));
}

void ТекстыХарактеристик(КонтекстРасчета& c) {
    if (c.толькоКИ || c.дляXML || !кодыКНО(c.V)) return;
    const QString list = QStringLiteral("dType_Parameter03");
    for (int k : КонтекстРасчета::копии(QStringLiteral("Характеристики"))) {
        QString lines;
        if (const FlexGrid* g = c.таблица(QStringLiteral("ХхарактерТабл"), k))
            for (int r = 1; r < g->Rows(); ++r) {
                if (СтрокаТаблицыПустая(g, r)) continue;
                // Each filled row's column 1 is resolved to a "dType_Parameter03" code; a value
                // gets that code's unit and the line is the kind's text, a blank and the value,
                // trimmed. Example: code 01 and value 15 give the text of 01 followed by "15 м";
                // an unresolved kind leaves just "15".
                const QString code = НайтиВКлассификаторе(g->TextMatrix(r, 1), list, false);
                QString value = Очищенное(g->TextMatrix(r, 2));
                if (!value.isEmpty()) value += ЕдиницаХарактеристики(code);
                const QString kind = code.isEmpty() ? QString() : НайтиВКлассификатореТекст(code, list);
                Присоединить(lines, ОбрезатьПробелы(kind + u' ' + value), CRLF);
            }
        // No lines gives "-", as do the two cadastral-number lists when their tables have no
        // filled first column.
        c.записать(QStringLiteral("Ххарактеристика"), k, lines.isEmpty() ? QStringLiteral("-") : lines);
        c.записать(QStringLiteral("ХКадНомерИсхОН"), k,
                   столбецСписком(c.таблица(QStringLiteral("ХИДЗдание"), k)));
        c.записать(QStringLiteral("ХКадНомерВирт"), k,
                   столбецСписком(c.таблица(QStringLiteral("ХКадИного"), k)));
    }
}

void ДекларацияОКНИПриложения(КонтекстРасчета& c) {
    if (c.толькоКИ || c.дляXML || !кодыКНО(c.V)) return;
    for (int k : КонтекстРасчета::копии(QStringLiteral("Декларация"))) {
        c.записать(QStringLiteral("ДОКНПечать"), k,
                   Соединить({c.значение(QStringLiteral("ДОКНРегНомер"), k),
                              c.значение(QStringLiteral("ДОКНВид"), k),
                              c.значение(QStringLiteral("ДОКННаименование"), k)},
                             CRLF));
        QString appendices;
        if (const FlexGrid* g = c.таблица(QStringLiteral("ДДПриложения"), k))
            for (int r = 1; r < g->Rows(); ++r)
                if (!Очищенное(g->TextMatrix(r, 1)).isEmpty()) appendices += CRLF + g->TextMatrix(r, 1);
        c.записать(QStringLiteral("ДПриложенияВирт"), k,
                   appendices.isEmpty() ? QStringLiteral("-") : appendices);
    }
}

void ДекларацияОсновныеХарактеристики(КонтекстРасчета& c) {
    // Unlike the neighbouring steps this one also runs when c.дляXML or c.толькоКИ is set; only
    // the code is checked.
    if (!кодыКНО(c.V)) return;
    const QString list = QStringLiteral("dType_Parameter03");
    for (int k : КонтекстРасчета::копии(QStringLiteral("Декларация"))) {
        for (std::u16string_view key : ОснХарактеристики)
            c.записать(Текст(key), k, QStringLiteral("-"));
        const FlexGrid* g = c.таблица(QStringLiteral("ДХарОснТабл"), k);
        if (ТаблицаПустая(g)) continue;
        bool taken = false;
        for (int r = 1; r < g->Rows(); ++r) {
            if (СтрокаТаблицыПустая(g, r)) continue;
            const QString kind = g->TextMatrix(r, 1), value = g->TextMatrix(r, 2);
            // ДХарОсн and ДПлощадь are rewritten by each filled row until one with a value is met,
            // so they come from the first valued row, or from the last filled row when none has a
            // value.
            if (!taken) {
                c.записать(QStringLiteral("ДХарОсн"), k, kind);
                c.записать(QStringLiteral("ДПлощадь"), k, value);
            }
            if (Очищенное(value).isEmpty()) continue;
            taken = true;
            // Values of several rows of one kind are joined with ", " in that kind's hidden field;
            // an unresolved kind adds to ОснХарПлощадь.
            const QString code = НайтиВКлассификаторе(kind, list, false);
            QString target = Текст(ОснХарПоУмолчанию);
            for (const ЦельВида& t : ЦелиВидов)
                if (code == Текст(t.code)) target = Текст(t.hidden);
            QString text = c.значение(target, k);
            Присоединить(text, value, Запятая);
            c.записать(target, k, text);
        }
    }
}

void ДекларацияПечать(КонтекстРасчета& c) {
    for (int k : c.копииПоВкладкам(QStringLiteral("Декларация"))) {
        // The type and the name get a blank between them only when the type is set; the result
        // goes through Очищенное.
        auto joined = [&](const QString& typeKey, const QString& nameKey) {
            const QString type = c.сырое(typeKey, k);
            return Очищенное(type + (type.isEmpty() ? QString() : QStringLiteral(" ")) + c.сырое(nameKey, k));
        };
        c.записать(QStringLiteral("ДАдресМОВсе"), k,
                   joined(QStringLiteral("ДАдресМОТип"), QStringLiteral("ДАдресМО")));
        c.записать(QStringLiteral("ДАдресНПВсе"), k,
                   joined(QStringLiteral("ДАдресНПТип"), QStringLiteral("ДАдресНП")));

        QString note;
        // МПДеклПрил is read without a copy index, so it is the same for every copy. The persons
        // table is used unless empty, then the legal-entity table, and the note needs Rows() > 2,
        // two rows after row 0.
        if (c.отмечено(QStringLiteral("МПДеклПрил"))) {
            const FlexGrid* persons = c.таблица(QStringLiteral("ФизЛицо"), k);
            const FlexGrid* table = ТаблицаПустая(persons) ? c.таблица(QStringLiteral("ЮрЛицо"), k) : persons;
            if (!ТаблицаПустая(table) && table->Rows() > 2)
                note = QStringLiteral("список приведен в приложении на листах");
        }
        c.записать(QStringLiteral("ДПриложениеЕсть"), k, note);

        // The six cells are reset to "-", then the one chosen from ДХарОсн by
        // ЯчейкаХарактеристикиДекларации receives ДПлощадь.
        for (std::u16string_view key : ЯчейкиХарактеристик)
            c.записать(Текст(key), k, QStringLiteral("-"));
        c.записать(ЯчейкаХарактеристикиДекларации(c.сырое(QStringLiteral("ДХарОсн"), k)), k,
                   c.сырое(QStringLiteral("ДПлощадь"), k));

        // Marks and names are reset to "-"; the entry whose kind equals ДРФ gets "V" and, except
        // РФ, the name from ДРФИмя, and an unmatched ДРФ leaves all dashes.
        for (std::u16string_view key : ПоляОбразования)
            c.записать(Текст(key), k, QStringLiteral("-"));
        const QString body = c.сырое(QStringLiteral("ДРФ"), k);
        for (const ОтметкаОбразования& m : ОтметкиОбразований) {
            if (body != Текст(m.kind)) continue;
            c.записать(Текст(m.mark), k, QStringLiteral("V"));
            if (!m.name.empty()) c.записать(Текст(m.name), k, c.сырое(QStringLiteral("ДРФИмя"), k));
        }
    }
}
