/*
 * Turns address XML into the address window's sixteen-value line, moves addresses between
 * prefixed, plain and table-cell element names, finds a table's compound column, rounds and clamps
 * table cells, builds file-dialog settings and decides what each clear empties. The functions
 * share no state: each reads only its arguments, the table and clear rules reading the definition
 * arrays of ОпределенияПодзаписи by row. XML is parsed with pugixml from a UTF-8 copy of the text.
 */
#include "subrecord/EditingRules.h"

#include "core/Text.h"
#include "subrecord/SubrecordDefinitions.h"

#include <QRegularExpression>
#include <QStringList>
#include <pugixml.hpp>
#include <sstream>

namespace {

std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

QString qs(const char* s) {
    return QString::fromUtf8(s);
}

// The value of an address element: its attributes Name, Value and Type when it
// has any, else its text.
QString значениеЭлемента(const pugi::xml_node& e) {
    // With attributes, only Name, Value and Type are read, in that order, and absent ones leave no
    // blank: Name "X" and Type "Y" give "X Y". An element whose attributes are all others gives an
    // empty value, its text unused.
    if (!e) return {};
    if (!e.first_attribute()) return qs(e.text().get()).trimmed();
    QStringList parts;
    for (const char* name : {"Name", "Value", "Type"})
        if (pugi::xml_attribute a = e.attribute(name)) parts << qs(a.value()).trimmed();
    return parts.join(u' ').trimmed();
}

// АдресБезПрефиксов and АдресСПрефиксомПоля look for `test`; АдресСПрефиксомПоля writes `prefixed`
// in place of "Location".
const struct {
    const char16_t* test;
    const char16_t* prefixed;
} kPrefixes[] = {{u"Person2:Location", u"Person2:Location"},
                 {u"Org2:Location", u"Org2:Location"},
                 {u"Foreign1:Location", u"Foreign1:Location"},
                 {u"Gov2:Location", u"Gov2:Location"}};

} // namespace

QString АдресXMLВТекст(const QString& xml, const std::function<QString(const QString&)>& regionName) {
    QString text = xml;
    // Cleaning comes first, so a text that cleans to nothing returns empty before any parsing.
    ОчиститьЗначение(text, true);
    if (text.isEmpty()) return {};
    pugi::xml_document doc;
    if (!doc.load_string(utf8(text).c_str())) return {};
    const pugi::xml_node root = doc.document_element();
    if (!root || qs(root.name()) != QStringLiteral("Location")) return {};
    static const char* const kElements[16] = {"Code_KLADR",     "Code_OKATO",     "Postal_Code", "Region",
                                              "District",       "City",           "Locality",    "Street",
                                              "Level1",         "Level2",         "Apartment",   "Level3",
                                              "Urban_District", "Soviet_Village", "Note",        "Other"};
    QStringList parts;
    for (int i = 0; i < 16; ++i) {
        const std::string path = std::string("//") + kElements[i];
        pugi::xml_node e;
        try {
            // "//name" finds the first element of that name anywhere in the document, at any
            // depth; a failed query leaves the node null and the value empty.
            e = doc.select_node(path.c_str()).node();
        } catch (const pugi::xpath_exception&) {
        }
        QString part;
        // Values 0 … 3 take the element's text even when it has attributes; all later values go
        // through значениеЭлемента.
        if (i == 3)
            part = e ? qs(e.text().get()).trimmed() : QString();
        else if (i < 3)
            part = e ? qs(e.text().get()).trimmed() : QString();
        else
            part = значениеЭлемента(e);
        // Without a `regionName` function a found region becomes empty.
        if (i == 3 && !part.isEmpty()) part = regionName ? regionName(part).trimmed() : QString();
        // An apostrophe would split the value and shift every one after it.
        part.replace(u'\'', u'"');
        parts << part;
    }
    // Each of the sixteen values is added, empty or not, so the line always holds fifteen
    // apostrophes.
    return parts.join(u'\'');
}

int РежимАдресаВида(const QString& kind) {
    if (kind == QStringLiteral("Адрес01")) return 3;
    if (kind == QStringLiteral("Адрес05")) return 1;
    if (kind == QStringLiteral("АдресБезНеформ05")) return 6;
    return 0;
}

QString АдресБезПрефиксов(QString xml) {
    for (const auto& p : kPrefixes) {
        const QString name = QString::fromUtf16(p.test);
        if (xml.contains(name)) xml.replace(name, QStringLiteral("Location"));
    }
    return xml;
}

