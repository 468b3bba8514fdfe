/*
 * Works out the scale of a drawing section copy for its print template and writes the denominator
 * into the scale field. РасчетМасштаба finds the template path from the copy's template field or
 * the templates folder, and asks which application is meant when the name has no extension. It
 * then takes the extent of the drawing's points and registered raster, and reads the drawing frame
 * through ЧертежРазмер. The extent and the frame, brought to metres by ЕдиницВМетре, give the raw
 * denominator, which ОкруглитьМасштаб rounds up before it is stored.
 */
#include "drawing/DrawingScale.h"

#include "core/DocumentState.h"
#include "core/Globals.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "drawing/SectionDrawing.h"
#include "geometry/Contours.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/office/TemplateFrames.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace {

// The frame a section's drawing goes into: its text begins with the word.
struct СловоРамки {
    const char16_t* раздел;
    const char16_t* слово;
};
// Each listed section takes the frame whose text begins with "Чертеж"; for a section not listed no
// frame matches, and ЧертежРазмер returns a zero size.
constexpr СловоРамки СловаРамок[] = {
    {u"Построения", u"Чертеж"}, {u"Расположение", u"Чертеж"}, {u"Чертеж", u"Чертеж"}, {u"План", u"Чертеж"}};

// The status left after a refusal, so it does not stay at the progress text.
const QString kNotComputed = QStringLiteral("Масштаб не был рассчитан.");

// No drawing is made at a scale smaller than 1:1 000 000 000.
constexpr qint64 kНаибольшийМасштаб = 1000000000;

QString папкаШаблонов() {
    return QDir(ПапкаПрограммы()).filePath(ПапкаШаблонов) + u'/';
}

// The file at `path`, its name matched without regard to case (templates are
// named as on the system they were written for); "" when there is none.
QString найтиФайл(const QString& path) {
    const QFileInfo info(path);
    // An exact match needs no listing; otherwise the first entry in listing order whose name
    // differs only in case is taken.
    if (info.isFile()) return path;
    const QDir dir = info.dir();
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

bool естьРазделитель(const QString& path) {
    // Either separator counts, so a typed path with backslashes is not moved into the templates
    // folder.
    return path.contains(u'/') || path.contains(u'\\');
}

} // namespace

double ОкруглитьМасштаб(double N) {
    // Divides to below 100 while counting the tens, then raises any fraction to the next whole:
    // 99.2 becomes 100, and 4500 becomes 45 with e = 2 and stays 4500, because a whole value is
    // not raised.
    int e = 0;
    while (N >= 100) {
        N /= 10;
        ++e;
    }
    const double whole = std::floor(N);
    N = whole + (N > whole ? 1 : 0);
    return N * std::pow(10.0, e);
}

double ЕдиницВМетре(const QString& kind) {
    // OTT frames are in 1/100 mm, 100 000 per metre; points are 72 per 2.54 cm, about 2834.6 per
    // metre.
    return kind == QLatin1String("OTT") ? 100000.0 : 72.0 / 2.54 * 100;
}

РазмерРамки ЧертежРазмер(const QString& path, const QString& kind, int section) {
    РазмерРамки size;
    const office::РамкиШаблона frames = office::ТекстовыеРамкиШаблона(path);
    if (!frames.ok()) {
        size.ошибка = frames.ошибка;
        size.описание = frames.описание;
        return size;
    }
    const QString key = КлючиРазделов.value(section);
    // Frame sizes are read in 1/100 mm; Word and Excel templates measure in points.
    const double scale = kind == QLatin1String("OTT") ? 1.0 : 72.0 / 2540.0;
    for (const office::ТекстоваяРамка& f : frames.рамки) {
        const QString text = f.текст.toUpper().trimmed();
        if (text.isEmpty()) continue;
        bool matches = false;
        for (const СловоРамки& w : СловаРамок)
            if (key == QString::fromUtf16(w.раздел) && text.startsWith(QString::fromUtf16(w.слово).toUpper()))
                matches = true;
        if (!matches) continue;
        // A DOT frame 10 000 wide (100 mm) becomes 10 000 × 72 / 2540 ≈ 283.5 points.
        const double width = f.ширина * scale, height = f.высота * scale;
        // Width and height are taken as minimums separately, so matching frames of 200×100 and
        // 150×300 give 150×100.
        if (size.ширина == 0 || width < size.ширина) size.ширина = width;
        if (size.высота == 0 || height < size.высота) size.высота = height;
    }
    return size;
}

