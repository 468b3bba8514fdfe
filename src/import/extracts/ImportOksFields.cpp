/*
 * Imports the fields of a construction-object document into the document's sections.
 * ИмпортХарактеристикОКС walks the field definitions row by row and picks the section copy each
 * row goes to. It then hands a Поле to the rule that ПравилоПоляОКС names for the row's key. Every
 * node lookup goes through one УзлыПутей built before the loop, so the XML is walked once for all
 * known paths. A field id is (copy − 1) · 1000 + definition row, and the rules use it to reach the
 * tables and sibling fields of the same copy. A rule that finds no node or value writes nothing,
 * so the field keeps what it held.
 */
#include "address/AddressConvert.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOks.h"
#include "import/extracts/ImportOksContour.h"
#include "import/extracts/ImportOksHelpers.h"
#include "import/extracts/PassportOks.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <initializer_list>

namespace {

// True for versions 6 and 63, the ones whose coordinate-system table keeps its code in column 3
// rather than 2.
bool версия6() {
    return ВерсияДокумента == 6 || ВерсияДокумента == 63;
}

// The column of ИДСистемыКоординат that holds a system's code.
int столбецКодаСК() {
    return версия6() ? 3 : 2;
}

// The context of one definition row, handed to every rule. It holds references to the locals of
// ИмпортХарактеристикОКС, so it must not outlive that call.
struct Поле {
    MainWindowImport& w;
    const pugi::xml_node& root;
    bool camel;
    const QString& rootName;
    int row; // definition row
    int id;  // field id in its copy
    QString path;
    const УзлыПутей& пути;

