// The rules of the calculation command.
#include "subrecord/Calculation.h"

#include "core/Namespaces.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <pugixml.hpp>

namespace {

// Line break that joins customer lines in rule 3, and that однойСтрокой turns into a space.
const QString kCrLf = QStringLiteral("\r\n");

// One named field of the rules table: the field name, the rule number Рассчитать carries out, and
// a flag passed on as the second value of ПравилоРасчета. Several names share a number: the four
// building kinds all use rule 2, and the four floor fields all use rule 5.
struct ИмяПравила {
    const char16_t* имя;
    int номер;
    bool спрашивает;
};

// The named rules in the order they are tried.
const std::array<ИмяПравила, 27> kПравила = {{
    {u"StatementGKN/Title/RecipientName", 1, false},
    {u"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Building/XMLTextNode", 2, false},
    {u"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode", 2, false},
    {u"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Construction/XMLTextNode", 2, false},
    {u"NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode", 2, false},
    {u"NotXML_ЗакКР", 3, true},
    {u"NotXML_NotXML_Clients/Person/GroupSnils/XMLText", 4, true},
    {u"NotXML_ЧастиЭтажи", 5, true},
    {u"NotXML_НомерЭтажаПом", 5, true},
    {u"NotXML_ХНомерЭтаж", 5, true},
    {u"NotXML_ХНомерЭтажММ", 5, true},
    {u"Requests_GZK_Realty/ReqCadNum", 6, true},
    {u"Requests_GZK_Realty/ReqCondCadNum", 7, true},
    {u"Requests_GZK_Realty/ReqInventory", 7, true},
    {u"Requests_GZK_Realty/ReqRegFolder", 8, true},
    {u"Requests_GZK_Realty/SenderName", 9, true},
    {u"Requests_GZK_Realty/SenderKod", 10, true},
    {u"Requests_GZK_Realty/ReqКолМеж", 11, true},
    {u"Requests_GZK_Realty/ReqЗапрашДокумент", 12, true},
    {u"Requests_GZK_Realty/Address", 13, true},
    {u"Requests_GZK_Realty/ReqЗаявительСвед", 14, true},
    {u"NotXML_СДНаимДокумента", 15, true},
    {u"NotXML_АктИДокНаим", 16, true},
    {u"NotXML_ИДокНаим", 17, true},
    {u"NotXML_ИДДРеквДокумента", 18, true},
    {u"NotXML_ИДДНаимДокумента", 18, true},
    {u"NotXML_АктИДДРеквДокумента", 19, true},
}};

// The labels before the cells of an organisation's row, by grid column.
const std::array<const char16_t*, 10> kМеткиОрганизации = {u"",
                                                           u"",
                                                           u"",
                                                           u"ИНН: ",
                                                           u"ОГРН: ",
                                                           u"",
                                                           u"регистрационный номер: ",
                                                           u"дата регистрации: ",
                                                           u"адрес: ",
                                                           u"адрес электронной почты: "};

// Turns the table literals, which are null-terminated UTF-16, into QString for comparison.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The value as the rules compare it: cleaned, dashes and blanks alone empty.
QString очищенное(QString text) {
    return ОчиститьЗначение(text, true);
}
// Only a CR LF pair becomes a space; a lone LF stays. For example, "ул. Мира\r\nд. 5" becomes "ул.
// Мира д. 5".
QString однойСтрокой(QString text) {
    return очищенное(std::move(text)).replace(kCrLf, QStringLiteral(" "));
}

// Joins v to t with the separator; t is trimmed first where the rule says so.
void присоединить(QString& t, const QString& v, const QString& sep, bool trim) {
    // Only t is trimmed, never v. When t ends up empty, v is taken without the separator, so the
    // first item gets no leading separator. For example, joining "A" and then "B" with ", " gives
    // "A, B".
    if (trim) t = t.trimmed();
    t = t.isEmpty() ? v : t + sep + v;
}
// Empty values add nothing, not even a separator. A non-empty value always trims what has gathered
// so far first.
void присоединитьНепустое(QString& t, const QString& v, const QString& sep) {
    if (!v.isEmpty()) присоединить(t, v, sep, true);
}

// Any index outside the row, including a negative one, reads as an empty cell rather than going
// out of bounds.
QString ячейка(const QStringList& row, int col) {
    return col >= 0 && col < row.size() ? row[col] : QString();
}
// Column 0 is not looked at, so a row filled only there, or a row of zero or one cells, counts as
// empty and is skipped.
bool строкаПустая(const QStringList& row) {
    for (int c = 1; c < row.size(); ++c)
        if (!row[c].isEmpty()) return false;
    return true;
}

// Evaluates one rule for one field. It keeps references to the field name, the definitions and the
// source, so it must not outlive the objects passed to Рассчитать.
class Правила {
  public:
    Правила(const QString& name, const ОпределенияПодзаписи& d, const ИсточникРасчета& src)
        : name_(name), d_(d), src_(src) {}