QString АдресСПрефиксомПоля(QString xml, const QString& fieldName) {
    for (const auto& p : kPrefixes) {
        // Only prefixes named in `fieldName` apply. Once the first has rewritten "<Location" and
        // "</Location", none is left, so a later matching prefix changes nothing.
        if (!fieldName.contains(QString::fromUtf16(p.test))) continue;
        const QString name = QString::fromUtf16(p.prefixed);
        xml.replace(QStringLiteral("<Location"), u'<' + name);
        xml.replace(QStringLiteral("</Location"), QStringLiteral("</") + name);
    }
    return xml;
}

QString АдресДляЯчейки(QString xml) {
    // The root element is renamed as a whole, so its attributes go with it.
    pugi::xml_document doc;
    // The declaration is parsed so the raw save can drop it. A parsed document whose root is not
    // "Address" comes back as given.
    if (doc.load_string(utf8(xml).c_str(), pugi::parse_default | pugi::parse_declaration)) {
        pugi::xml_node root = doc.document_element();
        if (root && qs(root.name()) == QStringLiteral("Address")) {
            root.set_name("Location");
            std::ostringstream out;
            doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
            return QString::fromStdString(out.str());
        }
        return xml;
    }
    // Text that does not parse is rewritten only at the three exact tag forms "<Address>",
    // "</Address>" and "<Address/>".
    xml.replace(QStringLiteral("<Address>"), QStringLiteral("<Location>"));
    xml.replace(QStringLiteral("</Address>"), QStringLiteral("</Location>"));
    xml.replace(QStringLiteral("<Address/>"), QStringLiteral("<Location/>"));
    return xml;
}

QString ТекстАдресаБезЗапятой(const QString& text) {
    QString t = text.trimmed();
    // Only one trailing comma goes: "a,," becomes "a,".
    if (t.endsWith(u',')) t.chop(1);
    return t;
}

СоставнаяГрафа НайтиСоставнуюГрафу(const ОпределенияПодзаписи& d, const QString& table) {
    СоставнаяГрафа found;
    const int first = d.НомерНачальныйТаблицы(table);
    if (first < 0) return found;
    // A table's columns are consecutive column rows carrying its name in sRtM from its first row;
    // the scan stops at the first row of another table.
    for (int c = first; c < d.ЧислоГраф() && d.sRtM[c] == table; ++c)
        if (d.ICmm[c] == QStringLiteral("20")) {
            found.графа = c;
            break;
        }
    if (found.графа < 0) return found;
    const QString key = d.sItM[found.графа];
    // Without a key, the compound column is returned with no value column.
    if (key.isEmpty()) return found;
    for (int c = first; c < d.ЧислоГраф() && d.sRtM[c] == table; ++c) {
        const QString ref = d.idCSTM[c];
        // For key "K", a reference "B K" or "K C" matches as well as "K" alone.
        if (ref == key || ref.contains(key + u' ') || ref.contains(u' ' + key)) {
            found.значение = c;
            break;
        }
    }
    return found;
}

МестоЯчейки ЯчейкаВОбласти(int row, int col, int rows, int cols) {
    МестоЯчейки m;
    // With 5 rows, 0 gives 1, 7 gives 4 and 3 stays 3.
    m.строка = row <= 0 ? 1 : (row > rows - 1 ? rows - 1 : row);
    m.графа = col <= 0 ? 1 : (col > cols - 1 ? cols - 1 : col);
    return m;
}

СписокЯчейки СписокДляВида(int kind) {
    if (kind >= 1 && kind <= 3) return СписокЯчейки::Картинки;
    if (kind == 10) return СписокЯчейки::СписокГрафы;
    return СписокЯчейки::Общий;
}

QString ОкруглитьЯчейку(const QString& text, const QString& format) {
    QString t = text;
    // An empty format, an empty text and a lone dash skip the rounding.
    if (!format.isEmpty() && !t.isEmpty() && t != QStringLiteral("-")) {
        t.replace(u',', u'.');
        // Only a plain number is rounded: a word or a number followed by a
        // word keeps its text (with points for commas), as words always did.
        static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
        // A value that ЗначениеЧисла reads as 0 keeps its text, and "3,5 м" fails the pattern and
        // stays "3.5 м".
        if (ЗначениеЧисла(t) != 0 && plain.match(t).hasMatch()) {
            QString rounded = t;
            if (format == QStringLiteral("-2"))
                rounded = ОкруглитьЦелое(rounded);
            else if (format != QStringLiteral("-1"))
                rounded = Формат2Знака(rounded);
            // The text changes only when rounding changed it, and commas from the rounding become
            // points.
            if (rounded != t) t = rounded.replace(u',', u'.');
        }
    }
    QString cleaned = t;
    // The dash test runs on a copy, so a cell that is not all dashes keeps its blanks and its
    // text.
    if (ОчиститьЗначение(cleaned, false) == QStringLiteral("-")) return QStringLiteral("-");
    return t;
}

