#pragma once
// The readers of coordinate files. A reader takes the decoded text of a file
// (or an office table) and its options and gives the points in file order,
// the contour starts where the file divides them, and whether the command
// goes on to write them or ends with the reader's message. No reader touches
// a window.
#include "drawing/PointCatalogue.h"
#include "geometry/DrawingRecords.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// A point as a reader gives it: only what a file can say of a point. The
// tail makes the drawing records of the points it writes.
struct ТочкаИмпорта {
    double X = 0; // metres, growing to the north
    double Y = 0; // metres, growing to the east
    QString Имя;
    int Данные = -1; // its entry of ТочкиИзФайла::данные; -1 none
    bool КонтурЗакреплен = false;
};
using ТочкиИмпорта = std::vector<ТочкаИмпорта>;
// What only a few points carry, shared by the points of one figure.
struct ДанныеТочки {
    QString Контур;     // MIF: the contour label of the MID row
    QString Примечание; // MIF: the note of the MID row
    QString Радиус;     // a circle object's radius as text, when the target table has the column
    bool operator==(const ДанныеТочки&) const = default;
};

struct ТочкиИзФайла {
    ТочкиИмпорта точки;
    std::vector<ДанныеТочки> данные;
    НачалаКонтуров контуры; // recorded by the DXF and MIF readers only
    bool отказ = false;     // the reader refused: nothing is written
    int пропущено = 0;      // lines (rows) with something in them that gave no point: X or Y is not a number
    int пропущеноОбъектов = 0; // MIF objects and DXF figures not read: a damaged keyword, count or flags
    // MIF MULTIPOINT objects (standalone or parts of a COLLECTION): read, but
    // their points are not imported.
    int пропущеноМультиточек = 0;
    QString сообщение;         // a warning shown before the points are written, or the refusal's
    QString примечание;        // said in the status after the count (a file read other than it states)

    // The contour label, note and radius of point i (empty ones when it has none).
    const ДанныеТочки& данныеТочки(size_t i) const;
    // Those of point i for changing, its own from now on.
    ДанныеТочки& своиДанные(size_t i);
};

// The lines of a text: CR LF, LF and a lone CR each end a line.
QStringList СтрокиТекста(const QString& text);
// Room for a line of the text each: its lines end in LF or, failing that, in
// CR; counted four characters to a step.
qsizetype ЧислоСтрокТекста(QStringView text);
// The four characters at `at` that equal `character`, as the high bit of
// their lanes: a lane equal to it is a lane of zero after the exclusive or.
// Whether any is, and which is the lowest, is exact (a borrow only carries
// upward).
inline std::uint64_t РавныеСреди4(const char16_t* at, char16_t character) {
    constexpr std::uint64_t lanes = 0x0001000100010001, high = 0x8000800080008000;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    word ^= lanes * character;
    return (word - lanes) & ~word & high;
}
// The first of the four characters at `at` that is a CR or an LF (0 to 3),
// 4 when none is.
inline int КонецСтрокиСреди4(const char16_t* at) {
    const std::uint64_t ends = РавныеСреди4(at, u'\r') | РавныеСреди4(at, u'\n');
    return ends ? std::countr_zero(ends) / 16 : 4;
}
// The same lines as СтрокиТекста handed one by one to f, as views into the
// text. The characters are passed over four at a time up to the next line end.
template <class F> void ДляСтрокТекста(QStringView text, F&& f) {
    const char16_t* const end = text.utf16() + text.size();
    const char16_t* from = text.utf16();
    const char16_t* c = from;
    for (;;) {
        while (end - c >= 4) {
            const int at = КонецСтрокиСреди4(c);
            c += at;
            if (at < 4) break;
        }
        while (c != end && *c != u'\r' && *c != u'\n')
            ++c;
        if (c == end) break;
        f(QStringView(from, c - from));
        if (*c == u'\r' && c + 1 != end && c[1] == u'\n') ++c;
        from = ++c;
    }
    if (from != end) f(QStringView(from, end - from));
}
// A field that is one decimal number and nothing else, as a coordinate of a
// file of points: blanks (spaces, tabs, line breaks, no-break spaces) are
// passed over anywhere, so "6 170 010,10" is a number; a sign, digits with one
// decimal point ("." or ","), an exponent (E or D). Nothing for an empty
// field, a word, a second point, or a value too large for a double.
std::optional<double> ЧислоЦеликом(QStringView field);
// The same into `value`, false when the field is no number (value untouched).
bool ЧислоЦеликом(QStringView field, double& value);
// A value of a drawing (a DXF group value, a MIF number): the same, but a
// blank or a no-break space inside makes it no number ("2250002 20"): a
// drawing never groups its digits. The caller trims the ends.
bool ЧислоБезПробелов(QStringView field, double& value);
// The text with the blanks (spaces only) at both ends removed.
QString БезПробеловПоКраям(const QString& text);