    // A negative row means the definitions have no such field. значение and галочка then give an
    // empty text or 0 instead of reading the source.
    int строка(const QString& name) const { return d_.НомерЗакладки(name); }
    QString значение(const QString& name) const {
        const int r = строка(name);
        return r < 0 ? QString() : src_.Значение(r);
    }
    int галочка(const QString& name) const {
        const int r = строка(name);
        return r < 0 ? 0 : src_.Галочка(r);
    }

    // Starts from a default result and fills текст by rule number. A number with no case clears
    // писать, so nothing is written.
    ИтогРасчета run(int rule) {
        ИтогРасчета out;
        switch (rule) {
        case 1:
            out.текст = src_.Настройка(QStringLiteral("МПЗаявлениеОКУ"));
            break;
        case 2:
            изменения(out);
            break;
        case 3:
            заказчики(out);
            break;
        case 4:
            out.текст = идентификация();
            break;
        case 5:
            out.текст = положение();
            break;
        case 6:
            out.текст = src_.ПолеДокумента(QStringLiteral("ТЛКадНомер"));
            // Falls back to ХКадНомер only when ТЛКадНомер gives an empty text.
            if (out.текст.isEmpty()) out.текст = src_.ПолеДокумента(QStringLiteral("ХКадНомер"));
            break;
        case 7:
            out.текст = прежниеНомера();
            break;
        case 8:
            out.текст = src_.НомерОбращения();
            // An empty request number still returns, with the text empty and a message set.
            if (out.текст.isEmpty()) out.сообщение = текстыРасчета::kНетЗаявлений;
            break;
        case 9:
            out.текст = src_.Настройка(QStringLiteral("МПОтправительНаим"));
            break;
        case 10:
            out.текст = src_.Настройка(QStringLiteral("МПОтправительКод"));
            break;
        case 11:
            out.текст = src_.ПолеДокумента(QStringLiteral("СДВсегоЛистов"));
            break;
        case 12:
            out.текст = QStringLiteral("1");
            break;
        case 13:
            out.текст = адрес();
            break;
        case 14: {
            out.текст = src_.Настройка(QStringLiteral("МПЗаявительСвед"));
            // The declarant row gets its own XML setting as an extra write, but only when the
            // definitions have that field.
            const int declarant = строка(QStringLiteral("Requests_GZK_Realty/Declarant"));
            if (declarant >= 0)
                out.ещё.append({declarant, src_.Настройка(QStringLiteral("МПЗаявительСведXML"))});
            break;
        }
        case 15:
            out.текст = очищенное(значение(QStringLiteral("Document/Name")));
            break;
        case 16: {
            out.текст = очищенное(значение(QStringLiteral("Document/Doc1:Name")));
            const int code = строка(QStringLiteral("Document/Doc1:CodeDocument"));
            // An empty name falls back to the directory text of the document code, read through
            // that row's directory id in idCSM.
            if (out.текст.isEmpty() && code >= 0)
                out.текст = ::ТекстИзСправочника(d_.справочники, src_.Значение(code), d_.idCSM[code]);
            break;
        }
        case 17:
            out.текст = очищенное(значение(QStringLiteral("InputData/Documents/Document/Name")));
            break;
        case 18:
            out.текст = реквизиты();
            break;
        case 19:
            out.текст = реквизитыАкта();
            break;
        case 20:
            out.текст = общее();
            break;
        default:
            out.писать = false;
            break;
        }
        return out;
    }

  private:
    // Walks the tick rows from chAddress through chAddressOwner, inclusive, or through chReadiness
    // when chAddressOwner is missing. Each ticked row adds its sCM label. For example, rows 10 to
    // 13 with ticks on 11 and 13 give "label11, label13". If last stays negative, the loop never
    // runs.
    void изменения(ИтогРасчета& out) const {
        int last = строка(QStringLiteral("Uncompleted/chAddressOwner"));
        if (last < 0) last = строка(QStringLiteral("Uncompleted/chReadiness"));
        const int first = строка(QStringLiteral("Uncompleted/chAddress"));
        if (first >= 0)
            for (int r = first; r <= last; ++r)
                if (src_.Галочка(r) == 1) присоединить(out.текст, d_.sCM[r], QStringLiteral(", "), false);
        // No ticked row means nothing is written, and a warning is returned instead.
        if (out.текст.isEmpty()) {
            out.писать = false;
            out.предупреждение = текстыРасчета::kНетГалочек;
        }
    }

