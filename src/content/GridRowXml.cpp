/*
 * Writes one grid row of a table into an XML document column by column and reports what it finds
 * to the upload protocol. RowWriter first finds the row's element: by position under elemMain, or
 * for part tables by the value of its first attribute. It then walks the columns from last to
 * first. Each column picks the XML path alternative that contains stroka, converts the cell (list
 * values to codes, dates to ISO, cadastral numbers checked) and writes it, or marks its place for
 * pruning when it is empty. Pruning runs after every column has run and keeps anything that holds
 * a written value or lies above one.
 */
#include "content/GridRowXml.h"

#include "content/ElementWriter.h"
#include "content/GridColumns.h"
#include "core/Cadastral.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "platform/FileSystem.h"

#include <QSet>
#include <algorithm>
#include <vector>

// Same lookup as ГрафаТаблицыПоПорядку: column n, counted from 1, of the table field at definition
// row `row`.
int ГрафаСтрокиXML(int row, int n) {
    return ГрафаТаблицыПоПорядку(row, n);
}

namespace {

// The upload protocol's messages. {T} table caption, {R} section, {C} column
// caption, {N} grid row, {V} value, {F} file format.
enum Message {
    // Numbering starts at 1 so each value indexes kMessages directly; entry 0 there is an empty
    // placeholder.
    MsgZipPath = 1,
    MsgPdfOnly,
    MsgPlanJpg,
    MsgDrawingFormats,
    MsgTextPdf,
    MsgPdfXmlZip,
    MsgModelFormats,
    MsgImageFormat,
    MsgStructure,
    MsgDate,
    MsgDistrict,
    MsgDashNumber,
    MsgRequired,
    MsgShortAddress,
    MsgNotInList,
};

// message() turns warning into severity 1, else 0; assemble fills the placeholders of text.
struct MessageText {
    bool warning;
    bool tableEntry; // written after ". Некорректно заполнена таблица "
    const char* text;
};

// The order must follow the Message enum exactly, because message() indexes this array by its
// value.
constexpr MessageText kMessages[] = {
    {},
    {true, false,
     "Возможно, некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа "
     "рекомендуется заменять полные пути к файлам на пути, построенные от корневой папки ZIP-архива. "
     "Значение "
     "\"{V}\" поля \"{C}\" в строке {N} не соответствует данным рекомендациям. При необходимости установите "
     "галочку \"Заменять в электронном документе полные пути к прилагающимся файлам на пути, построенные от "
     "корневой папки ZIP-архива\" в разделе \"Содержание\""},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа "
     "необходимо "
     "прикладывать файлы изображений в формате pdf. Значение \"{V}\" поля \"{C}\" в строке {N} не "
     "соответствует "
     "XML-схеме, так как формат файла не соответствует указанному"},
    {true, false,
     "Возможно, некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа "
     "рекомендуется прикладывать файлы изображений в разделе \"План\" в формате jpg. Значение \"{V}\" поля "
     "\"{C}\" в строке {N} не соответствует данным рекомендациям, так как формат файла не соответствует "
     "указанному"},
    {true, false,
     "Возможно, некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа "
     "рекомендуется прикладывать файлы изображений в графических разделах в форматах jpg, dwg, tiff (tif), "
     "pdf. "
     "Значение \"{V}\" поля \"{C}\" в строке {N} не соответствует данным рекомендациям, так как формат файла "
     "не "
     "соответствует указанным"},
    {true, false,
     "Возможно, некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа "
     "рекомендуется прикладывать файлы изображений в текстовых разделах в формате pdf. Значение \"{V}\" поля "
     "\"{C}\" в строке {N} не соответствует данным рекомендациям, так как формат файла не соответствует "
     "указанному"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа в данном "
     "разделе необходимо прикладывать файлы в форматах pdf, xml или zip. Значение \"{V}\" поля \"{C}\" в "
     "строке "
     "{N} не соответствует XML-схеме, так как формат файла не соответствует указанным"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа в данном "
     "разделе необходимо прикладывать файлы в форматах pdf, xml, zip, dxf, rvt, pln или skp. Значение "
     "\"{V}\" "
     "поля \"{C}\" в строке {N} не соответствует XML-схеме, так как формат файла не соответствует указанным"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". При выгрузке электронного документа в данном "
     "разделе необходимо прикладывать файлы изображений в формате {F}. Значение \"{V}\" поля \"{C}\" в "
     "строке "
     "{N} не соответствует XML-схеме, так как формат файла не соответствует указанному"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". Некорректная структура в поле \"{C}\" в "
     "строке "
     "{N}. Сведения не выгружены в электронный документ"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". Значение \"{V}\" поля \"{C}\" в строке {N} не "
     "соответствует формату даты"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". В строке {N} значение \"{V}\" не "
     "соответствует "
     "формату кадастрового округа \"ХХ\""},
    {true, false,
     "Возможно, некорректно заполнена таблица \"{T}\" в разделе \"{R}\". Значения поля \"{C}\" в строке {N} "
     "\"-\" допускается только в случаях, когда помещение ставится на учет одновременно со зданием или "
     "сооружением, в котором оно расположено"},
    {false, true, "\"{T}\" в разделе \"{R}\". Не заполнено обязательное поле \"{C}\" в строке {N}"},
    {true, false,
     "Возможно, некорректно заполнена таблица \"{T}\" в разделе \"{R}\". Значения поля \"{C}\" в строке {N} "
     "не "
     "является корректным и не сохранено в электронный документ"},
    {false, false,
     "Некорректно заполнена таблица \"{T}\" в разделе \"{R}\". Значение \"{V}\" поля \"{C}\" в строке {N} не "
     "найдено в справочнике"},
};

