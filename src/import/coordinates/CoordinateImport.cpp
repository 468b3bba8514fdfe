/*
 * Runs the import of coordinates from a file into a coordinate table of the main window.
 * КомандаИмпортКоординат picks the target table and its columns, asks for the file and the insert
 * options, and picks a reader by the file's extension, which fills a ТочкиИзФайла. The points then
 * move into the shared ТочкиЧертежа and КонтурыЧертежа, and ЗаписатьТочкиИмпорта splits or sorts
 * them into contours, numbers them and writes them into the grid. Readers that need the user's
 * choices set РезультатДиалога to 0, show a dialog and treat 0 afterwards as a cancel.
 */
#include "import/coordinates/CoordinateImport.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "drawing/PointCatalogue.h"
#include "geometry/Contours.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/ImportTarget.h"
#include "import/coordinates/InsertDialog.h"
#include "import/coordinates/MifColumns.h"
#include "import/coordinates/OfficeTables.h"
#include "import/coordinates/frmEx.h"
#include "import/coordinates/frmImTxt.h"
#include "import/coordinates/frmMIF.h"
#include "import/extracts/StyleDialog.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <functional>
#include <new>
#include <optional>

namespace {

const QString НеВыполнен = QStringLiteral("Импорт не выполнен.");

// The run of one import: what the readers and the tail share.
struct ЗапускИмпортаКоординат {
    QString ИмяФайлаИмпорта;
    QString РасширениеИмпорта;
    // The entry of ФильтрыИмпорта chosen in the file dialog, counted from 1.
    int ИндексФильтра = 0;
    ЦельИмпорта цель;
    ГрафыТаблицы графы{};
    // True when the import styles dialog was accepted for a drawing section.
    bool СтилиВыбраны = false;
    // The places of ТочкиПрограммы, made with it for «Один номер»; none: made at the first look-up.
    МестаКаталога* местаКаталога = nullptr;
};

// Each entry lists every extension its reader takes.
constexpr const char16_t* ФильтрыИмпорта[] = {
    u"Файлы объектов Тирлант (*.qwh)",
    u"Файлы Microsoft Excel (*.xls *.xlsx *.ods)",
    u"Файлы Microsoft Word (*.doc *.docx *.odt)",
    u"Текстовые файлы (*.txt)",
    u"Файлы с разделителями: Tab или ; (*.csv)",
    u"Файлы обмена чертежами AutoCAD (*.dxf)",
    u"Формат обмена MapInfo (*.mif)",
    u"Тахеометр LEICA TC307 (*.tob)",
    u"Тахеометр 2ТА5 (*.txt)",
    u"Файлы OpenOffice.org Calc (*.ods)",
    u"Все файлы (*.*)",
};

// A coordinate file of text is read when it is at most this large.
constexpr qint64 НаибольшийТекстКоординат = 512 * outside::МиБ;

// The text of a coordinate file in the encoding its format states (by
// `stated` from its bytes), else as its bytes are; or why it is not read.
using ЗаявленнаяКодировка = std::function<КодировкаФайла(QByteArrayView)>;
// The file is read with НаибольшийТекстКоординат as its limit, and a failed read returns its error
// with no text. When `stated` is empty, a default КодировкаФайла is passed and ТекстКоординат
// decides the encoding.
ТекстФайлаКоординат текстФайла(const QString& path, const ЗаявленнаяКодировка& stated = {}) {
    const outside::Прочитано file = outside::прочитать(path, НаибольшийТекстКоординат);
    if (!file.ok()) return {QString(), file.ошибка, QString()};
    return ТекстКоординат(path, file.байты, stated ? stated(file.байты) : КодировкаФайла{});
}

// Two notes of the status, a blank between them when both say something.
QString вместе(const QString& first, const QString& second) {
    // "a" and "b" give "a b", while "a" and "" give "a".
    return first.isEmpty() || second.isEmpty() ? first + second : first + u' ' + second;
}

// A refusal without a message ends the import with only the status saying so.
ТочкиИзФайла отказ(const QString& message = {}) {
    ТочкиИзФайла out;
    out.отказ = true;
    out.сообщение = message;
    return out;
}

// The catalogue places are moved into the receiver, so they serve one receiver per run. Only the
// MIF and DXF readers build a receiver, and a run reaches at most one of them. The radius flag
// tells the receiver whether the table has a radius column.
ПриемТочек приёмТочек(ТочкиИзФайла& out, const ЗапускИмпортаКоординат& run, bool mif) {
    return ПриемТочек{out,
                      ИмпортКоординат.ПараметрыВставки.ОдинНомер,
                      &ТочкиПрограммы,
                      run.графы.радиус != 0,
                      mif,
                      run.местаКаталога ? std::move(*run.местаКаталога) : МестаКаталога{}};
}

ТочкиИзФайла прочитатьMIF(MainWindowGrids& window, const ЗапускИмпортаКоординат& run) {
    ПараметрыMapInfo& mi = ИмпортКоординат.ПараметрыMapInfo;
    // The column choices are cleared first, so that without a MID no choice from an earlier run is
    // used.
    mi.СтолбецОбозначений.clear();
    mi.СтолбецКонтуров.clear();
    mi.СтолбецПримечаний.clear();
    const QString path = run.ИмяФайлаИмпорта;
    // The MID file is in the encoding its MIF states.
    КодировкаФайла stated;
    // The encoding the MIF states is captured here and handed unchanged to the MID read below.
    const ТекстФайлаКоординат mif = текстФайла(path, [&](QByteArrayView bytes) {
        stated = КодировкаMIF(bytes);
        return stated;
    });
    if (!mif.ok()) return отказ(mif.ошибка);
    const QString& mifText = mif.текст;
    // The MID path replaces the last three characters, so plan.MIF becomes plan.mid.
    const QString midPath = path.left(path.size() - 3) + QStringLiteral("mid");
    ТекстФайлаКоординат mid;
    if (QFileInfo(midPath).isFile()) mid = текстФайла(midPath, [&](QByteArrayView) { return stated; });
    if (!mid.ok()) return отказ(mid.ошибка);
    const QString& midText = mid.текст;
    QStringList midRows;
    ТочкиИзФайла out;
    out.примечание = вместе(mif.примечание, mid.примечание);
    // Without MID text there are no columns to choose, so only contour numbering is asked about.
    if (midText.isEmpty()) {
        mi.НумероватьКонтуры = dlg::message(QStringLiteral("Нумеровать контуры при импорте автоматически?"),
                                            dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::Yes;
    } else {
        midRows = СтрокиТекста(midText);
        // An empty MID list gets one empty row, so its first row can still be passed for naming
        // the columns.
        if (midRows.isEmpty()) midRows << QString();
        // A MID whose rows have other fields than the MIF declares is refused before its columns are offered.
        const QString damaged =
            НесовпадениеПолейMID(ЗаголовокФайлаMIF(mifText), midRows, СтрокMIDБезПустыхВКонце(midRows));
        if (!damaged.isEmpty()) return отказ(damaged);
        frmMIF::koordIm = true;
        РезультатДиалога = 0;
        {
            // The dialog exists only inside this block, so it is destroyed before its results are
            // read.
            frmMIF dialog(dynamic_cast<QWidget*>(&window));
            dialog.Заполнить(ИменаСтолбцовMIF(mifText, midRows.first()));
            dialog.Combo1->setCurrentIndex(1);
            // The note column cannot be chosen for a table that has no note column.
            if (run.графы.примечание == 0) {
                dialog.Combo3->setCurrentIndex(0);
                dialog.Combo3->setEnabled(false);
            }
            // With automatic numbering on, the contour column choice is disabled and the numbering
            // box is ticked.
            if (mi.НумероватьКонтуры) {
                dialog.Combo2->setEnabled(false);
                dialog.Check1->setChecked(true);
            }
            dlg::exec(dialog);
        }
        if (РезультатДиалога == 0) {
            window.Статус(НеВыполнен);
            out.отказ = true;
            return out;
        }
    }
    // Column choices become whole numbers limited to -1 … 1000000.
    const auto position = [](const QString& text) {
        return int(ЦелоеОграниченное(ЗначениеЧисла(text), -1, 1000000));
    };
    const СтолбцыMID columns{position(mi.СтолбецОбозначений), position(mi.СтолбецКонтуров),
                             position(mi.СтолбецПримечаний)};
    ПриемТочек in = приёмТочек(out, run, true);
    ЧитатьMIF(mifText, midRows, columns, ИмпортКоординат.ПараметрыВставки.ПропускатьВершины, in);
    return out;
}

ТочкиИзФайла прочитатьОбъекты(MainWindowGrids& window, const ЗапускИмпортаКоординат& run) {
    const ТекстФайлаКоординат text = текстФайла(run.ИмяФайлаИмпорта);
    if (!text.ok()) return отказ(text.ошибка);
    const УчасткиФайлаОбъектов file = РазобратьФайлОбъектов(text.текст);
    if (!file.ошибка.isEmpty()) return отказ(file.ошибка);
    ПараметрыExcel& p = ИмпортКоординат.ПараметрыExcel;
    // The first section is preselected. When there are several, the dialog in section mode lets
    // the user pick one, and section mode is switched off again afterwards.
    p.Участок = file.номера.first();
    if (file.номера.size() > 1) {
        p.РежимУчастка = true;
        РезультатДиалога = 0;
        {
            frmEx dialog([&window](const QString& t) { window.Статус(t); }, dynamic_cast<QWidget*>(&window));
            for (qsizetype i = 0; i < file.номера.size(); ++i)
                dialog.Cm1->addItem(file.подписи[i], file.номера[i]);
            dialog.Cm1->setCurrentIndex(0);
            dlg::exec(dialog);
        }
        p.РежимУчастка = false;
        if (РезультатДиалога == 0) return отказ();
    }
    // Section 0 means none was chosen, and the import is refused with a message.
    if (p.Участок == 0) return отказ(QStringLiteral("Не был выбран участок, импорт не выполнен."));
    return ТочкиУчастка(file.строки, p.Участок);
}

ТочкиИзФайла прочитатьТаблицу(MainWindowGrids& window, const ЗапускИмпортаКоординат& run, bool word) {
    ПараметрыExcel& p = ИмпортКоординат.ПараметрыExcel;
    p.РежимWord = word;
    // The options dialog runs before the file is opened, so a cancel opens nothing.
    РезультатДиалога = 0;
    {
        frmEx dialog([&window](const QString& t) { window.Статус(t); }, dynamic_cast<QWidget*>(&window));
        dlg::exec(dialog);
    }
    if (РезультатДиалога == 0) return отказ();
    const ТаблицаОфиса table = ОткрытьТаблицуОфиса(run.ИмяФайлаИмпорта);
    if (СообщитьОшибкуОткрытия(table)) return отказ();
    return word ? ЧитатьТаблицуWord(table, p) : ЧитатьЛистExcel(table, p);
}

// The readers of a text file.
ТочкиИзФайла прочитатьТекст(MainWindowGrids& window, ЧитательФайла reader, const ЗапускИмпортаКоординат& run,
                            const QString& text) {
    switch (reader) {
    case ЧитательФайла::Текст: {
        ПараметрДиалога = 0;
        РезультатДиалога = 0;
        {
            frmImTxt dialog(dynamic_cast<QWidget*>(&window));
            // OK checks the columns against the lines of this file.
            dialog.ПроверятьПоФайлу(text, run.ИмяФайлаИмпорта);
            dlg::exec(dialog);
        }
        // Cancelling the column dialog ends the import before the text is parsed.
        if (РезультатДиалога == 0) {
            window.Статус(НеВыполнен);
            return отказ();
        }
        return ЧитатьТекст(text);
    }
    case ЧитательФайла::CSV:
        return ЧитатьCSV(text);
    case ЧитательФайла::Leica:
        return ЧитатьLeica(text);
    case ЧитательФайла::ТА5:
        return Читать2ТА5(text);
    case ЧитательФайла::DXF: {
        ТочкиИзФайла out;
        // DXF points go through a receiver that shares the catalogue places and the single-number
        // option with the MIF reader.
        ПриемТочек in = приёмТочек(out, run, false);
        ЧитатьDXF(text, in, run.ИмяФайлаИмпорта);
        return out;
    }
    default:
        return отказ();
    }
}

// MIF, object, Word and Excel files are read by their own functions. Every other reader gets the
// file's text first: DXF in the encoding КодировкаDXF finds in its bytes, the rest as
// ТекстКоординат decides.
ТочкиИзФайла прочитать(MainWindowGrids& window, ЧитательФайла reader, const ЗапускИмпортаКоординат& run) {
    switch (reader) {
    case ЧитательФайла::MIF:
        return прочитатьMIF(window, run);
    case ЧитательФайла::Объекты:
        return прочитатьОбъекты(window, run);
    case ЧитательФайла::Word:
    case ЧитательФайла::Excel:
        return прочитатьТаблицу(window, run, reader == ЧитательФайла::Word);
    case ЧитательФайла::Нет:
        return отказ();
    default:
        break;
    }
    const bool dxf = reader == ЧитательФайла::DXF;
    const ТекстФайлаКоординат file =
        текстФайла(run.ИмяФайлаИмпорта, dxf ? КодировкаDXF : ЗаявленнаяКодировка());
    if (!file.ok()) return отказ(file.ошибка);
    ТочкиИзФайла out = прочитатьТекст(window, reader, run, file.текст);
    // The note about how the file was read comes before the reader's own note.
    out.примечание = вместе(file.примечание, out.примечание);
    return out;
}

// What the status says of the points read, the lines and objects passed
// over and how the file was read.
QString итогИмпорта(int points, int skipped, int skippedObjects, int skippedMultipoints,
                    const QString& note) {
    // Each nonzero count adds a sentence. For example, 12 points and 3 bad rows give
    // "Импортировано точек: 12. Пропущено строк, где X или Y не число: 3."
    QString text = points > 0 ? QStringLiteral("Импортировано точек: ") + QString::number(points)
                              : QStringLiteral("Нет ни одной точки для импорта.");
    const auto told = [&](const QString& what, int count) {
        if (count <= 0) return;
        // A full stop is added only when the text does not already end with one.
        if (!text.endsWith(u'.')) text += u'.';
        text += u' ' + what + QString::number(count) + u'.';
    };
    told(QStringLiteral("Пропущено строк, где X или Y не число: "), skipped);
    told(QStringLiteral("Пропущено объектов, которые не удалось прочитать: "), skippedObjects);
    told(QStringLiteral("Пропущено объектов MULTIPOINT, точки которых не импортируются: "),
         skippedMultipoints);
    if (!note.isEmpty()) {
        if (!text.endsWith(u'.')) text += u'.';
        text += u' ' + note;
    }
    return text;
}

} // namespace

ГрафыТаблицы ГрафыДляТаблицы(const QString& tableKey, int version) {
    // Versions below 3 use the first set of column maps, and versions 3 and above use the second.
    for (const ГрафыТаблицы& g : ГрафыИмпорта[version < 3 ? 0 : 1]) {
        if (tableKey != QString::fromUtf16(g.таблица)) continue;
        ГрафыТаблицы out = g;
        // МЗТочкиС keeps its note in column 11 in version 3, has no note column in version 6, and
        // uses column 7 in the other versions from 3 on.
        if (version >= 3 && tableKey == u"МЗТочкиС")
            out.примечание = version == 3 ? 11 : version == 6 ? 0 : 7;
        return out;
    }
    // An unknown table gives 0 for every column; the caller takes x of 0 as a table without
    // coordinate columns.
    return {u"", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

ЧитательФайла ВыбратьЧитателя(const QString& path, int filterEntry) {
    // Only the last four characters are compared, lowercased, which is why docx and xlsx have no
    // dot: plan.XLSX gives xlsx and the Excel reader.
    const QString ext = path.right(4).toLower();
    if (ext == u".mif") return ЧитательФайла::MIF;
    if (ext == u".dxf") return ЧитательФайла::DXF;
    if (ext == u".tob") return ЧитательФайла::Leica;
    // A .txt file is read as a 2ТА5 file only when entry 9 of ФильтрыИмпорта, counted from 1
    // (Тахеометр 2ТА5), was chosen.
    if (ext == u".txt") return filterEntry == 9 ? ЧитательФайла::ТА5 : ЧитательФайла::Текст;
    if (ext == u".csv") return ЧитательФайла::CSV;
    if (ext == u".qwh") return ЧитательФайла::Объекты;
    if (ext == u".doc" || ext == u"docx" || ext == u".odt") return ЧитательФайла::Word;
    if (ext == u".xls" || ext == u"xlsx" || ext == u".ods") return ЧитательФайла::Excel;
    return ЧитательФайла::Нет;
}

QString ФильтрИмпортаКоординат() {
    QStringList entries;
    for (const char16_t* e : ФильтрыИмпорта)
        entries << QString::fromUtf16(e);
    // Qt's file dialogs separate filter entries with double semicolons.
    return entries.join(QStringLiteral(";;"));
}

void НумероватьКонтурыMIF(СписокТочек& points, const НачалаКонтуров& starts) {
    const int n = int(starts.size());
    for (int k = 0; k < n; ++k) {
        // Negative starts count as 0, and the last contour runs to the end of the list.
        const size_t from = size_t(std::max(0, starts[size_t(k)]));
        const size_t to = k + 1 < n ? size_t(std::max(0, starts[size_t(k + 1)])) : points.size();
        // Three contours are labelled 1/3, 2/3 and 3/3, and a single contour gets a dash.
        const QString label =
            n > 1 ? QString::number(k + 1) + u'/' + QString::number(n) : QStringLiteral("-");
        for (size_t q = from; q < to && q < points.size(); ++q)
            points[q].Контур = label;
    }
}

void ТочкиЧертежаИмпорта(ТочкиИзФайла&& read) {
    ТочкиЧертежа.clear();
    ТочкиЧертежа.reserve(read.точки.size());
    for (size_t i = 0; i < read.точки.size(); ++i) {
        ТочкаИмпорта& p = read.точки[i];
        ТочкаЧертежа& t = ТочкиЧертежа.emplace_back();
        t.X = p.X;
        t.Y = p.Y;
        t.Имя = std::move(p.Имя);
        const ДанныеТочки& d = read.данныеТочки(i);
        t.Контур = d.Контур;
        t.Примечание = d.Примечание;
        t.Радиус = d.Радиус;
        t.КонтурЗакреплен = p.КонтурЗакреплен;
    }
    // The read's point lists are emptied once their contents have been moved across.
    read.точки = {};
    read.данные = {};
}

void ЗаписатьТочкиИмпорта(MainWindowGrids& window, FlexGrid& grid, int fieldId, const СтолбцыТочек& columns,
                          РазбивкаКонтуров contours) {
    ПараметрыВставки& insert = ИмпортКоординат.ПараметрыВставки;
    // An in-cell editor left open would write its text back over an imported cell.
    window.УбратьКомбо();
    // X and Y are swapped before contours are formed, so splitting and sorting see the swapped
    // values.
    if (insert.ПоменятьXY) ПоменятьXY(ТочкиЧертежа);
    switch (contours) {
    case РазбивкаКонтуров::КакЗаписаны:
        break;
    case РазбивкаКонтуров::Сортировать:
        СортироватьКонтуры(ТочкиЧертежа, КонтурыЧертежа);
        break;
    // For DXF, contour starts the reader found are kept and sorted. With none, the points are
    // split into contours like those of the other text formats.
    case РазбивкаКонтуров::РазбитьЕслиНетНачал:
        if (!КонтурыЧертежа.empty()) {
            СортироватьКонтуры(ТочкиЧертежа, КонтурыЧертежа);
            break;
        }
        [[fallthrough]];
    case РазбивкаКонтуров::Разбить:
        КонтурыЧертежа.clear();
        РазбитьНаКонтуры(ТочкиЧертежа, КонтурыЧертежа);
        break;
    }
    // Ordering, numbering and writing then run on the same shared lists whatever the contour mode.
    УпорядочитьКонтуры(ТочкиЧертежа, КонтурыЧертежа, insert);
    НумерацияИмпортируемыхТочек(ТочкиЧертежа, КонтурыЧертежа, insert, window);
    ТочкиВТаблицу(grid, ТочкиЧертежа, КонтурыЧертежа, columns, insert.СТекущейСтроки, insert.ПустаяСтрока,
                  false);
    window.ОкруглитьТаблицу(fieldId);
    // ПронумероватьСтроки takes the field id by reference, so a copy is passed.
    int numbered = fieldId;
    ПронумероватьСтроки(grid, numbered);
}

void КомандаИмпортКоординат(MainWindowGrids& window) {
    // The shared lists are emptied first, so an import that stops early leaves nothing of an
    // earlier one behind.
    ТочкиЧертежа.clear();
    КонтурыЧертежа.clear();
    ЗапускИмпортаКоординат run;

    const std::optional<ЦельИмпорта> target = ТаблицаДляИмпорта(window);
    if (!target) return;
    run.цель = *target;
    run.графы = ГрафыДляТаблицы(target->таблица, ВерсияДокумента);
    // A table without an X column, or without a grid, cannot take coordinates.
    if (run.графы.x == 0 || !target->сетка) {
        ТаблицаБезГрафКоординат(window);
        return;
    }

    // The entry is kept from 1, as the dialog has always counted it.
    const int position = int(ЦелоеОграниченное(
        ЗначениеЧисла(QStringLiteral("0") + settings::get("User", "iImpExt", "1")), 0, 1000));
    const QString program = ПапкаПрограммы();
    // The last import folder is used while it exists; otherwise the default import folder, and
    // failing that the program folder.
    if (sImpPath.isEmpty() || !QDir(sImpPath).exists()) {
        sImpPath = ПапкаИмпортаПолная();
        if (!QDir(sImpPath).exists()) sImpPath = program;
    }
    УстановитьТекущуюПапку(sImpPath);

    dlg::FileRequest request;
    request.title = QStringLiteral("Импорт");
    request.folder = sImpPath;
    request.filter = ФильтрИмпортаКоординат();
    // The stored entry counts from 1. It is read with a leading 0, so an empty setting gives 0,
    // and it is limited to 0 … 1000. The dialog's index is one less and never below 0.
    request.filterIndex = std::max(0, position - 1);
    window.Статус(QStringLiteral("Выберите файл для импорта."));
    const QStringList chosen = dlg::openFiles(request, dynamic_cast<QWidget*>(&window));
    window.Статус(QStringLiteral("Идет импорт данных."));
    run.ИмяФайлаИмпорта = chosen.value(0);
    // The entry is stored counting from 1 again, both for the next run and for ВыбратьЧитателя.
    run.ИндексФильтра = request.filterIndex + 1;
    if (!run.ИмяФайлаИмпорта.isEmpty()) {
        const QString folder = QFileInfo(run.ИмяФайлаИмпорта).absolutePath();
        if (!folder.isEmpty()) sImpPath = QDir::toNativeSeparators(folder);
    }
    // The current folder goes back to the program folder after the file dialog, whether or not a
    // file was chosen.
    if (QDir(program).exists()) УстановитьТекущуюПапку(program);
    if (run.ИмяФайлаИмпорта.isEmpty()) {
        window.Статус(НеВыполнен);
        return;
    }
    // The filter entry is saved only once a file has been chosen.
    settings::save("User", "iImpExt", QString::number(run.ИндексФильтра));
    if (const QString why =
            outside::почемуНеЧитать(run.ИмяФайлаИмпорта, QStringLiteral("Файл не был найден."));
        !why.isEmpty()) {
        window.Статус(НеВыполнен);
        dlg::warning(why);
        return;
    }
    run.РасширениеИмпорта = run.ИмяФайлаИмпорта.right(4).toLower();

    if (!ПоказатьПараметрыВставки(window)) {
        window.Статус(НеВыполнен);
        return;
    }
    ПараметрыВставки& insert = ИмпортКоординат.ПараметрыВставки;
    КлючТекущегоРаздела = target->тег;
    // places lives until the end of the command. run points to it only for «Один номер», and the
    // receiver built during reading takes over its content.
    МестаКаталога places;
    if (insert.ОдинНомер) {
        ТочкиВТаблицахПрограммы(window, &places);
        run.местаКаталога = &places;
    }
    window.Статус(QStringLiteral("Идет импорт координат..."));
    const bool drawing = ГрафическиеРазделы.value(target->раздел);
    // Styles are asked for only in drawing sections; declining leaves the points without styles.
    if (drawing) run.СтилиВыбраны = ПоказатьСтилиИмпорта();

    const ЧитательФайла reader = ВыбратьЧитателя(run.ИмяФайлаИмпорта, run.ИндексФильтра);
    if (reader == ЧитательФайла::Нет) {
        window.Статус(QStringLiteral("Импорт не был выполнен."));
        dlg::warning(QStringLiteral("Импорт из файла такого формата не предусмотрен."));
        return;
    }
    int skipped = 0, skippedObjects = 0, skippedMultipoints = 0;
    QString note;
    // Running out of memory while reading empties the shared lists and reports the file and its
    // size.
    try {
        ТочкиИзФайла read = прочитать(window, reader, run);
        if (read.отказ) {
            window.Статус(НеВыполнен);
            if (!read.сообщение.isEmpty()) dlg::warning(read.сообщение);
            return;
        }
        // A message from a successful read is shown as a warning, and the import goes on.
        if (!read.сообщение.isEmpty()) dlg::warning(read.сообщение);
        skipped = read.пропущено;
        skippedObjects = read.пропущеноОбъектов;
        skippedMultipoints = read.пропущеноМультиточек;
        note = read.примечание;
        // The contour starts are moved out first; ТочкиЧертежаИмпорта takes only the points and
        // their data.
        КонтурыЧертежа = std::move(read.контуры);
        ТочкиЧертежаИмпорта(std::move(read));
    } catch (const std::bad_alloc&) {
        ТочкиЧертежа = {};
        КонтурыЧертежа = {};
        window.Статус(НеВыполнен);
        dlg::warning(outside::нетПамяти(run.ИмяФайлаИмпорта, QFileInfo(run.ИмяФайлаИмпорта).size()));
        return;
    }

    // The tail.
    const int count = int(ТочкиЧертежа.size());
    const bool mif = reader == ЧитательФайла::MIF;
    const bool numberMif = mif && ИмпортКоординат.ПараметрыMapInfo.НумероватьКонтуры;
    // MIF contours are numbered before the empty check and before writing, so with numbering on
    // they are written as read.
    if (numberMif && count > 0) НумероватьКонтурыMIF(ТочкиЧертежа, КонтурыЧертежа);
    if (count == 0) {
        window.Статус(итогИмпорта(0, skipped, skippedObjects, skippedMultipoints, note));
        return;
    }
    const ГрафыТаблицы& g = run.графы;
    СтолбцыТочек columns;
    columns.Имя = g.имя;
    columns.X = g.x;
    columns.Y = g.y;
    columns.Контур = g.контур;
    columns.Примечание = g.примечание;
    columns.Радиус = g.радиус;
    if (drawing && run.СтилиВыбраны) {
        // Every point takes the chosen colour, line type and line colour, but the point sign goes
        // only to points without a radius.
        for (ТочкаЧертежа& t : ТочкиЧертежа) {
            if (t.Радиус.isEmpty()) t.Знак = СтилиИмпорта.ЗнакТочки;
            t.Цвет = СтилиИмпорта.ЦветТочки;
            t.ТипЛинии = СтилиИмпорта.ТипЛинии;
            t.ЦветЛинии = СтилиИмпорта.ЦветЛинии;
        }
        // The style columns are written only when styles were chosen.
        columns.Знак = g.знак;
        columns.Цвет = g.цветТочки;
        columns.ТипЛинии = g.типЛинии;
        columns.ЦветЛинии = g.цветЛинии;
    }
    // MIF with numbering keeps its contours as read, and MIF without numbering is sorted. DXF
    // keeps its starts when it has any, and every other format is split.
    const РазбивкаКонтуров contours =
        mif                            ? (numberMif ? РазбивкаКонтуров::КакЗаписаны : РазбивкаКонтуров::Сортировать)
        : reader == ЧитательФайла::DXF ? РазбивкаКонтуров::РазбитьЕслиНетНачал
                                       : РазбивкаКонтуров::Разбить;
    ЗаписатьТочкиИмпорта(window, *target->сетка, target->поле, columns, contours);
    window.Статус(итогИмпорта(count, skipped, skippedObjects, skippedMultipoints, note));
    ДокументИзменен = true;
    window.ЗаголовокОкна();
}