    // Persons come first, then organisations, each row as one line joined by CR LF. counted
    // includes rows whose line came out empty, and first keeps the first such line even if it is
    // empty. текстПервого is set only when two or more rows were counted.
    void заказчики(ИтогРасчета& out) const {
        QStringList lines;
        int counted = 0;
        QString first;
        auto add = [&](const QString& line) {
            if (++counted == 1) first = line;
            if (!line.isEmpty()) lines << line;
        };
        const int persons = строка(QStringLiteral("Clients/Person"));
        if (persons >= 0)
            for (const QStringList& row : src_.Таблица(persons)) {
                if (строкаПустая(row)) continue;
                QString line = (ячейка(row, 1) + u' ' + ячейка(row, 2) + u' ' + ячейка(row, 3)).trimmed();
                const QString id = ячейка(row, 4);
                // Column 4 may carry <ENTER> markers; they become real line breaks inside that
                // customer's line.
                if (!id.isEmpty())
                    присоединить(line, QString(id).replace(QStringLiteral("<ENTER>"), kCrLf),
                                 QStringLiteral(", "), false);
                add(line);
            }
        const int orgs = строка(QStringLiteral("Clients/Organization"));
        const int version = src_.ВерсияДокумента();
        // Version 6 and above, except 33, reads columns 2 to 9; other versions read 2 to 5. Each
        // cell is prefixed by its label. For example, at version 5, column 3 gives "ИНН: " and
        // column 4 gives "ОГРН: ".
        const bool more = version >= 6 && version != 33;
        if (orgs >= 0)
            for (const QStringList& row : src_.Таблица(orgs)) {
                if (строкаПустая(row)) continue;
                QString line;
                for (int c = 2; c <= (more ? 9 : 5); ++c) {
                    const QString v = ячейка(row, c);
                    if (!v.isEmpty())
                        присоединить(line, s(kМеткиОрганизации[size_t(c)]) + v, QStringLiteral(", "), false);
                }
                add(line);
            }
        out.текст = lines.join(kCrLf);
        if (counted >= 2) out.текстПервого = first;
    }

    // A ticked flag returns the SNILS alone. Otherwise it returns the address, then the document
    // after ", ".
    QString идентификация() const {
        if (галочка(QStringLiteral("GroupSnils/XMLTextNode")) != 0)
            return значение(QStringLiteral("GroupSnils/SNILS"));
        QString t = значение(QStringLiteral("GroupSnils/Address/XMLText")).trimmed();
        const QString doc = значение(QStringLiteral("GroupSnils/Document/XMLText")).trimmed();
        if (!doc.isEmpty()) присоединить(t, doc, QStringLiteral(", "), false);
        return t;
    }

    // The Plans row p splits the rows in two. Rows up to and including p are used only when the
    // flag is ticked, and later rows only when it is not. With no Plans row, every row needs the
    // flag unticked. For example, with p = 20 and the flag ticked, rows 0 to 20 are read and rows
    // 21 onward are skipped.
    QString положение() const {
        const int p = строка(QStringLiteral("PositionInObject/Position/Plans"));
        const bool noFloors = галочка(QStringLiteral("PositionInObject/XMLTextNode")) != 0;
        const bool wholeRows = src_.ВерсияДокумента() == 2 || src_.ВерсияДокумента() == 33;
        QString t;
        for (int r = 0; r < d_.ЧислоСтрок(); ++r) {
            const bool takes = p >= 0 && r <= p ? noFloors : !noFloors;
            const QString& name = d_.sIM[r];
            if (!takes || name.startsWith(QStringLiteral("NotXML_"))) continue;
            const QString& kind = d_.sEM[r];
            if (kind == QStringLiteral("Текст") || kind == QStringLiteral("Комбо")) {
                if (name == QStringLiteral("PositionInObject/Level/Position/XMLText")) continue;
                // The separator goes before the value, so each combo value is preceded by " - "
                // and each text value by ", ".
                присоединитьНепустое(t, однойСтрокой(src_.Значение(r)),
                                     kind == QStringLiteral("Комбо") ? QStringLiteral(" - ")
                                                                     : QStringLiteral(", "));
            } else if (kind == QStringLiteral("Таблица")) {
                if (name == QStringLiteral("PositionInObject/Position/Plans") ||
                    name == QStringLiteral("Position/Plans"))
                    continue;
                const QList<int> columns = ГрафыТаблицы(d_, r);
                for (const QStringList& row : src_.Таблица(r)) {
                    // Versions 2 and 33 take every cell whose grid column is not NotXML_. Other
                    // versions take only cells 1 and 2, the second preceded by " - ".
                    if (wholeRows) {
                        for (int c = 1; c < row.size(); ++c)
                            if (!ячейка(d_.idCSTM, columns.value(c - 1, -1))
                                     .startsWith(QStringLiteral("NotXML_")))
                                присоединитьНепустое(t, однойСтрокой(row[c]), QStringLiteral(", "));
                    } else {
                        присоединитьНепустое(t, однойСтрокой(ячейка(row, 1)), QStringLiteral(", "));
                        присоединитьНепустое(t, однойСтрокой(ячейка(row, 2)), QStringLiteral(" - "));
                    }
                }
            }
        }
        return t;
    }
    static QString ячейка(const QStringList& a, int i) { return ::ячейка(a, i); }

