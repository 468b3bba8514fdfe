/*
 * Converts between the editor's controls (ПоляПодзаписи, guided by its ОпределенияПодзаписи) and
 * an XML fragment held as text, using pugixml. ПрочитатьФрагмент parses the text and, for each
 * definition row with a control, finds the first element at the row's path and shows it by field
 * kind; grids go through ПрочитатьТаблицу. ПостроитьФрагмент creates a root from the first row's
 * section, then lets a Builder write every participating field and grid cell, creating missing
 * elements on the way. ТекстФрагмента serialises the result. The settings tabs use the same value
 * rules but read and write through get/set callbacks instead of XML. Further helpers cover the
 * readable summary text, declarant branch selection, default grid rows and statement defaults.
 */
#include "subrecord/SubrecordFragment.h"

#include "core/Cadastral.h"
#include "core/Namespaces.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "exchange/Password.h"

#include <QDate>
#include <QUrl>
#include <array>
#include <string>

// A password field shows this text in place of the stored password. ЗаписатьНастройки treats a
// field that still holds it as unchanged.
const QString kТекстПароля = QStringLiteral("морозный фонарь");

namespace {

std::string u8(const QString& s) {
    // Qt's toStdString gives UTF-8, which matches the char strings pugixml is used with here.
    return s.toStdString();
}
QString qs(const char* s) {
    return QString::fromUtf8(s);
}

// Field and column names with this prefix are print-only. Building skips them, and grids use them
// for the readable-text column.
const QString kNotXml = QStringLiteral("NotXML_");

// Kinds of field as the definitions name them.
bool is(const QString& kind, const char16_t* name) {
    return kind == QStringView(name);
}

// The nine request fields locked by the delivery and organisation switches.
const QString kЗапрос = QStringLiteral(
    "&Requests_GZK_Realty/Organization_RR/Name_RR&Requests_GZK_Realty/Organization_RR/INN_RR"
    "&Requests_GZK_Realty/Organization_RR/KPP_RR&Requests_GZK_Realty/Organization_RR/OGRN_RR"
    "&Requests_GZK_Realty/Organization_RR/Code_RR&Requests_GZK_Realty/Paper&Requests_GZK_Realty/Kind_Delivery"
    "&Requests_GZK_Realty/Recipient&Requests_GZK_Realty/Address&");

// The four tables whose name is no element of its own: their rows stand under the root.
bool tableUnderRoot(const QString& name, const QString& kindKey) {
    // Besides the four named tables, every table of the three neighbour/encumbrance kinds also
    // puts its rows directly under the root.
    static const QStringList names = {
        QStringLiteral("Requests_GZK_Realty/ReqДокументы"), QStringLiteral("Clients/Organization"),
        QStringLiteral("StatementGKN/Declarants"), QStringLiteral("Clients/Person")};
    return names.contains(name) || kindKey == QStringLiteral("OwnerNeighbours") ||
           kindKey == QStringLiteral("ParcelNeighbours") || kindKey == QStringLiteral("Encumbrance");
}

// Tables whose rows are single elements below one shared element.
bool keepRowTable(const QString& name, const QString& kindKey) {
    // In these tables a row's first cell creates the row element. Further cells of that row reuse
    // it, and the next row gets a new one.
    return kindKey == QStringLiteral("Encumbrance") ||
           name == QStringLiteral("StatementGKN/AppliedDocuments") ||
           name == QStringLiteral("StatementGKN/Declarants");
}

QString cleaned(QString v, bool dashToEmpty) {
    return ОчиститьЗначение(v, dashToEmpty);
}

QString dictionaryText(const ОпределенияПодзаписи& d, const QString& code, const QString& id) {
    return НайтиВКлассификатореТекстM(d.справочники, code, id);
}

// A stored yyyy-MM-dd as dd.MM.yyyy; a text that is no such date as stored.
QString shownDate(const QString& v) {
    // Only the first ten characters are parsed, so a time part is ignored: "2020-05-01T10:00" is
    // shown as "01.05.2020".
    const QDate date = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : v;
}

// Whether the element's names from the root down match the steps' tail.
bool matchesTail(pugi::xml_node e, const std::vector<std::string>& steps) {
    // A suffix match: steps are compared from the last backward while walking up the parents, and
    // any ancestors above the first step are allowed. Example with steps [a, b]: an element b
    // whose parent is a matches at any depth. A path longer than the element's depth reaches the
    // document node, which is not an element, so the result is false.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!e || e.type() != pugi::node_element || *it != e.name()) return false;
        e = e.parent();
    }
    return true;
}

void collect(pugi::xml_node e, const std::vector<std::string>& steps, std::vector<pugi::xml_node>& out) {
    // Non-elements are skipped without descent. Elements are always entered, so a match nested
    // inside another match is collected as well, in document order.
    ОбойтиПотомков(e, [&](const pugi::xml_node& c) {
        if (c.type() != pugi::node_element) return ШагОбхода::Мимо;
        if (steps.back() == c.name() && matchesTail(c, steps)) out.push_back(c);
        return ШагОбхода::Внутрь;
    });
}

std::vector<std::string> stepsOf(const QString& path) {
    std::vector<std::string> steps;
    // Empty segments are dropped, so "//a/b" and "a/b" both give [a, b].
    for (const QString& s : path.split(u'/', Qt::SkipEmptyParts))
        steps.push_back(u8(s));
    return steps;
}

// The last element in document order that "//" + path selects: searched from
// the end, so that the rows just written are found first.
pugi::xml_node lastAnywhere(const pugi::xml_node& doc, const std::vector<std::string>& steps) {
    // Visits nodes in reverse document order. It descends to the deepest last descendant, then
    // steps to each previous sibling's deepest last descendant, and climbs to the parent when a
    // node has no previous sibling. For <r><a/><b><c/></b></r> the order is c, b, a, r. Reaching
    // the document node ends the search with no result.
    if (steps.empty()) return {};
    pugi::xml_node n = doc.last_child();
    while (n) {
        // Descend to the last descendant first, then walk back in reverse document order.
        while (n.last_child())
            n = n.last_child();
        for (;;) {
            if (n.type() == pugi::node_element && steps.back() == n.name() && matchesTail(n, steps)) return n;
            if (n.previous_sibling()) {
                n = n.previous_sibling();
                break;
            }
            n = n.parent();
            if (!n || n.type() == pugi::node_document) return {};
        }
    }
    return {};
}

// Sets the attribute, making it when missing.
void setAttribute(pugi::xml_node e, const QString& name, const QString& value) {
    const std::string n = u8(name);
    pugi::xml_attribute a = e.attribute(n.c_str());
    // pugixml's attribute() returns an empty handle when the attribute is absent, which is what
    // makes the append branch run.
    if (!a) a = e.append_attribute(n.c_str());
    a.set_value(u8(value).c_str());
}

