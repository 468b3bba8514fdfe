#pragma once
// The one entry of the import of registry XML: asks for a file, loads it,
// recognises the kind of document by its root element and schema version
// through one table, and hands it to the importer of that kind.
#include <QString>
#include <pugixml.hpp>

class MainWindowImport;

enum class Импортер { Нет, ПаспортОКС, ОКС, Участки, КПТ, УчасткиXMLЕГРН, УчасткиXML };

// What the table decides for a document: an importer with its arguments, or
// the message that refuses the file.
struct ВыборИмпортера {
    Импортер Кто = Импортер::Нет;
    int Режим = 0;        // ИмпортУчастков, ИмпортКПТ: 0 plan, 1 extract, 2 passport
    bool Выписка = false; // ИмпортОКС
    bool БезПодчеркивания = false; // ИмпортОКС
    QString Сообщение;             // the refusal when Кто is Нет
};

inline const QString СообщениеНеВыписка = QStringLiteral("Файл не является выпиской из ГКН, КПТ, ОКС.");
inline const QString СообщениеНетВерсии =
    QStringLiteral("Невозможно получить сведения о версии схемы файла. Импорт невозможен.");
inline const QString СообщениеНетПакета =
    QStringLiteral("В файле нет данных о пакете документов. Импорт невозможен.");

ВыборИмпортера ВыбратьИмпортер(const pugi::xml_document& doc);

// The import command: the whole run from the file dialog to the source record.
void ИмпортXML(MainWindowImport& window);
