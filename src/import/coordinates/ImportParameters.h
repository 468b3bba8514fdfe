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

// Line type and colour of imported and copied lines; the import styles dialog
// and the coordinate copy dialog replace them.
struct НастройкиСтилейИмпорта {
    QString ТипЛинии = QStringLiteral("сплошная");
    QString ЦветЛинии = QStringLiteral("черный");
};
inline НастройкиСтилейИмпорта СтилиИмпорта;