// The step `q` made under `parent`: an empty attribute of it for "@name"
// (the parent then stands for the step), else a new child; none without a parent.
pugi::xml_node madeStep(pugi::xml_node parent, const QString& q) {
    // A plain step always appends a new child, even when one of that name exists. An attribute
    // step leaves the parent as the element, so the caller later sets the attribute's value on it.
    if (!parent) return {};
    if (!q.startsWith(u'@')) return parent.append_child(u8(q).c_str());
    setAttribute(parent, q.mid(1), QString());
    return parent;
}

void setText(pugi::xml_node e, const QString& value) {
    // All existing children are removed first, so writing again replaces the text. An empty value
    // leaves the element with no children.
    УдалитьПотомковXML(e);
    if (!value.isEmpty()) e.append_child(pugi::node_pcdata).set_value(u8(value).c_str());
}

// Replaces the element by the root of the parsed fragment (nothing when it
// does not parse); false when a non-empty value did not parse.
bool embed(pugi::xml_node element, const QString& value, const QString& readable = QString(),
           const QString& readableName = QString()) {
    // The element is removed in every case. With an empty value, parsing is skipped and ok stays
    // true, so the element simply disappears. The copy is inserted only under an element parent.
    // When readable text is given, it goes into a child of the copied root named readableName,
    // created if missing.
    pugi::xml_node parent = element.parent();
    pugi::xml_document nested;
    bool ok = true;
    if (!value.isEmpty()) ok = РазобратьФрагмент(nested, value);
    if (ok && nested.document_element() && parent && parent.type() == pugi::node_element) {
        pugi::xml_node root = parent.insert_copy_before(nested.document_element(), element);
        if (!readable.isEmpty()) {
            const std::string n = u8(readableName);
            pugi::xml_node child = root.child(n.c_str());
            if (!child) child = root.append_child(n.c_str());
            setText(child, СПереводамиСтрок(readable));
        }
    }
    УдалитьУзелXML(element);
    return ok;
}

// The shared state of one building pass: container is where table rows are made and is reset to
// root after each table, keepRow tells cellElement whether the current row element can be reused,
// and error keeps only the first message.
struct Builder {
    ПоляПодзаписи& f;
    const ОпределенияПодзаписи& d;
    int kindIndex;
    QString kindKey;
    pugi::xml_document& doc;
    pugi::xml_node root, container;
    bool keepRow = false;
    QString error;

    // Field mode: the first element at every prefix of the path, the missing ones made.
    pugi::xml_node fieldElement(QString path, const QString& section) {
        // A path with no '/' only matches the root name. Otherwise a leading section name is
        // dropped. For example, with section "Input_Data/Documents/Document" and path
        // "Document/Name", the path becomes "Name", which is then looked up as root name +
        // "/Name". The second block handles the "InputData/Documents/" form the same way.
        path = БезПрефиксовРазделов(path);
        const QString rootName = qs(container.name());
        if (!path.contains(u'/')) return path == rootName ? container : pugi::xml_node();
        const QString s1 = QString(section).remove(QStringLiteral("Input_Data/Documents/"));
        if (path.startsWith(s1 + u'/')) path = path.mid(s1.size() + 1);
        if (path.contains(u'/')) {
            const QString s2 = QString(section).remove(QStringLiteral("InputData/Documents/"));
            if (path.startsWith(s2 + u'/')) path = path.mid(s2.size() + 1);
        }
        // Fast path: the whole element already exists.
        if (pugi::xml_node e = НайтиУзелПоПолномуПути(container, rootName + u'/' + path, 0)) return e;
        const QStringList steps = path.split(u'/');
        QString p;
        pugi::xml_node e;
        // Walks the steps and makes any missing one. An '@' step is looked up at the path so far,
        // because the attribute belongs to its parent element. A made step's parent is the
        // container at the first step, and after that the element at the prefix already walked.
        for (const QString& q : steps) {
            const QString at = rootName + (p.isEmpty() ? QString() : u'/' + p);
            e = НайтиУзелПоПолномуПути(container, q.contains(u'@') ? at : at + u'/' + q, 0);
            if (!e) {
                pugi::xml_node parent = steps.size() > 1 && !p.isEmpty()
                                            ? НайтиУзелПоПолномуПути(container, rootName + u'/' + p, 0)
                                            : container;
                e = madeStep(parent, q);
            }
            p += (p.isEmpty() ? QString() : QStringLiteral("/")) + q;
        }
        return e;
    }

    // Table mode: the step before the last is the row element, made anew
    // unless the row already has one (keepRow); the last step is always new.
    pugi::xml_node cellElement(QString path) {
        // The first step names the table and is never made; building starts under it. A one-step
        // path returns no element. Trace for "T/Row/Cell" with keepRow false: "Row" is new under
        // the container, and "Cell" is new under the last T/Row in the document. Once the first
        // cell sets keepRow, the remaining cells of that row find and reuse that Row.
        path = БезПрефиксовРазделов(path);
        if (path.startsWith(kNotXml)) path = path.mid(kNotXml.size());
        const QStringList steps = path.split(u'/');
        QString p = steps.value(0);
        pugi::xml_node e;
        const int n = int(steps.size()) - 1;
        for (int k = 1; k <= n; ++k) {
            const QString& q = steps[k];
            const bool mustMake = k == n || (k == n - 1 && !keepRow);
            pugi::xml_node found;
            if (!mustMake) found = lastAnywhere(doc, stepsOf(q.contains(u'@') ? p : p + u'/' + q));
            if (found)
                e = found;
            else {
                // The container stands for the prefix when their names match; otherwise the last
                // element anywhere matching the prefix is the parent.
                pugi::xml_node parent = qs(container.name()) == p ? container : lastAnywhere(doc, stepsOf(p));
                e = madeStep(parent, q);
            }
            p += u'/' + q;
        }
        return e;
    }

    // The value a field writes (rule of the building pass); locked: a locked request field.
    QString fieldValue(int id, int r, bool settingsMode, bool& locked) {
        const QString kind = d.sEM.value(r), name = d.sIM.value(r), dict = d.idCSM.value(r);
        const QString raw = f.значение(id);
        QString v;
        locked = false;
        if (is(kind, u"Пароль"))
            v = ЗашифроватьПароль(raw);
        else if (kЗапрос.contains(u'&' + name + u'&') && f.заблокировано(id)) {
            locked = true;
            return QString();
        } else if (is(kind, u"ГалочкаДа") || is(kind, u"ГалочкаНет")) {
            const bool off = raw == QStringLiteral("0") || raw.isEmpty();
            if (settingsMode) return off ? QStringLiteral("0") : QStringLiteral("1");
            return off ? QStringLiteral("Нет") : QStringLiteral("Да");
        } else if (is(kind, u"Дата") || is(kind, u"Обзор") || !dict.isEmpty())
            v = raw;
        else
            v = cleaned(raw, false);
        if (v == QStringLiteral("-")) v.clear();
        if (is(kind, u"Комбо") && !v.isEmpty() && !dict.isEmpty() &&
            !dict.contains(QStringLiteral("dVibrat")))
            v = КодИзСправочника(d.справочники, v, dict);
        if (is(kind, u"ТекстДата") && !v.isEmpty()) v = ДатаВФорматXML(v);
        if (const QString cad = d.sFCadNM.value(r); !v.isEmpty() && !cad.isEmpty())
            v = ПроверитьКадастровыйНомер(v, ЧислоЯчейки(cad), QString(), -1, QString(), true, false, false);
        if (const int max = ЧислоЯчейки(d.kolSimvM.value(r));
            !d.kolSimvM.value(r).isEmpty() && v.size() > max)
            v = v.left(max);
        return v;
    }

