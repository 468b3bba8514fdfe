// The calculate command on the tables of files to put into the ZIP packages
// of the plan and of the act: every file the document names elsewhere is
// listed once per package part.
#include "calc/PackageFiles.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "calc/PassContext.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Namespaces.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"

#include <QSet>
#include <pugixml.hpp>
#include <string_view>

namespace {

// Returns false for empty text, for text pugixml cannot parse, or for a document without a root
// element.
bool загрузить(pugi::xml_document& doc, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return !bytes.isEmpty() && doc.load_buffer(bytes.constData(), size_t(bytes.size())) &&
           doc.document_element();
}

// Values of an attribute (or the text, for an empty attribute name) of the selected elements, in document
// order.
QStringList выбрать(const pugi::xml_node& root, const char* path, const char* attribute) {
    QStringList out;
    // A path pugixml cannot compile raises xpath_exception, which is swallowed and gives an empty
    // list. Elements with an empty value are left out.
    try {
        for (const pugi::xpath_node& n : root.select_nodes(path)) {
            const QString v = *attribute ? QString::fromUtf8(n.node().attribute(attribute).value())
                                         : QString::fromUtf8(n.node().text().get());
            if (!v.isEmpty()) out << v;
        }
    } catch (const pugi::xpath_exception&) {
    }
    return out;
}

// The plan's own file sources: a table with the key of its file column, or a plain field.
enum class Вид { Имена, XMLДокумента, Поле };
// A row is used for codes 2, 33 and 63 when version2 is set, and for the other codes when
// versions3and6 is set. only6 further limits it to code 6. column holds the key of the file
// column, and plain fields leave it empty.
struct Источник {
    std::u16string_view field, column;
    Вид kind;
    bool version2, versions3and6, only6;
};
constexpr Источник Источники[] = {
    {u"СДПриложения", u"СДокФайл", Вид::Имена, false, true, false},
    {u"ИДДокументы", u"ИДДРеквДокументаXML", Вид::XMLДокумента, false, true, false},
    {u"ГППостроенияПДФ", u"", Вид::Поле, false, true, false},
    {u"РУРасположениеПДФ", u"", Вид::Поле, false, true, false},
    {u"ЧУЧертежПДФ", u"", Вид::Поле, false, true, false},
    {u"ПлЧертежПДФ", u"ПлЧертежПДФФайл", Вид::Имена, false, true, true},
    {u"СДПриложения", u"СДокФайл", Вид::Имена, true, false, false},
    {u"ИДДокументы", u"ИДокФайл", Вид::Имена, true, false, false},
    {u"ЧастиФ", u"ЧастиФПуть", Вид::Имена, true, false, false},
    {u"ФЛРасположение", u"ФЛИмяФайла", Вид::Имена, true, false, false},
    {u"ФЛЧертеж", u"ФЛИмяФайла", Вид::Имена, true, false, false},
};

// The copies of a field's section in tab order; copy 1 for fields shown on another
// section's page, whose section has no tab of its own.
QList<int> копииПоВкладкам(const Form1& form, const QString& section) {
    QList<int> copies;
    const int s = НомерРаздела(section);
    // A section unknown to the descriptions gives copy 1 alone. Otherwise only the tab copies the
    // document actually has are returned, so a section with no copies gives an empty list.
    if (s < 0) return {1};
    for (int t = 1; t <= form.TS1->Count(); ++t) {
        if (form.TS1->Tag(t) != section) continue;
        const int c = Form1::НомерЭкземпляраВкладки(form.TS1->Caption(t));
        if (ЭкземплярДобавлен(c, s)) copies << c;
    }
    return copies;
}

QStringList файлыПлана(const Form1& form) {
    QStringList out;
    const bool set2 = ВерсияДокумента == 2 || ВерсияДокумента == 33 || ВерсияДокумента == 63;
    for (const Источник& src : Источники) {
        if (set2 ? !src.version2 : !src.versions3and6) continue;
        if (src.only6 && ВерсияДокумента != 6) continue;
        const QString key = Текст(src.field);
        const int row = НомерЗакладки(key);
        if (row < 0) continue;
        // Plain fields need no column. A table whose file column is not found is skipped.
        const int column = src.kind == Вид::Поле ? 0 : НомерГрафы(key, Текст(src.column));
        if (src.kind != Вид::Поле && column <= 0) continue;
        for (int copy : копииПоВкладкам(form, ОписаниеПолей.Раздел[row])) {
            // This is the field id of a copy: copy 2 of row 57 is 1057.
            const int id = (copy - 1) * 1000 + row;
            if (src.kind == Вид::Поле) {
                const QString v = ОбрезатьПробелы(form.ЗначениеПоля(id));
                if (ЕстьЗначение(v)) out << v;
                continue;
            }
            const FlexGrid* g = ТаблицаПоля(form, id);
            if (ТаблицаПустая(g)) continue;
            for (int r = 1; r < g->Rows(); ++r) {
                const QString cell = g->TextMatrix(r, column);
                if (!ЕстьЗначение(cell)) continue;
                // Document XML cells are parsed for their file elements. Other cells hold names
                // separated by "|", each of which is trimmed and kept when not empty.
                if (src.kind == Вид::XMLДокумента) {
                    out << ФайлыДокумента(cell);
                    continue;
                }
                for (const QString& part : cell.split(u'|')) {
                    const QString name = ОбрезатьПробелы(part);
                    if (!name.isEmpty()) out << name;
                }
            }
        }
    }
    return out;
}

QStringList файлыАкта(const Form1& form, const ПолеКоманды& f) {
    const QString table = QStringLiteral("АктИДДокументы");
    const FlexGrid* g = ТаблицаПоля(form, f.вКопии(table));
    if (!g) return {};
    bool compound = false;
    // Walks the column descriptions of the act table from its first row while they still belong to
    // it. A column with a reference list but no editor marks the table compound. Only then is the
    // last column of each row read as act-record XML.
    for (int j = НомерНачальныйТаблицы(table, true); j >= 0 && j < ОписаниеГраф.ЧислоСтрок(); ++j) {
        if (ОписаниеГраф.Таблица[j] != table) break;
        if (ОписаниеГраф.Редактор[j].isEmpty() && !ОписаниеГраф.Справочник[j].isEmpty()) compound = true;
    }
    QStringList out;
    if (!compound) return out;
    for (int r = 1; r < g->Rows(); ++r)
        out << ФайлыЗаписиАкта(g->TextMatrix(r, g->Cols() - 1));
    return out;
}

// The rows of one package table and the paths already listed for each part of the package.
class ТаблицаФайлов {
  public:
    // Existing rows are recorded with учесть and never added again. добавить puts a bare file name
    // under Растры/ in the program folder and skips a path already listed for the same part. For
    // the plan table it also writes the part's label into column 2. Keys ignore case and slash
    // kind, and each part keeps its own set, so one path can appear once per part.
    ТаблицаФайлов(FlexGrid& grid, bool kinds) : grid_(grid), kinds_(kinds) {}
    enum Часть { План, Заявление };
    void учесть(const QString& path, Часть part) { listed_[part].insert(ключ(path)); }
    void добавить(QString path, Часть part) {
        if (ФайловаяСистема().GetParentFolderName(path).isEmpty())
            path = вПапкеПрограммы(QStringLiteral("Растры/") + path);
        if (listed_[part].contains(ключ(path))) return;
        listed_[part].insert(ключ(path));
        const int row = СтрокаДляДобавления(grid_);
        grid_.setTextMatrix(row, 1, path);
        if (kinds_)
            grid_.setTextMatrix(row, 2,
                                part == Заявление ? QStringLiteral("заявлению")
                                                  : QStringLiteral("техническому плану"));
    }