    FlexGrid* grid() const { return w.таблицаПоля(id); }
    pugi::xml_node найти(const QString& p) const { return пути.найти(p); }
    pugi::xml_node узел() const { return найти(path); }
    void записать(const QString& value) const { w.УстановитьЗначениеПоля(id, value); }
    // Recovers the copy from the id, e.g. 1057 / 1000 + 1 = 2.
    int копия() const { return id / 1000 + 1; }
    // Gives the id of another key's row in the same copy: row 12 in copy 2 gives 1012. A key
    // without a definition row gives −1.
    int idКлюча(const char16_t* key) const {
        const int r = НомерЗакладки(QString::fromUtf16(key));
        return r < 0 ? -1 : (копия() - 1) * 1000 + r;
    }
};

// Writes only inside the grid and silently drops a cell outside it, so the rules need not check
// sizes.
void ячейка(FlexGrid& grid, int row, int col, const QString& value) {
    if (row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols()) grid.setTextMatrix(row, col, value);
}
void ячейкаАтрибута(FlexGrid& grid, int row, int col, const pugi::xml_node& e, std::string_view name) {
    if (const pugi::xml_attribute a = АтрибутПоИмени(e, name)) ячейка(grid, row, col, ТекстАтрибута(a));
}
// Row 1 of a one-row table, made when the grid has only its header.
int перваяСтрока(FlexGrid& grid) {
    if (grid.Rows() < 2) grid.setRows(2);
    return 1;
}
// The value at a path: the attribute after "@", else the element's text.
bool значениеПути(const pugi::xml_node& e, const QString& path, QString& value) {
    if (!e) return false;
    // For "Area/@Value" the attribute is Value, and a path without "@" takes the element's text. A
    // missing attribute returns false, so the caller writes nothing.
    const qsizetype at = path.lastIndexOf(u'@');
    if (at < 0) {
        value = ТекстУзла(e);
        return true;
    }
    const pugi::xml_attribute a = АтрибутПоИмени(e, path.mid(at + 1).toStdString());
    if (!a) return false;
    value = ТекстАтрибута(a);
    return true;
}

// Calls f only for element children, skipping text, comments and other node kinds.
template <class F> void детям(const pugi::xml_node& e, F&& f) {
    for (pugi::xml_node c : e.children())
        if (c.type() == pugi::node_element) f(c);
}

void значение(const Поле& f) {
    // Fields of type Расчет are computed, not imported.
    if (f.row < ОписаниеПолей.ТипПоля.size() && ОписаниеПолей.ТипПоля[f.row] == u"Расчет") return;
    if (f.grid()) return; // a table takes values only through a rule of its own
    QString value;
    if (значениеПути(f.узел(), f.path, value)) f.записать(value);
}

void системыКоординат(const Поле& f) {
    // Looked up under rootName + path, a form that ИмпортХарактеристикОКС also adds to the wanted
    // paths.
    const pugi::xml_node systems = f.найти(f.rootName + f.path);
    FlexGrid* grid = f.grid();
    if (!systems || !grid) return;
    const int code = столбецКодаСК();
    // Widens the grid so the code column exists, since ячейка would otherwise drop every code.
    if (grid->Cols() <= code) grid->setCols(code + 1);
    const std::string_view codeName = f.camel ? "CsId" : "Cs_Id";
    детям(systems, [&](const pugi::xml_node& c) {
        const int last = grid->Rows() - 1;
        // A child whose Name equals column 1 of the last filled row is skipped, so a repeated
        // system right after itself lands once. A header-only grid (last 0) never counts as
        // filled.
        const bool lastFilled =
            last >= 1 && (!grid->TextMatrix(last, 1).isEmpty() || !grid->TextMatrix(last, code).isEmpty());
        if (lastFilled && ТекстАтрибута(АтрибутПоИмени(c, "Name")) == grid->TextMatrix(last, 1)) return;
        const int row = СтрокаДляЗаписи(*grid, {1, code});
        ячейкаАтрибута(*grid, row, 1, c, "Name");
        ячейкаАтрибута(*grid, row, code, c, codeName);
    });
}

void номераПоСтрокам(FlexGrid& grid, const pugi::xml_node& e) {
    детям(e, [&](const pugi::xml_node& c) { ячейка(grid, СтрокаДляЗаписи(grid, {1}), 1, ТекстУзла(c)); });
}

void исходныеОбъекты(const Поле& f) {
    FlexGrid* grid = f.grid();
    if (!grid) return;
    if (const pugi::xml_node e = f.узел()) номераПоСтрокам(*grid, e);
    if (f.camel) return;
    // Non-camel documents also list parent numbers under Parent_CadastralNumbers, and those rows
    // follow the previous numbers in the same column.
    const QString parents =
        QString(f.path).replace(QStringLiteral("Cad_Number_Prev"), QStringLiteral("Parent_CadastralNumbers"));
    if (const pugi::xml_node e = f.найти(parents)) номераПоСтрокам(*grid, e);
}

void ссылкаСК(const Поле& f) {
    const pugi::xml_node e = f.узел();
    const pugi::xml_attribute a = АтрибутПоИмени(e, f.camel ? "EntSys" : "Ent_Sys");
    if (!a) return;
    const QString reference = ТекстАтрибута(a);
    // НомерЗакладки gives the definition row, which is the field id in copy 1, so the reference is
    // resolved against copy 1's coordinate-system table.
    const FlexGrid* systems = f.w.таблицаПоля(НомерЗакладки(QStringLiteral("ИДСистемыКоординат")));
    const int code = столбецКодаСК();
    if (!systems || systems->Cols() <= code) return;
    // The first row whose code equals the reference wins and its column 1 name is written; no
    // match writes nothing.
    for (int r = 1; r < systems->Rows(); ++r)
        if (systems->TextMatrix(r, code) == reference) {
            f.записать(systems->TextMatrix(r, 1));
            return;
        }
}

void точкиКонтура(const Поле& f) {
    // The path may hold several contour paths separated by blanks, and they are resolved from the
    // shared walk through found.
    ИмпортЭлементовКонтура(f.w, f.root, f.path, f.id, СтолбцыКонтураОКС{}, f.camel, &f.пути);
}

void видОбъекта(const Поле& f) {
    // Writes 1 when the path's node exists and 0 when the document holds the uncompleted
    // construction's Feature_Construction instead. With neither, the field is left untouched.
    if (f.узел())
        f.записать(QStringLiteral("1"));
    else if (f.найти(f.rootName + QStringLiteral("/Realty/Uncompleted_Construction/Feature_Construction")))
        f.записать(QStringLiteral("0"));
}

void квартал(const Поле& f) {
    // The CamelCase path names the block element itself, the other one the
    // number it is cut from: both are cut the same way.
    QString number;
    // A missing or blank number writes nothing.
    if (!значениеПути(f.узел(), f.path, number) || number.trimmed().isEmpty()) return;
    f.записать(КварталИзНомера(number));
}

void кварталыТаблица(const Поле& f) {
    FlexGrid* grid = f.grid();
    const pugi::xml_node e = f.узел();
    if (!grid || !e) return;
    // Reuses an empty last data row, else adds a row. A header-only grid (Rows 1, last 0) grows to
    // row 1, and with row 3 filled a row 4 is added.
    auto append = [&](const pugi::xml_node& c) {
        int last = grid->Rows() - 1;
        if (last < 1 || !СтрокаТаблицыПустая(grid, last)) {
            grid->setRows(grid->Rows() + 1);
            last = grid->Rows() - 1;
        }
        ячейка(*grid, last, 1, ТекстУзла(c));
    };
    // Blocks may come grouped under CadastralBlocks or as single CadastralBlock children, and both
    // feed column 1 in document order.
    детям(e, [&](const pugi::xml_node& c) {
        const std::string_view name = ЛокальноеИмя(c);
        if (name == "CadastralBlocks")
            детям(c, append);
        else if (name == "CadastralBlock")
            append(c);
    });
}

void списокНомеров(const Поле& f) {
    ЗаполнитьТаблицуИзУзла(f.w, f.узел(), f.id);
}

void прежниеНомера(const Поле& f) {
    FlexGrid* grid = f.grid();
    const pugi::xml_node e = f.узел();
    if (!grid || !e) return;
    детям(e, [&](const pugi::xml_node& c) {
        const int row = СтрокаДляЗаписи(*grid, {1, 2, 3, 4});
        ячейкаАтрибута(*grid, row, 1, c, "Type");
        ячейкаАтрибута(*grid, row, 2, c, "Number");
    });
}

void планы(const Поле& f) {
    FlexGrid* grid = f.grid();
    const pugi::xml_node e = f.узел();
    if (!grid || !e) return;
    детям(e, [&](const pugi::xml_node& c) {
        const int row = СтрокаДляЗаписи(*grid, {1, 2});
        ячейкаАтрибута(*grid, row, 1, c, "Name");
        ячейкаАтрибута(*grid, row, 2, c, "Scale");
    });
}

void стены(const Поле& f) {
    FlexGrid* grid = f.grid();
    const pugi::xml_node e = f.узел();
    if (!grid || !e) return;
    детям(e, [&](const pugi::xml_node& c) {
        const QString code = ТекстАтрибута(АтрибутПоИмени(c, "Wall"));
        // Each row reads "code - text" with the text taken from dWall; a code missing from the
        // list gives "code - ".
        ячейка(*grid, СтрокаДляЗаписи(*grid, {1}), 1,
               code + QStringLiteral(" - ") + ТекстСправочника(code, QStringLiteral("dWall")));
    });
}

void основнаяХарактеристика(const Поле& f) {
    const pugi::xml_node e = f.узел();
    FlexGrid* grid = f.grid();
    // A table gets row 1 even when the node is missing; the value goes to column 2.
    if (grid) {
        const int row = перваяСтрока(*grid);
        if (e) ячейкаАтрибута(*grid, row, 2, e, "Value");
        f.w.УбратьКомбо();
        f.w.Cells(grid, row, 1);
    }
    if (!e) return;
    const QString code = ТекстАтрибута(АтрибутПоИмени(e, "Type"));
    // Version 2 documents take the type text from dType_Parameter and the others from
    // dType_Parameter03. A code not in the list is written as it is.
    const QString list =
        ВерсияДокумента == 2 ? QStringLiteral("dType_Parameter") : QStringLiteral("dType_Parameter03");
    QString text = ТекстСправочника(code, list);
    if (text.isEmpty()) text = code;
    if (grid)
        ячейка(*grid, 1, 1, text);
    else
        f.записать(text);
}

void адрес(const Поле& f) {
    const pugi::xml_node e = f.узел();
    if (!e) return;
    const АдресПаспорта a = АдресИзПаспорта(e, f.camel);
    FlexGrid* grid = f.grid();
    if (!a.Строка.isEmpty()) {
        // The address string goes to column 1 of a table. Without a table it goes to the ХАдресЗд
        // field of the same copy, and only when that key has a row.
        if (grid)
            ячейка(*grid, перваяСтрока(*grid), 1, a.Строка);
        else if (const int id = f.idКлюча(u"ХАдресЗд"); id >= 0)
            f.w.УстановитьЗначениеПоля(id, a.Строка);
    }
    // The XML form goes to column 4 of a table. Without a table, documents before version 3 take
    // the stored form and later ones the XML form.
    if (grid)
        ячейка(*grid, перваяСтрока(*grid), 4, АдресИзXML(e));
    else if (ВерсияДокумента < 3)
        f.записать(a.Хранимый);
    else
        f.записать(АдресИзXML(e));
}

void применить(ПравилоОКС rule, const Поле& f) {
    switch (rule) {
    case ПравилоОКС::Значение:
        return значение(f);
    case ПравилоОКС::СистемыКоординат:
        return системыКоординат(f);
    case ПравилоОКС::ИсходныеОбъекты:
        return исходныеОбъекты(f);
    case ПравилоОКС::СсылкаСК:
        return ссылкаСК(f);
    case ПравилоОКС::ТочкиКонтура:
        return точкиКонтура(f);
    case ПравилоОКС::ВидОбъекта:
        return видОбъекта(f);
    case ПравилоОКС::Квартал:
        return квартал(f);
    case ПравилоОКС::КварталыТаблица:
        return кварталыТаблица(f);
    case ПравилоОКС::СписокНомеров:
        return списокНомеров(f);
    case ПравилоОКС::ПрежниеНомера:
        return прежниеНомера(f);
    case ПравилоОКС::Планы:
        return планы(f);
    case ПравилоОКС::СтеныМатериалы:
        return стены(f);
    case ПравилоОКС::ОсновнаяХарактеристика:
        return основнаяХарактеристика(f);
    case ПравилоОКС::Адрес:
        return адрес(f);
    case ПравилоОКС::Нет:
        return;
    }
}

// The copy of a section's first tab (1 when its caption has no number); the
// copy is made part of the document when it is not yet.
int перваяКопия(MainWindowImport& w, const QString& key) {
    // The first tab tagged with key decides. Its copy number comes from the caption's digits,
    // clamped to 0..1000000, and a caption without digits gives 0, read as copy 1.
    for (int i = 1; i <= w.ЧислоВкладок(); ++i) {
        if (w.ТегВкладки(i) != key) continue;
        int c = int(ЦелоеОграниченное(ЧислоИзЦифр(w.ЗаголовокВкладки(i)), 0, 1000000));
        if (c == 0) c = 1;
        // When that copy is not yet part of the document, the tab is selected and a section added.
        // The copy is then read again from whichever tab is now selected.
        if (!ЭкземплярДобавлен.at(c, НомерРаздела(key))) {
            w.ВыбратьВкладкуБезПоказа(i);
            w.ДобавитьРаздел(QString(), true);
            c = int(ЦелоеОграниченное(ЧислоИзЦифр(w.ЗаголовокВкладки(w.ВыбраннаяВкладка())), 0, 1000000));
            if (c == 0) c = 1;
        }
        return c;
    }
    // A key with no tab gets copy 1.
    return 1;
}

} // namespace