    void writeField(int id, int r) {
        bool locked = false;
        const QString v = fieldValue(id, r, false, locked);
        const bool required = d.sXMLOM.value(r) == QStringLiteral("1");
        // An empty value is still written, as an empty element, when the row is marked required
        // and the field is not locked.
        if (v.isEmpty() && !(required && !locked)) return;
        const QString kind = d.sEM.value(r);
        // A name may list several '&'-separated paths, and the value is written to each of them.
        for (const QString& alt : d.sIM.value(r).split(u'&')) {
            pugi::xml_node e = fieldElement(alt, d.sRM.value(r));
            if (!e) continue;
            // A compound field with a dictionary id holds XML, which replaces the element in
            // place. A value that fails to parse records an error but does not stop the pass.
            if (is(kind, u"Исправить") && !d.idCSM.value(r).isEmpty()) {
                if (!embed(e, v) && error.isEmpty())
                    error = QStringLiteral("сведения поля \"") + d.sCM.value(r) +
                            QStringLiteral("\" повреждены, введите их заново");
            } else if (alt.contains(u'@'))
                setAttribute(e, alt.mid(alt.indexOf(u'@') + 1), v);
            else
                setText(e, v);
        }
    }

    // Grid row 0 and column 0 are skipped. Grid column c maps to column row first + c − 1. For
    // example, with first = 10 and 4 grid columns, columns 1 to 3 map to rows 10 to 12. A grid
    // holding nothing but empty cells and dashes writes nothing, not even required columns.
    void writeTable(int id, int r) {
        СеткаПоля* g = f.сетка(id);
        if (!g || ТаблицаПустаяИлиПрочеркиСетки(*g)) return;
        const QString name = d.sIM.value(r);
        const int first = d.НомерНачальныйТаблицы(name);
        if (first < 0) return;
        const int cols = g->Cols();
        for (const QString& alt : name.split(u'&')) {
            // When the table's own element cannot be found or made, that alternative is skipped
            // and the container goes back to the root.
            container = tableUnderRoot(alt, kindKey) ? root : fieldElement(alt, d.sRM.value(r));
            if (!container) {
                container = root;
                continue;
            }
            for (int row = 1; row < g->Rows(); ++row) {
                // keepRow is reset at the start of every row, so a new row element is made unless
                // this table keeps rows.
                keepRow = keepRowTable(alt, kindKey);
                // Row emptiness is judged on at most the first 90 data columns.
                if (СтрокаПустаСетки(*g, row, std::min(90, cols - 1))) continue;
                for (int c = 1; c < cols; ++c) {
                    const int k = first + c - 1;
                    // Mapping stops at the first column row that belongs to another table or lies
                    // past the end, so extra grid columns are ignored.
                    if (k >= d.ЧислоГраф() || d.sRtM.value(k).compare(name, Qt::CaseInsensitive) != 0) break;
                    const QString col = d.sItM.value(k);
                    if (col.isEmpty() || col.startsWith(kNotXml)) continue;
                    if (d.idCSTM.value(k).startsWith(kNotXml))
                        writeCompoundCell(*g, row, c, k);
                    else
                        writeCell(*g, row, c, k);
                }
            }
            container = root;
        }
    }

    // The cell holds an XML fragment that replaces the cell element. Readable text is taken from
    // two columns to the left when that column's name contains XMLTextAddr, otherwise from one
    // column to the left when it names XMLText (not XMLTextNode). That text is written into a
    // matching child of the embedded root.
    void writeCompoundCell(СеткаПоля& g, int row, int c, int k) {
        QString v = cleaned(g.TextMatrix(row, c), false);
        if (v == QStringLiteral("-")) v.clear();
        const bool required = d.sXMLOTM.value(k) == QStringLiteral("1");
        if (v.isEmpty() && !required) return;
        for (const QString& alt : d.sItM.value(k).split(u'&')) {
            pugi::xml_node e = cellElement(alt);
            if (!e) continue;
            keepRow = true;
            QString readable, readableName;
            // Maps grid column cc to its column row, counting from the current column's row k.
            auto columnName = [&](int cc) { return d.sItM.value(k - c + cc); };
            if (c >= 3 && !cleaned(g.TextMatrix(row, c - 2), true).isEmpty() &&
                columnName(c - 2).contains(QStringLiteral("XMLTextAddr"))) {
                readable = cleaned(g.TextMatrix(row, c - 2), true);
                readableName = QStringLiteral("XMLTextAddr");
            } else if (c >= 2 && !cleaned(g.TextMatrix(row, c - 1), true).isEmpty() &&
                       columnName(c - 1).contains(QStringLiteral("XMLText")) &&
                       !columnName(c - 1).contains(QStringLiteral("XMLTextNode"))) {
                readable = cleaned(g.TextMatrix(row, c - 1), true);
                readableName = QStringLiteral("XMLText");
            }
            // The table caption in the message comes from the field row whose name equals this
            // column row's table.
            if (!embed(e, v, readable, readableName) && error.isEmpty())
                error = QStringLiteral("сведения в строке ") + QString::number(row) +
                        QStringLiteral(" таблицы \"") + d.sCM.value(d.НомерЗакладки(d.sRtM.value(k))) +
                        QStringLiteral("\" повреждены, введите их заново");
        }
    }

    // Column editor code "10" turns dictionary text into a code. Editor code "30", or the named
    // registration date column, is converted to XML date format. Dictionary values are not
    // cleaned. Cadastral check, truncation and the required rule follow the same order as in
    // fieldValue.
    void writeCell(СеткаПоля& g, int row, int c, int k) {
        const QString dict = d.idCSTM.value(k), editor = d.ICmm.value(k), col = d.sItM.value(k);
        QString v = dict.isEmpty() ? cleaned(g.TextMatrix(row, c), false) : g.TextMatrix(row, c);
        if (v == QStringLiteral("-")) v.clear();
        if (editor == QStringLiteral("10") && !v.isEmpty() && !dict.isEmpty() &&
            !dict.contains(QStringLiteral("dVibrat")))
            v = КодИзСправочника(d.справочники, v, dict);
        if (!v.isEmpty() &&
            (col == QStringLiteral("Clients/Organization/RegDate") || editor == QStringLiteral("30")))
            v = ДатаВФорматXML(v);
        if (const QString cad = d.sFCadNTM.value(k); !v.isEmpty() && !cad.isEmpty())
            v = ПроверитьКадастровыйНомер(v, ЧислоЯчейки(cad), QString(), -1, QString(), true, false, false);
        if (const QString max = d.kolSimvTM.value(k); !max.isEmpty() && v.size() > ЧислоЯчейки(max))
            v = v.left(ЧислоЯчейки(max));
        if (!v.isEmpty() || d.sXMLOTM.value(k) == QStringLiteral("1")) {
            for (const QString& alt : col.split(u'&')) {
                pugi::xml_node e = cellElement(alt);
                if (!e) continue;
                keepRow = true;
                if (alt.contains(u'@'))
                    setAttribute(e, alt.mid(alt.indexOf(u'@') + 1), v);
                else
                    setText(e, v);
            }
        }
    }