// The point-append routine of the DXF and MIF readers: a vertex repeating
// the last point of the current contour is dropped; with ОдинНомер a point
// that lies, rounded to 2 decimals, on a point of the catalogue takes the
// name of the first such point (the catalogue's X and Y equal to the rounded
// ones) before it; every point added joins the catalogue. With ОдинНомер the
// points are named, and join the catalogue, by назвать, many at a time: a
// reader calls it before it reads or changes a name of the points, or reads
// or appends to the catalogue itself, and when it ends. No other takes
// entries from the catalogue or changes them while the routine is in use.
struct ПриемТочек {
    ТочкиИзФайла& итог;
    bool одинНомер = false;
    СписокТочек* каталог = nullptr; // ТочкиПрограммы
    bool естьРадиус = false;        // the target table has a radius column
    bool mif = false;               // contour label and note are taken
    // The places of the catalogue: made at the first look-up, or made by
    // whoever made the catalogue; the entries appended since are counted in.
    МестаКаталога места{};
    // The points to name (their indices), in the order they were added.
    std::vector<size_t> ждут{};
    void добавить(double x, double y, const QString& name, double radius = 0, const QString& contour = {},
                  const QString& note = {}, bool fixed = false);
    // Names the points added since the last call, and appends their entries.
    void назвать();
    // A point's catalogue entry.
    static ТочкаЧертежа записьТочки(const ТочкаИмпорта& point, const QString& radius);
    // The points from `from` on taken back, with their catalogue entries and
    // the contours they begin.
    void убратьС(size_t from);
    // A coordinate as the catalogue is looked up by: rounded to 2 decimals
    // (an exact half to the even digit) on its decimal text, and read back;
    // the number of ЗначениеЧисла(ОкруглитьДесятичное(value, 2, true)).
    static double доСотых(double value);
};

// The line readers take a point from a line whose X and Y fields are numbers
// and nothing else (a decimal comma read as the point, blanks inside passed
// over); any other line that is not blank is skipped and counted.
//
// Text file with the layout of "Параметры импорта" (mode 0): fields from 1;
// a name column of 0 takes no names, the points are numbered.
ТочкиИзФайла ЧитатьТекст(const QString& text);
// The most fields a line of the text has under the layout of the mode; 0 when
// no line holds the separator.
struct ПараметрыТекста;
qsizetype НаибольшееЧислоПолей(const QString& text, const ПараметрыТекста& layout, int mode);
// CSV: Tab or ";" separated, X and Y in the first two fields, no names; a
// first line naming the columns "X" and "Y" (Cyrillic "Х" and "У" too, any
// case, with a unit or "Координата") takes them from there, and the names
// from the column whose caption names the points most exactly: the points
// themselves ("Точка", "Номер точки", "№ т.", "Point name"), then a bare name
// ("Имя", "Наименование"), then a bare number ("№", "№ п/п", "ID"); a caption
// of anything else of a point ("Код точки", "Точка стояния") gives none. Of
// several alike the first gives them; whenever another caption names points,
// names or numbers, the note says which column gave them. A first line
// naming only one of X and Y refuses the file.
ТочкиИзФайла ЧитатьCSV(const QString& text);
// Lines of fields separated by blanks: a point from every line of at least
// `fieldsNeeded` fields, its name in `nameField` (from 0), X and Y in the two
// after it.
ТочкиИзФайла ЧитатьПоляПоПробелам(const QString& text, int fieldsNeeded, int nameField);
// Total stations: Leica TC307 (name, X, Y) and 2ТА5 (fields 3, 4, 5).
ТочкиИзФайла ЧитатьLeica(const QString& text);
ТочкиИзФайла Читать2ТА5(const QString& text);
// ASCII DXF: the LWPOLYLINE, POLYLINE, LINE, POINT and CIRCLE entities of the
// ENTITIES section, one contour each, through the append routine. The
// drawing's x is the point's Y (east), its y the point's X (north). A polyline
// whose flags do not close it, a line, a point and a circle centre are open
// figures (КонтурЗакреплен). Entities of other kinds are passed over, and so
// are comments (group 999) wherever they stand.
// A point is taken only with both its x and y read for that one vertex, each
// a number as a whole with no blank inside; a vertex missing one or holding
// one that is no number is skipped and counted (пропущено). A figure whose
// flags or count are no whole number, a LWPOLYLINE whose vertices differ from
// its count (group 90), a POLYLINE that lost its SEQEND, an entity whose pairs
// ran into the next one's (a layer or handle given twice) and an entity whose
// name is of no DXF entity kind nor a class the drawing's CLASSES section
// declares are skipped whole and counted (пропущеноОбъектов).
// A code line that is not a group code (the code damaged, or a line lost or
// added before it), a file cut short inside its entities and one without them
// are refused, the message naming the file (by `path`) and the line; nothing
// is read then.
void ЧитатьDXF(const QString& text, ПриемТочек& приём, const QString& path = {});