ПравилоОКС ПравилоПоляОКС(const QString& key) {
    // Searches ПравилаПолейОКС linearly, and a key not listed there is imported as a plain value.
    for (const ПравилоКлючаОКС& r : ПравилаПолейОКС)
        if (QStringView(key) == QStringView(r.ключ.data(), qsizetype(r.ключ.size()))) return r.правило;
    return ПравилоОКС::Значение;
}

int КопииИмпортаОКС::копияРаздела(const QString& key) const {
    // РазделыИмпортаОКС and копия run in parallel, so the index of the section key selects its
    // copy. 0 means not listed, and ИмпортХарактеристикОКС then falls back to перваяКопия.
    for (size_t i = 0; i < РазделыИмпортаОКС.size(); ++i)
        if (QStringView(key) ==
            QStringView(РазделыИмпортаОКС[i].data(), qsizetype(РазделыИмпортаОКС[i].size())))
            return копия[i];
    return 0;
}

bool РазделПолучаетДанныеОКС(const QString& key, bool camelCase) {
    const QStringList& paths = camelCase ? ОписаниеПолей.ПутьИмпорта3 : ОписаниеПолей.ПутьИмпорта2;
    // True at the first row of the section that has a path for this naming and a rule that writes.
    // Rows with rule Нет and computed (Расчет) plain values are passed over, as значение skips
    // them too.
    for (int i = 0; i < paths.size() && i < ОписаниеПолей.Раздел.size(); ++i) {
        if (paths[i].isEmpty() || ОписаниеПолей.Раздел[i] != key) continue;
        const ПравилоОКС rule = ПравилоПоляОКС(ОписаниеПолей.Закладка[i]);
        if (rule == ПравилоОКС::Нет) continue;
        if (rule == ПравилоОКС::Значение && i < ОписаниеПолей.ТипПоля.size() &&
            ОписаниеПолей.ТипПоля[i] == u"Расчет")
            continue;
        return true;
    }
    return false;
}