    // Row 0 and column 0 are not checked, and a cell holding only "-" counts as empty.
    static bool ТаблицаПустаяИлиПрочеркиСетки(const СеткаПоля& g) {
        for (int r = 1; r < g.Rows(); ++r)
            if (!СтрокаПустаСетки(g, r, g.Cols() - 1)) return false;
        return true;
    }
    static bool СтрокаПустаСетки(const СеткаПоля& g, int row, int last) {
        for (int c = 1; c <= last; ++c) {
            const QString t = g.TextMatrix(row, c);
            if (!t.isEmpty() && t != QStringLiteral("-")) return false;
        }
        return true;
    }
};

bool anyDataCell(const СеткаПоля& g) {
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c)
            if (const QString t = g.TextMatrix(r, c); !t.isEmpty() && t != QStringLiteral("-")) return true;
    return false;
}

} // namespace

// ---- names and paths ----

QString БезПрефиксовРазделов(QString name) {
    // Removes every occurrence of both prefixes, not only at the start.
    name.remove(QStringLiteral("Input_Data/Documents/"));
    name.remove(QStringLiteral("InputData/Documents/"));
    return name;
}

// Only the first of '&'-separated alternatives is read: "A/B&A/C" gives "A/B".
QString ПутьЧтения(const QString& name) {
    QString p = БезПрефиксовРазделов(name);
    if (const qsizetype amp = p.indexOf(u'&'); amp >= 0) p = p.left(amp);
    return p;
}

// The last step of the section key with the prefixes removed: "Input_Data/Documents/Document"
// gives "Document", and a key with no '/' is returned as it is.
QString КореньВида(const QString& sectionKey) {
    const QString key = БезПрефиксовРазделов(sectionKey);
    return key.mid(key.lastIndexOf(u'/') + 1);
}

// A path beginning with "//" is a suffix match anywhere in the document. Any other path is
// absolute: its first step must be the root element's name, or the given node's own name when it
// is not a document. Each later step takes the children with exactly that name. Attribute steps
// are not handled, so callers strip them first.
std::vector<pugi::xml_node> ВыбратьЭлементы(const pugi::xml_node& doc, const QString& path) {
    std::vector<pugi::xml_node> out;
    const bool anywhere = path.startsWith(QStringLiteral("//"));
    const std::vector<std::string> steps = stepsOf(path);
    if (steps.empty() || !doc) return out;
    if (anywhere) {
        collect(doc, steps, out);
        return out;
    }
    // From the document node: the first step is the root element.
    pugi::xml_node root = doc;
    if (doc.type() == pugi::node_document)
        for (root = doc.first_child(); root && root.type() != pugi::node_element;
             root = root.next_sibling()) {
        }
    if (!root || steps[0] != root.name()) return out;
    std::vector<pugi::xml_node> level{root};
    for (size_t i = 1; i < steps.size(); ++i) {
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& e : level)
            for (pugi::xml_node c = e.child(steps[i].c_str()); c; c = c.next_sibling(steps[i].c_str()))
                next.push_back(c);
        // A level with no matches empties the list, which ends up empty.
        level.swap(next);
    }
    // Document order: the parents were in document order and their children follow them in order.
    return level;
}

pugi::xml_node ПервыйЭлемент(const pugi::xml_node& doc, const QString& path) {
    const std::vector<pugi::xml_node> all = ВыбратьЭлементы(doc, path);
    return all.empty() ? pugi::xml_node() : all.front();
}

// ---- declarant ----

bool ПолеУчаствует(const QString& kindKey, bool new03, int kindIndex, const QString& name) {
    // Kinds other than Declarant, and print fields, always take part. In the older variant, index
    // 0 takes only Person fields and every other index takes the rest. In the newer one, a field
    // naming a branch other than the chosen one is excluded, while a field naming none is
    // included.
    if (kindKey != QStringLiteral("Declarant") || name.startsWith(kNotXml)) return true;
    if (!new03)
        return kindIndex == 0 ? name.contains(QStringLiteral("Person"))
                              : !name.contains(QStringLiteral("Person"));
    static const std::array<const char16_t*, 4> branches = {u"GKN1:Person", u"GKN1:Organization",
                                                            u"GKN1:Governance", u"GKN1:ForeignOrganization"};
    // An index outside 0 to 3 excludes every declarant field; that is what ИндексВидаЗаявителя
    // returns when no box is ticked.
    if (kindIndex < 0 || kindIndex > 3) return false;
    for (int i = 0; i < 4; ++i)
        if (i != kindIndex && name.contains(QString::fromUtf16(branches[size_t(i)]))) return false;
    return true;
}

int ИндексВидаЗаявителя(bool new03, const std::vector<bool>& ticked) {
    // Returns the first ticked branch. With none ticked it returns one past the last branch: 2 for
    // the older variant and 4 for the newer one. The 4 excludes every field in ПолеУчаствует,
    // whereas the older 2 selects the non-Person fields.
    const int last = new03 ? 3 : 1;
    for (int i = 0; i <= last; ++i)
        if (size_t(i) < ticked.size() && ticked[size_t(i)]) return i;
    return last + 1;
}

int ВидЗаявителяФрагмента(const pugi::xml_node& root, bool new03) {
    // A null root, or a root with none of the checked children, gives branch 0.
    if (!root) return 0;
    if (new03) {
        if (root.child("GKN1:Organization")) return 1;
        if (root.child("GKN1:Governance")) return 2;
        if (root.child("GKN1:ForeignOrganization")) return 3;
        return 0;
    }
    if (root.child("Person")) return 0;
    if (root.child("Organization")) return 1;
    return 0;
}

// ---- the readable text ----