struct MessageValues {
    QString T, R, C, N, V, F;
};

// One pass, so that a value holding "{…}" is written as it stands.
QString assemble(const char* pattern, const MessageValues& v) {
    const QString text = QString::fromUtf8(pattern);
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'{' && i + 2 < text.size() && text[i + 2] == u'}') {
            const QChar key = text[i + 1];
            const QString* value = key == u'T'   ? &v.T
                                   : key == u'R' ? &v.R
                                   : key == u'C' ? &v.C
                                   : key == u'N' ? &v.N
                                   : key == u'V' ? &v.V
                                   : key == u'F' ? &v.F
                                                 : nullptr;
            if (value) {
                out += *value;
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool isEmptyValue(const QString& v) {
    return v.isEmpty() || v == QStringLiteral("-");
}

QString cell(const QStringList& cells, int k) {
    return k >= 0 && k < cells.size() ? cells[k] : QString();
}

QString definitionCell(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}

// The n-th child node (from 0) of any kind, as a DOM's child list counts them.
pugi::xml_node childAt(pugi::xml_node parent, int n) {
    if (n < 0) return {};
    pugi::xml_node child = parent.first_child();
    while (child && n-- > 0)
        child = child.next_sibling();
    return child;
}

// Counting stops at limit, so a caller asking "none, one or more" walks at most two siblings.
int childCount(pugi::xml_node node, int limit) {
    int count = 0;
    for (pugi::xml_node c = node.first_child(); c && count < limit; c = c.next_sibling())
        ++count;
    return count;
}

bool hasAttributes(pugi::xml_node node) {
    return bool(node.first_attribute());
}

// The attribute of a path: the text after its first "@"; empty when it has none.
QString attributeOf(const QString& path) {
    const qsizetype at = path.indexOf(u'@');
    return at < 0 ? QString() : path.mid(at + 1);
}

class RowWriter {
  public:
    RowWriter(const QString& stroka, const QStringList& header, const QStringList& cells, int j,
              const QString& nod, pugi::xml_node elemMain, int vsego, int num,
              const КонтекстВыгрузкиXML& context)
        : stroka_(stroka), header_(header), cells_(cells), j_(j), nod_(nod), elemMain_(elemMain),
          vsego_(vsego), num_(num), c_(context) {
        const QString& name = c_.ИмяОбъектаXML;
        // A table of the object's own parts ("Sub" + name + "s" from version 3 on, except
        // constructions and uncompleted objects) or a "Sub_" table finds its rows by key rather
        // than by position; a name of "Building" gives "SubBuildings".
        const bool partsOfObject = nod == QStringLiteral("Sub") + name + QStringLiteral("s") &&
                                   ВерсияДокумента >= 3 && nod != QStringLiteral("SubConstructions") &&
                                   nod != QStringLiteral("SubUncompleteds");
        partTable_ = partsOfObject || nod == QStringLiteral("Sub_") + name ||
                     nod == QStringLiteral("Sub_Uncompleted_Building");
        // "Flat" takes no plural "s", so its table is "SubFlat"; other names become, for example,
        // "SubBuildings".
        const QString subName = name == QStringLiteral("Flat") ? name : name + QStringLiteral("s");
        // In these tables an element left without attributes after an attribute removal is not
        // scheduled for pruning in nothingWritten.
        keepAttributeLess_ =
            nod == QStringLiteral("Sub_") + name || nod == QStringLiteral("Sub_Uncompleted_Building") ||
            (ВерсияДокумента != 2 &&
             (nod == QStringLiteral("SubConstructions") || nod == QStringLiteral("Sub") + subName));
        const QString std = QStringLiteral("STD_TP/") + name;
        // Fixed tables of attached files: the name column is 13 in an Appendix and 12 in the
        // document tables, with the URL column right after it; any other stroka leaves nameColumn_
        // at 0.
        if (stroka == std + QStringLiteral("/Appendix"))
            nameColumn_ = 13;
        else if (stroka == std + QStringLiteral("/Input_Data/Documents") ||
                 stroka == QStringLiteral("BoundToGKN/Request_BoundToGKN/Bounds/Bound/Documents"))
            nameColumn_ = 12;
        // The table's column definitions by grid column, as ГрафаСтрокиXML gives them.
        if (num >= 0 && num < ОписаниеПолей.Закладка.size()) {
            const QString& key = ОписаниеПолей.Закладка[num];
            // Index 0 is a placeholder so that grid column k maps to columnRows_[k], matching the
            // numbering from 1 of ГрафаСтрокиXML.
            columnRows_.push_back(-1);
            for (int k = 0; k < ОписаниеГраф.Таблица.size(); ++k)
                if (ОписаниеГраф.Таблица[k] == key) columnRows_.push_back(k);
        }
        // The positional row is fetched even for part tables, because the attached-file columns
        // write under it.
        positional_ = rowAt(vsego);
        findRowElement();
        // Protecting elemMain and everything above it keeps pruning from deleting the table
        // container or the upper levels of the document.
        for (pugi::xml_node n = elemMain; n; n = n.parent())
            protected_.insert(n.internal_object());
    }

    // Columns run right to left and column 0 is never written. The count is the longer of header
    // and cells, so a cell missing from cells reads as empty.
    void write() {
        const int cols = int(std::max(header_.size(), cells_.size()));
        for (int k = cols - 1; k >= 1; --k)
            column(k);
        prune();
    }

  private:
    // ---- the row ----

    // The child node of elemMain at a position from 1, stepping from the row
    // found last when that is nearer than the table's first row.
    pugi::xml_node rowAt(int position) const {
        КонтекстВыгрузкиXML::КурсорСтрок& cursor = c_.курсор;
        pugi::xml_node node;
        if (position < 1) return node;
        // The cursor is used when it belongs to this table and the wanted position is at least
        // half the cursor's position, which keeps the walk no longer than one from the first
        // child. Example: with the cursor at 10, position 12 steps forward twice, while position 4
        // is below 5 and is reached from the first child.
        if (cursor.table == elemMain_ && cursor.row && cursor.position >= 1 &&
            position >= cursor.position / 2) {
            node = cursor.row;
            for (int p = cursor.position; node && p < position; ++p)
                node = node.next_sibling();
            for (int p = cursor.position; node && p > position; --p)
                node = node.previous_sibling();
        } else {
            node = childAt(elemMain_, position - 1);
        }
        // A failed lookup clears the cursor, so a later call never steps from a stale row.
        if (node)
            cursor = {elemMain_, node, position};
        else
            cursor = {};
        return node;
    }

    void findRowElement() {
        if (!partTable_) {
            rowElement_ = positional_;
            found_ = true;
            return;
        }
        // A part row is the child of its container whose first attribute holds the row's key.
        const QString key = format(columnRow(1), cell(cells_, 1).trimmed());
        // In version 2 the parts sit beside the table element, under its parent; in other versions
        // they sit under elemMain itself.
        const pugi::xml_node container = ВерсияДокумента == 2 ? elemMain_.parent() : elemMain_;
        const std::string wanted = key.toStdString();
        for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
            const pugi::xml_attribute first = child.first_attribute();
            if (first && wanted == first.value()) {
                rowElement_ = child;
                found_ = true;
                return;
            }
        }
        // With no matching part, found_ false makes every column except the attached-file columns
        // neither write nor prune for this row.
        found_ = false;
    }

    QString format(int d, const QString& text) const {
        // Without a formatter in the context, the trimmed cell text is used unchanged.
        return c_.ЗначениеПоФормату ? c_.ЗначениеПоФормату(d, text) : text;
    }

    // ---- one column ----

    void column(int k) {
        d_ = columnRow(k);
        k_ = k;
        const QString paths = definitionCell(c_.ВыгрузкаГраф.ПутьXML, d_);
        if (d_ < 0 || paths.isEmpty()) return;
        // The path cell may list alternatives separated by blanks. The first one containing stroka
        // is used, and the required flag comes from the same position of its own blank-separated
        // list. Example: paths "A/x B/y" with stroka "B" choose "B/y" and the second flag.
        const QStringList alternatives = paths.split(u' ');
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < alternatives.size() && chosen < 0; ++i)
            if (alternatives[i].contains(stroka_)) chosen = i;
        // A column with no alternative for this table's path is left untouched: it is neither
        // written nor pruned.
        if (chosen < 0) return;
        path_ = alternatives[chosen];
        required_ = definitionCell(c_.ВыгрузкаГраф.ОбязательностьXML, d_).split(u' ').value(chosen) ==
                    QStringLiteral("1");
        value_ = format(d_, cell(cells_, k).trimmed());

        if (isFileColumn(k)) {
            fileColumn(k);
            return;
        }

        target_ = pugi::xml_node();
        if (found_ && rowElement_) {
            // An element without children, or a path starting with "@", is written on the row
            // element itself. Otherwise the element part of the path, without any trailing
            // "/@attr", is searched below the row; "Area/@Value" searches "Area" and writes the
            // attribute Value there. A failed search leaves target_ null.
            if (!rowElement_.first_child() || path_.startsWith(u'@')) {
                target_ = rowElement_;
            } else {
                QString p = path_;
                if (const qsizetype at = p.indexOf(u'@'); at >= 0) {
                    p = p.left(at);
                    if (p.endsWith(u'/')) p.chop(1);
                }
                target_ = НайтиУзелПоПолномуПути(rowElement_, p, 0);
            }
        }

        if (isEmptyValue(value_) || !found_) {
            nothingWritten();
            return;
        }
        const QString list = definitionCell(ОписаниеГраф.Справочник, d_);
        // Cells of "ЧастиЭтажи" hold an XML fragment that is copied in whole rather than written
        // as one value.
        if (list == QStringLiteral("ЧастиЭтажи")) {
            compoundValue();
            return;
        }
        if (list.contains(QStringLiteral("dVibrat")) || list == QStringLiteral("dFXMLVibrat")) {
            fileListColumn(list);
        } else if (list == QStringLiteral("dQFactor")) {
            // The list of a quality factor is chosen by that factor: "dQFactor" followed by the
            // factor column's code names the list to look in.
            const QString factor = НайтиВКлассификаторе(factorText(k), QStringLiteral("dFactor"), false);
            toCode(QStringLiteral("dQFactor") + factor);
        } else if (!list.isEmpty() && list != QStringLiteral("dAddress")) {
            toCode(list);
        }
        // The order is lists to codes, then dates, then the per-key checks, then the write. A code
        // the list lacks empties value_, so the column ends in nothingWritten without a second
        // message.
        dates();
        specialColumns();
        writeValue();
    }

    // A list value becomes its code; a value the list lacks is said and then left out.
    void toCode(const QString& list) {
        const QString code = НайтиВКлассификаторе(value_, list, false);
        if (code.isEmpty()) message(MsgNotInList, value_);
        value_ = code;
    }

    // The factor of a quality column: the nearest column to its left whose list is "dFactor".
    QString factorText(int k) const {
        // Columns to the left are scanned nearest first, so with two factor columns the closer one
        // wins; when there is none the factor is empty.
        for (int c = k - 1; c >= 1; --c)
            if (definitionCell(ОписаниеГраф.Справочник, columnRow(c)) == QStringLiteral("dFactor"))
                return format(columnRow(c), cell(cells_, c).trimmed());
        return QString();
    }

    void dates() {
        // Only columns whose header contains "дата" in any letter case are read as dates, and
        // values longer than ten characters are left alone. Example: "5.3.2021" becomes
        // "2021-03-05", while "32.01.2021" is reported and cleared; "-" is cleared with no
        // message.
        if (!cell(header_, k_).toLower().contains(QStringLiteral("дата")) || value_.size() > 10) return;
        if (const auto date = ДатаИзТекста(value_)) {
            value_ = date->toString(QStringLiteral("yyyy-MM-dd"));
            return;
        }
        if (!isEmptyValue(value_)) message(MsgDate, value_);
        value_.clear();
    }

    void specialColumns() {
        if (isEmptyValue(value_)) return;
        const QString key = definitionCell(ОписаниеГраф.Графа, d_);
        const int v = ВерсияДокумента;
        // Per column key: a scale gets a "1:" prefix ("500" becomes "1:500"), cadastral numbers go
        // through ПроверитьКадастровыйНомер by kind and its result replaces the value, and
        // district numbers are checked only in versions 33 and 6.
        if (key == QStringLiteral("ПлЧертежПДФМасштаб")) {
            value_ = QStringLiteral("1:") + value_;
        } else if (key == QStringLiteral("ХНомерЗУ")) {
            // Version 2 passes asError false for a parcel number; every other version passes true.
            cadastral(CadastralParcel, v != 2);
        } else if (key == QStringLiteral("ХНомерКварт")) {
            if (v != 2) cadastral(CadastralQuarter, true);
        } else if (key == QStringLiteral("ХКадОкрНом")) {
            if (v == 33 || v == 6) district();
        } else if (key == QStringLiteral("ХНомерОкруга")) {
            if (v == 6) district();
        } else if (key == QStringLiteral("ХИДЗКадастрНомер")) {
            if (v != 2) cadastral(CadastralObject, true);
        } else if (key == QStringLiteral("ХКадИногоКадастрНомер") ||
                   key == QStringLiteral("ИДЗКадастрНомер") ||
                   key == QStringLiteral("ИСведПомКадастрНомер") ||
                   key == QStringLiteral("ПСТКадастрНомер") ||
                   key == QStringLiteral("ИСведМашКадастрНомер")) {
            cadastral(CadastralObject, true);
        }
    }

    void cadastral(int kind, bool asError) {
        value_ = ПроверитьКадастровыйНомер(value_, kind, columnCaption(), j_, tableCaption(), false, true,
                                           asError);
    }

    void district() {
        // A district must be exactly two characters that ВыделитьЧисло leaves unchanged. A failing
        // value is reported and is still written.
        if (value_.size() != 2 || ВыделитьЧисло(value_, 2) != value_) message(MsgDistrict, value_);
    }

    void writeValue() {
        if (value_.isEmpty()) {
            nothingWritten();
            return;
        }
        // A Location path that is not SpecificLocation takes an address in apostrophe-separated
        // form with at least 15 parts. A shorter value writes nothing and goes the way of an empty
        // one.
        if (path_.contains(QStringLiteral("Location")) &&
            !path_.contains(QStringLiteral("SpecificLocation"))) {
            const QStringList parts = value_.split(u'\'');
            if (parts.size() < 15) {
                nothingWritten();
                return;
            }
            // Without a target or an address writer in the context, the column neither writes nor
            // prunes anything.
            if (target_ && c_.АдресВXML) {
                // The writer removes the children of empty parts, so nothing below
                // the address may stay remembered; an emptied address's parent is
                // pruned with the rest of the row rather than by the writer.
                forgetBelow(target_);
                c_.АдресВXML(target_, parts, false);
                if (target_.first_child())
                    written(target_);
                else
                    schedule(target_.parent(), false);
            }
            return;
        }
        pugi::xml_node target = target_;
        // A null target_ (the path was not found below the row) makes EditNode return at once, and
        // written() ignores it. With dates left true, a ten-character value that reads as a date
        // is normalised here once more.
        EditNode(target, value_, false, attributeOf(path_), false, false);
        written(target_);
    }

    // Step taken when the column leaves its place empty.
    void nothingWritten() {
        if (!found_) return;
        const QString attribute = attributeOf(path_);
        if (required_) {
            if (value_ == QStringLiteral("-") &&
                definitionCell(ОписаниеПолей.Закладка, num_) == QStringLiteral("ХКадНомерРанееЗУ") &&
                attribute == QStringLiteral("Number")) {
                message(MsgDashNumber, value_);
                if (target_) {
                    pugi::xml_attribute a = target_.attribute("Number");
                    if (!a) a = target_.append_attribute("Number");
                    a.set_value("-");
                    written(target_);
                }
            } else {
                message(MsgRequired, value_);
            }
            return;
        }
        // Only an address with too few parts reaches this line still holding a value; it is
        // reported as a warning.
        if (!isEmptyValue(value_)) message(MsgShortAddress, value_);
        if (!target_) return;
        if (!attribute.isEmpty()) {
            target_.remove_attribute(attribute.toStdString().c_str());
            if (!hasAttributes(target_) && !keepAttributeLess_) schedule(target_, true);
            return;
        }
        const pugi::xml_node parent = target_.parent();
        if (remainingChildren(parent) == 1 && !protected_.contains(parent.internal_object()))
            schedule(parent, false);
        else
            schedule(target_, false);
    }

    // ---- compound values ----

    void compoundValue() {
        // Parses the cell as an XML document, with "<ENTER>" turned back into line breaks. A
        // PositionInObject/XMLTextNode flag that reads true deletes Levels, and one that reads
        // false deletes Position. Each Plan's Name is then made ZIP-relative or checked, and the
        // root's children are appended to target_. If nothing was appended, a required fragment is
        // reported, or else target_ is scheduled.
        bool appended = false;
        pugi::xml_document fragment;
        QString text = value_;
        text.replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n"));
        const QByteArray utf8 = text.toUtf8();
        const bool loaded =
            fragment.load_buffer(utf8.constData(), size_t(utf8.size())).status == pugi::status_ok;
        const pugi::xml_node root = fragment.document_element();
        if (loaded && root && target_) {
            if (const pugi::xpath_node flag = select(fragment, "//PositionInObject/XMLTextNode")) {
                const bool levels = ЛогическоеЗначение(QString::fromUtf8(flag.node().text().get()).toLower());
                if (const pugi::xpath_node drop = select(fragment, levels ? "//PositionInObject/Levels"
                                                                          : "//PositionInObject/Position"))
                    УдалитьУзелXML(drop.node());
            }
            for (const pugi::xpath_node& plan : selectAll(fragment, "//Plan")) {
                pugi::xml_node element = plan.node();
                // The picture's own attribute: the element is the start of the search.
                const QString name = ЗначениеПоПути(element, QStringLiteral("@Name"), 0).trimmed();
                if (name.isEmpty()) continue;
                if (c_.ПутиОтКорняZIP)
                    EditNode(element, zipForm(name), false, QStringLiteral("Name"), false, false);
                else if (!zipCheck(name))
                    message(MsgZipPath, name);
            }
            // Children are copied, not moved, and go after whatever target_ already holds.
            for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
                target_.append_copy(child);
                appended = true;
            }
        }
        if (appended) {
            written(target_);
        } else if (definitionCell(c_.ВыгрузкаГраф.ФрагментОбязателен, d_) == QStringLiteral("1")) {
            message(MsgStructure, value_);
        } else if (target_) {
            schedule(target_, false);
        }
    }

    // An XPath that cannot be evaluated gives an empty result instead of an exception that would
    // leave the row writer.
    static pugi::xpath_node select(const pugi::xml_document& doc, const char* xpath) {
        try {
            return doc.select_node(xpath);
        } catch (const pugi::xpath_exception&) {
            return {};
        }
    }

    static pugi::xpath_node_set selectAll(const pugi::xml_document& doc, const char* xpath) {
        try {
            return doc.select_nodes(xpath);
        } catch (const pugi::xpath_exception&) {
            return {};
        }
    }

    // ---- files ----

    QString zipForm(const QString& text) const {
        // The folder is put directly in front of the file-name part without adding a separator:
        // with ПапкаФайловZIP "Files\" and text "C:\docs\plan.pdf" the result is "Files\plan.pdf".
        return c_.ПапкаФайловZIP + ФайловаяСистема().GetFileName(text);
    }

    // A name is as the ZIP package wants it when it is its ZIP form; separators
    // and letter case do not count.
    bool zipCheck(const QString& text) const {
        // Example: with ПапкаФайловZIP "Files\", the text "files/a.PDF" passes, because both sides
        // become "files\a.pdf".
        QString a = text, b = zipForm(text);
        a.replace(u'/', u'\\');
        b.replace(u'/', u'\\');
        return a.toLower() == b.toLower();
    }

    // The fixed tables of attached files: a name column and the URL column behind it.
    bool isFileColumn(int k) const { return nameColumn_ > 0 && (k == nameColumn_ || k == nameColumn_ + 1); }
    bool isNameColumn(int k) const { return k == nameColumn_; }

    // Column 0 and columns beyond the table give -1, which makes definitionCell return an empty
    // text.
    int columnRow(int k) const { return k >= 1 && k < int(columnRows_.size()) ? columnRows_[size_t(k)] : -1; }

    // A table of attached files: one element per file under the row's container
    // of files, the name and the URL of a file each in an element of its own.
    void fileColumn(int k) {
        const bool nameColumn = isNameColumn(k);
        // The files container is always taken from the positional row, even in part tables. Person
        // and Organization rows look it up at stroka + "/Document/Images"; other tables take the
        // row's child node at index 10, where text nodes count too.
        const pugi::xml_node row = positional_;
        pugi::xml_node container =
            nod_ == QStringLiteral("Person") || nod_ == QStringLiteral("Organization")
                ? НайтиУзелПоПолномуПути(row, stroka_ + QStringLiteral("/Document/Images"), 0)
                : childAt(row, 10);
        // An empty name column schedules the container when it holds nothing or only one child
        // without attributes; an empty URL column does nothing.
        if (isEmptyValue(value_)) {
            if (!nameColumn || !container) return;
            const int children = childCount(container, 2);
            if (children == 0 || (children == 1 && !hasAttributes(container.first_child())))
                schedule(container, false);
            return;
        }
        const QString attribute = nameColumn ? QStringLiteral("Name") : QStringLiteral("URL");
        const QString other = nameColumn ? QStringLiteral("URL") : QStringLiteral("Name");
        // Several files in one cell are separated by "|"; entries that are empty or "-" are
        // skipped.
        for (const QString& raw : value_.split(u'|')) {
            QString entry = raw.trimmed();
            if (isEmptyValue(entry)) continue;
            if (nameColumn) {
                if (c_.ПутиОтКорняZIP)
                    entry = zipForm(entry);
                else if (!zipCheck(entry))
                    message(MsgZipPath, entry);
                // Versions other than 2 check the type with kind 1 and report MsgPdfOnly; version
                // 2 uses kind 0 and a message chosen by the section.
                const int kind = ВерсияДокумента != 2 ? 1 : 0;
                if (!ПроверитьТипФайла(entry, kind)) {
                    if (ВерсияДокумента != 2)
                        message(MsgPdfOnly, entry);
                    else
                        message(formatMessageBySection(), entry);
                }
            }
            if (!container) continue;
            // The first file reuses a lone placeholder child with no attributes in place.
            // Otherwise the first child is copied to the end, the value is set on the copy, and
            // the other attribute is removed from it. Because the URL column runs before the name
            // column, names then go into new copies.
            const bool copy = !(childCount(container, 2) <= 1 && !hasAttributes(container.first_child()));
            pugi::xml_node element = container.first_child();
            EditNode(element, entry, copy, attribute, false, false);
            pugi::xml_node last = container.last_child();
            EditNode(last, QString(), false, other, false, false);
            written(element);
        }
    }

    // The "План" section gets the jpg advice, sections marked in ГрафическиеРазделы get the
    // drawing formats, and any other section, including an unknown one, gets the pdf advice.
    Message formatMessageBySection() const {
        if (c_.lngZ == QStringLiteral("План")) return MsgPlanJpg;
        const int section = НомерРаздела(c_.lngZ);
        if (section >= 0 && section < ГрафическиеРазделы.size() && ГрафическиеРазделы[section])
            return MsgDrawingFormats;
        return MsgTextPdf;
    }

    // A column naming one attached file by its list.
    void fileListColumn(const QString& list) {
        if (c_.ПутиОтКорняZIP)
            value_ = zipForm(value_);
        else if (!zipCheck(value_))
            message(MsgZipPath, value_);
        // The list name picks the kind passed to ПроверитьТипФайла; other lists use kind 0 and a
        // message chosen by the section. For the pdf and jpg lists, the format in the message is
        // the list name without "dVibrat" in lower case, so "dVibratPDF" gives "pdf".
        const int kind = list == QStringLiteral("dVibratPDF")        ? 1
                         : list == QStringLiteral("dVibratJPG")      ? 5
                         : list == QStringLiteral("dVibratPXZ")      ? 6
                         : list == QStringLiteral("dVibratpxzAnd3D") ? 7
                                                                     : 0;
        if (ПроверитьТипФайла(value_, kind)) return;
        if (kind == 6)
            message(MsgPdfXmlZip, value_);
        else if (kind == 7)
            message(MsgModelFormats, value_);
        else if (kind == 1 || kind == 5)
            message(MsgImageFormat, value_, QString(list).remove(QStringLiteral("dVibrat")).toLower());
        else
            message(formatMessageBySection(), value_);
    }

    // ---- findings ----

    QString tableCaption() const { return definitionCell(ОписаниеПолей.Наименование, num_); }
    QString columnCaption() const { return definitionCell(ОписаниеГраф.Наименование, d_); }

    // {N} is the grid row j, {R} the current section key, and {V} and {F} come from the caller.
    void message(Message no, const QString& value, const QString& format = QString()) {
        const MessageText& m = kMessages[no];
        ProtocolArgs args;
        args.xmlUpload = true;
        args.severity = m.warning ? 1 : 0;
        args.form = m.tableEntry ? ProtocolTable : ProtocolFreeText;
        args.text = assemble(m.text, {tableCaption(), КлючТекущегоРаздела, columnCaption(),
                                      QString::number(j_), value, format});
        ЗаписатьПротокол(args);
    }

    // ---- pruning ----
    // Elements are pruned once the whole row is written: columns run from the
    // last to the first, and an element that looks empty may still receive the
    // value of a column to its left.

    void schedule(pugi::xml_node node, bool onlyWithoutAttributes) {
        // Protected nodes and nodes already queued are ignored, so each node is queued at most
        // once, with the attribute condition of its first scheduling.
        if (!node || protected_.contains(node.internal_object())) return;
        if (scheduledSet_.contains(node.internal_object())) return;
        scheduledSet_.insert(node.internal_object());
        scheduled_.push_back({node, onlyWithoutAttributes});
    }

    void written(pugi::xml_node node) {
        if (node) written_.push_back(node);
    }

    // Drops what is remembered strictly below a node that another writer is about to change.
    void forgetBelow(pugi::xml_node node) {
        // The node itself stays remembered; only its descendants are dropped from both lists and
        // from scheduledSet_.
        const auto below = [node](pugi::xml_node n) { return n != node && isAncestorOrSelf(node, n); };
        std::erase_if(written_, below);
        std::erase_if(scheduled_, [&](const Scheduled& s) {
            if (!below(s.node)) return false;
            scheduledSet_.remove(s.node.internal_object());
            return true;
        });
    }

    // Child nodes not yet marked for pruning.
    int remainingChildren(pugi::xml_node parent) const {
        int count = 0;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
            if (!scheduledSet_.contains(c.internal_object())) ++count;
        return count;
    }

    static bool isAncestorOrSelf(pugi::xml_node ancestor, pugi::xml_node node) {
        for (; node; node = node.parent())
            if (node == ancestor) return true;
        return false;
    }

    static int depth(pugi::xml_node node) {
        int d = 0;
        for (; node; node = node.parent())
            ++d;
        return d;
    }

    void prune() {
        // A row that scheduled nothing leaves the document exactly as its columns wrote it.
        if (scheduled_.empty()) return;
        // An element that received a value of this row, and everything above it, stays.
        QSet<void*> holding;
        // Every ancestor of a written node goes into holding, up to the document, so a scheduled
        // container of a written value survives.
        for (pugi::xml_node n : written_)
            for (; n; n = n.parent())
                holding.insert(n.internal_object());
        struct Item {
            Scheduled s;
            int depth;
        };
        std::vector<Item> items;
        for (const Scheduled& s : scheduled_)
            items.push_back({s, depth(s.node)});
        // Deepest first: removing an element never frees one still to be looked at.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });
        for (const Item& item : items) {
            pugi::xml_node node = item.s.node;
            if (holding.contains(node.internal_object())) continue;
            // An element scheduled after an attribute removal stays if some attribute remains at
            // prune time, for example one written by a column further left.
            if (item.s.onlyWithoutAttributes && hasAttributes(node)) continue;
            pugi::xml_node parent = node.parent();
            if (!parent) continue;
            // The remembered row goes, or the rows behind a leaving row move up.
            if (parent == c_.курсор.table || isAncestorOrSelf(node, c_.курсор.row)) c_.ЗабытьСтроки();
            УдалитьУзелXML(node);
        }
    }

    struct Scheduled {
        pugi::xml_node node;
        // True: the node is removed only if it has no attributes left at prune time.
        bool onlyWithoutAttributes;
    };

    // These references point at the caller's arguments, so they must outlive the writer; AddStroka
    // builds it and writes at once.
    const QString& stroka_;
    const QStringList& header_;
    const QStringList& cells_;
    const int j_;
    const QString& nod_;
    const pugi::xml_node elemMain_;
    // The position, counted from 1, of the row's element among elemMain's child nodes.
    const int vsego_;
    const int num_;
    const КонтекстВыгрузкиXML& c_;

    // True when rows are found by first-attribute key rather than by position.
    bool partTable_ = false;
    int nameColumn_ = 0;          // of a table of attached files; 0 for any other table
    std::vector<int> columnRows_; // ОписаниеГраф rows by grid column (none at 0)
    bool keepAttributeLess_ = false;
    pugi::xml_node positional_; // the child of elemMain at vsego
    pugi::xml_node rowElement_;
    bool found_ = false;
    QSet<void*> protected_; // elemMain and its ancestors: never pruned

    // State of the column under way, set by column() and read by the helpers it calls.
    int k_ = 0;
    int d_ = -1;
    QString path_;
    bool required_ = false;
    QString value_;
    pugi::xml_node target_;

    // The vector keeps the order of scheduling for prune, and the set answers membership for
    // schedule and remainingChildren.
    std::vector<Scheduled> scheduled_;
    QSet<void*> scheduledSet_;
    std::vector<pugi::xml_node> written_;
};

} // namespace

// j is the row number shown in messages, num the definition row of the table field, and vsego the
// row's position under elemMain. A fresh RowWriter serves each row, so its pruning lists never
// carry over; only the context's cursor lasts from row to row.
void AddStroka(const QString& stroka, const QStringList& header, const QStringList& cells, int j,
               const QString& nod, pugi::xml_node elemMain, int vsego, int num,
               const КонтекстВыгрузкиXML& context) {
    RowWriter(stroka, header, cells, j, nod, elemMain, vsego, num, context).write();
}