void ИмпортХарактеристикОКС(MainWindowImport& window, const pugi::xml_node& root, bool camelCase,
                            const QString& rootName, const КопииИмпортаОКС& copies) {
    const QStringList& paths = camelCase ? ОписаниеПолей.ПутьИмпорта3 : ОписаниеПолей.ПутьИмпорта2;
    const int linkRow = НомерЗакладки(QStringLiteral("ХМестополХАр"));
    // section and copy cache the current section so its copy is looked up only when the key
    // changes. location is the copy of the last Местоположение row, and linked makes the link be
    // written once.
    QString section;
    int copy = 1;
    int location = 0;
    bool linked = false;
    // Every path the rules look up below the root, found in one walk.
    QStringList wanted{rootName + QStringLiteral("/Realty/Uncompleted_Construction/Feature_Construction"),
                       QStringLiteral("ParentParcel/EntitySpatial")};
    for (const QString& path : paths) {
        if (path.isEmpty()) continue;
        // Each path is wanted as given, under rootName, with the Parent_CadastralNumbers variant,
        // and split at blanks for contour path lists.
        wanted << path << rootName + path
               << QString(path).replace(QStringLiteral("Cad_Number_Prev"),
                                        QStringLiteral("Parent_CadastralNumbers"))
               << path.split(u' ', Qt::SkipEmptyParts);
    }
    const УзлыПутей found(root, wanted);
    for (int i = 0; i < paths.size() && i < ОписаниеПолей.Раздел.size(); ++i) {
        if (paths[i].isEmpty()) continue;
        const QString& key = ОписаниеПолей.Раздел[i];
        if (key != section) {
            section = key;
            copy = copies.копияРаздела(key);
            // A section that copies gives no copy takes the first copy of its tab, adding it to
            // the document if needed.
            if (copy <= 0) copy = перваяКопия(window, key);
        }
        if (key == u"Местоположение") location = copy;
        // The first Характеристики row after a Местоположение row writes the link into the
        // location copy's ХМестополХАр field. Copy 1 gives "Характеристики" and copy 3 gives
        // "Характеристики (3)". If no Местоположение row came first, no link is written.
        if (key == u"Характеристики" && location > 0 && linkRow >= 0 && !linked) {
            linked = true;
            window.УстановитьЗначениеПоля((location - 1) * 1000 + linkRow,
                                          copy <= 1 ? QStringLiteral("Характеристики")
                                                    : QStringLiteral("Характеристики (") +
                                                          QString::number(copy) + u')');
        }
        // Field id of this row, e.g. copy 2, row 57 → 1057.
        const Поле f{window, root, camelCase, rootName, i, (copy - 1) * 1000 + i, paths[i], found};
        применить(ПравилоПоляОКС(ОписаниеПолей.Закладка[i]), f);
    }
}