namespace {
// The texts of the element's innermost parts joined by commas: an element
// with no child or with text first is a part; "-" and empty parts are left
// out, and so are the readable-text switches right below the top element.
QString nodeText(const pugi::xml_node& e, bool top) {
    // Example: <A><B>x</B><C><D>y</D></C><E>-</E></A> gives "x, y". The dash part and empty parts
    // add nothing.
    QString acc;
    auto add = [&](QString v) {
        if (v == QStringLiteral("-")) v.clear();
        if (v.isEmpty()) return;
        if (!acc.isEmpty()) acc += QStringLiteral(", ");
        acc += v;
    };
    // An element whose first child is text counts as a part even when it has element children
    // after that text.
    auto isPart = [](const pugi::xml_node& n) {
        return !n.first_child() || n.first_child().type() == pugi::node_pcdata;
    };
    if (isPart(e)) {
        add(ТекстЭлемента(e));
        return acc;
    }
    ОбойтиПотомков(e, [&](const pugi::xml_node& c) {
        if (c.type() != pugi::node_element) return ШагОбхода::Мимо;
        // With no ':' the index is −1, so mid(0) keeps the whole name.
        if (top && c.parent() == e) {
            QString local = qs(c.name());
            local = local.mid(local.indexOf(u':') + 1);
            if (local == QStringLiteral("XMLTextNode")) return ШагОбхода::Мимо;
        }
        // A part is taken whole with Мимо, so its descendants are not visited a second time.
        if (!isPart(c)) return ШагОбхода::Внутрь;
        add(ТекстЭлемента(c));
        return ШагОбхода::Мимо;
    });
    return acc;
}
} // namespace

QString ТекстИзXML(const QString& fragment) {
    // An empty fragment gives "". A fragment that does not parse, or has no text at all, gives the
    // fixed marker text instead.
    if (fragment.isEmpty()) return QString();
    pugi::xml_document doc;
    if (!РазобратьФрагмент(doc, fragment)) return QStringLiteral("добавлены сведения");
    const QString text = nodeText(doc.document_element(), true);
    return text.isEmpty() ? QStringLiteral("добавлены сведения") : text;
}

// Unlike ТекстИзXML, XMLTextNode children of the root are included, and a fragment that does not
// parse gives "".
QString ТекстУзлаXML(const QString& element) {
    if (element.isEmpty()) return QString();
    pugi::xml_document doc;
    if (!РазобратьФрагмент(doc, element)) return QString();
    return nodeText(doc.document_element(), false);
}

// ---- reading ----

QString ТекстДляОткрытия(QString text, const QString& kindKey, bool fromCopy) {
    // Prefixed roots are renamed to the unprefixed names the definitions' paths use;
    // ТекстФрагмента reverses this on save. Every occurrence of the prefixed name is replaced, not
    // only the root, and at most one of the three renames applies.
    text = СПереводамиСтрок(text);
    if (fromCopy) УбратьСвоиПространства(text);
    if (kindKey == QStringLiteral("Document") && text.contains(QStringLiteral("Person2:")))
        text.replace(QStringLiteral("Person2:Document"), QStringLiteral("Document"));
    else if (kindKey == QStringLiteral("AttorneyDocument") &&
             text.contains(QStringLiteral("GKN1:AttorneyDocument")))
        text.replace(QStringLiteral("GKN1:AttorneyDocument"), QStringLiteral("AttorneyDocument"));
    else if (kindKey == QStringLiteral("Agent") && text.contains(QStringLiteral("GKN1:Agent")))
        text.replace(QStringLiteral("GKN1:Agent"), QStringLiteral("Agent"));
    return text;
}

namespace {
// Shows a stored value in the field by its kind.
void showValue(ПоляПодзаписи& f, int r, const QString& v, bool settingsMode, const pugi::xml_node& element) {
    const ОпределенияПодзаписи& d = f.определения();
    const QString kind = d.sEM.value(r), dict = d.idCSM.value(r);
    // The control id equals the definition row, which is copy 1: НомерПоля(1, r) is r.
    const int id = r;
    // An empty "Дата" shows today's date, while an empty "ТекстДата" stays empty.
    if (is(kind, u"ТекстДата"))
        f.задать(id, v.isEmpty() ? QString() : shownDate(v));
    else if (is(kind, u"Дата"))
        f.задать(id,
                 v.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) : shownDate(v));
    else if (is(kind, u"ГалочкаДа") || is(kind, u"ГалочкаНет"))
        f.задать(id, ЛогическоеЗначение(v.trimmed()) ? QStringLiteral("1") : QStringLiteral("0"));
    else if (is(kind, u"Исправить")) {
        // In settings the stored text is the XML itself; otherwise the element is serialised.
        QString xml = settingsMode ? v : ТекстXML(element);
        УбратьСвоиПространства(xml);
        f.задать(id, xml);
    } else if (is(kind, u"Пароль"))
        // The stored password is never shown: a fixed text stands for it, and
        // only when there is one.
        f.задать(id, settingsMode && v.isEmpty() ? QString() : kТекстПароля);
    else if (d.redM.value(r) != QStringLiteral("1") && !dict.isEmpty() &&
             !dict.contains(QStringLiteral("dVibrat")) && !dict.contains(kNotXml))
        f.задать(id, dictionaryText(d, v, dict));
    else
        f.задать(id, v);
}
} // namespace

ИтогЧтения ПрочитатьФрагмент(ПоляПодзаписи& f, const QString& text, bool itsCopy) {
    ИтогЧтения result;
    const ОпределенияПодзаписи& d = f.определения();
    QString source = text;
    // Namespace declarations are added before parsing; a text that fails to parse returns with
    // загружен false.
    ДобавитьПространстваИмен(source);
    pugi::xml_document doc;
    if (!РазобратьXML(doc, source, true)) return result;
    result.загружен = true;
    const QString kindKey = d.КлючиРазделовM.value(0);
    if (kindKey == QStringLiteral("Declarant"))
        result.видЗаявителя = ВидЗаявителяФрагмента(doc.document_element(), d.НовыйЗаявительM);
    // Tested on the original text, before namespaces are added.
    const bool mapOrBoundary =
        text.contains(QStringLiteral("<MapPlan>")) || text.contains(QStringLiteral("<BoundToGKN>"));
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        const QString name = d.sIM.value(r);
        if (name.isEmpty() || !f.естьЭлемент(r)) continue;
        const QString path = ПутьЧтения(name);
        const qsizetype at = path.indexOf(u'@');
        // For an attribute path, the "/@" is cut off: "A/B/@x" has '@' at 4, so the element path
        // is "A/B".
        const QString elementPath = at >= 0 ? path.left(std::max<qsizetype>(0, at - 1)) : path;
        pugi::xml_node e = ПервыйЭлемент(doc, elementPath);
        // For a copy, an element missing at its full path is looked for anywhere by its last step.
        // For example, "X/MapPlan/Y" becomes "//Y".
        if (!e && itsCopy &&
            (mapOrBoundary || path.contains(QStringLiteral("/MapPlan/")) ||
             path.contains(QStringLiteral("/BoundToGKN/"))))
            e = ПервыйЭлемент(doc, QStringLiteral("//") + elementPath.mid(elementPath.lastIndexOf(u'/') + 1));
        if (!e) continue;
        if (is(d.sEM.value(r), u"Таблица")) {
            ПрочитатьТаблицу(f, r, doc, e);
            continue;
        }
        // The attribute name is taken after the first '@' of the full name, not of the read path.
        const QString v = at >= 0 ? qs(e.attribute(u8(name.mid(name.indexOf(u'@') + 1)).c_str()).value())
                                  : ТекстЭлемента(e);
        showValue(f, r, v, false, e);
    }
    return result;
}