    // ReqCondCadNum keeps numbers whose kind maps to code "02" in dOld_Number; any other name
    // keeps code "01". Rows with an empty cleaned number are skipped.
    QString прежниеНомера() const {
        const QString wanted = name_ == QStringLiteral("Requests_GZK_Realty/ReqCondCadNum")
                                   ? QStringLiteral("02")
                                   : QStringLiteral("01");
        QString t;
        for (const QStringList& row : src_.ТаблицаДокумента(QStringLiteral("ХКадНомераДо"))) {
            const QString number = очищенное(ячейка(row, 2));
            if (number.isEmpty() ||
                src_.КодСписка(очищенное(ячейка(row, 1)), QStringLiteral("dOld_Number")) != wanted)
                continue;
            присоединить(t, number, QStringLiteral(", "), false);
        }
        return t;
    }

    // The declarant value is an XML fragment; after namespaces are added it is parsed. A value
    // that is empty or does not parse gives an empty address.
    QString адрес() const {
        QString xml = очищенное(значение(QStringLiteral("Requests_GZK_Realty/Declarant")));
        if (xml.isEmpty()) return QString();
        ДобавитьПространстваИмен(xml);
        pugi::xml_document doc;
        const QByteArray utf8 = xml.toUtf8();
        if (!doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8))
            return QString();
        const bool agent = очищенное(значение(QStringLiteral("Requests_GZK_Realty/Recipient"))) ==
                           QStringLiteral("Представитель");
        const bool post = очищенное(значение(QStringLiteral("Requests_GZK_Realty/Kind_Delivery"))) ==
                          QStringLiteral("Почтовым отправлением");
        // Delivery by post reads Location/XMLText, otherwise E-mail. A representative recipient
        // puts Agent first but keeps that leaf. For example, post with a representative tries
        // //Agent/Location/XMLText, then Organization, then Person.
        const char* leaf = post ? "/Location/XMLText" : "/E-mail";
        std::array<const char*, 3> order = {"Person", "Organization", "Agent"};
        if (post) order = {"Organization", "Person", "Agent"};
        if (agent) order = {"Agent", "Organization", "Person"};
        for (const char* who : order) {
            const std::string path = std::string("//") + who + leaf;
            try {
                const pugi::xpath_node node = doc.select_node(path.c_str());
                const QString text = QString::fromUtf8(node.node().text().get()).trimmed();
                // The first kind with a non-empty trimmed text wins. An XPath error on one kind
                // moves on to the next.
                if (node && !text.isEmpty()) return text;
            } catch (const pugi::xpath_exception&) {
            }
        }
        return QString();
    }

    // Rows whose cleaned values make the details of a document, joined by ", ".
    template <class Takes> QString детали(Takes&& takes) const {
        // Skips rows with an empty name or a NotXML_ name, then asks takes with the row, its name
        // and its kind. The cleaned values that remain are joined by ", ".
        QString t;
        for (int r = 0; r < d_.ЧислоСтрок(); ++r) {
            const QString& name = d_.sIM[r];
            if (name.isEmpty() || name.startsWith(QStringLiteral("NotXML_")) || !takes(r, name, d_.sEM[r]))
                continue;
            присоединитьНепустое(t, очищенное(src_.Значение(r)), QStringLiteral(", "));
        }
        return t;
    }

