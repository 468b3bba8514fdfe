#pragma once
// The one-character boxes of the declaration form: for one applicant row of
// a Декларация copy, the postal index, house, building and flat numbers, OGRN,
// INN, registration number and two dates split into one text per box and
// kept by copy and cell key (the column key followed by the box word).
#include <QHash>
#include <QString>
#include <functional>

class Form1;

// The words that name the boxes: "Один" … "ДвадцатьОдин".
extern const char16_t* const СловаКлеток[21];

// The boxes, by the copy number of the Декларация copy and the cell key.
QString КлеткаДекларации(int copy, const QString& cellKey);
void ОчиститьКлеткиДекларации();

// The trimmed text of a cell of an applicant grid ("ФизЛицо" or "ЮрЛицо") by column key and grid row; "" when
// absent.
using ЯчейкаЗаявителя = std::function<QString(const QString& table, const QString& column, int row)>;

// natural: a natural person (grid ФизЛицо), otherwise an organisation (ЮрЛицо);
// base: the element base of the copy, (copy − 1) × 1000.
void ЗнакиПоКлеткам(const ЯчейкаЗаявителя& cell, bool natural, int row, int base);
// The same over the applicant grids of the main window.
void ЗнакиПоКлеткам(Form1& form, bool natural, int row, int base);
