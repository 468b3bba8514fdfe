/*
 * Builds the sub-record editor's definitions from three tab-separated tables compiled into the
 * program, which are read once per process and cached. ЗагрузитьОпределения selects one kind, or
 * both settings tabs. It then puts the print rows first and copies the kind's field rows. After
 * that it computes section starts, applies kind-specific renames, appends the column rows,
 * attaches the whole dictionary table and the user's grid heights, and records where each grid's
 * columns begin. The order matters: column rows are chosen by the key left after the step 9
 * renames, and grid starts need the column rows in place. The dictionary helpers at the end
 * convert codes to list texts and back using the table the loading attached.
 */
#include "subrecord/SubrecordDefinitions.h"

#include "core/Globals.h"
#include "core/Records.h"
#include "core/Text.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

// A dictionary whose id contains this marker is a document classifier. Its entries are shown as
// text followed by the code in brackets, and it is the only kind that a code filter narrows.
const QString kDocs = QStringLiteral("dAllDocuments");

ТаблицыПодзаписей readTables() {
    ТаблицыПодзаписей t;
    // The numbers are the cells a row, as the struct's field comments state: 17 for field rows and
    // 11 for column rows.
    t.поля = ПрочитатьТаблицуДанных(QStringLiteral(":/subrecord/fields.tsv"), 17);
    t.графы = ПрочитатьТаблицуДанных(QStringLiteral(":/subrecord/columns.tsv"), 11);
    // A classifier row ("*" as its code) stands for the entries of the main
    // window's list it names, taken in its place in the table.
    const ТаблицаСправочников& lists = СправочникиИзДанных();
    ТаблицаСправочников& d = t.справочники;
    // Cells of a dictionary row: 0 is the dictionary id, 1 the code, 2 the text, 3 the display
    // kind. In a "*" row, cell 2 instead names a list of the main window.
    for (const QStringList& c : ПрочитатьТаблицуДанных(QStringLiteral(":/subrecord/dictionaries.tsv"), 4)) {
        if (c[1] != QStringLiteral("*")) {
            d.Справочник << c[0];
            d.Код << c[1];
            d.Текст << c[2];
            d.Признак << c[3];
            continue;
        }
        // A classifier row expands into every entry of the named list, in that list's order. The
        // expanded entries get an empty display kind, so ОтображениеЗаписи shows their text alone
        // unless the dictionary id is a document classifier.
        for (int i = 0; i < lists.ЧислоСтрок(); ++i) {
            if (lists.Справочник[i] != c[2]) continue;
            d.Справочник << c[0];
            d.Код << lists.Код[i];
            d.Текст << lists.Текст[i];
            d.Признак << QString();
        }
    }
    return t;
}

bool одинаково(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Cell 5, the height, is copied into four arrays. ПрименитьРазмерыПолей later changes only iHM.
// Step 15 of the loading overwrites iItM for every row, so only iHrM and iHtM keep the table's
// height for good.
void добавитьСтроку(ОпределенияПодзаписи& d, const QStringList& c) {
    d.sRM << c[0];
    d.sIM << c[1];
    d.sCM << c[2];
    d.shm << c[3];
    d.sEM << c[4];
    d.iHM << c[5];
    d.iHrM << c[5];
    d.iHtM << c[5];
    d.iItM << c[5];
    d.iCcM << c[6];
    d.redM << c[7];
    d.sXMLM << c[8];
    d.sXMLOM << c[9];
    d.iorM << c[10];
    d.kolSimvM << c[11];
    d.idCSM << c[12];
    d.VXMLM << c[13];
    d.sFCadNM << c[14];
    d.sFiltrM << c[15];
    d.sOkrM << c[16];
}

// Builds a full 17-cell field row with every other cell empty. A "Текст" row also gets "1" in cell
// 6 (iCcM) and cell 9 (sXMLOM, the required mark), so each print text field counts as required.
QStringList строкаПечати(const QString& kind, const QString& name, const QString& caption,
                         const QString& hint, const QString& type, const QString& height) {
    QStringList c(17);
    c[0] = kind;
    c[1] = name;
    c[2] = caption;
    c[3] = hint;
    c[4] = type;
    c[5] = height;
    if (type == QStringLiteral("Текст")) {
        c[6] = QStringLiteral("1");
        c[9] = QStringLiteral("1");
    }
    return c;
}

// Needs at least one section, since it writes index 0. The section key and the section cell of
// every field row change together, so НомерРаздела and the section starts still agree. With
// columnsToo, the table key of each column row is renamed as well.
void переименовать(ОпределенияПодзаписи& d, const QString& to, bool columnsToo) {
    d.КлючиРазделовM[0] = to;
    for (QString& s : d.sRM)
        s = to;
    if (columnsToo)
        for (QString& s : d.sZtM)
            s = to;
}

} // namespace

