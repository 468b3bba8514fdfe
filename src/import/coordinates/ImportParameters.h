#pragma once
// What the coordinate import asks once and every importer hands on: the
// options of "Параметры вставки" for the contour engine, the options of the
// spreadsheet, table, text and MapInfo imports, and the styles given to
// imported and copied lines. The records live as long as the program; the
// main window's load gives them their start-up values.
#include <QString>
#include <array>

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

// The spreadsheet and Word-table import ("frmEx"), and the plot of an object file.
struct ПараметрыExcel {
    std::array<int, 3> Столбцы{2, 3, 1}; // Word: X, Y, point name (0: no names)
    std::array<QString, 3> Буквы{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")};
    std::array<int, 2> Строки{4, 100}; // first and last row
    bool ДоПустойСтроки = true;
    bool РежимWord = false;    // in: column numbers of a Word table
    bool РежимУчастка = false; // in: only the plot of an object file is chosen
    int Участок = 0;           // out in plot mode; 0 when none was chosen
};

// The text import ("frmImTxt"), one set per mode 0..2.
struct ПараметрыТекста {
    std::array<QChar, 3> Разделитель{QChar(u' '), QChar(u'\t'), QChar(u'\t')};
    std::array<bool, 3> СОбозначениями{true, true, true};
    std::array<bool, 3> МногоПробеловКакОдин{true, true, true};
    std::array<bool, 3> УдалитьНачальныеПробелы{true, true, true};
    std::array<int, 9> Столбцы{0, 1, 2, 1, 2, 3, 2, 3, 4}; // mode × 3 + (name, X, Y)
};

// The columns chosen in "Параметры импорта из MapInfo": list positions for the
// MIF/MID file import, column names for the import from a running MapInfo.
struct ПараметрыMapInfo {
    QString СтолбецОбозначений, СтолбецКонтуров, СтолбецПримечаний;
    bool НумероватьКонтуры = false;
};

struct СостояниеИмпортаКоординат {
    ::ПараметрыВставки ПараметрыВставки;
    ::ПараметрыExcel ПараметрыExcel;
    ::ПараметрыТекста ПараметрыТекста;
    ::ПараметрыMapInfo ПараметрыMapInfo;
};
inline СостояниеИмпортаКоординат ИмпортКоординат;

// The start-up values the main window's load gives the import records.
void НачальныеЗначенияИмпорта();

// "Начать нумерацию с:": the leading number of the text ("." as the point,
// the rest ignored, no number 0), rounded half to even, at least 1; a number
// beyond 32 bits leaves `current`.
int НачальныйНомерИзТекста(const QString& text, int current);
// The box "Вставлять пустую строку после контура" is offered outside the
// drawing sections only.
bool ПустаяСтрокаДоступна(const QString& sectionKey);

// ---- frmEx: the checks of OK, in their order ----
struct ВводExcel {
    bool режимWord = false;
    std::array<QString, 3> столбцы; // Word: T2(0..2); Excel: C1(0..2)
    QString перваяСтрока, последняяСтрока;
    bool доСтроки = false; // "до строки:" selected
};
// The message of the first check that fails; empty when all pass.
QString ПроверитьПараметрыExcel(const ВводExcel& in);
// Stores what passed the checks into the record (letters trimmed).
void СохранитьПараметрыExcel(const ВводExcel& in, ::ПараметрыExcel& out);
// The keys the boxes let through: a column letter (upper-cased; nullopt refused,
// a null char for Backspace) and a digit.
bool ДопустимаБукваСтолбца(QChar& c);
bool ДопустимаЦифра(QChar c);

// ---- frmImTxt: the settings of one mode ----
// A mode outside 0..2 is 0.
int РежимТекста(int mode);
// Reads the stored settings of the mode into the record (unreadable values give the defaults).
void ЗагрузитьПараметрыТекста(int mode);
// Writes the record's set of the mode to the settings store.
void СохранитьПараметрыТекста(int mode);
// The check of OK: X and Y columns count from 1, the names column from 0 (0:
// no names from the file); with the text of the file to be read (not null),
// no column the reader takes may lie beyond the fields of its lines. The
// message of the first check that fails; empty when all pass.
QString ПроверитьСтолбцыТекста(const ::ПараметрыТекста& layout, int mode, const QString* text,
                               const QString& fileName);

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
// The same choices for new points, and their "из исходной таблицы" box, and
// the box "все экземпляры раздела" of the coordinate copy dialog.
inline НастройкиСтилейИмпорта СтилиНовыхТочек;
inline bool ТипыНовыхИзИсходнойТаблицы = false;
inline bool ВсеЭкземплярыРаздела = true;

// The source last chosen in the coordinate copy dialog, kept for the next
// time: the key of its point table ("" before the first choice), the copy of
// its section (from 1), and whether copied points keep the styles of the
// source rows.
inline QString ИсточникРаздел;
inline int ИсточникЭкземпляр = 1;
inline bool ТипыИзИсходнойТаблицы = false;

// A line of a text file of points made ready for splitting by the mode's
// flags: "Удалить начальные пробелы" drops the leading blanks, "Много пробелов
// как один" makes every run of blanks one blank.
QString ОчиститьСтрокуТекста(const QString& line, int mode);
