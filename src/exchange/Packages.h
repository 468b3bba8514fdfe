#pragma once
// The packages of one document-file entry of the exchange log as the
// exchange window lists them, the details it shows of a package, and the
// date readers of the log and of registry responses. No widgets here.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <vector>

// Positions of the pictures in the exchange window's image list.
enum КартинкаОбмена : int {
    КартинкаОткрытойПапки = 15,
    КартинкаПапки = 17,
    КартинкаДокумента = 18,
    КартинкаОбрабатывается = 27,
    КартинкаУспешно = 28,
    КартинкаНеудача = 29,
};

inline const QString НетАрхива = QStringLiteral("ZIP-архив не сформирован");

// One entry of the package tree. The entry keeps where its element lies in
// the document-file entry (positions, not node handles, so an entry that
// outlives a change of the log can never reach freed memory).
struct ЗаписьПакета {
    QString key;  // plan key, element name and position joined by blanks: "3k send 0"
    QString text; // file name of the package, or НетАрхива
    QString tag;  // full path of the package, or НетАрхива
    int image = КартинкаПапки;
    bool bold = false;
    bool receipts = false; // the "zip" has child nodes (its received documents)
    int container = -1;    // position of the "file", "send" or "plan" among the entry's children
    int item = -1;         // position of the "zip" among the container's children; -1 for "file"
};

struct ПакетыПлана {
    std::vector<ЗаписьПакета> entries;
    int select = -1; // the entry named by findZip (the last match), or -1
};

// Lists the packages of an entry in document order: one entry per "file"
// marker, one per "zip" with a "filezip" in each "send" and "plan"; other
// children are passed over. Every "zip" without "filezip" is first removed
// from the log. findZip: a package path, optionally "|" and the id of its
// "send"/"plan" element; compared ignoring case.
ПакетыПлана ПакетыЗаписи(pugi::xml_node entry, const QString& planKey, const QString& findZip);
// The "file" marker or "zip" of an entry, or a null node when the log no
// longer holds such an element there.
pugi::xml_node ЭлементПакета(pugi::xml_node entry, const ЗаписьПакета& p);

int КартинкаСтатуса(const QString& status);
QString ТекстСтатуса(const QString& status);
// The caption suffix of a request kind (" - Изменение ОКС" …); empty for a blank one.
QString ВидЗаявки(const QString& typereq);

// The read-only boxes of the details frames, in the window's order.
struct ПолеСведений {
    const char16_t* frame;
    const char16_t* box;
    const char16_t* caption;
};
inline constexpr ПолеСведений ПоляСведений[] = {
    {u"frWkq", u"wkqname", u"Имя файла:"},
    {u"frWkq", u"wkqpath", u"Путь к файлу:"},
    {u"frWkq", u"date_change", u"Дата изменения:"},
    {u"frZIP", u"filename", u"Имя файла:"},
    {u"frZIP", u"zippath", u"Путь к файлу:"},
    {u"frSend", u"num", u"Номер заявки:"},
    {u"frSend", u"status", u"Статус:"},
    {u"frSend", u"date_o", u"Дата отправки:"},
    {u"frSend", u"datet", u"Дата обновления:"},
    {u"frSend", u"sert", u"Сертификат отправителя:"},
    {u"frSend", u"textst", u"Комментарий:"},
};

struct СведенияПакета {
    QString caption;                // of the frame "Информация"
    QHash<QString, QString> values; // box name → text; a box not named stays empty
};
// The details of a package entry: `record` is its "file" marker or "zip"
// (null when the log lost it: then only the document file is described).
СведенияПакета СведенияЗаписи(pugi::xml_node entry, pugi::xml_node record, const QString& entryText);

// A date-time of the log: day.month.year (four-digit year, one separator used
// twice) or year-month-day, each with an optional time; nothing otherwise.
std::optional<QDateTime> ДатаЖурнала(const QString& text);
// "dd.MM.yyyy HH:mm:ss", or the text as stored when it reads as no date.
QString ДатаДляПоказа(const QString& text);
// A date-time of a registry response, YYYY-MM-DDThh:mm:ss with an optional
// fraction and zone (dropped); 1 January 1900 when it does not read.
QDateTime РазобратьДатуISO(const QString& text, qint32& fraction);
// The text without doubled apostrophes and one enclosing pair; also written back.
QString УбратьКавычки(QString& text);
