#pragma once
// What the coordinate import asks once and every importer hands on: the
// options of "Параметры вставки" for the contour engine, and the styles given
// to imported and copied lines.
#include <QString>

struct ПараметрыВставки {
    bool СевероЗапад = false; // "Начинать с северо-запада"
    bool ПоЧасовой = false;   // "По часовой стрелке"
    bool ПоменятьXY = false;  // "Поменять X и Y местами"
    int Нумерация = 0; // 0 "Не нумеровать", 1 "Нумеровать, если нет обозначения", 2 "Нумеровать все"
    int ПрефиксН = 0;  // "н" before the number: 0 never, 1 numbered points, 2 every point
    int НачальныйНомер = 1;      // "Начать нумерацию с:"; the numbering advances it
    bool ОдинНомер = false;      // "Один номер для всех совпадающих точек"
    bool СТекущейСтроки = false; // "От текущей строки" (else "Добавлять строки")
    bool ПустаяСтрока = false;   // "Вставлять пустую строку после контура"
    bool ПропускатьВершины = false;
    bool Уточняемые = false;
};
// The options in force: kept while the program runs, edited by "Параметры
// вставки", read by every importer of points.
inline ПараметрыВставки ТекущиеПараметрыВставки;

// The look of imported and copied points and lines: point sign and colour,
// line type and colour; the import styles dialog and the coordinate copy
// dialog replace them.
struct НастройкиСтилейИмпорта {
    QString ТипЛинии = QStringLiteral("сплошная");
    QString ЦветЛинии = QStringLiteral("черный");
    QString ЗнакТочки = QStringLiteral("окружн.");
    QString ЦветТочки = QStringLiteral("черный");
};
inline НастройкиСтилейИмпорта СтилиИмпорта;

// The source last chosen in the coordinate copy dialog, kept for the next
// time: the key of its point table ("-4" for every section, "" before the
// first choice), the copy of its section (from 1), and whether copied points
// keep the styles of the source rows.
inline QString ИсточникРаздел;
inline int ИсточникЭкземпляр = 1;
inline bool ТипыИзИсходнойТаблицы = false;