// Grid column c maps to column row t + c − 1, and the mark on the last column decides address
// mode. Each column is read on its own, and grid rows are numbered 1… along the elements its rows
// path selects, so columns line up by element order. A row where the cell element is missing
// leaves the grid cell as it was. The grid grows when a column yields more rows than it has.
void ПрочитатьТаблицу(ПоляПодзаписи& f, int row, const pugi::xml_node& doc, const pugi::xml_node& table) {
    if (!table || !table.first_child()) return;
    СеткаПоля* g = f.сетка(row);
    const ОпределенияПодзаписи& d = f.определения();
    const int t = d.НомерНачальныйТаблицы(d.sIM.value(row));
    if (!g || t < 0) return;
    const int last = g->Cols() - 1;
    if (last < 1) return;
    const QString lastMark = d.idCSTM.value(t + last - 1);
    const bool address = lastMark.contains(QStringLiteral("XMLTextAddr"));
    int printColumn = -1;
    for (int c = 1; c <= last; ++c) {
        const int k = t + c - 1;
        const QString p = ПутьЧтения(d.sItM.value(k));
        if (p.isEmpty()) continue;
        const QString mark = d.idCSTM.value(k);
        // A print-only column with editor code "20" is not read. It is filled from the last
        // column's XML at the end.
        if (p.startsWith(kNotXml) && d.ICmm.value(k) == QStringLiteral("20")) {
            printColumn = c;
            continue;
        }
        const bool compound = mark.startsWith(kNotXml);
        // In address mode, and for plain columns, the parent path gives the rows: "T/Row/Cell"
        // reads each T/Row. A compound column outside address mode uses its own path, so each
        // compound element is a row.
        const QString rowsPath =
            !address && compound ? p : p.left(std::max<qsizetype>(0, p.lastIndexOf(u'/')));
        int r = 0;
        for (const pugi::xml_node& e : ВыбратьЭлементы(doc, rowsPath)) {
            ++r;
            if (r >= g->Rows()) g->setRows(r + 1);
            if (p.contains(u'@')) {
                // Adding 2 skips the "/@" before the attribute name.
                const QString attr = p.mid(p.lastIndexOf(u'/') + 2);
                if (pugi::xml_attribute a = e.attribute(u8(attr).c_str())) {
                    const QString v = qs(a.value());
                    const bool coded =
                        !mark.isEmpty() && !mark.contains(QStringLiteral("dVibrat")) && !compound;
                    g->setTextMatrix(r, c, coded ? dictionaryText(d, v, mark) : v);
                }
                continue;
            }
            const pugi::xml_node e2 = НайтиУзелПоПолномуПути(e, p, 0);
            if (!e2) continue;
            if (compound) {
                QString xml = ТекстXML(e2);
                УбратьСвоиПространства(xml);
                g->setTextMatrix(r, c, xml);
                const QString name = qs(e2.name());
                // Address mode puts the XMLTextAddr child's text two columns to the left.
                // Otherwise, when the last mark names XMLText, the XMLText child's text goes one
                // column to the left, matching what writeCompoundCell reads back.
                if (address) {
                    if (c >= 3)
                        if (pugi::xml_node x = НайтиУзелXML(e2, name + QStringLiteral("/XMLTextAddr"), 0))
                            g->setTextMatrix(r, c - 2, ТекстЭлемента(x));
                } else if (lastMark.contains(QStringLiteral("XMLText")) &&
                           !lastMark.contains(QStringLiteral("XMLTextNode"))) {
                    if (c >= 2)
                        if (pugi::xml_node x = НайтиУзелXML(e2, name + QStringLiteral("/XMLText"), 0))
                            g->setTextMatrix(r, c - 1, ТекстЭлемента(x));
                }
                continue;
            }
            const QString v = ТекстЭлемента(e2);
            if (d.ICmm.value(k) == QStringLiteral("30") ||
                d.sItM.value(k) == QStringLiteral("Clients/Organization/RegDate"))
                g->setTextMatrix(r, c, shownDate(v));
            else if (!mark.isEmpty() && !mark.contains(QStringLiteral("dVibrat")))
                g->setTextMatrix(r, c, dictionaryText(d, v, mark));
            else
                g->setTextMatrix(r, c, v);
        }
    }
    // Only empty print cells are filled, with the summary of the last column's XML, and only when
    // the last column is compound.
    if (printColumn >= 0 && lastMark.startsWith(kNotXml))
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, printColumn).isEmpty())
                g->setTextMatrix(r, printColumn, ТекстИзXML(g->TextMatrix(r, last)));
}

namespace {
// What an earlier build put into the sending settings and saved with them: a
// portal address under the reserved ".invalid" domain and a test certificate.
// Neither was ever the user's.
bool заглушкаНастройки(const QString& name, const QString& v) {
    // Only the exact test text counts for the certificate. For the address fields, only the host
    // is compared; scheme and path are ignored.
    if (name == QStringLiteral("МПСертификат")) return v == QStringLiteral("Тестовый сертификат");
    if (name == QStringLiteral("МППортал") || name == QStringLiteral("МПВиРтон") ||
        name == QStringLiteral("МПВиРтонОбновление"))
        return QUrl(v.trimmed()).host().endsWith(QStringLiteral(".invalid"));
    return false;
}
} // namespace

// Grids are not stored in the settings. Default values by kind: "1" for ГалочкаДа, "0" for
// ГалочкаНет, and today in yyyy-MM-dd for Дата, which showValue then displays as dd.MM.yyyy.
void ПрочитатьНастройки(ПоляПодзаписи& f, const std::function<QString(const QString&, const QString&)>& get) {
    const ОпределенияПодзаписи& d = f.определения();
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        const QString name = d.sIM.value(r), kind = d.sEM.value(r);
        if (name.isEmpty() || !f.естьЭлемент(r) || is(kind, u"Таблица")) continue;
        QString def;
        if (is(kind, u"ГалочкаДа"))
            def = QStringLiteral("1");
        else if (is(kind, u"ГалочкаНет"))
            def = QStringLiteral("0");
        else if (is(kind, u"Дата"))
            def = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString v = get(name, def);
        showValue(f, r, заглушкаНастройки(name, v) ? QString() : v, true, {});
    }
}

// ---- building ----

