/*
 * Builds the title-page texts about the plan's persons from raw field values. Pure helpers trim
 * value parts and join names, addresses and mail. They fill "-", or "_" for the signature, when
 * nothing is known. The pass functions read with КонтекстРасчета::сырое and write with записать,
 * which leaves every non-derived field alone. ПоляИнженераВерсии2 picks the individual's or the
 * organisation's fields by КИТип and ends with the signature name built from the full name it
 * wrote.
 */
#include "calc/PersonTexts.h"

#include "calc/PassContext.h"
#include "core/Text.h"

#include <string_view>

namespace {

// The engineer's visible fields of versions 3 and 6 and the hidden person fields holding the same.
struct ПараПолей {
    std::u16string_view source, target;
};
// ИнженерФизЛицоДляXML copies these nine pairs, from the first key to the second.
constexpr ПараПолей ПоляИнженера[] = {{u"КИФФам", u"КИФамилия"},          {u"КИФИмя", u"КИИмя"},
                                      {u"КИФОтч", u"КИОтчество"},         {u"КИДокФЮ", u"КИАттестат"},
                                      {u"КИТелефонКИ", u"КИТелефонФиз"},  {u"КИАдрес", u"КИАдресФиз"},
                                      {u"КИЭлАдрес", u"КИЭлПочтаФиз"},    {u"КИОргКИ", u"КИОргНаимФиз"},
                                      {u"КИОргКИАдрес", u"КИАдресОргФиз"}};

// The initial of a name part; a part of blanks gives the point alone.
QString заглавная(const QString& text) {
    // "  иван" gives "И.".
    return ОбрезатьПробелы(text).left(1).toUpper() + u'.';
}

QString илиПрочерк(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// Everything except "" and "-" is kept, trimmed.
QString ЧастьЗначения(const QString& value) {
    return ЕстьЗначение(value) ? ОбрезатьПробелы(value) : QString();
}

// Surname "Иванов", name "-" and patronymic "Петрович" give "Иванов Петрович". With no surname,
// the text starts with a blank.
QString ПолноеИмя(const QString& surname, const QString& name, const QString& patronymic) {
    QString out = ЧастьЗначения(surname);
    if (ЕстьЗначение(name)) out += u' ' + ЧастьЗначения(name);
    if (ЕстьЗначение(patronymic)) out += u' ' + ЧастьЗначения(patronymic);
    return илиПрочерк(out);
}

// The mail stands alone only when there is no address. Otherwise it follows the address after ",
// ".
QString АдресИПочта(const QString& address, const QString& mail) {
    QString out = ЧастьЗначения(address);
    if (out.isEmpty())
        out = ЧастьЗначения(mail);
    else if (ЕстьЗначение(mail))
        out += QStringLiteral(", ") + ОбрезатьПробелы(mail);
    return илиПрочерк(out);
}

// Splits on single blanks: "Иванов Иван Петрович" gives "Иванов И.П.". A double blank leaves
// "Иванов " without initials, and "-" gives "_".
QString ПодписьИнженера(const QString& fullName) {
    if (!ЕстьЗначение(fullName)) return QStringLiteral("_");
    const QStringList parts = fullName.split(u' ');
    QString out = parts[0];
    // parts[0] always exists, since splitting yields at least one element.
    if (parts.size() > 1) out += u' ' + (parts[1].isEmpty() ? QString() : parts[1].left(1).toUpper() + u'.');
    if (parts.size() > 2 && !parts[2].isEmpty()) out += parts[2].left(1).toUpper() + u'.';
    return out;
}

QString КраткоеИмяЗаказчика(const QString& surname, const QString& name, const QString& patronymic,
                            const QString& position, const QString& type, const QString& fullName) {
    QString out = ЧастьЗначения(surname);
    if (ЕстьЗначение(name)) out += u' ' + заглавная(name);
    if (ЕстьЗначение(patronymic)) out += заглавная(patronymic);
    if (ЕстьЗначение(position)) {
        if (!out.isEmpty()) out += QStringLiteral(", ");
        out += ОбрезатьПробелы(position);
    }
    out = илиПрочерк(out);
    // Falls back to the full name only for an individual whose short name came out as "-". "Петров
    // Пётр Ильич" gives "Петров П.И.", and an empty full name leaves "".
    if (out == QStringLiteral("-") && type == QStringLiteral("Физическое лицо")) {
        const QStringList parts = ОбрезатьПробелы(fullName).split(u' ');
        out = ОбрезатьПробелы(parts[0]);
        if (parts.size() > 1) out += u' ' + заглавная(parts[1]);
        if (parts.size() > 2) out += заглавная(parts[2]);
    }
    return out;
}

QString СтрокаЗаказчика(const QString& fullName, const QString& insurance, const QString& country) {
    QString out = ЧастьЗначения(fullName);
    for (const QString& v : {insurance, country}) {
        if (!ЕстьЗначение(v)) continue;
        if (!out.isEmpty()) out += QStringLiteral(", ");
        out += ОбрезатьПробелы(v);
    }
    return илиПрочерк(out);
}

void ИнженерФизЛицоДляXML(КонтекстРасчета& c) {
    // Raw values are copied as they are, "-" included.
    c.записать(QStringLiteral("КИТип"), 1, QStringLiteral("Физическое лицо"));
    for (const ПараПолей& p : ПоляИнженера)
        c.записать(Текст(p.target), 1, c.сырое(Текст(p.source)));
}

void ТекстыЗаказчика(КонтекстРасчета& c) {
    auto v = [&](const char16_t* key) { return c.сырое(QString::fromUtf16(key)); };
    c.записать(QStringLiteral("ЗакКР"), 1, СтрокаЗаказчика(v(u"ЗакНаим"), v(u"ЗакСНИЛС"), v(u"ЗакСтрана")));
    c.записать(QStringLiteral("ЗакФамилияИО"), 1,
               КраткоеИмяЗаказчика(v(u"ЗакФамилия"), v(u"ЗакИмя"), v(u"ЗакОтчество"), v(u"ЗакДолжность"),
                                   v(u"ЗакТип"), v(u"ЗакНаим")));
}

void СтрокиИнженера(КонтекстРасчета& c) {
    auto v = [&](const char16_t* key) { return c.сырое(QString::fromUtf16(key)); };
    c.записать(QStringLiteral("КИФИО"), 1, ПолноеИмя(v(u"КИФФам"), v(u"КИФИмя"), v(u"КИФОтч")));
    c.записать(QStringLiteral("КИАдресПочта"), 1, АдресИПочта(v(u"КИАдрес"), v(u"КИЭлАдрес")));
}

void ПоляИнженераВерсии2(КонтекстРасчета& c) {
    auto v = [&](const char16_t* key) { return c.сырое(QString::fromUtf16(key)); };
    QString fullName;
    // An individual's telephone, address and organisation come from the *Физ fields. Any other
    // type takes the organisation's contact person and adds its OGRN and accreditation.
    if (v(u"КИТип") == QStringLiteral("Физическое лицо")) {
        c.записать(QStringLiteral("КИТелефонКИ"), 1, илиПрочерк(ЧастьЗначения(v(u"КИТелефонФиз"))));
        c.записать(QStringLiteral("КИАдресПочта"), 1, АдресИПочта(v(u"КИАдресФиз"), v(u"КИЭлПочтаФиз")));
        c.записать(QStringLiteral("КИОргКИ"), 1, илиПрочерк(ЧастьЗначения(v(u"КИОргНаимФиз"))));
        fullName = ПолноеИмя(v(u"КИФамилия"), v(u"КИИмя"), v(u"КИОтчество"));
        c.записать(QStringLiteral("КИФИО"), 1, fullName);
        c.записать(QStringLiteral("КИДокФЮ"), 1, ЧастьЗначения(v(u"КИАттестат")));
    } else {
        fullName = ПолноеИмя(v(u"КИОргФамилия"), v(u"КИОргИмя"), v(u"КИОргОтчество"));
        c.записать(QStringLiteral("КИФИО"), 1, fullName);
        c.записать(QStringLiteral("КИТелефонКИ"), 1, илиПрочерк(ЧастьЗначения(v(u"КИТелефон"))));
        c.записать(QStringLiteral("КИАдресПочта"), 1, АдресИПочта(v(u"КИАдрес"), v(u"КИЭлПочта")));
        c.записать(QStringLiteral("КИОргКИ"), 1, илиПрочерк(ЧастьЗначения(v(u"КИОргНаим"))));
        // Rebuilt on every run, so that a later OGRN or accreditation reaches the line.
        QString document = ЧастьЗначения(v(u"КИОГРН"));
        if (ЕстьЗначение(v(u"КИАккр"))) {
            if (!document.isEmpty()) document += QStringLiteral(", ");
            document += ОбрезатьПробелы(v(u"КИАккр"));
        }
        c.записать(QStringLiteral("КИДокФЮ"), 1, илиПрочерк(document));
    }
    // The full name here is never empty, since ПолноеИмя gives "-" at least, which becomes "_".
    c.записать(QStringLiteral("КИФамилияИО"), 1, ПодписьИнженера(fullName));
}

void КадастровыеНомераТитула(КонтекстРасчета& c) {
    const QString number = c.сырое(QStringLiteral("ТЛКадНомер"));
    // Each target holds the number only while its flag is checked, and is cleared otherwise.
    c.записать(QStringLiteral("ТЛКадНомерРаз"), 1,
               c.отмечено(QStringLiteral("ТЛИзменение")) ? number : QString());
    c.записать(QStringLiteral("ТЛКадНомерДва"), 1,
               c.отмечено(QStringLiteral("ТЛЧасти")) ? number : QString());
}
