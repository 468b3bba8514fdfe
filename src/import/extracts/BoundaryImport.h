#pragma once
// What a territory plan holds besides its parcels: the block boundary, the
// zones and the boundaries of subjects, municipalities, localities and the
// coastline, chosen in "Параметры импорта КПТ" and written as labelled
// contours into the point table of the selected drawing section copy.
#include "import/extracts/BoundsChoice.h"

#include <QString>
#include <pugixml.hpp>

#include <functional>

class MainWindowImport;
struct ЦелиИмпорта;
struct ГраницыЗоныДокумента;

// Raised when the choice ended with nothing to import (cancelled, or nothing ticked).
inline bool ВыборГраницОтменен = false;

// Offers and imports the block boundary, zones and boundaries of the document
// (the register's own names while ФорматЕГРН is raised). copy: the copy of the
// selected tab; on return the copy written. newCopy: a copy that holds data
// already gets a new copy for them. skip: return at once. An empty chooser
// shows the window. found: what the caller's walk over the document found
// (else the document is walked here). chosen: called once the user chose
// something, before anything is added or written.
void ИмпортГраницЗон(MainWindowImport& window, int& copy, const pugi::xml_document& doc,
                     const ЦелиИмпорта& targets, bool skip, bool newCopy,
                     const ОкноВыбораГраницЗон& choose = {}, const ГраницыЗоныДокумента* found = nullptr,
                     const std::function<void()>& chosen = {});

// True when no field of the section copy holds data (ticks, dates, captions
// and separators do not count).
bool РазделПуст(const MainWindowImport& window, const QString& key, int copy);
