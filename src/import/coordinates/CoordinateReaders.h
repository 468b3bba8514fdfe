#pragma once
// The readers of coordinate files. A reader takes the decoded text of a file
// (or an office table) and its options and gives the points in file order,
// the contour starts where the file divides them, and whether the command
// goes on to write them or ends with the reader's message. No reader touches
// a window.
#include "geometry/DrawingRecords.h"

#include <QString>
#include <QStringList>

struct ТочкиИзФайла {
    СписокТочек точки;
    НачалаКонтуров контуры; // recorded by the DXF and MIF readers only
    bool отказ = false;     // the reader refused: nothing is written
    QString сообщение;      // a warning shown before the points are written, or the refusal's
};

// The lines of a text: CR LF, LF and a lone CR each end a line.
QStringList СтрокиТекста(const QString& text);
// The text with the blanks (spaces only) at both ends removed.
QString БезПробеловПоКраям(const QString& text);

// The point-append routine of the DXF and MIF readers: a vertex repeating
// the last point of the current contour is dropped; with ОдинНомер a point
// that lies, rounded to 2 decimals, on a point of the catalogue takes its
// name; every point added joins the catalogue.
struct ПриемТочек {
    ТочкиИзФайла& итог;
    bool одинНомер = false;
    СписокТочек* каталог = nullptr; // ТочкиПрограммы
    bool естьРадиус = false;        // the target table has a radius column
    bool mif = false;               // contour label and note are taken
    void добавить(double x, double y, const QString& name, double radius = 0, const QString& contour = {},
                  const QString& note = {}, bool fixed = false);
};

// Text file with the layout of "Параметры импорта" (mode 0).
ТочкиИзФайла ЧитатьТекст(const QString& text);
// CSV: Tab or ";" separated, X and Y in the first two fields, no names.
ТочкиИзФайла ЧитатьCSV(const QString& text);
// Total stations: Leica TC307 (name, X, Y) and 2ТА5 (fields 3, 4, 5).
ТочкиИзФайла ЧитатьLeica(const QString& text);
ТочкиИзФайла Читать2ТА5(const QString& text);
// ASCII DXF: the LWPOLYLINE, POLYLINE, LINE, POINT and CIRCLE entities of the
// ENTITIES section, one contour each, through the append routine. The
// drawing's x is the point's Y (east), its y the point's X (north). A polyline
// whose flags do not close it, a line, a point and a circle centre are open
// figures (КонтурЗакреплен).
void ЧитатьDXF(const QString& text, ПриемТочек& приём);

// The fields of a MID row: split at the delimiter outside double quotes.
QStringList ПоляMID(const QString& row, const QString& delimiter);
// A MapInfo interchange pair: REGION, PLINE (MULTIPLE), LINE, ELLIPSE, RECT,
// ROUNDRECT as contours, then POINT objects named onto the points they lie
// on or added as points of their own. Names, contour labels and notes come
// from the MID columns chosen (list positions from 1, 0 none) when a MID was
// read. skipVertices: a POINT lying on a point adds nothing but its note.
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