  private:
    // Paths are compared whole, whatever the letter case and the kind of slash.
    static QString ключ(QString path) { return path.replace(u'\\', u'/').toLower(); }
    FlexGrid& grid_;
    bool kinds_;
    QSet<QString> listed_[2];
};

} // namespace

QStringList ФайлыДокумента(const QString& xml) {
    QString text = xml;
    text.replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n"));
    pugi::xml_document doc;
    if (!загрузить(doc, text)) return {};
    // The root is compared by its local name, so a prefixed PositionInObject also counts. Any
    // other root yields the Name of every AppliedFile and AppliedFilePDF.
    const QString root = QString::fromUtf8(doc.document_element().name()).section(u':', -1);
    if (root != QStringLiteral("PositionInObject"))
        return выбрать(doc, "//AppliedFile|//AppliedFilePDF", "Name");
    const pugi::xpath_node flag = doc.select_node("PositionInObject/XMLTextNode");
    if (!flag) return {};
    const QString v = QString::fromUtf8(flag.node().text().get()).toLower();
    // The flag is compared in lower case. Да, 1, -1, true and истина pick the plans under
    // PositionInObject/Position, and any other value picks those under Level/Position. A missing
    // flag gives no files.
    const bool inObject = v == QStringLiteral("да") || v == QStringLiteral("1") ||
                          v == QStringLiteral("-1") || v == QStringLiteral("true") ||
                          v == QStringLiteral("истина");
    return выбрать(doc, inObject ? "//PositionInObject/Position/Plans/Plan" : "//Level/Position/Plans/Plan",
                   "Name");
}