const ТаблицыПодзаписей& таблицыПодзаписей() {
    // A function-local static, so the resource files are parsed on first use only. C++ makes that
    // first initialisation thread-safe.
    static const ТаблицыПодзаписей tables = readTables();
    return tables;
}

// Index order here is the section index of the editing mode. The key is matched case-insensitively
// by ЗагрузитьОпределения, the second string is the tab name and the third the section heading.
// Several kinds share a tab name.
const std::array<ВидПодзаписи, 31> ВидыПодзаписей = {{
    {u"Encumbrance", u"Обременение", u"Характеристика части"},
    {u"Document", u"Документ", u"Описание документа"},
    {u"ParcelNeighbours", u"СмежныйЗУ",
     u"Сведения о земельном участке, смежном с уточняемым земельным участком"},
    {u"OwnerNeighbours", u"Права", u"Сведения о правах и правообладателях смежного участка"},
    {u"Documents", u"Документы", u"Перечень документов"},
    {u"Input_Data/Documents/Document", u"ИсходныйДокумент",
     u"Описание документа, на основании которого подготовлен технический план, и использованного при "
     u"подготовке технического плана"},
    {u"Declarant", u"Заявитель", u"Сведения о заявителе"},
    {u"DocumentD", u"Документ", u"Описание документа"},
    {u"Requests_GZK_Realty", u"Заявление", u"Заявление"},
    {u"Applied_Document", u"Документы", u"Представленные документы"},
    {u"DocumentAct", u"Документ", u"Документ, использованный при подготовке Акта обследования"},
    {u"InputData/Documents/Document", u"ИсходныйДокумент",
     u"Описание документа, на основании которого подготовлен технический план, и использованного при "
     u"подготовке технического плана"},
    {u"Clients", u"Заказчики", u"Сведения о заказчиках кадастровых работ"},
    {u"GroupSnils", u"Описание", u"Идентифицирующие сведения"},
    {u"pDocument", u"Документ", u"Описание документа"},
    {u"PositionInObject", u"Расположение", u"Расположение объекта недвижимости"},
    {u"Position", u"Расположение", u"Расположение объекта недвижимости в пределах этажа (части этажа)"},
    {u"StatementGKN", u"Заявление", u"Заявление"},
    {u"Declarant03", u"Заявитель", u"Сведения о заявителе"},
    {u"Agent", u"Представитель", u"Сведения о представителе заявителя"},
    {u"DocumentD03", u"Документ", u"Описание документа"},
    {u"AttorneyDocument", u"Доверенность", u"Реквизиты доверенности"},
    {u"Notary", u"Нотариус", u"Сведения о нотариусе"},
    {u"AppliedDocument", u"Документ", u"Описание документа"},
    {u"Uncompleted", u"Изменения", u"Учет изменений в связи с изменением"},
    {u"Clients2017", u"Заказчики", u"Сведения о заказчиках кадастровых работ"},
    {u"GroupSnils06", u"Описание", u"Идентифицирующие сведения"},
    {u"pDocument06", u"Документ", u"Описание документа"},
    {u"PositionInObjectCar", u"Расположение", u"Расположение объекта недвижимости"},
    {u"InputData/Documents/Document06", u"Документ",
     u"Описание документа, на основании которого подготовлен технический план, и использованного при "
     u"подготовке технического плана"},
    {u"DocumentAct02", u"Документ", u"Документ, использованный при подготовке Акта обследования"},
}};

