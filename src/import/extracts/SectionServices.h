#pragma once
// What every importer asks of a section copy before it writes into it.
#include <QString>

class MainWindowImport;

// Whether the copy named by its tab (caption with the copy number, tag the
// section key) holds entered data: a text, a table cell, a date other than
// today or a time other than now. Ticks, captions and separators do not count.
bool РазделЗаполнен(const MainWindowImport& window, const QString& caption, const QString& key);
