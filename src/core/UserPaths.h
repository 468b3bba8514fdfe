#pragma once
// The user's working folders beside the program and the folders the file
// dialogs start in. The working folders are created at start; the dialog
// folders and the line width are read from the settings store (section "User")
// at start and written back when the main window closes.
#include <QString>
#include <QStringList>

// Start folders of the file dialogs and the default line width of the drawing.
extern QString sOpenPath;    // documents
extern QString sOpenRisPath; // rasters
extern QString sImpPath;     // imported files
extern QString sExpPath;     // exported files
extern QString sTmpPath;     // print templates
extern QString sOpenXMLPath; // XML files
extern QString sOpenZIPPath; // ZIP archives
extern QString sTxtLineW;    // line width, as typed ("0,5")

// Working folders beside the program, full paths.
QString ПапкаПлановПолная();     // "Планы ЗВТ"
QString ПапкаРастровПолная();    // "Растры"
QString ПапкаДокументовПолная(); // "Документы ЗВТ"
QString ПапкаИмпортаПолная();    // "Импорт"
QString ПапкаЭкспортаПолная();   // "Экспорт"
QString ПапкаАрхиваПолная();     // "Архив"
QString ПапкаПолученныхПолная(); // "Полученные документы"
QString ПапкаШаблоновПолная();   // "Шаблоны ЗВТ"

// The seven folders created at start, in the order they are created.
QStringList РабочиеПапки();
// Creates each working folder that does not exist; a folder that cannot be
// created is left out quietly (the program runs on without it).
void СоздатьРабочиеПапки();

// Reads the eight values from the settings store; a missing key gives the
// folder beside the program (the line width "0,5").
void ПрочитатьПапкиПользователя();
// Writes them back, all but the archive folder (which is only read).
void ЗаписатьПапкиПользователя();
