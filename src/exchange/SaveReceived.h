#pragma once
// Storing a document the registry sent in reply to a request: its content,
// Base64 text, is decoded into the folder of received documents, decrypted
// when asked, and recorded as a "receipt" of the package in the exchange log.
#include <QString>
#include <functional>
#include <pugixml.hpp>

// The decryption of a stored file: РасшифроватьФайлДиалог (path of the stored
// file, quiet, the received content); its answer is shown in the exchange
// window's status bar. Tests put their own in place.
using РасшифровкаФайла = std::function<QString(const QString& path, bool quiet, const QString& content)>;
РасшифровкаФайла& РасшифровкаПолученныхФайлов();

// Whether the text shows as what it holds: no control, format, private-use,
// line or paragraph separator character, no noncharacter or half of one, and
// none of the characters that show as nothing (zero-width ones, fillers,
// variation selectors, tags).
bool ТекстВиденКакЕсть(const QString& text);
// A name of a received document that the folder of received documents can
// take and that shows as the file it is: it shows as what it holds, and as it
// looks (fullwidth dots and slashes taken for what they look like) it has no
// slash or backslash, no "..", no blank or dot at either end.
bool ИмяПолученногоГодится(const QString& name);

// description: a node of the response whose document holds the elements
// name, type, date and num (the first of each anywhere in it, by local name);
// content: the document as Base64 text; fileName: the name to store it under;
// zip: the package's record in the log, which gets the "receipt"; decrypt:
// decrypt the stored file. overwriteAll: set by the answer "Отмена" to the
// question about an existing file, after which files are overwritten without
// asking. status: the window's first status panel. Returns the text that
// reports the stored file, or "" when nothing was stored (the reason has
// been shown in a message box where there is one to tell).
QString СохранитьПолученныйДокумент(pugi::xml_node description, const QString& content,
                                    const QString& fileName, pugi::xml_node zip, bool decrypt,
                                    bool& overwriteAll, const std::function<void(const QString&)>& status);