// In settings mode both entries are loaded, giving two sections whose rows are selected by these
// two keys.
const std::array<ВидПодзаписи, 2> ВидыНастроек = {{
    {u"Настройки", u"Настройки", u"Настройки"},
    {u"Отправка", u"Отправка", u"Настройки отправки на портал Росреестра"},
}};

namespace {
// One entry of the kind table: the field kind, the control family it maps to, and whether its
// height decides between Text and TextM.
struct ВидВвода {
    const char16_t* вид;
    СемействоВвода семейство;
    bool поВысоте; // Text for a height of one line, TextM otherwise
};
// A kind that is not listed maps to Нет.
constexpr ВидВвода kВиды[] = {
    {u"Текст", СемействоВвода::Text, true},        {u"ТекстДата", СемействоВвода::Text, true},
    {u"Обзор", СемействоВвода::Text, true},        {u"Шрифт", СемействоВвода::Text, true},
    {u"Цвет", СемействоВвода::Text, true},         {u"Исправить", СемействоВвода::Text, true},
    {u"Пароль", СемействоВвода::Text, true},       {u"Выбор", СемействоВвода::Text, true},
    {u"ТекстН", СемействоВвода::Text, false},      {u"Надпись", СемействоВвода::Label, false},
    {u"Разделитель", СемействоВвода::Line, false}, {u"Таблица", СемействоВвода::FG, false},
    {u"Комбо", СемействоВвода::Cm, false},         {u"Дата", СемействоВвода::DT, false},
    {u"ГалочкаДа", СемействоВвода::Ch, false},     {u"ГалочкаНет", СемействоВвода::Ch, false},
    {u"Расчет", СемействоВвода::Расчет, false},
};
} // namespace

// Linear search over kВиды. Only kinds flagged поВысоте switch family by height: ("Текст","1")
// gives Text, ("Текст","3") gives TextM, and ("ТекстН","3") stays Text. A non-text kind such as
// "Дата" gives DT for any height.
СемействоВвода СемействоВида(const QString& kind, const QString& height) {
    for (const ВидВвода& v : kВиды)
        if (kind == QStringView(v.вид)) {
            if (v.поВысоте && ЗначениеЧисла(height) != 1) return СемействоВвода::TextM;
            return v.семейство;
        }
    return СемействоВвода::Нет;
}

// Both pairs of values come from the same id: набор/член split it at 30000, копия/строка split it
// at 1000. For example, 2005 gives набор 0, член 2005, копия 3 and строка 5, which is the inverse
// of НомерПоля(3, 5). A negative id returns the defaults (0, 0, 1, 0).
МестоПоля РазобратьНомерПоля(int id) {
    МестоПоля m;
    if (id < 0) return m;
    m.набор = id / 30000;
    m.член = id % 30000;
    m.копия = id / 1000 + 1;
    m.строка = id % 1000;
    return m;
}

int ЧислоЯчейки(const QString& cell) {
    // The leading "0" makes an empty cell read as 0, and the int cast drops any fraction.
    return int(ЗначениеЧисла(QStringLiteral("0") + cell));
}

int ОпределенияПодзаписи::НомерЗакладки(const QString& name) const {
    // Returns the first matching row in table order, so when two rows share a name the later one
    // is never found.
    for (int r = 0; r < sIM.size(); ++r)
        if (одинаково(sIM[r], name)) return r;
    return -1;
}

int ОпределенияПодзаписи::НомерНачальныйТаблицы(const QString& table) const {
    for (int c = 0; c < sRtM.size(); ++c)
        if (одинаково(sRtM[c], table)) return c;
    return -1;
}

