#pragma once
// What every importer asks of a section copy before it writes into it.
#include <QString>

class MainWindowImport;

// Whether the copy named by its tab (caption with the copy number, tag the
// section key) holds entered data: a text, a table cell, a date other than
// today or a time other than now. Ticks, captions and separators do not count.
bool РазделЗаполнен(const MainWindowImport& window, const QString& caption, const QString& key);

// The one question about filled sections of an import: what the user wants
// done with their data, asked at the first filled copy and kept for the run.
enum class ОтветОЗаполненных { НеСпрошено, Очистить, Оставить };
// Asks the question (Yes: clear, No: write over) unless it was answered;
// false on Cancel, which ends the import.
bool СпроситьОЗаполненных(ОтветОЗаполненных& answer, const QString& question);