QStringList ФайлыЗаявления(const QString& xml) {
    if (xml.isEmpty()) return {};
    QString text = xml;
    // Namespaces are corrected only when the Requests_GZK_Realty root name is absent from the
    // text. ПараметрДиалога is 77 during the call and is then set to 0, not to its earlier value.
    if (!text.contains(QStringLiteral("Requests_GZK_Realty"))) {
        ПараметрДиалога = 77;
        ИсправитьПространстваИмен(text);
        ПараметрДиалога = 0;
    }
    text.replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n"));
    pugi::xml_document doc;
    if (!загрузить(doc, text)) return {};
    const std::string root = doc.document_element().name();
    if (root != "Requests_GZK_Realty" && root != "StatementGKN") return {};
    // Names come in this order: the lowercase name attribute of AppliedFile, Image names, the text
    // of ReqОбраз elements, then Doc4:AppliedFile names. Repeats are left to ТаблицаФайлов.
    QStringList out = выбрать(doc, "//AppliedFile", "name");
    out << выбрать(doc, "//Image", "Name");
    out << выбрать(doc, reinterpret_cast<const char*>(u8"//ReqОбраз"), "");
    out << выбрать(doc, "//Doc4:AppliedFile", "Name");
    return out;
}

QStringList ФайлыЗаписиАкта(const QString& xml) {
    QString text = xml;
    // Here <ENTER> markers are removed rather than turned into line breaks. Text that is empty
    // afterwards gives no files.
    text.remove(QStringLiteral("<ENTER>"));
    if (text.isEmpty()) return {};
    ИсправитьПространстваИмен(text);
    pugi::xml_document doc;
    if (!загрузить(doc, text)) return {};
    return выбрать(doc, "//Doc1:AppliedFile|//Doc7:AppliedFile", "Name");
}

// Returns false only when the user keeps a non-empty table. The plan table (XMLДопФайлы) gets the
// plan's files and the statement's files, and any other key is the act table, which gets the files
// of the act's documents. The document is marked modified and the rows renumbered even when
// nothing was added.
bool ФайлыПакета(ПолеКоманды& f) {
    FlexGrid* grid = ТаблицаПоля(f.form, f.id);
    if (!grid) return true;
    if (!СпроситьПроТаблицу(f.form, f.id, QStringLiteral("Таблица файлов, вложенных в ZIP-архив, не пуста.")))
        return false;
    f.form.УбратьКомбо();
    const bool plan = f.key == QStringLiteral("XMLДопФайлы");
    const bool statementApart =
        ЛогическоеЗначение(settings::get(QStringLiteral("Settings"), QStringLiteral("МПАрхивЗипВЗип")));
    ТаблицаФайлов table(*grid, plan);
    for (int r = 1; r < grid->Rows(); ++r) {
        const QString path = grid->TextMatrix(r, 1);
        if (!ЕстьЗначение(path)) continue;
        // An existing row counts for the statement part only in the plan table, with the
        // МПАрхивЗипВЗип setting on, and with a kind that the classifier dZIPFile maps to "2".
        const bool statement = plan && statementApart &&
                               НайтиВКлассификаторе(grid->TextMatrix(r, 2), QStringLiteral("dZIPFile"),
                                                    false) == QStringLiteral("2");
        table.учесть(path, statement ? ТаблицаФайлов::Заявление : ТаблицаФайлов::План);
    }
    if (plan) {
        for (const QString& name : файлыПлана(f.form))
            table.добавить(name, ТаблицаФайлов::План);
        const QString statement = f.form.ЗначениеПоля(ПолеКоманды::первой(QStringLiteral("XMLЗаявлениеXML")));
        // With the setting off, the statement's files share the plan's part, so a file named by
        // both is listed once.
        for (const QString& name : ФайлыЗаявления(statement))
            table.добавить(name, statementApart ? ТаблицаФайлов::Заявление : ТаблицаФайлов::План);
    } else {
        // The act's files are compared with the rows its table already has, whatever the setting.
        for (const QString& name : файлыАкта(f.form, f))
            table.добавить(name, ТаблицаФайлов::План);
    }
    ОтметитьИзменение(f.form);
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    return true;
}