// Relies on a table's column rows being consecutive: the scan stops at the first row of another
// table. For example, if a table's rows are 4, 5 and 6 and the column is at row 6, the result is
// 3. The table name is compared ignoring case, but the column name must match exactly.
int ОпределенияПодзаписи::НомерГрафы(const QString& table, const QString& column) const {
    const int first = НомерНачальныйТаблицы(table);
    if (first < 0) return 0;
    for (int c = first, n = 1; c < sRtM.size() && одинаково(sRtM[c], table); ++c, ++n)
        if (sItM[c] == column) return n;
    return 0;
}

// Searches the column rows of every table and skips those without a dictionary id.
int ОпределенияПодзаписи::НомерГрафыСоСправочником(const QString& column) const {
    for (int c = 0; c < sItM.size(); ++c)
        if (одинаково(sItM[c], column) && !ячейка(idCSTM, c).isEmpty()) return c;
    return -1;
}

// The search starts from the last section found and wraps round. The modulo arithmetic maps any
// stored value, even a negative one, into 0…n−1. Example with two sections: the last hit was 1 and
// the key is at 0, so s=1 misses, s=0 matches, and 0 is stored. With unique keys the result equals
// a plain linear search. The member is mutable so this const method can update it.
int ОпределенияПодзаписи::НомерРаздела(const QString& key) const {
    const int n = ЧислоРазделов();
    if (n == 0) return -1;
    const int start = ((последнийРаздел_ % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        const int s = (start + k) % n;
        if (одинаково(КлючиРазделовM[s], key)) {
            последнийРаздел_ = s;
            return s;
        }
    }
    return -1;
}

// Needs the section starts filled by the loading. The limit of 100 keeps s+1 inside the 101-entry
// array. An empty section has start equal to the next start and so never matches.
int ОпределенияПодзаписи::РазделСтроки(int row) const {
    for (int s = 0; s < ЧислоРазделов() && s < 100; ++s)
        if (row >= ПерваяСтрокаРазделаM[size_t(s)] && row < ПерваяСтрокаРазделаM[size_t(s) + 1]) return s;
    return -1;
}

std::optional<ОпределенияПодзаписи> ЗагрузитьОпределения(const ЗапросОпределений& q) {
    const ТаблицыПодзаписей& t = таблицыПодзаписей();
    // rejim 0 selects a sub-record kind; any other value selects the settings, where both tabs are
    // loaded.
    const bool settingsMode = q.rejim != 0;
    ОпределенияПодзаписи d;

    // 1–2. The registry, reduced to the chosen kind in the editing mode.
    auto addKind = [&](const ВидПодзаписи& v) {
        d.КлючиРазделовM << QString::fromUtf16(v.ключ);
        d.ИменаВкладокM << QString::fromUtf16(v.вкладка);
        d.ЗаголовкиРазделовM << QString::fromUtf16(v.заголовок);
        d.ОбязательныеРазделыM << true;
        d.МножественныеРазделыM << false;
        d.ГрафическиеРазделыM << false;
    };
    if (settingsMode) {
        for (const ВидПодзаписи& v : ВидыНастроек)
            addKind(v);
    } else {
        const ВидПодзаписи* found = nullptr;
        for (const ВидПодзаписи& v : ВидыПодзаписей)
            if (одинаково(QString::fromUtf16(v.ключ), q.sRVers)) {
                found = &v;
                break;
            }
        // An unknown key stops the loading before any row is added.
        if (!found) return std::nullopt;
        addKind(*found);
    }
    // This is the key before any rename. Steps 4 through 10 compare against it, so a renamed kind
    // still gets its own special cases.
    const QString key = d.КлючиРазделовM[0];

    // 4. Print rows, in front of the kind's own rows.
    if (!settingsMode && key != QStringLiteral("Declarant") && key != QStringLiteral("Requests_GZK_Realty") &&
        key != QStringLiteral("StatementGKN")) {
        добавитьСтроку(d, строкаПечати(key, QString(), QStringLiteral("Поля для печатного документа"),
                                       QString(), QStringLiteral("Разделитель"), QStringLiteral("1")));
        for (const ПолеПечати& p : q.печать)
            добавитьСтроку(d, строкаПечати(key, QStringLiteral("NotXML_") + p.имя, p.подпись, p.подсказка,
                                           QStringLiteral("Текст"), p.высота));
        добавитьСтроку(d, строкаПечати(key, QString(),
                                       QStringLiteral("Поля для электронного документа (XML-документа)"),
                                       QString(), QStringLiteral("Разделитель"), QStringLiteral("1")));
    }

    // 5–6. The kind's rows, in table order.
    auto selected = [&](const QString& rowKey) {
        if (settingsMode) return rowKey == d.КлючиРазделовM[0] || rowKey == d.КлючиРазделовM[1];
        return rowKey == key;
    };
    for (const QStringList& c : t.поля) {
        if (!selected(c[0])) continue;
        // For Uncompleted opened with dialog parameter 35, the rows whose name contains
        // chAddressOwner are left out.
        if (key == QStringLiteral("Uncompleted") && q.параметрДиалога == 35 &&
            c[1].contains(QStringLiteral("chAddressOwner")))
            continue;
        добавитьСтроку(d, c);
    }

    // 7. The edit button: a compound field or a table of compound rows.
    for (int r = 0; r < d.ЧислоСтрок(); ++r)
        if (d.sEM[r] == QStringLiteral("Исправить") || d.iorM[r] == QStringLiteral("1"))
            d.кнопкаРедактировать = true;

    // 8. Section starts; a section without rows takes the start of the next one.
    d.ПерваяСтрокаРазделаM.fill(-1);
    {
        // Only the first row of each run of equal section keys is looked up. A section therefore
        // keeps the start of its first run. Example in settings mode: rows keyed Настройки,
        // Настройки, Отправка give starts [0, 2], and entry 2 holds 3. A section key with no field
        // rows stays at −1 until the backward pass.
        QString previous;
        for (int r = 0; r < d.ЧислоСтрок(); ++r) {
            if (r > 0 && d.sRM[r] == previous) continue;
            previous = d.sRM[r];
            const int s = d.НомерРаздела(previous);
            if (s >= 0 && d.ПерваяСтрокаРазделаM[size_t(s)] < 0) d.ПерваяСтрокаРазделаM[size_t(s)] = r;
        }
        const int n = d.ЧислоРазделов();
        // The entry after the last section is the row count. It bounds the last section in
        // РазделСтроки, and it requires no more than 100 sections.
        d.ПерваяСтрокаРазделаM[size_t(n)] = d.ЧислоСтрок();
        // Going backward lets a chain of empty sections all take the start of the next non-empty
        // one, which gives each of them an empty range.
        for (int s = n - 1; s >= 0; --s)
            if (d.ПерваяСтрокаРазделаM[size_t(s)] < 0)
                d.ПерваяСтрокаРазделаM[size_t(s)] = d.ПерваяСтрокаРазделаM[size_t(s) + 1];
    }

    // 9. Declarant kinds, and the document kinds shown as Document.
    if (!settingsMode) {
        if (key == QStringLiteral("Declarant") || key == QStringLiteral("Declarant03"))
            d.кнопкиЗаявителя = true;
        // Declarant03 is renamed to Declarant just below. The flag is what remains of the newer
        // variant: ПолеУчаствует and the reading code test it together with the Declarant key.
        if (key == QStringLiteral("Declarant03")) d.НовыйЗаявительM = true;
        // These renames come before the column rows are read. For example, DocumentD03 therefore
        // takes the column rows keyed "Document", not its own.
        if (key == QStringLiteral("DocumentD") || key == QStringLiteral("DocumentD03") ||
            key == QStringLiteral("DocumentAct") || key == QStringLiteral("DocumentAct02"))
            переименовать(d, QStringLiteral("Document"), false);
        else if (key == QStringLiteral("Declarant03"))
            переименовать(d, QStringLiteral("Declarant"), false);
    }

    // 10. The request of the newer schema versions counts no pages itself.
    if (!settingsMode && key == QStringLiteral("Requests_GZK_Realty") && q.версияДокумента > 2) {
        // Clearing iCcM only happens when that row exists.
        const int r = d.НомерЗакладки(QStringLiteral("Requests_GZK_Realty/ReqКолМеж"));
        if (r >= 0) d.iCcM[r].clear();
    }

    // 11. Column rows of the key step 9 left.
    const QString columnKey = d.КлючиРазделовM[0];
    // Column rows are appended in table order, which keeps each table's rows consecutive as
    // НомерГрафы and the grid code require.
    for (const QStringList& c : t.графы) {
        const bool take =
            settingsMode ? (c[0] == d.КлючиРазделовM[0] || c[0] == d.КлючиРазделовM[1]) : c[0] == columnKey;
        if (!take) continue;
        d.sZtM << c[0];
        d.sRtM << c[1];
        d.sItM << c[2];
        d.sCtM << c[3];
        d.iWtM << c[4];
        d.ICmm << c[5];
        d.iNmM << c[6];
        d.kolSimvTM << c[7];
        d.idCSTM << c[8];
        d.sXMLOTM << c[9];
        d.sFCadNTM << c[10];
    }
    // A copy of the widths as loaded, kept apart from iWtM.
    d.iWtStartM = d.iWtM;

    // 12. Variant kinds shown under their base kind's key.
    if (!settingsMode) {
        // Unlike step 9, these kinds have already taken the column rows under their own key. The
        // rename with columnsToo then relabels those rows too. For example, pDocument06's rows end
        // up under "Document".
        static const std::array<std::pair<const char16_t*, const char16_t*>, 6> variants = {{
            {u"pDocument", u"Document"},
            {u"Clients2017", u"Clients"},
            {u"pDocument06", u"Document"},
            {u"GroupSnils06", u"GroupSnils"},
            {u"PositionInObjectCar", u"PositionInObject"},
            {u"InputData/Documents/Document06", u"InputData/Documents/Document"},
        }};
        for (const auto& [from, to] : variants)
            if (d.КлючиРазделовM[0] == QString::fromUtf16(from))
                переименовать(d, QString::fromUtf16(to), true);
    }

    // 13. Every dictionary, whatever the kind.
    d.справочники = t.справочники;

    // 14. The user's heights.
    ПрименитьРазмерыПолей(d, q.строкиРазмеров);

    // 15. Table starts.
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        // Non-grid rows get "-1". A grid row gets the index of its table's first column row, or an
        // empty string when the table has no column rows. This step must come after step 11.
        if (d.sEM[r] != QStringLiteral("Таблица")) {
            d.iItM[r] = QStringLiteral("-1");
            continue;
        }
        const int first = d.НомерНачальныйТаблицы(d.sIM[r]);
        d.iItM[r] = first < 0 ? QString() : QString::number(first);
    }
    return d;
}

