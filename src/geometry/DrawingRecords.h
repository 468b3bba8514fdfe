#pragma once
// The point and line records of the drawing and the shared lists that carry
// them: the drawing of a section copy on its way to the viewer, and every list
// of imported points on its way into a coordinate table.
#include <QString>
#include <vector>

// One point. A fresh record has empty texts, zero numbers and false flags.
struct ТочкаЧертежа {
    QString Таблица;        // key of the point table the point was read from
    int Строка = 0;         // its grid row there (data rows from 1)
    int СледующаяТочка = 0; // index of the point this point's segment was last drawn to
    bool Изменена = false;  // the viewer changed a style of the point
    double X = 0;           // metres, growing to the north
    double Y = 0;           // metres, growing to the east
    QString Имя;            // point name as written, not trimmed
    QString Контур;         // contour label; text before "/" or "\" is the contour's number
    QString Знак;           // sign name, sign name with a size, or a circle radius in metres
    QString Цвет;
    QString ТипЛинии; // of the segment to the next point; "нет" draws none
    QString ЦветЛинии;
    bool Подчеркнутый = false;
    bool Курсив = false;
    bool КонтурЗакреплен = false; // on a contour's first point: start and direction are fixed
    QString Примечание;
    QString Радиус;           // radius of a circle object of the source, as text
    QString ПогрешностьТекст; // mean square error as read
    QString XТекст;           // the coordinates as read, written back without reformatting
    QString YТекст;
    double Погрешность = 0;
    QString Закрепление;
    int НомерКольца = 0;
    int ПорядковыйНомер = 0;
    int КонтурНомер = 0;
};

// One extra line of a line table ("Дополнительные соединения между точками").
struct ЛинияЧертежа {
    QString Таблица;
    int Строка = 0;
    bool Изменена = false;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QString ТипЛинии;
    QString ЦветЛинии;
    bool ДлинуПодписать = false;
    double Длина = 0; // filled only when the length is to be labelled
};

using СписокТочек = std::vector<ТочкаЧертежа>;
using СписокЛиний = std::vector<ЛинияЧертежа>;
// Start index of every contour in its point list, strictly ascending; a
// contour runs to the point before the next start, the last one to the end.
using НачалаКонтуров = std::vector<int>;

// The drawing's lists: filled by the section collector and (points only) by
// the importers, ordered by the contour engine, drawn by the viewer.
inline СписокТочек ТочкиЧертежа;
inline СписокЛиний ЛинииЧертежа;
inline НачалаКонтуров КонтурыЧертежа;
// The whole drawing as the viewer found it, while a sheet of it is shown.
inline СписокТочек КопияТочекЧертежа;
inline СписокЛиний КопияЛинийЧертежа;
// The section copy the lists belong to, and whether the viewer changed a style.
inline int РазделЧертежа = 0;
inline int ЭкземплярЧертежа = 1;
inline bool ЧертежИзменен = false;
