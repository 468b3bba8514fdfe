#pragma once
// The list of cadastral engineers kept beside the program in "cadastral.txt":
// one engineer a line, the values of the title page's engineer fields from
// КИФФам to КИДатаРеестра joined by TAB, the newest first, a line break inside
// a value written as "<ENTER>". The title page's chooser КИВыбрать offers them.
#include <QList>
#include <QString>
#include <QStringList>

class Form1;

// One engineer of the file as the chooser offers it.
struct ИнженерСписка {
    QString текст;  // the entry shown: surname, name, patronymic (certificate number)
    QString строка; // the line with "<ENTER>" turned back into line breaks
};

// The engineers of the file's text, in file order; lines with fewer than two
// values or nothing but blanks are passed over. Lines may end in CRLF or LF.
QList<ИнженерСписка> РазобратьСписокКИ(QString content);
// The entry text of a line's values.
QString ТекстИнженера(const QStringList& values);
// The path of "cadastral.txt" in the program folder.
QString ФайлСпискаКИ();

// Fills the chooser КИВыбрать (first copy of the title page) and Form1::ЗаписиКИ
// from the file. Nothing in version 2 or without the chooser; without the file
// the chooser keeps its entries.
void ЗаполнитьСписокКИ(Form1& form);

enum class ИтогЗаписиКИ {
    Добавлен,    // written as the first line, the chooser refilled
    УжеЕсть,     // the file already holds that very line
    НетЗначения, // a value the schema requires is empty or "-", or every value is
    НеЗаписан,   // the file could not be read or written (or hold the line); it keeps what it had
    НеДляВерсии, // version 2 keeps no engineers list
};
// Adds the engineer now entered on the title page to the top of the file,
// in the encoding the file is in (Windows-1251 for a new file); *error says
// in Russian why the file was not written.
ИтогЗаписиКИ ЗаписатьКИВФайл(Form1& form, QString* error = nullptr);