// Lines are applied in order, so a later line for the same grid overrides an earlier one.
void ПрименитьРазмерыПолей(ОпределенияПодзаписи& d, const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.isEmpty()) continue; // an empty line hides nothing after it
        const QStringList v = ПоляВКавычках(line);
        if (v.size() < 3 || v[0] != QStringLiteral("Размер")) continue;
        const int r = d.НомерЗакладки(v[1]);
        // Only a grid's height is the user's to change (the grid-height control).
        if (r < 0 || d.sEM[r] != QStringLiteral("Таблица")) continue;
        QString number = v[2].trimmed();
        // A decimal comma is accepted: "7,6" reads as 7.6.
        number.replace(u',', u'.');
        bool ok = false;
        const double h = number.toDouble(&ok);
        // NaN and infinities are rejected before clamping. The inner clamp to 0…100 keeps the
        // value in int range before the conversion. Example: 7.6 rounds to 8 and stays 8, 200
        // becomes 100 and then 25, and 1 becomes 3.
        if (!ok || !std::isfinite(h)) continue;
        d.iHM[r] = QString::number(std::clamp(int(std::nearbyint(std::clamp(h, 0.0, 100.0))), 3, 25));
    }
}

QString ФайлРазмеровПодзаписи() {
    // The name is "iniM" followed by КраткоеИмя in lower case and ".txt", placed in the program
    // folder.
    return QDir(ПапкаПрограммы())
        .filePath(QStringLiteral("iniM") + КраткоеИмя.toLower() + QStringLiteral(".txt"));
}