void РасчетМасштаба(Form1& form, int fieldId) {
    form.Статус(QStringLiteral("Идет расчет масштаба..."));
    // The field id packs (copy − 1) × 1000 + row: 2057 is row 57 of copy 3, and the template name
    // is read from that same copy.
    const int row = fieldId % 1000, copy = fieldId / 1000 + 1;
    const int section = НомерРаздела(ОписаниеПолей.Раздел.value(row));
    auto refuse = [&](const QString& message) {
        dlg::warning(message);
        form.Статус(kNotComputed);
    };

    QString path;
    if (const int templateRow = НомерЗакладки(QStringLiteral("ШБ") + ЯрлыкиРазделов.value(section));
        templateRow >= 0)
        // Blanks around a typed name are no part of it.
        path = ОбрезатьПробелы(form.ЗначениеПоля((copy - 1) * 1000 + templateRow));

    QString kind = QFileInfo(path).suffix().toUpper();
    if (kind.isEmpty()) {
        const QString question =
            QStringLiteral(
                "Для шаблона какого приложения подсчитать масштаб?\nНажмите: \"Да\" - Microsoft Word, "
                "\"Нет\" - OpenOffice.Writer,\n\"Отмена\" - Microsoft Excel") +
            (path.isEmpty() ? QStringLiteral(" (по умолчанию шаблон ЧертежА2.xlt)") : QString()) + u'.';
        const dlg::Answer a = dlg::message(question, dlg::Buttons::YesNoCancel, dlg::Icon::Question);
        // Yes gives DOT and No gives OTT; Cancel, or any other answer, gives XLT.
        kind = a == dlg::Answer::Yes  ? QStringLiteral("DOT")
               : a == dlg::Answer::No ? QStringLiteral("OTT")
                                      : QStringLiteral("XLT");
    }
    if (path.isEmpty()) {
        const QString name =
            kind == QLatin1String("XLT") ? QStringLiteral("ЧертежА2") : КлючиРазделов.value(section);
        path = папкаШаблонов() + name + u'.' + kind;
        // For these document versions the alternative name built on the next line is used when
        // that file exists, found without regard to case.
        if (ВерсияДокумента >= 6 && ВерсияДокумента != 33)
            if (const QString newer = найтиФайл(папкаШаблонов() + name + QStringLiteral("2017.") + kind);
                !newer.isEmpty())
                path = newer;
    }
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + kind;
    // A bare file name is looked for in the templates folder; a path with a separator is used as
    // given.
    if (!естьРазделитель(path)) path = папкаШаблонов() + path;
    const QString found = найтиФайл(path);
    if (found.isEmpty())
        return refuse(
            QStringLiteral("Невозможно рассчитать масштаб, так как не найден файл шаблона: ") + path +
            QStringLiteral(". Проверьте имя файла шаблона, а также наличие файла в папке \"Шаблоны\" в "
                           "папке программы (либо в другой папке)."));
    // The kind is checked only after the file is found, so a missing file is reported first
    // whatever its kind.
    if (kind != QLatin1String("DOT") && kind != QLatin1String("OTT") && kind != QLatin1String("XLT"))
        return refuse(QStringLiteral("Невозможно рассчитать масштаб, так как тип указанного файла шаблона не "
                                     "подходит для печати: ") +
                      kind);

    bool hasTables = false;
    const bool points = ЧертежИзТаблиц(form, hasTables);
    const РастрРаздела& raster = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
    // The bounds start inverted so that the first point or raster edge replaces them.
    double minX = 1e15, maxX = -1e15, minY = 1e15, maxY = -1e15;
    if (!raster.Зарегистрирован) {
        if (ТочкиЧертежа.empty() || !points)
            return refuse(QStringLiteral("В таблицах нет ни одной точки, расчет масштаба невозможен."));
        int last = -1;
        ГраницыТочек(ТочкиЧертежа, minX, maxX, minY, maxY, 0, last);
        if (minX == maxX && minY == maxY)
            return refuse(QStringLiteral("В таблице найдена только одна точка, расчет масштаба невозможен."));
    }
    // Points widen the raster's extent when both are present.
    if (!ТочкиЧертежа.empty()) {
        int last = -1;
        ГраницыТочек(ТочкиЧертежа, minX, maxX, minY, maxY, 0, last);
    }
    if (raster.Зарегистрирован) {
        minX = std::min(minX, raster.XНижнегоКрая);
        maxX = std::max(maxX, raster.XВерхнегоКрая);
        minY = std::min(minY, raster.YЛевогоКрая);
        maxY = std::max(maxY, raster.YПравогоКрая);
    }
    double dx = std::abs(maxX - minX), dy = std::abs(maxY - minY);
    // A zero extent, such as points that all share one X, is taken as 1 so the division below
    // stays finite.
    if (dx == 0) dx = 1;
    if (dy == 0) dy = 1;

    const РазмерРамки frame = ЧертежРазмер(found, kind, section);
    // A reading error is only reported; the zero size it leaves is caught by the next check.
    if (frame.ошибка != 0) dlg::info(QString::number(frame.ошибка) + u' ' + frame.описание);
    if (frame.ширина == 0 || frame.высота == 0) {
        form.Статус(kNotComputed);
        dlg::warning(
            QStringLiteral("В шаблоне не была найдена текстовая рамка, показывающая расположение и размеры "
                           "чертежа, либо она имеет нулевой размер. Проверьте наличие текстовой рамки в "
                           "шаблоне, в рамке должно быть указано слово \"Чертеж\"."));
        return;
    }
    if (!(frame.ширина > 0 && frame.высота > 0) || !std::isfinite(frame.ширина) ||
        !std::isfinite(frame.высота))
        return refuse(QStringLiteral("Невозможно рассчитать масштаб, так как размеры текстовой рамки "
                                     "\"Чертеж\" в шаблоне неверны: ширина и высота рамки должны быть больше "
                                     "нуля."));
    const double u = ЕдиницВМетре(kind);
    // The binding side is chosen: X runs along the frame height and Y along its width. A 17 000 ×
    // 25 000 OTT frame is 0.17 × 0.25 m; with dx = 300 and dy = 100, 1.47 is not above 3, so N =
    // 300 / 0.25 = 1200, while dy would need only 588.
    const double N =
        frame.высота / frame.ширина > dx / dy ? dy / (frame.ширина / u) : dx / (frame.высота / u);
    // Rounding can reach the limit but not pass it: 999 999 999 rounds up to 1 000 000 000.
    const std::optional<qint64> scale = std::isfinite(N) && N > 0 && N <= double(kНаибольшийМасштаб)
                                            ? ЦелоеВПределах(ОкруглитьМасштаб(N), 1, kНаибольшийМасштаб)
                                            : std::nullopt;
    if (!scale)
        return refuse(QStringLiteral("Невозможно рассчитать масштаб: при таких размерах текстовой рамки "
                                     "\"Чертеж\" в шаблоне и чертежа масштаб получается мельче 1:") +
                      QString::number(kНаибольшийМасштаб) +
                      QStringLiteral(". Проверьте размеры рамки в шаблоне и координаты точек."));
    // The field is written only after every check has passed, so a refusal leaves its old value.
    form.УстановитьЗначениеПоля(fieldId, QString::number(*scale));
    form.Статус(QStringLiteral("Масштаб рассчитан: ") + QString::number(*scale));
}
