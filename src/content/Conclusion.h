#pragma once
// The default text of the cadastral engineer's conclusion: a fixed frame of
// sentences filled from the title page's purpose, the previous numbers, the
// contours, the address, the land plots and the source objects.
#include <QList>
#include <QString>
#include <QStringList>

class Form1;

// What the conclusion is made of. A table's rows are its data rows, each the
// cells of columns 1, 2, …; `…Данные` tells whether any of its cells is filled
// ("-" counts as filled).
struct ДанныеЗаключения {
    bool учет = false, изменение = false, части = false;
    QList<QStringList> номераДо;
    bool номераДоДанные = false;
    QList<QStringList> контуры; // cells of columns 1 … 7 of the contour points
    bool контурыДанные = false;
    bool естьАдрес = false; // the document has the address field
    QString адрес;
    QList<QStringList> участки;
    bool участкиДанные = false;
    QList<QStringList> образован;
    bool образованДанные = false;
};

// The composed text, lines parted by CR LF, no line break at its end.
QString ТекстЗаключения(const ДанныеЗаключения& d);

// Writes the default conclusion into the field whose popup menu was used
// (Form1::ПолеМеню), asking first when it holds text. A field that is no
// text field is left alone.
void ЗаполнитьЗаключение(Form1& form);
