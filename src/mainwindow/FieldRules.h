#pragma once
// Rules of field editing that need no window: marks in angle brackets and
// file-name helpers, the number rules applied when a text field is left, the
// governed field ranges, the linked address fields, the file-dialog requests
// of the side buttons and the angle of a segment's length label.
#include <QString>
#include <QStringList>
#include <optional>

// ---- marks in angle brackets and file names ----

// "<" + s + ">".
QString СкобкиДобавить(const QString& s);
// The text between a leading "<" and a trailing ">" ("<>" gives ""); any other text unchanged.
QString СкобкиУбрать(const QString& s);
// True when the text, without outer blanks and without any tab or line break,
// is at least two characters long and begins with "<" and ends with ">".
bool ЕстьСкобки(const QString& s);
// Every symbol mark (a tag of ИменаСимволов in angle brackets) becomes the same
// tag in braces; the result is written back into the argument.
QString ЭкранироватьСкобки(QString& text);
// The path without the extension of its file name; a point in a folder name
// is no extension, nor is a point at the very end.
QString GetFileNameWithoutExtension(const QString& filename);
// The file name of a path ("\" and "/" separate folders); a bare name gives
// itself, a path ending in a separator the empty text.
QString GetFileNameFromPath(const QString& path);
// Removes from the name every character a file name must not hold (the double
// quote : < > | ? * / \) and the ";"; the name is changed in place, sIMstr
// receives the first of those characters that occurred (in that order), or ""
// when the name was clean. Returns the cleaned name.
QString editПроверкаИмениФайла(QString& sFile, QString& sIMstr);

// ---- number rules of text fields ----

// A number rule applied to a text that is already cleaned, commas made points
// and neither empty nor "-": "-1" leaves it, "-2" gives the whole number
// (halves away from zero), a run of zeros that many decimals; an empty rule
// leaves the text as well.
QString ПрименитьПравилоЧисла(const QString& text, const QString& rule);
// The rule of a characteristic value by the code of its kind (list
// dType_Parameter): a whole number for lengths, volumes and heights, the defined
// rule for depths and areas; nothing for an unknown or missing kind.
std::optional<QString> ПравилоХарактеристики(const QString& kindCode, const QString& definedRule);
// The autosave interval of the settings field: the leading number of "0" and
// the text, rounded half to even, at most 60.
int МинутыАвтосохранения(const QString& text);

// ---- compound values ----

// The readable address text the address window returns, without outer blanks
// and without one trailing comma.
QString ОчиститьТекстАдреса(const QString& text);
// The sub-record kind a field of kind `kind` opens: for the statement kind
// "Requests_GZK_Realty" it follows the stored value, and for an empty value
// the settings choice (ignored in version 2).
QString ВидПодзаписиПоля(const QString& kind, const QString& storedValue, bool statementGknSetting,
                         int version);
// The 17 pairs of address fields: the field holding the stored address and the
// field showing its readable text.
struct ПараАдресныхПолей {
    const char16_t* значение;
    const char16_t* текст;
};
extern const ПараАдресныхПолей АдресныеПары[17];

// ---- governed fields ----

// A choice that decides which fields after it apply: rows from `first` to
// `last`, split at `split1` (and `split2`) into parts with their own condition.
struct ПравилоДоступности {
    const char16_t* управляющее;
    const char16_t* first;
    const char16_t* last;
    const char16_t* split1;
    const char16_t* split2;        // empty: one split only
    bool captionOnlyForSeparators; // separators keep their (empty) input control state
};
extern const ПравилоДоступности ПравилаДоступности[3];
// The governing keys of a schema version, in the order they are applied.
QStringList УправляющиеПоля(int version);
// Whether the part `part` (0 before split1, 1 from split1, 2 from split2) of
// the rule of `governing` applies to the choice code v; every part is off for "".
bool ЧастьДоступна(const QString& governing, int part, const QString& v);

// ---- side buttons ----

// Old-form filters of the side buttons' file dialogs, exactly as the program
// has always offered them ("Описание|*.ext|…").
inline const QString ФильтрШаблонов =
    QStringLiteral("Шаблоны документов MS Word (*.dot)|*.dot|Шаблоны таблиц MS Excel (*.xlt)|*.xlt|"
                   "Шаблоны документов Writer (*.ott)|*.ott|Все файлы (*.*)|*.*|");
inline const QString ФильтрXML = QStringLiteral("Все файлы (*.*)|*.*|XML-файл|*.xml");
inline const QString ФильтрКЛАДР = QStringLiteral("Все файлы (*.*)|*.*|Файл базы данных *.mdb|*.mdb");
// Extensions of print templates, in the order of the first three filters.
inline const QStringList РасширенияШаблонов = {QStringLiteral("DOT"), QStringLiteral("XLT"),
                                               QStringLiteral("OTT")};
// The filter (counted from 1) the template dialog opens on: the one of the
// current file's extension, else the stored index (1 when it is beyond 4).
int ИндексФильтраШаблона(const QString& currentText, const QString& storedIndex);

// ---- drawing ----

// The rotation in degrees (-90 … 90) of the length label of the segment from
// (x1, y1) to (x2, y2), X the first axis: the label runs along the segment and
// never reads upside down.
double УголПодписиЛинии(double x1, double y1, double x2, double y2);