// Index 3 preselects "Все изображения", the third description in the filter.
НастройкиДиалогаФайла ДиалогФайлаXML() {
    return {
        QStringLiteral("Выберите файл"),
        QStringLiteral("Все файлы (*.*)|*.*|XML-файл|*.xml|Все изображения|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*."
                       "tif;*.tiff;*.cgm;*.pict;*.wmf;*.pdf;"),
        3};
}

НастройкиДиалогаФайла ДиалогКартинки(const QString& kind) {
    if (kind.isEmpty())
        return {QStringLiteral("Выберите файл"),
                QStringLiteral(
                    "Все файлы (*.*)|*.*|Все изображения|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*."
                    "cgm;*.pict;*.wmf;*.pdf;|") +
                    QStringLiteral("Формат JPEG|*.jpg;*.jpeg|Формат PNG|*.png|Точечный рисунок Windows "
                                   "(BMP)|*.bmp|Формат GIF|*.gif|") +
                    QStringLiteral("Формат TIFF|*.tif;*.tiff|Формат CGM|*.cgm|Macintosh PICT|*.pict|Метафайл "
                                   "Windows|*.wmf"),
                2};
    if (kind == QStringLiteral("pxz"))
        return {QStringLiteral("Выбрать файл"),
                QStringLiteral("Все доступные форматы|*.pdf;*.xml;*.zip;|Образы (PDF)|*.pdf;|Электронные "
                               "документы (XML)|*.xml;|ZIP-архивы|*.zip;|Все файлы (*.*)|*.*"),
                1};
    // Any other kind is an extension: for "png" the second entry is "Изображения png|*.png", which
    // index 2 selects.
    return {QStringLiteral("Выберите файл"),
            QStringLiteral("Все файлы (*.*)|*.*|Изображения ") + kind + QStringLiteral("|*.") + kind, 2};
}

bool ПолеЧастиОчистки(const QString& name, int mode) {
    const bool print = name.left(7) == QStringLiteral("NotXML_");
    if (mode == 0) return print;
    if (mode == 1) return !print;
    return false;
}

Очистка ОчисткаЧасти(const QString& type) {
    static const QStringList texts = {
        QStringLiteral("Текст"),  QStringLiteral("ТекстДата"), QStringLiteral("Обзор"),
        QStringLiteral("Шрифт"),  QStringLiteral("Цвет"),      QStringLiteral("Исправить"),
        QStringLiteral("ТекстН"), QStringLiteral("Расчет"),    QStringLiteral("Комбо")};
    // Kinds outside both lists, such as "Дата" or "ГалочкаДа", are left as they are by a part
    // clear.
    if (type == QStringLiteral("Таблица")) return Очистка::Таблица;
    return texts.contains(type) ? Очистка::Текст : Очистка::Нет;
}

Очистка ОчисткаКопии(const QString& type) {
    if (type == QStringLiteral("Дата")) return Очистка::СегодняшняяДата;
    if (type == QStringLiteral("Таблица")) return Очистка::Таблица;
    static const QStringList kept = {QStringLiteral("Надпись"), QStringLiteral("Разделитель"),
                                     QStringLiteral("ГалочкаДа"), QStringLiteral("ГалочкаНет")};
    // Unlike the part clear, any kind not listed here is emptied as text, and a date field gets
    // today's date.
    return kept.contains(type) ? Очистка::Нет : Очистка::Текст;
}

QList<int> СтрокиОчисткиЧасти(const ОпределенияПодзаписи& d, const QString& section, int mode) {
    QList<int> rows;
    for (int r = 0; r < d.ЧислоСтрок(); ++r)
        if (ОпределенияПодзаписи::ячейка(d.sRM, r) == section && ПолеЧастиОчистки(d.sIM[r], mode) &&
            ОчисткаЧасти(ОпределенияПодзаписи::ячейка(d.sEM, r)) != Очистка::Нет)
            rows << r;
    return rows;
}
