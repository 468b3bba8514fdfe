#pragma once
// The local exchange log: the program's record of the packages formed and sent
// for each document file and of the registry's answers. It lives in memory from
// its first use to the end of the program; every reader asks ЖурналЗагружен first.
#include <QString>
#include <pugixml.hpp>

// The log document; its document element is "root", one "zvtfiles" element per
// document file below it. Readers change it in place.
extern pugi::xml_document ЖурналОбмена;

// Makes sure the log (mainLog true) or the spare second log document exists with the
// root element "root": the main log is read from its stored file (LogFile.h) or
// made empty, stamped with the program's version and stored. False when the
// stored file cannot be read (the user is told once per state of the file).
bool ЖурналЗагружен(bool mainLog = true);

// The n-th (from 0) element at or below start whose name is the last step of the path
// and whose parent's name is the step before it (names as written, case-sensitive);
// with "@name" as the last step, the element of the named kind that carries that
// attribute. A one-step path finds nothing. Shares СчетчикУзлов with the XML searches.
pugi::xml_node НайтиУзелЖурнала(pugi::xml_node start, const QString& path, int n);
