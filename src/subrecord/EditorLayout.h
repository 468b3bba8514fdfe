#pragma once
// The page layout of the sub-record editor without a window: where the fixed
// controls stand for a client size, how high each field row is, how far the
// page scrolls, which rows of a section copy are placed where, the declarant
// filters and the fitting of grid columns. Lengths are twips; the window
// applies the results.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// R(): to the nearest whole number, halves to even.
double Округлить(double v);

// ---- the window frame ----
struct Прямоугольник {
    double left = 0, top = 0, width = 0, height = 0;
};
struct РамкаРедактора {
    Прямоугольник TS1, Frame1, Frm2, Text11, VS1, VSFg, Комманда2, CancelButton, OKButton;
    bool Frm2Виден = false;
};
struct ВходРамки {
    double SW = 0, SH = 0;    // client area
    bool панель = false;      // "keyPod" pressed
    bool настройки = false;   // settings window
    double высотаFrm2 = 1500; // kept heights and widths
    double высотаVSFg = 255;
    Прямоугольник Text11; // its top and height are kept
    double ширинаКнопки = 1215, ширинаОтмена = 1215, ширинаПомощь = 1215;
};
// Sizes never come out negative: a window too small gives zeros.
РамкаРедактора РассчитатьРамку(const ВходРамки& in);

// ---- field columns of the frame ----
struct КолонкиПолей {
    double CW = 0, CL = 0, KW = 0, FW = 0;
};
КолонкиПолей РассчитатьКолонки(double frameWidth);

constexpr double kЕдиницаСтроки = 315;
constexpr double kПромежуток = 100;
constexpr double kВерхПервойСтроки = 300;
constexpr double kШиринаКнопкиПоля = 975;
constexpr double kШиринаДаты = 1335;

// Text metrics in twips of the window's font.
struct Измеритель {
    std::function<double(const QString&)> ширина, высота;
};
// The block height of a row: its control (height × 315) with the hint under
// it, or the caption when that is higher. A table's caption stands above its
// grid instead, across the frame: its block is the caption, the grid and the
// hint one under the other.
double ВысотаБлока(const QString& caption, const QString& hint, const QString& height, const КолонкиПолей& k,
                   const Измеритель& m, bool таблица = false);
// The height of a table's caption above its grid (0 for a blank caption).
double ВысотаПодписиТаблицы(const QString& caption, const КолонкиПолей& k, const Измеритель& m);

// ---- declarant branches ----
// Four kinds: 1 the row belongs to the chosen kind, 0 to none (always shown),
// -1 to another kind (left out).
int ВеткаСтрокиЗаявителя(const QString& path, int chosen);
extern const std::array<const char16_t*, 4> kВидыЗаявителя;
// Two kinds: the section starts rebuilt for the chosen branch (person or
// organisation) and the rows whose controls are hidden.
struct ГраницыЗаявителя {
    std::array<int, 101> starts{};
    QList<int> скрытые;
};
ГраницыЗаявителя ГраницыДвухВидов(const QStringList& sIM, const QStringList& sRM, const QStringList& keys,
                                  bool person);

// ---- scrolling and placement ----
struct ДиапазонПрокрутки {
    int max = 0, largeChange = 1;
};
// heights: the block heights of the section's rows that pass the filter, in
// order ("0" rows counted as no height).
ДиапазонПрокрутки РассчитатьПрокрутку(const QList<double>& heights, double frameHeight);

struct СтрокаПлана {
    int row = 0;
    double height = 0;        // iHtM
    bool другаяВетка = false; // a declarant row of another kind
};
struct МестоСтроки {
    int row = 0;
    bool placed = false; // shown at top
    double top = 0;
};
struct План {
    QList<МестоСтроки> строки;
    int последняяВидимая = -1; // the last row placed wholly inside the frame; -1 none
};
// The rows of the copy from the first shown one (firstShown, a row) down to
// the frame's bottom; the first shown row is always placed (a page is never
// blank), a later row that crosses the bottom is not. hide: nothing placed.
План ПланРазмещения(const QList<СтрокаПлана>& rows, int firstShown, double frameHeight, bool hide);

// ---- grid columns ----
struct ПодгонкаГраф {
    QList<double> ширины; // column widths from column 1, twips
    double нулевая = 0;   // column 0
};
// Fits the columns of one grid of width `gridWidth`: with the setting off
// (force) every column gets its defined share; with it on the shares follow
// the widths the columns had at the reference width (before a resize); a
// column defined as -1 or less is never resized. iWtM receives the shares.
ПодгонкаГраф ПодогнатьГрафы(double gridWidth, const QList<double>& colWidths, QStringList& iWtM, int first,
                            double widthBefore, bool force);