ИтогСборки ПостроитьФрагмент(ПоляПодзаписи& f, int kindIndex, pugi::xml_document& doc) {
    const ОпределенияПодзаписи& d = f.определения();
    // The document is cleared first, so a failed or partial earlier build leaves nothing behind.
    doc.reset();
    Builder b{f, d, kindIndex, d.КлючиРазделовM.value(0), doc, {}, {}, false, {}};
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        // The root is made at row 0, named by the last step of that row's section. When there are
        // no rows, no root is made and ТекстФрагмента later returns "".
        if (!b.root) {
            b.root = doc.append_child(u8(КореньВида(d.sRM.value(r))).c_str());
            b.container = b.root;
        }
        const QString name = d.sIM.value(r), kind = d.sEM.value(r);
        if (name.isEmpty() || name.startsWith(kNotXml) || is(kind, u"Разделитель") ||
            !ПолеУчаствует(b.kindKey, d.НовыйЗаявительM, kindIndex, name))
            continue;
        КаждоеПолеСтроки(f, r, [&](int id) {
            if (is(kind, u"Таблица"))
                b.writeTable(id, r);
            else
                b.writeField(id, r);
        });
    }
    return {b.error};
}

ИтогСборки ЗаписатьНастройки(ПоляПодзаписи& f,
                             const std::function<void(const QString&, const QString&)>& set) {
    const ОпределенияПодзаписи& d = f.определения();
    pugi::xml_document none;
    // The Builder here has an empty document and serves only for fieldValue with settings rules:
    // checkboxes give "0"/"1", and the row is passed as id because settings have one copy.
    Builder b{f, d, 0, QString(), none, {}, {}, false, {}};
    ИтогСборки result;
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        const QString name = d.sIM.value(r), kind = d.sEM.value(r);
        if (name.isEmpty() || name.startsWith(kNotXml) || is(kind, u"Разделитель") || is(kind, u"Таблица"))
            continue;
        if (!f.естьЭлемент(r)) continue;
        if (is(kind, u"Пароль")) {
            // The window shows a fixed text instead of the stored password: only a
            // retyped one replaces it, and one that cannot be encrypted never does.
            const QString typed = f.значение(r);
            if (typed == kТекстПароля) continue;
            const QString sealed = ЗашифроватьПароль(typed);
            // An empty password gives an empty result without error, so the stored password is
            // cleared.
            if (sealed.isEmpty() && !typed.isEmpty()) {
                result.ошибка = QStringLiteral("пароль не удалось зашифровать, сохранен прежний пароль");
                continue;
            }
            set(name, sealed);
            continue;
        }
        bool locked = false;
        QString v = b.fieldValue(r, r, true, locked);
        // Line breaks are removed from these two package values before storing.
        if (name == QStringLiteral("МПОКАТОПакет") || name == QStringLiteral("МПОКТМОПакет")) {
            v.remove(u'\n');
            v.remove(u'\r');
        }
        set(name, v);
    }
    return result;
}

QString ТекстФрагмента(const pugi::xml_document& doc, const QString& kindKey) {
    const pugi::xml_node root = doc.document_element();
    // A root with neither children nor attributes counts as no data and gives "".
    if (!root || (!root.first_child() && !root.first_attribute())) return QString();
    QString text = ТекстXML(root);
    УбратьСвоиПространства(text);
    // Only the root is renamed: an element inside that begins with the same name stays.
    auto renameRoot = [&](const QString& from, const QString& to) {
        // from.size()+3 is the length of "</" + from + ">". A self-closing root only has its
        // opening name replaced. Example: "<Document …>…</Document>" becomes "<Person2:Document
        // …>…</Person2:Document>".
        if (text.startsWith(u'<' + from) && text.endsWith(QStringLiteral("</") + from + u'>')) {
            text = u'<' + to + text.mid(from.size() + 1);
            text.chop(from.size() + 3);
            text += QStringLiteral("</") + to + u'>';
        } else if (text.startsWith(u'<' + from) && text.endsWith(QStringLiteral("/>")))
            text = u'<' + to + text.mid(from.size() + 1);
    };
    if (kindKey == QStringLiteral("Document") && text.contains(QStringLiteral("Person2:")))
        renameRoot(QStringLiteral("Document"), QStringLiteral("Person2:Document"));
    else if (kindKey == QStringLiteral("Agent") && text.contains(QStringLiteral("Person2:")))
        renameRoot(QStringLiteral("Agent"), QStringLiteral("GKN1:Agent"));
    else if (kindKey == QStringLiteral("AttorneyDocument") && text.contains(QStringLiteral("Doc4:")))
        renameRoot(QStringLiteral("AttorneyDocument"), QStringLiteral("GKN1:AttorneyDocument"));
    return text;
}

// ---- save preparation ----

void СброситьОтметкиОбязательности(ОпределенияПодзаписи& d) {
    // Clears the required mark of the listed rows, so writeField writes them only when they have a
    // value. The kind comes from the first row's section, which is the key left after renames.
    static const QStringList statement = {
        QStringLiteral("StatementGKN/Statement/AdditionalDocument/NumberRegFolder"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/LinkEmail"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode"),
        QStringLiteral("StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted")};
    // Example: quantity("AppliedDocument", "Quantity") gives the four Original/Copy quantity
    // attributes under "AppliedDocument/Quantity", plus the file name attribute under the root.
    auto quantity = [](const QString& root, const QString& q) {
        return QStringList{root + u'/' + q + QStringLiteral("/Qua1:Original/@Quantity"),
                           root + u'/' + q + QStringLiteral("/Qua1:Original/@QuantitySheet"),
                           root + u'/' + q + QStringLiteral("/Qua1:Copy/@Quantity"),
                           root + u'/' + q + QStringLiteral("/Qua1:Copy/@QuantitySheet"),
                           root + QStringLiteral("/Doc4:AppliedFile/@Name")};
    };
    const QString key = d.sRM.value(0);
    QStringList names;
    if (key == QStringLiteral("StatementGKN"))
        names = statement;
    else if (key == QStringLiteral("AttorneyDocument"))
        names = quantity(QStringLiteral("AttorneyDocument"), QStringLiteral("GKN1:Quantity"));
    else if (key == QStringLiteral("AppliedDocument"))
        names = quantity(QStringLiteral("AppliedDocument"), QStringLiteral("Quantity"));
    for (const QString& n : names)
        if (const int r = d.НомерЗакладки(n); r >= 0 && r < d.sXMLOM.size()) d.sXMLOM[r].clear();
}

bool ЗаблокированноеПолеЗапроса(const QString& name) {
    // The '&' on both sides forces a whole-name match, so a name that is only a prefix of a listed
    // path does not match.
    return kЗапрос.contains(u'&' + name + u'&');
}