// ---- dictionaries ----

QString ОтображениеЗаписи(const ТаблицаСправочников& t, int i) {
    // An out-of-range index gives "". The classifier test comes first, so a classifier entry of
    // display kind "1" still shows as text with its code in brackets: code 12 and text A give "A
    // (12)", while a non-classifier entry of kind "1" gives "12 - A".
    if (i < 0 || i >= t.ЧислоСтрок()) return QString();
    if (t.Справочник[i].contains(kDocs)) return t.Текст[i] + QStringLiteral(" (") + t.Код[i] + u')';
    if (t.Признак[i] == QStringLiteral("1")) return t.Код[i] + QStringLiteral(" - ") + t.Текст[i];
    return t.Текст[i];
}

// An empty table returns no items and withSearch false.
ЭлементыСписка ЭлементыСправочникаM(const ТаблицаСправочников& t, const QString& id, const QString& filter) {
    ЭлементыСписка r;
    if (t.ЧислоСтрок() == 0) return r;
    // The filter applies only to a document classifier and only when it is non-empty, and it
    // compares code prefixes case-sensitively.
    const bool filtered = !filter.isEmpty() && id.contains(kDocs);
    int plain = 0;
    for (int i = 0; i < t.ЧислоСтрок(); ++i) {
        if (t.Справочник[i] != id) continue;
        if (filtered && !t.Код[i].startsWith(filter)) continue;
        r.items << ОтображениеЗаписи(t, i);
        // Only entries that are not of display kind "1" count toward the search box. For example,
        // nine entries of which two are kind "1" leave 7, so there is no search.
        if (t.Признак[i] != QStringLiteral("1")) ++plain;
    }
    r.withSearch = plain > 7;
    return r;
}