// The fields of a MID row: split at the delimiter outside double quotes (a
// quote doubled inside a quoted field leaves it quoted). The fields are as
// written, quotes and all.
QStringList ПоляMID(const QString& row, const QString& delimiter);
// How many fields ПоляMID gives, without making them.
qsizetype ЧислоПолейMID(QStringView row, QStringView delimiter);
// A MapInfo interchange pair: REGION, PLINE (MULTIPLE), LINE, ELLIPSE, RECT,
// ROUNDRECT as contours, then POINT objects named onto the points they lie
// on or added as points of their own. Names, contour labels and notes come
// from the MID columns chosen (list positions from 1, 0 none) when a MID was
// read; a quoted field loses its quotes, a quote doubled inside it is one.
// skipVertices: a POINT lying on a point adds nothing but its note.
// A line of an object whose coordinates are not numbers as a whole (a blank
// or a no-break space inside one makes it none; or not as many as the object
// has) gives no point and is counted (пропущено). An object is skipped whole
// and counted (пропущеноОбъектов) when its keyword is damaged, a count of it
// is no whole number, or its lines are not as many as its counts say: a
// keyword, a clause or the end of the text comes while it still takes lines,
// or a line of numbers of its kind is left after its own (a count or a
// vertex of a REGION or PLINE, a point of a MULTIPOINT, a ROUNDRECT's corner,
// an ARC's angles, a TEXT's string or box); the points it gave are taken back
// and it keeps its MID row, so every later object has its own. A line that
// belongs to no object (none before it, or the object before it has no such
// line: its first item is no number, or its items are as many as none of
// that object's lines) is an object whose keyword is damaged, with its own
// MID row, and the lines of numbers after it are its own; the object before
// it stays whole. MULTIPOINT objects are counted apart (пропущеноМультиточек).
// When MID columns are taken, nothing is read and the result is a refusal
// when the objects are more than the MID rows or fewer than the rows up to
// the last one that is not blank (the blank rows after it are rows where
// objects need them), naming both counts; or when a row an object takes has
// not the fields the MIF's COLUMNS declares, naming the row.
struct СтолбцыMID {
    int имя = 0, контур = 0, примечание = 0;
};
void ЧитатьMIF(const QString& mifText, const QStringList& midRows, const СтолбцыMID& columns,
               bool skipVertices, ПриемТочек& приём);

// Object files of the sibling surveying program in their inverse-problem
// form: the plots (caption line and number) and the points of one plot.
struct УчасткиФайлаОбъектов {
    QString ошибка; // the refusal's message; empty when the file can be read
    QStringList строки;
    QStringList подписи;
    QList<int> номера;
};
УчасткиФайлаОбъектов РазобратьФайлОбъектов(const QString& text);
ТочкиИзФайла ТочкиУчастка(const QStringList& lines, int plot);

// Tables of office files, cells as the office opener gives them.
struct ТаблицаОфиса;
struct ПараметрыExcel;
// The first table of a text document; the last row is lowered to the table's rows.
ТочкиИзФайла ЧитатьТаблицуWord(const ТаблицаОфиса& table, ПараметрыExcel& options);
// The first sheet of a workbook, columns by their letters.
ТочкиИзФайла ЧитатьЛистExcel(const ТаблицаОфиса& table, const ПараметрыExcel& options);
