#pragma once
// The print commands of the main window: the section copy on the selected tab
// printed through Word, Writer or Excel after its checks and question, the
// whole-plan prints that ask which copies to print, and the join commands that
// choose the printed section documents to join. The user's own print marks
// are put back after a one-copy print.
#include "mainwindow/Copies.h"

#include <QString>
#include <functional>
#include <vector>

class Form1;

enum class ОфисПечати { Word, Writer, Excel };

// Print the section copy of the selected tab.
void ПечататьРаздел(Form1& form);      // Word: the "Print" button, "PrintOne", Ctrl+P
void ПечатьРазделаWriter(Form1& form); // "PrintOneOO"
void ПечатьРазделаExcel(Form1& form);  // "PrintOneEx"

// The fillers of print documents. With ТолькоТекущий false they first ask in
// the print selection dialog which copies to print.
void ПечатьДокументовWord(Form1& form, bool& ТолькоТекущий);
void ПечатьДокументовWriter(Form1& form, bool& ТолькоТекущий);
void ПечатьДокументовExcel(Form1& form, bool& ТолькоТекущий);

// The join commands: the choice of printed section documents to join.
void СоединитьДокументыWord(Form1& form);
void СоединитьДокументыWriter(Form1& form);

// A section copy to print.
struct КопияПечати {
    int раздел = 0;
    int экземпляр = 1;
    bool operator==(const КопияПечати&) const = default;
};
// The marked copies, section by section, without the section "Содержание".
std::vector<КопияПечати> КопииКПечати();

// Filling and saving the documents of the copies from the templates. Returns
// true when the documents were made. Replaceable: tests put a fake here.
using ЗаполнениеДокументов =
    std::function<bool(Form1& form, ОфисПечати office, const std::vector<КопияПечати>& copies)>;
ЗаполнениеДокументов& заполнениеДокументов();
// What fills the documents in this program, which does not fill them from the
// templates: it says so (Form1::КомандаНедоступна) and writes nothing.
bool ЗаполнениеДокументовНедоступно(Form1& form, ОфисПечати office, const std::vector<КопияПечати>& copies);

// The name of the printed document of a section copy: the folder, the stem,
// a blank, the section's tab caption without "*", for copy 2 and later a
// blank and the copy number, then ".odt" (Writer) or ".doc" (Word).
QString ИмяПечатногоДокумента(const QString& folder, const QString& stem, int section, int copy, bool writer);

// Where the print documents of the open plan are saved: the folder and the
// common stem of their names (the plan file's folder and base name).
struct МестоПечати {
    QString папка;
    QString основа;
};
МестоПечати МестоПечатныхДокументов(const Form1& form);

// The join choice: "1" for a listed document to join, "0" otherwise; by
// (copy, section) like the other section-copy tables.
inline ТаблицаЭкземпляров<QString> ВыборСоединения;
// The sheet choice of a drawing of several sheets (sheet mode of the print selection).
inline std::vector<bool> ЛистыКПечати;
inline bool ПечататьПустыеЛисты = false;