    QString реквизиты() const {
        // Both names of rule 18 come here. The names variant leaves out only the combined
        // issue-organ field. The other variant leaves out the document code and name fields, under
        // both spellings of the input section.
        const bool names = name_ == QStringLiteral("NotXML_ИДДНаимДокумента");
        return детали([&](int, const QString& name, const QString& kind) {
            for (const char16_t* k : {u"Таблица", u"Исправить", u"Обзор", u"ГалочкаНет", u"ГалочкаДа"})
                if (kind == s(k)) return false;
            if (names) return name != QStringLiteral("Document/IssueOrgan&Document/DocI3:IssueOrgan");
            return name != QStringLiteral("InputData/Documents/Document/CodeDocument") &&
                   name != QStringLiteral("InputData/Documents/Document/Name") &&
                   name != QStringLiteral("Input_Data/Documents/Document/Name");
        });
    }

    // Unlike реквизиты, tick rows are kept. It also drops the Doc1 name and code, and any row
    // whose directory id is dApplied_file_kind.
    QString реквизитыАкта() const {
        return детали([&](int r, const QString& name, const QString& kind) {
            for (const char16_t* k : {u"Таблица", u"Исправить", u"Обзор"})
                if (kind == s(k)) return false;
            return name != QStringLiteral("Document/Doc1:Name") &&
                   name != QStringLiteral("Document/Doc1:CodeDocument") &&
                   d_.idCSM[r] != QStringLiteral("dApplied_file_kind");
        });
    }

    // Rule 20 gathers every named row except NotXML_ and Исправить rows. A plain value is put on
    // one line. A table, other than Position/Plans, gives every cell whose grid column is not
    // NotXML_.
    QString общее() const {
        QString t;
        for (int r = 0; r < d_.ЧислоСтрок(); ++r) {
            const QString& name = d_.sIM[r];
            if (name.isEmpty() || name.startsWith(QStringLiteral("NotXML_"))) continue;
            const QString& kind = d_.sEM[r];
            if (kind == QStringLiteral("Исправить")) continue;
            if (kind != QStringLiteral("Таблица")) {
                присоединитьНепустое(t, однойСтрокой(src_.Значение(r)), QStringLiteral(", "));
                continue;
            }
            if (name == QStringLiteral("Position/Plans")) continue;
            const QList<int> columns = ГрафыТаблицы(d_, r);
            for (const QStringList& row : src_.Таблица(r))
                for (int c = 1; c < row.size(); ++c)
                    if (!ячейка(d_.idCSTM, columns.value(c - 1, -1)).startsWith(QStringLiteral("NotXML_")))
                        присоединитьНепустое(t, однойСтрокой(row[c]), QStringLiteral(", "));
        }
        return t;
    }

    // References to what Рассчитать was given; the temporary Правила never outlives them.
    const QString& name_;
    const ОпределенияПодзаписи& d_;
    const ИсточникРасчета& src_;
};

} // namespace

// The table is tried in order, and the first exact name match wins. Without a match, a calculation
// mark of "1" selects rule 20; anything else gives no rule.
std::optional<ПравилоРасчета> ПравилоРасчетаПоля(const QString& name, const QString& calculationMark) {
    for (const ИмяПравила& rule : kПравила)
        if (name == s(rule.имя)) return ПравилоРасчета{rule.номер, rule.спрашивает};
    if (calculationMark == QStringLiteral("1")) return ПравилоРасчета{20, true};
    return std::nullopt;
}

// A fresh Правила for each call, so nothing carries over from one calculation to the next.
ИтогРасчета Рассчитать(int rule, const QString& name, const ОпределенияПодзаписи& d,
                       const ИсточникРасчета& src) {
    return Правила(name, d, src).run(rule);
}

// An empty active control name, or one of the listed names, targets the grid row under edit; any
// other control targets the focused field.
int ПолеДляРасчета(const QString& activeName, int gridUnderEdit, int focusedField) {
    if (activeName.isEmpty() || activeName == QLatin1String("CmU2") || activeName == QLatin1String("ICm1") ||
        activeName == QLatin1String("txtEdit") || activeName == QLatin1String("CmT"))
        return gridUnderEdit;
    return focusedField;
}

// Starts at the table's first grid column and walks consecutive columns while sRtM still names the
// table, leaving out those whose iWtM is "-1". For example, if columns 7 to 9 belong and 8 has
// "-1", the result is {7, 9}. With an empty name or no start column, the list is empty.
QList<int> ГрафыТаблицы(const ОпределенияПодзаписи& d, int row) {
    QList<int> out;
    const QString table = ОпределенияПодзаписи::ячейка(d.sIM, row);
    const int first = table.isEmpty() ? -1 : d.НомерНачальныйТаблицы(table);
    for (int c = std::max(first, 0); first >= 0 && c < d.ЧислоГраф() && d.sRtM[c] == table; ++c)
        if (d.iWtM[c] != QStringLiteral("-1")) out << c;
    return out;
}
