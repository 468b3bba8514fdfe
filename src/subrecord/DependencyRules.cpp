/*
 * Holds the eight dependency rules as constant data and answers questions about them: the field
 * name of a rule's part for the edited kind, the rule a switch field belongs to, the definition
 * rows its range spans, and whether a row of that range is enabled for a switch value. A row's
 * state is looked up in three steps: a row named exactly in `строки`, then the first segment bound
 * it does not pass, then `прочие`. Code lists end at the first view with no data.
 */
#include "subrecord/DependencyRules.h"

namespace ЗависимостиПолей {
namespace {
// One code; the other two slots stay default views with no data, which `содержит` takes as the end
// of the list.
constexpr Коды один(std::u16string_view a) {
    return Коды{{a}, false};
}
// `c` left out is a view with no data, so the list then stops after `b`.
constexpr Коды из(std::u16string_view a, std::u16string_view b, std::u16string_view c = {}) {
    return Коды{{a, b, c}, false};
}

QString текст(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}
// Views the QString's own UTF-16 buffer without copying, so the view is valid only while `s` lives
// unchanged; СостояниеСтроки keeps `value` alive for the whole call.
std::u16string_view вид(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}
} // namespace

// Order matters: ПравилоПереключателя returns the first match and `вложенные` name rules by index,
// so rule 3 nests rules 4 and 5, and rule 5 nests rule 6. In rule 3 a row before Uncompleted needs
// code 1, a row from Uncompleted up to but not including NumberRegFolder needs 2 or 4, and later
// rows, NumberRegFolder included, need 3. `Коды{{u""}, true}` lists the empty code, whose data is
// not null, so rule 6 enables its other rows for any non-empty value.
const std::array<Правило, ЧислоПравил> Правила = {{
    {.переключатель = u"GroupSnils/XMLTextNode",
     .начало = u"GroupSnils/SNILS",
     .конец = u"GroupSnils/Document/XMLText",
     .отрезки = {{{u"GroupSnils/SNILS", true, один(u"1")}}},
     .прочие = один(u"0")},
    {.переключатель = u"InputData/Documents/Document/AdditionalMap/XMLTextNode",
     .начало = u"InputData/Documents/Document/AdditionalMap/Scale",
     .конец = u"InputData/Documents/Document/AdditionalMap/DateUpdate",
     .прочие = один(u"1")},
    {.переключатель = u"PositionInObject/XMLTextNode",
     .начало = u"NotXML_PositionInObject/Position/@NumberOnPlan",
     .конец = u"PositionInObject/Levels",
     .запасноеКонец = u"PositionInObject/Level/Position/XMLText",
     .отрезки = {{{u"PositionInObject/Position/Plans", true, один(u"1")}}},
     .прочие = один(u"0"),
     .цветТаблиц = true},
    {.переключатель = u"StatementGKN/Type",
     .начало = u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode",
     .конец = u"StatementGKN/Statement/AdditionalDocument/NumberRegFolder",
     .отрезки = {{{u"StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted", false, один(u"1")},
                  {u"StatementGKN/Statement/AdditionalDocument/NumberRegFolder", false, из(u"2", u"4")}}},
     .прочие = один(u"3"),
     .цветТаблиц = true,
     .вложенные = {4, 5},
     .шагДоставки = true},
    {.переключатель = u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/XMLTextNode",
     .начало = u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other",
     .конец = u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other",
     .прочие = один(u"Other")},
    {.переключатель = u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode",
     .начало = u"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail",
     .конец = u"StatementGKN/Statement/StatementGKU/Delivery/ReceiptPostAddress",
     .строки = {{{u"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail", один(u"LinkEmail")},
                 {u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU", из(u"OKU", u"MFC")},
                 {u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC",
                  из(u"PostAddress", u"MFC")},
                 {u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AdditionalCopy",
                  из(u"OKU", u"PostAddress", u"MFC")}}},
     .прочие = ДоставкаДоступна,
     .цветТаблиц = true,
     .вложенные = {6, -1}},
    {.переключатель = u"StatementGKN/Statement/StatementGKU/Delivery/Copy/XMLTextNode",
     .начало = u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy",
     .конец = u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy",
     .строки = {{{u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy",
                  из(u"RefusalNameOKU", u"RefusalMFC")},
                 {u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy",
                  из(u"RefusalPostAddress", u"RefusalMFC")}}},
     .прочие = Коды{{u""}, true},
     .цветТаблиц = true},
    {.переключатель = u"Quantity/Qua1:Electronically",
     .начало = u"Quantity/Qua1:Original/@Quantity",
     .конец = u"Quantity/Qua1:Copy/@QuantitySheet",
     .подКлючомВида = true,
     .прочие = один(u"0"),
     .кнопкиИсправить = false},
}};

const std::array<std::u16string_view, 6> ПоляОфиса = {
    u"Requests_GZK_Realty/Organization_RR/Name_RR", u"Requests_GZK_Realty/Organization_RR/INN_RR",
    u"Requests_GZK_Realty/Organization_RR/KPP_RR",  u"Requests_GZK_Realty/Organization_RR/OGRN_RR",
    u"Requests_GZK_Realty/Organization_RR/Code_RR", u"Requests_GZK_Realty/Paper"};
const std::array<std::u16string_view, 3> ПоляДоставки = {
    u"Requests_GZK_Realty/Kind_Delivery", u"Requests_GZK_Realty/Recipient", u"Requests_GZK_Realty/Address"};

const std::array<ВидЗаявителя, 4> ВидыЗаявителя = {{
    {u"Физическое лицо", 44, u"Person", u"GKN1:Person"},
    {u"Организация", 45, u"Organization", u"GKN1:Organization"},
    {u"Орган власти", 46, {}, u"GKN1:Governance"},
    {u"Иностранная организация", 47, {}, u"GKN1:ForeignOrganization"},
}};

// For example 2 gives 2, while 0, 4 or -1 give 0, the first kind.
int ПунктВидаЗаявителя(int index) {
    return index >= 1 && index <= 3 ? index : 0;
}

// For rule 7 with kind key "AttorneyDocument", "Quantity/Qua1:Original/@Quantity" becomes
// "AttorneyDocument/GKN1:Quantity/Qua1:Original/@Quantity"; with another key K it becomes
// "K/Quantity/Qua1:Original/@Quantity".
QString ИмяПоля(const Правило& rule, std::u16string_view name, const QString& kindKey) {
    if (!rule.подКлючомВида) return текст(name);
    return kindKey +
           (kindKey == QStringLiteral("AttorneyDocument") ? QStringLiteral("/GKN1:") : QStringLiteral("/")) +
           текст(name);
}

QString ИмяПереключателя(int rule, const QString& kindKey) {
    if (rule < 0 || rule >= ЧислоПравил) return QString();
    return ИмяПоля(Правила[size_t(rule)], Правила[size_t(rule)].переключатель, kindKey);
}

// Builds each switch name for this kind and compares; only rule 7's switch depends on `kindKey`.
int ПравилоПереключателя(const QString& name, const QString& kindKey) {
    for (int i = 0; i < ЧислоПравил; ++i)
        if (name == ИмяПереключателя(i, kindKey)) return i;
    return -1;
}

bool Диапазон(int rule, const QString& kindKey, const ПоискСтроки& rowOf, int& start, int& end) {
    // For an invalid rule `start` and `end` stay untouched; otherwise both are written even when
    // false is returned, -1 marking a missing bound.
    if (rule < 0 || rule >= ЧислоПравил) return false;
    const Правило& p = Правила[size_t(rule)];
    start = rowOf(ИмяПоля(p, p.начало, kindKey));
    end = rowOf(ИмяПоля(p, p.конец, kindKey));
    // Only rule 2 has a fallback end; a default view has no data, which marks it absent.
    if (end < 0 && p.запасноеКонец.data()) end = rowOf(ИмяПоля(p, p.запасноеКонец, kindKey));
    return start >= 0 && end >= 0;
}

bool СостояниеСтроки(int rule, int row, const QString& name, const QString& value, const QString& kindKey,
                     const ПоискСтроки& rowOf) {
    if (rule < 0 || rule >= ЧислоПравил) return false;
    const Правило& p = Правила[size_t(rule)];
    const std::u16string_view v = вид(value);
    for (const ИменнаяСтрока& s : p.строки)
        if (s.имя.data() && ИмяПоля(p, s.имя, kindKey) == name) return s.коды.содержит(v);
    for (const Отрезок& s : p.отрезки) {
        // An unused segment slot has no bound and ends the list; rules 1 and 4 to 7 have no
        // segments and go straight to `прочие`.
        if (!s.до.data()) break;
        const int bound = rowOf(ИмяПоля(p, s.до, kindKey));
        // A bound missing for this kind is skipped. In rule 0 the SNILS bound is inclusive, so the
        // SNILS row and those before it need code 1 and later rows code 0.
        if (bound >= 0 && (row < bound || (s.включительно && row == bound))) return s.коды.содержит(v);
    }
    return p.прочие.содержит(v);
}

int СледующееПоле(int id, int last, const std::function<QString(int row)>& kindOfRow,
                  const std::function<bool(int id)>& focusable) {
    for (int k = id + 1; k <= last; ++k) {
        // The definition row is the id modulo 1000: from id 2005 with last 2010, ids 2006 … 2010
        // are tried with rows 6 … 10. Separator rows are passed over without asking `focusable`.
        if (kindOfRow(k % 1000) == QStringLiteral("Разделитель")) continue;
        if (focusable(k)) return k;
    }
    return -1;
}

} // namespace ЗависимостиПолей