// True when any participating field counts as filled. Text kinds count when their cleaned text is
// non-empty and not locked. Browse and compound fields count when non-empty. Every date or
// checkbox counts unless its name contains XMLTextNode. A grid counts when it is enabled and has a
// cell that is neither empty nor "-". Print fields count by their cleaned text alone.
bool ДанныеЕсть(ПоляПодзаписи& f, int kindIndex) {
    const ОпределенияПодзаписи& d = f.определения();
    const QString kindKey = d.КлючиРазделовM.value(0);
    bool found = false;
    // The outer loop stops once found; the inner callback returns at once for any remaining ids.
    for (int r = 0; r < d.ЧислоСтрок() && !found; ++r) {
        const QString kind = d.sEM.value(r), name = d.sIM.value(r);
        if (is(kind, u"Разделитель")) continue;
        КаждоеПолеСтроки(f, r, [&](int id) {
            if (found || !f.естьЭлемент(id)) return;
            if (name.startsWith(kNotXml)) {
                found = !cleaned(f.значение(id), true).isEmpty();
                return;
            }
            if (name.isEmpty() || !ПолеУчаствует(kindKey, d.НовыйЗаявительM, kindIndex, name)) return;
            const bool locked = ЗаблокированноеПолеЗапроса(name) && f.заблокировано(id);
            static const QStringList texts = {"Текст",  "ТекстДата", "Шрифт", "Цвет",  "ТекстН",
                                              "Расчет", "Комбо",     "Выбор", "Пароль"};
            if (texts.contains(kind))
                found = !locked && !cleaned(f.значение(id), true).isEmpty();
            else if (is(kind, u"Обзор") || is(kind, u"Исправить"))
                found = !locked && !f.значение(id).isEmpty();
            else if (is(kind, u"Дата") || is(kind, u"ГалочкаДа") || is(kind, u"ГалочкаНет"))
                found = !name.contains(QStringLiteral("XMLTextNode"));
            else if (is(kind, u"Таблица")) {
                СеткаПоля* g = f.сетка(id);
                found = g && g->enabled() && anyDataCell(*g);
            }
        });
    }
    return found;
}

// ---- default rows ----

QList<СтрокиПоУмолчанию> РазобратьТаблицыПоУмолчанию(const QString& text) {
    QList<СтрокиПоУмолчанию> out;
    if (text.isEmpty() || text == QStringLiteral("\r\n")) return out;
    const QStringList blocks = text.split(u'|');
    for (int b = 1; b < blocks.size(); ++b) {
        QStringList lines = blocks[b].split(u'\n');
        for (QString& l : lines)
            if (l.endsWith(u'\r')) l.chop(1);
        СтрокиПоУмолчанию block;
        block.таблица = lines.value(0);
        // A block without its line of rows gives no rows.
        if (lines.size() > 1)
            for (const QString& row : lines[1].split(u'*')) {
                QStringList cells = row.split(QStringLiteral("//"));
                // Each row begins with "//", so the piece before it is empty and is dropped.
                cells.removeFirst();
                block.строки << cells;
            }
        out << block;
    }
    return out;
}

QList<int> ЗаполнитьТаблицыПоУмолчанию(ПоляПодзаписи& f, const QList<СтрокиПоУмолчанию>& blocks) {
    QList<int> filled;
    const ОпределенияПодзаписи& d = f.определения();
    for (const СтрокиПоУмолчанию& b : blocks) {
        if (b.строки.isEmpty()) continue;
        for (int r = 0; r < d.ЧислоСтрок(); ++r) {
            if (d.sIM.value(r) != b.таблица) continue;
            СеткаПоля* g = f.сетка(d.НомерЗакладки(b.таблица));
            if (!g) continue;
            // The grid grows by one row fewer than the defaults. For example, a grid of header
            // plus one row that receives 3 default rows gets 4 rows, and rows 1 to 3 are filled.
            // Cells past the grid's columns are dropped.
            g->setRows(g->Rows() + int(b.строки.size()) - 1);
            for (int s = 0; s < b.строки.size(); ++s) {
                const QStringList& cells = b.строки[s];
                for (int c = 0; c < cells.size() && c + 1 < g->Cols() && s + 1 < g->Rows(); ++c)
                    g->setTextMatrix(s + 1, c + 1, cells[c]);
            }
            // The returned list holds the definition row of each filled grid.
            filled << d.НомерЗакладки(b.таблица);
        }
    }
    return filled;
}

// ---- statement defaults ----

void ЗаполнитьЗаявлениеПоУмолчанию(ПоляПодзаписи& f, const ГлавныйДокумент& main) {
    const ОпределенияПодзаписи& d = f.определения();
    auto untick = [&](const QString& name) {
        if (const int r = d.НомерЗакладки(name); r >= 0 && f.естьЭлемент(r)) f.задать(r, QStringLiteral("0"));
    };
    if (d.КлючиРазделовM.value(0) == QStringLiteral("StatementGKN")) {
        // The value is read from copy 1 of the main document. An empty cadastral number, or "-",
        // selects the new-registration type; any other value selects the change type.
        const QString number = main.значение(QStringLiteral("ТЛКадНомер"), 1);
        const int r = d.НомерЗакладки(QStringLiteral("StatementGKN/Type"));
        if (r >= 0 && f.естьЭлемент(r))
            f.задать(r, number.trimmed().isEmpty() || number.trimmed() == QStringLiteral("-")
                            ? QStringLiteral("Постановка на учет")
                            : QStringLiteral("Учет изменений"));
        return;
    }
    const int location = main.перваяКопия(QStringLiteral("Местоположение"));
    const int features = main.перваяКопия(QStringLiteral("Характеристики"));
    const int parts = main.перваяКопия(QStringLiteral("Части"));
    // When the main document has none of the three sections, every checkbox stays as it was.
    if (!location && !features && !parts) return;
    if (!location) untick(QStringLiteral("Uncompleted/chLocation"));
    if (!parts) untick(QStringLiteral("Uncompleted/chParts"));
    auto empty = [&](const QString& name) {
        // Values are read from the first copy of the characteristics section.
        const QString v = main.значение(name, features);
        return v.isEmpty() || v == QStringLiteral("-");
    };
    if (!features) {
        // No characteristics at all: nothing of them is changed by the statement.
        for (const char* n : {"Uncompleted/chAddress", "Uncompleted/chAssignation",
                              "Uncompleted/chCharacteristic", "Uncompleted/chReadiness"})
            untick(QString::fromUtf8(n));
        return;
    }
    if (empty(QStringLiteral("ЧАдресXML"))) untick(QStringLiteral("Uncompleted/chAddress"));
    if (empty(QStringLiteral("ХНазнЗд"))) untick(QStringLiteral("Uncompleted/chAssignation"));
    if (empty(QStringLiteral("Хготовность"))) untick(QStringLiteral("Uncompleted/chReadiness"));
    // Older main documents keep the character in a field; from version 3 it is a grid, judged
    // empty as a whole.
    const bool characterEmpty = main.версия() < 3
                                    ? empty(QStringLiteral("Ххарактер"))
                                    : main.таблицаПуста(QStringLiteral("ХхарактерТабл"), features);
    if (characterEmpty) untick(QStringLiteral("Uncompleted/chCharacteristic"));
}