QString НайтиВКлассификатореТекстM(const ТаблицаСправочников& t, const QString& code, const QString& id) {
    // Both code and dictionary id are trimmed on both sides. The result is the display form, not
    // the bare text.
    const QString c = code.trimmed(), name = id.trimmed();
    for (int i = 0; i < t.ЧислоСтрок(); ++i)
        if (t.Справочник[i].trimmed() == name && t.Код[i].trimmed() == c) return ОтображениеЗаписи(t, i);
    return QString();
}

QString КодИзСправочника(const ТаблицаСправочников& t, const QString& text, const QString& id) {
    // The input and each entry's code and text are lower-cased and trimmed, then compared with all
    // four forms, whichever form ОтображениеЗаписи would actually use. The untrimmed stored code
    // is returned.
    const QString v = text.toLower().trimmed(), name = id.trimmed();
    for (int i = 0; i < t.ЧислоСтрок(); ++i) {
        if (t.Справочник[i].trimmed() != name) continue;
        const QString code = t.Код[i].trimmed().toLower(), txt = t.Текст[i].trimmed().toLower();
        if (v == txt + QStringLiteral(" (") + code + u')' || v == code + QStringLiteral(" - ") + txt ||
            v == code || v == txt)
            return t.Код[i];
    }
    return QString();
}

QString ТекстИзСправочника(const ТаблицаСправочников& t, const QString& value, const QString& id) {
    // Unlike КодИзСправочника, the comparison is case-sensitive. The shown form here ignores the
    // classifier rule, and the text comes back untrimmed.
    const QString v = value.trimmed(), name = id.trimmed();
    for (int i = 0; i < t.ЧислоСтрок(); ++i) {
        if (t.Справочник[i].trimmed() != name) continue;
        const QString shown =
            t.Признак[i] == QStringLiteral("1") ? t.Код[i] + QStringLiteral(" - ") + t.Текст[i] : t.Текст[i];
        if (v == t.Код[i].trimmed() || v == t.Текст[i].trimmed() ||
            v == (t.Текст[i] + QStringLiteral(" (") + t.Код[i] + u')').trimmed() || v == shown.trimmed())
            return t.Текст[i];
    }
    return QString();
}
